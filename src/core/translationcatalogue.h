#pragma once

#include "canontables.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class QFile;
class QIODevice;

// One accepted translation file. Copies share the open file.
struct TranslationEntry {
    QString path;
    std::shared_ptr<QFile> file;
    QString name;
    QString description;
    QString info;
    // Points at lineChapterProt or lineChapterPrav of the canon tables; two entries
    // have the same numbering exactly when they point at the same table.
    const quint8 *lineChapter = nullptr;
    bool orthodox = false;
    // Byte offset of the first verse line of book code c, at index c - 1. 64-bit,
    // so files beyond 2 GB keep correct offsets.
    std::array<qint64, CanonTables::BookCount> bookStart{};
};

// Finds "translation.1" .. "translation.99", checks their headers, records where
// every book begins and keeps the files open. Text is never held in memory:
// readers seek to a book start and read verse lines forward with readVerseLine().
class TranslationCatalogue
{
public:
    static constexpr int MaxFiles = 99;
    static constexpr int SupportedVersion = 1;
    // Size of the line buffer: a line, line break included, is at most 16383 bytes.
    static constexpr int LineBufferSize = 16384;

    // Scans the shared translation folders (see TranslationFolders), the first of
    // them "<appDir>/translations": for each N the first folder's "translation.N".
    static QList<TranslationEntry> scanApplicationDir(const QString &appDir, const CanonTables &canon);
    // Opens the given files in order; empty or unusable paths are skipped.
    static QList<TranslationEntry> scanPaths(const QStringList &paths, const CanonTables &canon);
    // Scans "<dir>/translation.N".
    static QList<TranslationEntry> scanDirectory(const QString &dir, const CanonTables &canon);
    // Opens and indexes one file; false when it is missing, unreadable or its header is not valid.
    static bool openTranslation(const QString &path, const CanonTables &canon, TranslationEntry &entry);
    static void closeAll(QList<TranslationEntry> &translations);

    // Reads one line, line break included, into buffer (LineBufferSize bytes) and
    // returns its length, or -1 when nothing could be read. A longer line than the
    // buffer holds still counts as one line: its tail is skipped, so every later
    // line stays in step with the line map.
    static qint64 readVerseLine(QIODevice &file, char *buffer);

    // Header values are the text between the first and second "=" of a field; a
    // field without "=" has an empty value.
    static QString headerValue(const QString &field);

private:
    // Tries "translation.1" .. "translation.99": pattern's %1 is dir, %2 the number.
    static QList<TranslationEntry> scan(const QString &pattern, const QString &dir, const CanonTables &canon);
};
