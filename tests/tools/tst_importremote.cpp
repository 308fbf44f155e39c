/*
 * Runs the lumaris-import program as a child process against a local server that serves a SWORD
 * repository built from the system's installed modules, and checks its exit codes, standard error
 * and written files. initTestCase copies each module's conf and data files into a temporary site
 * folder, packs mods.d into mods.d.tar.gz and starts a FolderServer with the site and a rules
 * file. Each test then runs the program through run or prepare, with HOME pointed inside the
 * temporary folder. The rules file is state that all tests share: hostileServer rewrites it to
 * make one path misbehave, then writes an empty object back so later tests see a well-behaved
 * server.
 */
#include "common/folderserver.h"
#include "common/testmain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// initTestCase reads each module's conf from here and skips the whole test case when one is
// missing or empty.
const QString kSystemModules = QStringLiteral("/usr/share/sword");
// The two modules copied into the served repository; the listing tests expect exactly one line for
// each, and twoRunsAtOnce installs one in each process.
const QStringList kModules{QStringLiteral("engKJV2006eb"), QStringLiteral("engWEB2015eb")};
// How long lumaris-import waits for a silent source without --timeout.
constexpr int kDefaultTimeoutMilliseconds = 30000;

// Returns the whole file, or an empty array when it cannot be opened, so to callers a missing file
// and an empty file look the same.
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
    void hostileServer_data();
    void hostileServer();
    void twoRunsAtOnce_keepBothTranslations();
    void serverGone_exitsWithTwoAndWritesNothing();

private:
    // Runs lumaris-import to the end and returns its exit code, or -1 when it does not finish
    // within ten minutes or crashes, so a comparison with 0 or 2 then fails; output and errors
    // receive standard output and standard error decoded as UTF-8 when they are given.
    int run(const QStringList &arguments, QString *output = nullptr, QString *errors = nullptr);
    void prepare(QProcess &process, const QStringList &arguments);
    bool setRules(const QByteArray &json);

    // Holds home, site, rules.json and each test's --into folder, and is removed with them when
    // the test object is destroyed.
    QTemporaryDir root;
    QString url;
    // Started once in initTestCase and used by every test except serverGone, which starts and
    // stops one of its own.
    std::unique_ptr<FolderServer> server;
};

void TestImportRemote::prepare(QProcess &process, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Whatever the program keeps under the home folder lands inside root, and it carries over from
    // one run to the next, which namedSources relies on between --add-source and --sources.
    environment.insert(QStringLiteral("HOME"), root.filePath(QStringLiteral("home")));
    // Keeps a proxy set in the environment from taking the connections meant for the loopback
    // server.
    environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(LUMARIS_IMPORT_PATH));
    process.setArguments(arguments);
}

bool TestImportRemote::setRules(const QByteArray &json)
{
    QFile file(root.filePath(QStringLiteral("rules.json")));
    // Opening for writing truncates, so a shorter rule set replaces a longer one entirely; it
    // succeeds only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

int TestImportRemote::run(const QStringList &arguments, QString *output, QString *errors)
{
    QProcess process;
    prepare(process, arguments);
    process.start();
    // 600000 ms is ten minutes; a crash counts as a failure just as a hang does.
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    // The pipes are read only after the process has ended, so everything it wrote is taken at
    // once.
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
    // The repository lives at site/sword/raw, so the URL ends in sword/raw and every rule key
    // begins with /sword/raw/.
    const QDir repository(root.filePath(QStringLiteral("site/sword/raw")));
    QVERIFY(repository.mkpath(QStringLiteral("mods.d")));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("home"))));
    // Takes the DataPath value after "./" without a trailing slash: a line such as
    // "DataPath=./modules/texts/ztext/engKJV2006eb/" gives "modules/texts/ztext/engKJV2006eb", the
    // layout the hostile rules name. MultilineOption lets ^ and $ match at each line of the conf.
    static const QRegularExpression dataPath(QStringLiteral("^DataPath=\\./(.*?)/?$"),
                                             QRegularExpression::MultilineOption);
    for (const QString &module : kModules) {
        const QString conf = QStringLiteral("mods.d/%1.conf").arg(module);
        const QByteArray content = readFile(system.filePath(conf));
        // A QSKIP in initTestCase skips every test in the class.
        if (content.isEmpty())
            QSKIP("the Debian packages sword-text-kjv and sword-text-web are not installed");
        QVERIFY(QFile::copy(system.filePath(conf), repository.filePath(conf)));
        const QString data = dataPath.match(QString::fromUtf8(content)).captured(1);
        QVERIFY(!data.isEmpty() && repository.mkpath(data));
        // QDir::Files lists only plain files, so subfolders of the data folder are not copied.
        for (const QString &file : QDir(system.filePath(data)).entryList(QDir::Files))
            QVERIFY(QFile::copy(system.filePath(data + QLatin1Char('/') + file),
                                repository.filePath(data + QLatin1Char('/') + file)));
    }
    // tar runs inside the repository, so the archive's entries begin with mods.d/ rather than an
    // absolute path.
    QProcess tar;
    tar.setWorkingDirectory(repository.path());
    tar.start(QStringLiteral("tar"),
              {QStringLiteral("czf"), QStringLiteral("mods.d.tar.gz"), QStringLiteral("mods.d")});
    QVERIFY(tar.waitForFinished() && tar.exitCode() == 0);

    // The rules file has to exist before the server starts; an empty object lets every path
    // behave.
    QVERIFY(setRules("{}"));
    server = std::make_unique<FolderServer>(QStringList{QStringLiteral(LUMARIS_HOSTILE_SERVER),
                                                        root.filePath(QStringLiteral("site")),
                                                        root.filePath(QStringLiteral("rules.json"))});
    QVERIFY(server->isRunning());
    url = server->url(QStringLiteral("sword/raw"));
}

void TestImportRemote::disclaimer_mustBeConfirmed()
{
    QString errors;
    // Without --accept-disclaimer the program refuses with exit code 2 and names the flag that is
    // missing.
    QCOMPARE(run({QStringLiteral("--remote"), url, QStringLiteral("--list")}, nullptr, &errors), 2);
    QVERIFY2(errors.contains(QStringLiteral("--accept-disclaimer")), qPrintable(errors));
}

void TestImportRemote::list_namesLanguageDescription()
{
    QString output;
    QCOMPARE(run({QStringLiteral("--remote"), url, QStringLiteral("--accept-disclaimer"), QStringLiteral("--list")},
                 &output),
             0);
    // One tab-separated line per module: name, language and description.
    QCOMPARE(output, QStringLiteral("engKJV2006eb\ten\tKing James Version\n"
                                    "engWEB2015eb\ten\tWorld English Bible with Deuterocanon\n"));
}

void TestImportRemote::namedSources()
{
    QCOMPARE(run({QStringLiteral("--add-source"), QStringLiteral("Debian"), url}), 0);
    QString output;
    QCOMPARE(run({QStringLiteral("--sources")}, &output), 0);
    QVERIFY2(output.contains(QStringLiteral("Debian\t") + url + QLatin1Char('\n')), qPrintable(output));
    // The built-in source is still listed, with an https address, next to the one just added.
    QVERIFY(output.contains(QStringLiteral("CrossWire\thttps://")));
    QCOMPARE(run({QStringLiteral("--remote"), QStringLiteral("Debian"), QStringLiteral("--accept-disclaimer"),
                  QStringLiteral("--list")},
                 &output),
             0);
    // The named source gives the same two modules as the address itself.
    QCOMPARE(output.count(QLatin1Char('\n')), 2);
}

void TestImportRemote::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // badInput checks after every row that this folder was never made, including the rows that
    // never mention it.
    const QString into = root.filePath(QStringLiteral("bad"));
    QTest::newRow("not a URL") << QStringList{QStringLiteral("--remote"), QStringLiteral("file:///etc"),
                                              QStringLiteral("--accept-disclaimer"), QStringLiteral("--list")}
                               << "not a URL";
    QTest::newRow("unknown source") << QStringList{QStringLiteral("--remote"), QStringLiteral("Nowhere"),
                                                   QStringLiteral("--accept-disclaimer"), QStringLiteral("--list")}
                                    << "no source named";
    // A module name that climbs out of the target folder must be refused before anything is
    // written.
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
    // No row may leave the --into folder behind.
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
    // 31102 is the verse count the program reports on standard error for this module.
    QVERIFY2(errors.contains(QStringLiteral("verses written: 31102")), qPrintable(errors));
    const QString local = root.filePath(QStringLiteral("local"));
    // The same module imported without --remote into a single file; the remote install's
    // translation.1 must match it byte for byte.
    QCOMPARE(run({QStringLiteral("engKJV2006eb"), local}), 0);
    const QByteArray remoteText = readFile(QDir(into).filePath(QStringLiteral("translation.1")));
    QVERIFY(!remoteText.isEmpty());
    QVERIFY(remoteText == readFile(local));
}

void TestImportRemote::hostileServer_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("message");
    // Each row's rule makes the server misbehave on one path, the module list archive in the first
    // two rows and a module data file in the others, and gives the standard error text expected
    // for that row.
    QTest::newRow("silent") << QByteArray(R"({"/sword/raw/mods.d.tar.gz": "stall-headers"})")
                            << QStringLiteral("не изпрати нищо 1 секунди");
    QTest::newRow("endless list") << QByteArray(R"({"/sword/raw/mods.d.tar.gz": "endless"})")
                                  << QStringLiteral("повече данни");
    QTest::newRow("silent module") << QByteArray(
                                          R"({"/sword/raw/modules/texts/ztext/engKJV2006eb/ot.bzz": "stall-mid"})")
                                   << QStringLiteral("не изпрати нищо 1 секунди");
    QTest::newRow("random blocks") << QByteArray(R"({"/sword/raw/modules/texts/ztext/engKJV2006eb/nt.bzz": "garbage"})")
                                   << QStringLiteral("не е четим");
}

void TestImportRemote::hostileServer()
{
    QFETCH(QByteArray, rules);
    QFETCH(QString, message);
    QVERIFY(setRules(rules));
    const QString into = root.filePath(QStringLiteral("hostile"));
    QString errors;
    QElapsedTimer clock;
    clock.start();
    // With --timeout 1 the program must give up long before its 30 s default, which the elapsed
    // check below holds it to.
    const int status =
        run({QStringLiteral("--remote"), url, QStringLiteral("--accept-disclaimer"), QStringLiteral("--timeout"),
             QStringLiteral("1"), QStringLiteral("--into"), into, QStringLiteral("engKJV2006eb")},
            nullptr, &errors);
    // The rules go back to an empty object before any check, because a failed check returns at
    // once and would otherwise leave the server hostile for the tests after it.
    QVERIFY(setRules("{}"));
    QCOMPARE(status, 2);
    QVERIFY2(errors.contains(message), qPrintable(errors));
    // Given up after --timeout, not after the default 30 s.
    QVERIFY2(clock.elapsed() < kDefaultTimeoutMilliseconds, qPrintable(QString::number(clock.elapsed())));
    // A failed download leaves nothing in the --into folder.
    QVERIFY(QDir(into).isEmpty());
}

void TestImportRemote::twoRunsAtOnce_keepBothTranslations()
{
    const QString into = root.filePath(QStringLiteral("together"));
    QProcess first;
    QProcess second;
    // Both processes start before either is waited on, so they write into the same folder at the
    // same time.
    for (QProcess *process : {&first, &second}) {
        prepare(*process, {QStringLiteral("--remote"), url, QStringLiteral("--accept-disclaimer"),
                           QStringLiteral("--into"), into, process == &first ? kModules.at(0) : kModules.at(1)});
        process->start();
    }
    for (QProcess *process : {&first, &second}) {
        QVERIFY(process->waitForFinished(600000));
        QCOMPARE(process->exitCode(), 0);
    }
    // Exactly two files, hidden ones included, so no lock or temporary file may be left; which
    // module got which number is not fixed, so the check below looks at both files together.
    QCOMPARE(QDir(into).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("translation.1"), QStringLiteral("translation.2")}));
    // Expects each module's name within the first 4096 bytes of one of the two files.
    const QByteArray both = readFile(QDir(into).filePath(QStringLiteral("translation.1"))).left(4096) +
                            readFile(QDir(into).filePath(QStringLiteral("translation.2"))).left(4096);
    QVERIFY(both.contains("SWORD module engKJV2006eb") && both.contains("SWORD module engWEB2015eb"));
}

void TestImportRemote::serverGone_exitsWithTwoAndWritesNothing()
{
    // A server of its own, stopped: its port is one where nothing listens, and the
    // other tests keep theirs whatever order they run in.
    FolderServer gone(root.filePath(QStringLiteral("site")));
    QVERIFY(gone.isRunning());
    const QString goneUrl = gone.url(QStringLiteral("sword/raw"));
    // Stopping the server frees the port, so connecting to goneUrl finds nothing listening.
    gone.stop();
    const QString into = root.filePath(QStringLiteral("gone"));
    QString errors;
    QCOMPARE(run({QStringLiteral("--remote"), goneUrl, QStringLiteral("--accept-disclaimer"), QStringLiteral("--into"),
                  into, QStringLiteral("engKJV2006eb")},
                 nullptr, &errors),
             2);
    // The expected message when the server does not answer; the --into folder must stay empty as
    // well.
    QVERIFY2(errors.contains(QStringLiteral("не отговаря")), qPrintable(errors));
    QVERIFY(QDir(into).isEmpty());
}

LUMARIS_TEST_MAIN(QCoreApplication, TestImportRemote)
#include "tst_importremote.moc"
