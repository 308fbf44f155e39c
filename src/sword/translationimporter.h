#pragma once

#include "swordlibrary.h"

#include <QString>
#include <QStringList>

#include <optional>

// Writes the selected module of a SwordLibrary as a translation file. The text
// goes to a temporary file beside the target and replaces it only when all of it
// is written, so a failure keeps the old file (or leaves none).
class TranslationImporter
{
public:
    struct Options {
        // Empty: taken from the module's configuration.
        QString name;
        QString description;
        QString info;
        // Unset: decided from the module's versification.
        std::optional<Numbering> numbering;
    };

    struct Report {
        QString path;
        QString module;
        ModuleText text;       // the verses as placed, with what had no place
        QStringList shortened; // verse lines cut to TranslationWriter::MaxTextBytes
        Numbering numbering = Numbering::Protestant;
    };

    // False with a message (in `error`) when the file cannot be written.
    static bool write(const SwordLibrary &library, const QString &path, const Options &options, Report *report,
                      QString *error);

    // The two steps of write(), for a caller that looks at the text before it
    // decides where, or whether, to write it: read() fills the report's module
    // and text; writeRead() writes that text.
    static void read(const SwordLibrary &library, Report *report);
    static bool writeRead(const SwordLibrary &library, const QString &path, const Options &options, Report *report,
                          QString *error);
};
