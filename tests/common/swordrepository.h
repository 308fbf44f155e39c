#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// A SWORD repository laid out like a real one ("mods.d.tar.gz" plus the module
// folders), its Bibles made with imp2vs (libsword-utils) from three verses.
namespace SwordRepository {

struct Module {
    QString name;
    QString language;
    QString versification;
    QString description;
};

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool appendFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(content) == content.size();
}

inline bool run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Builds the repository in `folder` with imp2vs at `imp2vs`; false when a step failed.
inline bool build(const QString &folder, const QString &imp2vs, const QList<Module> &modules)
{
    const QDir repo(folder);
    if (!repo.mkpath(QStringLiteral("mods.d")) ||
        !writeFile(repo.filePath(QStringLiteral("text.imp")),
                   "$$$Gen.1.1\nIn the beginning God created the heaven and the earth.\n"
                   "$$$Ps.9.1\nI will praise thee, O LORD, with my whole heart.\n"
                   "$$$John.1.1\nIn the beginning was the Word.\n"))
        return false;
    for (const Module &module : modules) {
        const QString lower = module.name.toLower();
        const QString data = QStringLiteral("modules/texts/rawtext/%1/").arg(lower);
        const QString conf =
            QStringLiteral("[%1]\nDataPath=./%2\nModDrv=RawText\nSourceType=OSIS\nEncoding=UTF-8\nLang=%3\n"
                           "Versification=%4\nDescription=%5\nVersion=1.0\nInstallSize=%6\n")
                .arg(module.name, data, module.language, module.versification, module.description)
                .arg(3 << 20);
        if (!repo.mkpath(data) ||
            !run(imp2vs,
                 {QStringLiteral("text.imp"), QStringLiteral("-o"), data, QStringLiteral("-v"), module.versification},
                 folder) ||
            !writeFile(repo.filePath(QStringLiteral("mods.d/%1.conf").arg(lower)), conf.toUtf8()) ||
            // Padding after the text (no verse points there), so that a download
            // takes several steps of progress.
            !appendFile(repo.filePath(data + QStringLiteral("nt")), QByteArray(3 << 20, 'x')))
            return false;
    }
    return run(QStringLiteral("tar"),
               {QStringLiteral("czf"), QStringLiteral("mods.d.tar.gz"), QStringLiteral("mods.d")}, folder);
}

} // namespace SwordRepository
