#include "common/folderserver.h"
#include "common/testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kSystemModules = QStringLiteral("/usr/share/sword");
const QStringList kModules{QStringLiteral("engKJV2006eb"), QStringLiteral("engWEB2015eb")};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// lumaris-import against a SWORD repository on 127.0.0.1 made of the Bibles that
// Debian packages (sword-text-kjv, sword-text-web): the same files a public
// repository serves, laid out the same way.
class TestImportRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void disclaimer_mustBeConfirmed();
    void list_namesLanguageDescription();
    void namedSources();
    void badInput_data();
    void badInput();
    void install_matchesTheLocalImport();
    void serverGone_exitsWithTwoAndWritesNothing();

private:
    int run(const QStringList &arguments, QString *output = nullptr, QString *errors = nullptr);

    QTemporaryDir root;
    QString url;
    std::unique_ptr<FolderServer> server;
};

int TestImportRemote::run(const QStringList &arguments, QString *output, QString *errors)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LUMARIS_IMPORT_PATH), arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    if (errors)
        *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

void TestImportRemote::initTestCase()
{
    QVERIFY(root.isValid());
    const QDir system(kSystemModules);
    const QDir repository(root.filePath(QStringLiteral("site/sword/raw")));
    QVERIFY(repository.mkpath(QStringLiteral("mods.d")));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("home"))));
    static const QRegularExpression dataPath(QStringLiteral("^DataPath=\\./(.*?)/?$"),
                                             QRegularExpression::MultilineOption);
    for (const QString &module : kModules) {
        const QString conf = QStringLiteral("mods.d/%1.conf").arg(module);
        const QByteArray content = readFile(system.filePath(conf));
        if (content.isEmpty())
            QSKIP("the Debian packages sword-text-kjv and sword-text-web are not installed");
        QVERIFY(QFile::copy(system.filePath(conf), repository.filePath(conf)));
        const QString data = dataPath.match(QString::fromUtf8(content)).captured(1);
        QVERIFY(!data.isEmpty() && repository.mkpath(data));
        for (const QString &file : QDir(system.filePath(data)).entryList(QDir::Files))
            QVERIFY(QFile::copy(system.filePath(data + QLatin1Char('/') + file),
                                repository.filePath(data + QLatin1Char('/') + file)));
    }
    QProcess tar;
    tar.setWorkingDirectory(repository.path());
    tar.start(QStringLiteral("tar"),
              {QStringLiteral("czf"), QStringLiteral("mods.d.tar.gz"), QStringLiteral("mods.d")});
    QVERIFY(tar.waitForFinished() && tar.exitCode() == 0);

    server = std::make_unique<FolderServer>(root.filePath(QStringLiteral("site")));
    QVERIFY(server->isRunning());
    url = server->url(QStringLiteral("sword/raw"));
}

void TestImportRemote::disclaimer_mustBeConfirmed()
{
    QString errors;
    QCOMPARE(run({QStringLiteral("--remote"), url, QStringLiteral("--list")}, nullptr, &errors), 2);
    QVERIFY2(errors.contains(QStringLiteral("--accept-disclaimer")), qPrintable(errors));
}

void TestImportRemote::list_namesLanguageDescription()
{
    QString output;
    QCOMPARE(run({QStringLiteral("--remote"), url, QStringLiteral("--accept-disclaimer"), QStringLiteral("--list")},
                 &output),
             0);
    QCOMPARE(output, QStringLiteral("engKJV2006eb\ten\tKing James Version\n"
                                    "engWEB2015eb\ten\tWorld English Bible with Deuterocanon\n"));
}

void TestImportRemote::namedSources()
{
    QCOMPARE(run({QStringLiteral("--add-source"), QStringLiteral("Debian"), url}), 0);
    QString output;
    QCOMPARE(run({QStringLiteral("--sources")}, &output), 0);
    QVERIFY2(output.contains(QStringLiteral("Debian\t") + url + QLatin1Char('\n')), qPrintable(output));
    QVERIFY(output.contains(QStringLiteral("CrossWire\thttps://")));
    QCOMPARE(run({QStringLiteral("--remote"), QStringLiteral("Debian"), QStringLiteral("--accept-disclaimer"),
                  QStringLiteral("--list")},
                 &output),
             0);
    QCOMPARE(output.count(QLatin1Char('\n')), 2);
}

void TestImportRemote::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString into = root.filePath(QStringLiteral("bad"));
    QTest::newRow("not a URL") << QStringList{QStringLiteral("--remote"), QStringLiteral("file:///etc"),
                                              QStringLiteral("--accept-disclaimer"), QStringLiteral("--list")}
                               << "not a URL";
    QTest::newRow("unknown source") << QStringList{QStringLiteral("--remote"), QStringLiteral("Nowhere"),
                                                   QStringLiteral("--accept-disclaimer"), QStringLiteral("--list")}
                                    << "no source named";
    QTest::newRow("hostile module name")
        << QStringList{QStringLiteral("--remote"), url,  QStringLiteral("--accept-disclaimer"),
                       QStringLiteral("--into"),   into, QStringLiteral("../../engKJV2006eb")}
        << "недопустим";
    QTest::newRow("unknown module")
        << QStringList{QStringLiteral("--remote"), url,  QStringLiteral("--accept-disclaimer"),
                       QStringLiteral("--into"),   into, QStringLiteral("NoSuchBible")}
        << "няма Библия";
    QTest::newRow("add-source bad URL") << QStringList{QStringLiteral("--add-source"), QStringLiteral("X"),
                                                       QStringLiteral("gopher://host/path")}
                                        << "http://";
}

void TestImportRemote::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QString errors;
    QCOMPARE(run(arguments, nullptr, &errors), 2);
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("bad"))));
}

void TestImportRemote::install_matchesTheLocalImport()
{
    const QString into = root.filePath(QStringLiteral("remote"));
    QString errors;
    QCOMPARE(run({QStringLiteral("--remote"), url, QStringLiteral("--accept-disclaimer"), QStringLiteral("--into"),
                  into, QStringLiteral("engKJV2006eb")},
                 nullptr, &errors),
             0);
    QVERIFY2(errors.contains(QStringLiteral("verses written: 31102")), qPrintable(errors));
    const QString local = root.filePath(QStringLiteral("local"));
    QCOMPARE(run({QStringLiteral("engKJV2006eb"), local}), 0);
    const QByteArray remoteText = readFile(QDir(into).filePath(QStringLiteral("translation.1")));
    QVERIFY(!remoteText.isEmpty());
    QVERIFY(remoteText == readFile(local));
}

void TestImportRemote::serverGone_exitsWithTwoAndWritesNothing()
{
    server->stop();
    const QString into = root.filePath(QStringLiteral("gone"));
    QString errors;
    QCOMPARE(run({QStringLiteral("--remote"), url, QStringLiteral("--accept-disclaimer"), QStringLiteral("--into"),
                  into, QStringLiteral("engKJV2006eb")},
                 nullptr, &errors),
             2);
    QVERIFY2(errors.contains(QStringLiteral("не отговаря")), qPrintable(errors));
    QVERIFY(QDir(into).isEmpty());
}

LUMARIS_TEST_MAIN(QCoreApplication, TestImportRemote)
#include "tst_importremote.moc"
