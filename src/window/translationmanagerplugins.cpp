/*
 * Finds the translation manager plugin, first among the plugins linked into the program and then
 * by loading library files by name. A test can replace the file names tried. When nothing fits,
 * the reason for each name is returned, joined by newlines.
 */
#include "translationmanagerplugins.h"

#include "manager/translationmanagerplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace {

QStringList &candidatesForTest()
{
    // A function-local static kept until replaced; while it is empty, the normal names are used.
    static QStringList files;
    return files;
}

QStringList candidates()
{
    if (!candidatesForTest().isEmpty())
        return candidatesForTest();
    const QDir programDir(QCoreApplication::applicationDirPath());
    // The build's plugin folder, taken relative to the program's folder, is tried before the
    // program's own folder. Names carry no suffix.
    return {
        programDir.filePath(QStringLiteral(LUMARIS_PLUGIN_DIR_FROM_BIN "/lumaris-manager")),
        programDir.filePath(QStringLiteral("lumaris-manager")),
    };
}

} // namespace

void TranslationManagerPlugins::setCandidatesForTest(const QStringList &files)
{
    candidatesForTest() = files;
}

TranslationManagerPlugin *TranslationManagerPlugins::load(QString *error)
{
    const QObjectList linked = QPluginLoader::staticInstances();
    // A statically linked plugin is used without touching the file system.
    for (QObject *instance : linked) {
        if (auto *plugin = qobject_cast<TranslationManagerPlugin *>(instance))
            return plugin;
    }
    QStringList reasons;
    for (const QString &candidate : candidates()) {
        QPluginLoader loader(candidate);
        QObject *instance = loader.instance();
        // The first candidate that loads as the manager interface is returned.
        if (auto *plugin = qobject_cast<TranslationManagerPlugin *>(instance))
            return plugin;
        if (instance) {
            reasons.append(QCoreApplication::translate("TranslationManagerPlugins",
                                                       "%1 не е приставка за управление на преводите.")
                               .arg(QDir::toNativeSeparators(loader.fileName())));
            // A library that loads but is not the manager plugin is unloaded again.
            loader.unload();
        } else if (loader.fileName().isEmpty()) {
            // No file by that name with any of the system's library suffixes.
            reasons.append(QCoreApplication::translate("TranslationManagerPlugins", "Няма файл %1.")
                               .arg(QDir::toNativeSeparators(candidate)));
        } else {
            // A file that exists but fails to load reports the loader's own error text.
            reasons.append(loader.errorString());
        }
    }
    *error = reasons.join(QLatin1Char('\n'));
    // error must point to a string; it is written only when no plugin is found.
    return nullptr;
}
