#pragma once

#include "swordinstaller.h"
#include "translationimporter.h"

#include <QString>
#include <QStringList>

// A Bible module of a source made into a translation file of the user's, the one
// way the reader's manager and lumaris-import both do it: downloaded into a
// private temporary folder, checked, read, and only when all of that holds
// written, atomically, under a lock on the translations folder, so that two
// installs at once (two windows, two programs) each keep their own number.
namespace RemoteInstall {

struct Request {
    QString source;
    // How messages name the source; its name when empty.
    QString sourceLabel;
    QString module;
    QString translationFolder;
    // Other folders the reader takes translations from: a new file takes a
    // number none of them uses.
    QStringList sharedFolders;
    TranslationImporter::Options options;
    // True: over the file made from the module before (an update), if any.
    // False: always a new file.
    bool replaceImported = true;
};

struct Outcome {
    SwordInstaller::Result result = SwordInstaller::Result::Done;
    QString error; // in Bulgarian; empty on success
    QString path;  // the file written
    TranslationImporter::Report report;
    bool ok() const { return error.isEmpty(); }
};

// `importing` is called once the download is whole, before the import starts.
Outcome run(SwordInstaller &installer, const Request &request, SwordInstaller::Progress *progress,
            const std::function<void()> &importing = {});

} // namespace RemoteInstall
