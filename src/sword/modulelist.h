#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A Bible module offered by a source, with what the user already has of it.
struct RemoteModule {
    QString name;
    QString language; // the module's Lang code, such as "bg"
    QString description;
    QString version;
    QString versification;
    qint64 size = 0; // InstallSize in bytes; 0 when the source does not say

    bool installed = false;       // in the user's SWORD library
    bool imported = false;        // a translation file of the translation folder was made from it
    bool updateAvailable = false; // what is installed or imported is older than this
    QString importedPath;         // that translation file
};

// The logic of module lists, apart from libsword: ordering, filtering, what
// was imported already, and the checks on names a source sends.
namespace ModuleList {

// The preferred language first (the interface's, "bg"), then by language and name.
void sort(QList<RemoteModule> &modules, const QString &preferredLanguage);

// Modules of `language` (all when empty) whose name or description holds `text`
// (case ignored; all when empty).
QList<RemoteModule> filter(const QList<RemoteModule> &modules, const QString &language, const QString &text);

// The languages of the list, each once, in the list's order.
QStringList languages(const QList<RemoteModule> &modules);

struct Imported {
    QString path;
    QString version;
};
// Translation files of `folder` made from SWORD modules, by module name in lower
// case. The importer names the module and its version in the information text.
QHash<QString, Imported> importedModules(const QString &folder);

// -1, 0 or 1 as SWORD orders versions ("1.10" after "1.9").
int compareVersions(const QString &a, const QString &b);

// A module name is letters, digits, "_", "-" and "." not first: nothing that
// could name a path.
bool isPlainModuleName(const QString &name);

// A DataPath from a module's configuration stays under "./modules/".
bool isSafeDataPath(const QString &dataPath);

} // namespace ModuleList
