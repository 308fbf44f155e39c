#pragma once

#include "core/translationcatalogue.h"

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Lays out a translation file: the header line of five "key=value" fields joined
// by "^", then one line per canon verse, "V. text" or "V." where the text is
// missing. V is the verse number within its chapter in the file's numbering.
class TranslationWriter
{
public:
    // Longest verse text kept, in bytes: a line must stay well under the reader's
    // 16384-byte buffer.
    static constexpr int MaxTextBytes = 16000;
    static constexpr int MaxFileNumber = TranslationCatalogue::MaxFiles;

    struct Header {
        QString name;
        QString description;
        QString info; // HTML
        Numbering numbering = Numbering::Protestant;
    };

    // `verses` holds 37056 texts in canon order. Verse lines cut to MaxTextBytes
    // are listed in `shortened` as "book chapter:verse".
    static QByteArray build(const CanonTables &canon, const Header &header, const QStringList &verses,
                            QStringList *shortened);

    // Header values hold neither "=" nor "^" (the reader splits on them) nor line
    // breaks. Plain values get look-alike characters, HTML values entities.
    static QString plainValue(const QString &value);
    static QString htmlValue(const QString &value);

    // Path of the lowest-numbered "translation.N" (1..99) in `dir` that neither
    // `dir` nor any of `otherFolders` has (a dangling link counts as present);
    // empty when none is free.
    static QString nextFreePath(const QString &dir, const QStringList &otherFolders = {});

    // The lock every program takes on `dir` from choosing a number to writing
    // the file, so that two writers at once never take the same number. Waits up
    // to LockWaitMilliseconds, or until `cancelled` says so; null when not had
    // (also at once when the folder cannot be written to).
    static constexpr int LockWaitMilliseconds = 20000;
    static std::unique_ptr<QLockFile> lockFolder(const QString &dir, const std::function<bool()> &cancelled = {});
};
