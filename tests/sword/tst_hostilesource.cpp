/*
 * Runs the translation manager against a local module source that misbehaves on purpose. Each run
 * must fail with the expected message, write nothing outside the translations folder, and keep
 * earlier translations byte for byte. initTestCase builds a repository under a temporary folder
 * using imp2vs and the system KJV module, starts an HTTP server driven by rules.json and an FTP
 * server over the same site, and installs two translations as a baseline. init clears the rules
 * before each test. Each test sets its own rules, runs a task or waits on the server's stall
 * notes, and compares folder listings taken before and after.
 */
#include "common/childquit.h"
#include "common/folderserver.h"
#include "common/swordrepository.h"
#include "common/testmain.h"
#include "core/settingsstore.h"
#include "sword/modulefiles.h"
#include "sword/swordinstaller.h"
#include "sword/translationmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QtEndian>

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include <memory>

namespace {

// Three verses that imp2vs turns into LumEn's raw-text files; LumNt and LumHalf are built from
// copies of those files.
const char kModuleText[] = "$$$Gen.1.1\nIn the beginning God created the heaven and the earth.\n"
                           "$$$Ps.9.1\nI will praise thee, O LORD, with my whole heart.\n"
                           "$$$John.1.1\nIn the beginning was the Word.\n";
// Where the sword-text-kjv package keeps its modules; initTestCase skips the whole test when the
// KJV conf is not found here.
const QString kSystemModules = QStringLiteral("/usr/share/sword");
// Name of the compressed module copied from the system modules, used both as its conf name and as
// its data folder name.
const QString kKjv = QStringLiteral("engKJV2006eb");
// Short, so that a stalled server costs the test little; the reader's is 30 s.
constexpr int kStallMilliseconds = 1500;
// Longer than any wait below: a task that ends during it was ended by a cancel or a quit.
constexpr int kEndlessStallMilliseconds = 600000;
// A quit, from the moment the program asks for it to the end of the process, as
// closing the last window must take.
constexpr int kQuitMilliseconds = 2000;

using SwordRepository::readFile;
using SwordRepository::run;
using SwordRepository::writeFile;

// Builds a raw-text conf whose data is in the lumen folder; `extra` is appended as further lines,
// and callers move DataPath by replacing /lumen/.
QString lumenConf(const QString &name, const QString &extra = QString())
{
    return QStringLiteral("[%1]\nDataPath=./modules/texts/rawtext/lumen/\nModDrv=RawText\nSourceType=OSIS\n"
                          "Encoding=UTF-8\nLang=en\nVersification=KJV\nDescription=Test Bible\nVersion=1.0\n"
                          "InstallSize=1048576\n%2")
        .arg(name, extra);
}

// Every file and folder under `folder`, with its size, but the source's own
// module list kept in the configuration folder and the server's note of its stalls.
QStringList listing(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString path = QDir(folder).relativeFilePath(it.filePath());
        // Paths are relative to `folder`, so the config/ prefix matches only entries inside the
        // configuration folder.
        if (path.startsWith(QLatin1String("config/")) || path.endsWith(QLatin1String(".stalled")))
            continue;
        // Folders get size -1, so a folder turning into a file, or a file changing size, makes two
        // listings differ.
        entries << QStringLiteral("%1 %2").arg(path).arg(it.fileInfo().isDir() ? -1 : it.fileInfo().size());
    }
    // Sorted so that two listings compare equal whatever order the iterator visited the entries
    // in.
    entries.sort();
    return entries;
}

} // namespace

// A module source on 127.0.0.1 that lies, stalls, floods and redirects: nothing
// it does may write outside the translations, hang the manager, or leave a
// translation that is not the module.
class TestHostileSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void hostileServer_data();
    void hostileServer();
    void cancel_duringAStall_endsAtOnce();
    void quit_duringAStall_endsAtOnce();
    void quit_duringATransfer_endsTheProgram();
    void parallelInstalls_keepBothTranslations();
    void ftpSource_data();
    void ftpSource();
    void moduleFiles_data();
    void moduleFiles();
    void compressedBlocks_data();
    void compressedBlocks();

private:
    // The stall notes are dropped before the new rules are written, so stallsOn never sees a path
    // that was noted under earlier rules.
    bool setRules(const QByteArray &json)
    {
        QFile::remove(stalledList());
        return writeFile(root.filePath(QStringLiteral("rules.json")), json);
    }
    // Where the server notes each path it stalls on, as the stall begins.
    QString stalledList() const { return root.filePath(QStringLiteral("rules.json.stalled")); }
    // A path counts only as a whole line of the notes; the QTRY loops below poll this until the
    // server has begun to stall.
    bool stallsOn(const QByteArray &path) const { return readFile(stalledList()).split('\n').contains(path); }
    // Runs a task of the manager to its end; the error message, empty on success.
    QString runTask(TranslationManager &manager, const std::function<void()> &task);

    // Holds the served site, the rules and their notes, and the translations and config folders
    // for the whole test object.
    QTemporaryDir root;
    // The reader's store, where the agreement to downloading is kept.
    SettingsStore settings{SettingsStore::readerPath()};
    // The folder served as /repo, filled once in initTestCase.
    QString repository;
    // Folder the shared managers install into; translation.1 in it is the baseline that
    // hostileServer compares against.
    QString translations;
    QString config;
    // The HTTP source whose replies follow rules.json; the Hostile source is added with its URL.
    std::unique_ptr<FolderServer> server;
    // FTP server over the same site; ftpSource skips its rows when this server did not start.
    std::unique_ptr<FolderServer> ftpServer;
};

void TestHostileSource::initTestCase()
{
    // Both skips come before anything is built, so a machine without these tools fails no test.
    if (!QFileInfo(QStringLiteral(LUMARIS_IMP2VS_PATH)).isExecutable())
        QSKIP("imp2vs (libsword-utils) is not installed");
    if (!QFileInfo::exists(kSystemModules + QStringLiteral("/mods.d/engKJV2006eb.conf")))
        QSKIP("the Debian package sword-text-kjv is not installed");
    QVERIFY(root.isValid());
    repository = root.filePath(QStringLiteral("site/repo"));
    translations = root.filePath(QStringLiteral("translations"));
    config = root.filePath(QStringLiteral("config"));
    const QDir repo(repository);
    const QString lumen = QStringLiteral("modules/texts/rawtext/lumen/");
    QVERIFY(repo.mkpath(QStringLiteral("mods.d")) && repo.mkpath(lumen));
    QVERIFY(writeFile(repo.filePath(QStringLiteral("text.imp")), kModuleText));
    // imp2vs writes LumEn's nt, nt.vss, ot and ot.vss in KJV numbering; the modules below copy
    // these files.
    QVERIFY(run(QStringLiteral(LUMARIS_IMP2VS_PATH),
                {QStringLiteral("text.imp"), QStringLiteral("-o"), lumen, QStringLiteral("-v"), QStringLiteral("KJV")},
                repository));
    QVERIFY(writeFile(repo.filePath(QStringLiteral("mods.d/lumen.conf")), lumenConf(QStringLiteral("LumEn")).toUtf8()));
    // A New Testament alone, and a module whose New Testament lacks its index.
    for (const char *name : {"lumnt", "lumhalf"}) {
        const QString data = QStringLiteral("modules/texts/rawtext/%1/").arg(QLatin1String(name));
        QVERIFY(repo.mkpath(data));
        QVERIFY(QFile::copy(repo.filePath(lumen + QStringLiteral("nt")), repo.filePath(data + QStringLiteral("nt"))));
        // The same conf as LumEn under another name, with DataPath pointed at the module's own
        // folder.
        const QString conf =
            lumenConf(QString::fromLatin1(name) == QLatin1String("lumnt") ? QStringLiteral("LumNt")
                                                                          : QStringLiteral("LumHalf"))
                .replace(QStringLiteral("/lumen/"), QLatin1Char('/') + QLatin1String(name) + QLatin1Char('/'));
        QVERIFY(writeFile(repo.filePath(QStringLiteral("mods.d/%1.conf").arg(QLatin1String(name))), conf.toUtf8()));
    }
    // Only LumNt gets the New Testament index, so it is whole for its testament while LumHalf has
    // nt without nt.vss.
    QVERIFY(QFile::copy(repo.filePath(lumen + QStringLiteral("nt.vss")),
                        repo.filePath(QStringLiteral("modules/texts/rawtext/lumnt/nt.vss"))));
    // LumHalf gets the whole Old Testament, so the one part it lacks is the New Testament index.
    for (const QString &file : {QStringLiteral("ot"), QStringLiteral("ot.vss")})
        QVERIFY(QFile::copy(repo.filePath(lumen + file),
                            repo.filePath(QStringLiteral("modules/texts/rawtext/lumhalf/") + file)));
    // A conf that names files of its own to fetch, out of the target folder.
    QVERIFY(writeFile(repo.filePath(QStringLiteral("mods.d/lumfiles.conf")),
                      lumenConf(QStringLiteral("LumFiles"), QStringLiteral("File=../../../../../../escape-conf\n"
                                                                           "File=/tmp/escape-absolute\n"))
                          .toUtf8()));
    // A listing of the module's folder that names paths out of it.
    QVERIFY(writeFile(repo.filePath(lumen + QStringLiteral("index.html")),
                      "<html><body><a href=\"x/../../../../../../../escape-listing\">x</a>"
                      "<a href=\"/escape-root\">y</a></body></html>"));
    // A compressed module, as Debian packages it.
    const QString kjvData = QStringLiteral("modules/texts/ztext/%1/").arg(kKjv);
    QVERIFY(repo.mkpath(kjvData));
    // Copies every file in the system KJV data folder, so the served module keeps whatever
    // compression Debian gave it.
    for (const QString &file : QDir(kSystemModules + QLatin1Char('/') + kjvData).entryList(QDir::Files))
        QVERIFY(QFile::copy(kSystemModules + QLatin1Char('/') + kjvData + file, repo.filePath(kjvData + file)));
    QVERIFY(QFile::copy(kSystemModules + QStringLiteral("/mods.d/engKJV2006eb.conf"),
                        repo.filePath(QStringLiteral("mods.d/engKJV2006eb.conf"))));
    // Packs mods.d, which by now holds all five confs, into the archive that the list rows of
    // hostileServer target at /repo/mods.d.tar.gz.
    QVERIFY(run(QStringLiteral("tar"),
                {QStringLiteral("czf"), QStringLiteral("mods.d.tar.gz"), QStringLiteral("mods.d")}, repository));

    // No rules yet, so the baseline installs below get every file as built.
    QVERIFY(setRules("{}"));
    server = std::make_unique<FolderServer>(QStringList{QStringLiteral(LUMARIS_HOSTILE_SERVER),
                                                        root.filePath(QStringLiteral("site")),
                                                        root.filePath(QStringLiteral("rules.json"))});
    QVERIFY(server->isRunning());
    // Debian's own Python, which has the FTP server module (python3-pyftpdlib).
    ftpServer = std::make_unique<FolderServer>(
        QStringList{QStringLiteral(LUMARIS_FTP_SERVER), root.filePath(QStringLiteral("site"))},
        QStringLiteral("/usr/bin/python3"));
    // The baseline: the disclaimer is accepted in the shared settings store, the Hostile source is
    // added to config, and LumEn and KJV are installed into translations.
    TranslationManager manager(translations, config);
    manager.setSettings(&settings);
    QVERIFY(manager.confirmDisclaimer(true));
    QCOMPARE(manager.addSource({QStringLiteral("Hostile"), server->url(QStringLiteral("repo"))}), QString());
    // Every update below must keep this file as it is.
    manager.setStallTimeout(kStallMilliseconds);
    QCOMPARE(runTask(manager, [&] { manager.refresh(QStringLiteral("Hostile")); }), QString());
    QCOMPARE(runTask(manager, [&] { manager.install(QStringLiteral("Hostile"), QStringLiteral("LumEn")); }), QString());
    QCOMPARE(runTask(manager, [&] { manager.install(QStringLiteral("Hostile"), kKjv); }), QString());
}

void TestHostileSource::init()
{
    QVERIFY(setRules("{}"));
}

// The spies exist before the task starts, and the wait is skipped when finished was already
// emitted inside task(), because QSignalSpy::wait only waits for a new emission. If nothing ends
// within 60 s, it returns "(no end)", which makes the caller's comparison fail with that text.
// Otherwise it returns the first argument of the first failed signal, or an empty string.
QString TestHostileSource::runTask(TranslationManager &manager, const std::function<void()> &task)
{
    QSignalSpy finished(&manager, &TranslationManager::finished);
    QSignalSpy failed(&manager, &TranslationManager::failed);
    task();
    if (finished.isEmpty() && !finished.wait(60000))
        return QStringLiteral("(no end)");
    return failed.isEmpty() ? QString() : failed.constFirst().constFirst().toString();
}

void TestHostileSource::hostileServer_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("module"); // empty: the module list
    QTest::addColumn<QString>("message");

    const QByteArray list = "/repo/mods.d.tar.gz";
    const QByteArray text = "/repo/modules/texts/rawtext/lumen/nt";
    const QByteArray index = "/repo/modules/texts/rawtext/lumen/nt.vss";
    const QByteArray blocks = "/repo/modules/texts/ztext/engKJV2006eb/nt.bzz";
    const QByteArray verses = "/repo/modules/texts/ztext/engKJV2006eb/nt.bzv";
    // Builds a one-entry rules object: rule(list, "404") gives {"/repo/mods.d.tar.gz": "404"}.
    const auto rule = [](const QByteArray &path, const char *behaviour) {
        return "{\"" + path + "\": \"" + behaviour + "\"}";
    };
    const QString lumEn = QStringLiteral("LumEn");
    // The message fragment every stall row expects, whichever stage of the reply stalled.
    const QString stalled = QStringLiteral("не изпрати нищо 2 секунди");

    // Names from the server that would place files: never followed.
    QTest::newRow("a listing names paths out") << QByteArray("{}") << lumEn << QString();
    QTest::newRow("File= lines name paths out") << QByteArray("{}") << QStringLiteral("LumFiles") << QString();
    QTest::newRow("a New Testament alone") << QByteArray("{}") << QStringLiteral("LumNt") << QString();
    // LumHalf's nt has no nt.vss, so its install must fail even though the server answers
    // honestly.
    QTest::newRow("an index missing") << QByteArray("{}") << QStringLiteral("LumHalf")
                                      << QStringLiteral("не пристигнаха изцяло");

    // An empty module column makes the row refresh the module list instead of installing.
    QTest::newRow("list: silent before headers") << rule(list, "stall-headers") << QString() << stalled;
    QTest::newRow("list: silent mid-body") << rule(list, "stall-mid") << QString() << stalled;
    QTest::newRow("list: 3 GB promised") << rule(list, "huge") << QString() << QStringLiteral("повече данни");
    QTest::newRow("list: endless") << rule(list, "endless") << QString() << QStringLiteral("повече данни");
    QTest::newRow("list: 404") << rule(list, "404") << QString() << QStringLiteral("404");
    QTest::newRow("list: closed at once") << rule(list, "close") << QString() << QStringLiteral("прекъсна връзката");
    QTest::newRow("list: cut short") << rule(list, "truncate") << QString() << QStringLiteral("прекъсна връзката");
    QTest::newRow("list: redirect elsewhere")
        << rule(list, "redirect-away") << QString() << QStringLiteral("пренасочва");
    QTest::newRow("list: an HTML page") << rule(list, "html") << QString() << QStringLiteral("повреден");
    QTest::newRow("list: an endless error page")
        << rule(list, "error-endless") << QString() << QStringLiteral("повече данни");

    QTest::newRow("module: silent after headers") << rule(index, "stall-body") << lumEn << stalled;
    QTest::newRow("module: silent mid-body") << rule(text, "stall-mid") << lumEn << stalled;
    QTest::newRow("module: endless") << rule(text, "endless") << lumEn << QStringLiteral("повече данни");
    QTest::newRow("module: cut short") << rule(text, "truncate") << lumEn << QStringLiteral("прекъсна връзката");
    QTest::newRow("module: closed at once") << rule(index, "close") << lumEn << QStringLiteral("прекъсна връзката");
    QTest::newRow("module: random index") << rule(index, "garbage") << lumEn << QStringLiteral("не е четим");
    QTest::newRow("module: redirect to a page")
        << rule(index, "redirect-page") << lumEn << QStringLiteral("не е четим");
    QTest::newRow("module: redirect elsewhere")
        << rule(index, "redirect-away") << lumEn << QStringLiteral("пренасочва");
    QTest::newRow("module: part missing") << rule(index, "404") << lumEn << QStringLiteral("не пристигнаха изцяло");
    // The compressed rows target KJV's nt.bzz blocks and nt.bzv verse index.
    QTest::newRow("compressed: random blocks") << rule(blocks, "garbage") << kKjv << QStringLiteral("не е четим");
    QTest::newRow("compressed: an HTML index") << rule(verses, "html") << kKjv << QStringLiteral("не е четим");
    QTest::newRow("compressed: blocks missing")
        << rule(blocks, "404") << kKjv << QStringLiteral("не пристигнаха изцяло");
    QTest::newRow("compressed: endless blocks") << rule(blocks, "endless") << kKjv << QStringLiteral("повече данни");
}

void TestHostileSource::hostileServer()
{
    QFETCH(QByteArray, rules);
    QFETCH(QString, module);
    QFETCH(QString, message);
    QVERIFY(setRules(rules));
    // Listings of the test root and of the home folder, plus LumEn's translation bytes, are taken
    // before the task so that any stray write shows up afterwards.
    const QStringList before = listing(root.path());
    const QStringList homeBefore = listing(QDir::homePath());
    const QByteArray lumEnBefore = readFile(QDir(translations).filePath(QStringLiteral("translation.1")));
    QVERIFY(!lumEnBefore.isEmpty());

    TranslationManager manager(translations, config);
    manager.setSettings(&settings);
    // A short stall time, so each stall row ends quickly and the elapsed check below can hold.
    manager.setStallTimeout(kStallMilliseconds);
    QElapsedTimer clock;
    clock.start();
    const QString error = module.isEmpty()
                              ? runTask(manager, [&] { manager.refresh(QStringLiteral("Hostile")); })
                              : runTask(manager, [&] { manager.install(QStringLiteral("Hostile"), module); });
    const qint64 elapsed = clock.elapsed();
    if (message.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QVERIFY2(error.contains(message), qPrintable(error));
    // A stall is given up after the manager's time, not after the reader's 30 s.
    QVERIFY2(elapsed < Transfer::DefaultStallMilliseconds / 2, qPrintable(QString::number(elapsed)));
    // Nothing new anywhere but the module list; an update that failed keeps the file it had.
    QStringList after = listing(root.path());
    // A successful install of another module adds a new translation file, so translations/ is left
    // out of both listings here and the file is checked by removal below.
    if (message.isEmpty() && module != QLatin1String("LumEn"))
        after.removeIf([](const QString &entry) { return entry.startsWith(QLatin1String("translations/")); });
    QStringList expected = before;
    if (message.isEmpty() && module != QLatin1String("LumEn"))
        expected.removeIf([](const QString &entry) { return entry.startsWith(QLatin1String("translations/")); });
    QCOMPARE(after, expected);
    QCOMPARE(listing(QDir::homePath()), homeBefore);
    // Whether the row succeeded or failed, LumEn's file must keep its exact bytes.
    QCOMPARE(readFile(QDir(translations).filePath(QStringLiteral("translation.1"))), lumEnBefore);
    // The escape names come from LumFiles' File= lines and from the index.html links; none may
    // appear beside the site.
    for (const char *escape : {"escape-conf", "escape-listing", "escape-root"})
        QVERIFY(!QFileInfo::exists(QDir(root.path()).filePath(QString::fromLatin1(escape))));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/escape-absolute")));
    // Removing the new file must bring the whole root back to the listing taken before the row.
    if (message.isEmpty() && module != QLatin1String("LumEn")) {
        // Installed as a new file, which the next row does not expect.
        QCOMPARE(manager.removeTranslation(module), QString());
        QCOMPARE(listing(root.path()), before);
    }
}

// The endless stall time leaves the cancel as the only thing that can end the install, and waiting
// for the server's note puts the cancel in the middle of nt's body.
void TestHostileSource::cancel_duringAStall_endsAtOnce()
{
    TranslationManager manager(translations, config);
    manager.setSettings(&settings);
    manager.setStallTimeout(kEndlessStallMilliseconds);
    QVERIFY(setRules("{\"/repo/modules/texts/rawtext/lumen/nt\": \"stall-mid\"}"));
    QSignalSpy finished(&manager, &TranslationManager::finished);
    QSignalSpy failed(&manager, &TranslationManager::failed);
    manager.install(QStringLiteral("Hostile"), QStringLiteral("LumEn"));
    QTRY_VERIFY_WITH_TIMEOUT(stallsOn("/repo/modules/texts/rawtext/lumen/nt"), 60000);
    QCOMPARE(manager.state(), TranslationManager::State::Installing);
    QElapsedTimer clock;
    clock.start();
    // Only the 30 s bound on finished is checked; the measured time is just printed.
    manager.cancel();
    QVERIFY(finished.wait(30000));
    qInfo("the cancel took %lld ms", clock.elapsed());
    QCOMPARE(failed.constFirst().constFirst().toString(), QStringLiteral("Изтеглянето е прекъснато по ваше желание."));
    QCOMPARE(manager.state(), TranslationManager::State::Idle);
}

// Destroying the manager in the middle of a refresh, while the server sends no headers, must
// return within kQuitMilliseconds.
void TestHostileSource::quit_duringAStall_endsAtOnce()
{
    auto manager = std::make_unique<TranslationManager>(translations, config);
    manager->setSettings(&settings);
    manager->setStallTimeout(kEndlessStallMilliseconds);
    QVERIFY(setRules("{\"/repo/mods.d.tar.gz\": \"stall-headers\"}"));
    manager->refresh(QStringLiteral("Hostile"));
    QTRY_VERIFY_WITH_TIMEOUT(stallsOn("/repo/mods.d.tar.gz"), 60000);
    QCOMPARE(manager->state(), TranslationManager::State::Refreshing);
    QElapsedTimer clock;
    clock.start();
    manager.reset();
    QVERIFY2(clock.elapsed() < kQuitMilliseconds, qPrintable(QString::number(clock.elapsed())));
}

// The whole program, as a reader that is closed in the middle of a download: it
// ends at once and writes no translation.
void TestHostileSource::quit_duringATransfer_endsTheProgram()
{
    QVERIFY(setRules("{\"/repo/modules/texts/rawtext/lumen/nt\": \"stall-mid\"}"));
    QTemporaryDir folder;
    QProcess program;
    // Under ThreadSanitizer a process sleeps a second at exit by default, for its
    // own reasons: that second is no part of the program's quit.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Appended to any options already set, so other sanitizer settings stay in force.
    environment.insert(QStringLiteral("TSAN_OPTIONS"),
                       environment.value(QStringLiteral("TSAN_OPTIONS")) + QStringLiteral(" atexit_sleep_ms=0"));
    program.setProcessEnvironment(environment);
    // The helper installs LumEn from Hostile into an empty folder, with quit.conf passed as its
    // third argument.
    program.start(QStringLiteral(LUMARIS_MANAGERQUIT),
                  {folder.path(), config, root.filePath(QStringLiteral("quit.conf")), QStringLiteral("Hostile"),
                   QStringLiteral("LumEn")});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QByteArray output;
    // Reads output until the helper prints started, or until 30 s pass with no new output.
    while (!output.contains("started") && program.waitForReadyRead(30000))
        output += program.readAllStandardOutput();
    QVERIFY2(output.contains("started"), program.readAllStandardError().constData());
    // The quit is sent only after the server has begun to stall on nt, so it arrives during the
    // transfer.
    QTRY_VERIFY_WITH_TIMEOUT(stallsOn("/repo/modules/texts/rawtext/lumen/nt"), 60000);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
    program.write("quit\n");
    // endsWithin comes from childquit.h; the process must be gone within the quit time.
    QVERIFY2(endsWithin(program, kQuitMilliseconds), "the program still ran after the quit");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, program.readAllStandardError().constData());
    // Hidden entries are listed too, so a partial or temporary file would also fail the test.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void TestHostileSource::parallelInstalls_keepBothTranslations()
{
    // Two windows install into one empty folder at the same moment.
    QTemporaryDir folder;
    TranslationManager first(folder.path(), config);
    TranslationManager second(folder.path(), config);
    first.setSettings(&settings);
    second.setSettings(&settings);
    // Both managers load the module list and wait until they are idle, so the two installs start
    // together.
    first.loadModules(QStringLiteral("Hostile"));
    second.loadModules(QStringLiteral("Hostile"));
    QTRY_COMPARE(first.state(), TranslationManager::State::Idle);
    QTRY_COMPARE(second.state(), TranslationManager::State::Idle);
    QSignalSpy firstDone(&first, &TranslationManager::installed);
    QSignalSpy secondDone(&second, &TranslationManager::installed);
    // The second install starts before the first can finish, so both run against the empty folder
    // at once.
    first.install(QStringLiteral("Hostile"), QStringLiteral("LumEn"));
    second.install(QStringLiteral("Hostile"), QStringLiteral("LumFiles"));
    QTRY_COMPARE_WITH_TIMEOUT(first.state(), TranslationManager::State::Idle, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(second.state(), TranslationManager::State::Idle, 60000);
    QCOMPARE(firstDone.size(), 1);
    QCOMPARE(secondDone.size(), 1);
    // The second argument of installed is the path of the written file; the two installs must not
    // share a file.
    QVERIFY(firstDone.constFirst().at(1) != secondDone.constFirst().at(1));
    // Exactly two files, hidden ones included, so nothing is left behind by either install.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("translation.1"), QStringLiteral("translation.2")}));
    QVERIFY(readFile(firstDone.constFirst().at(1).toString()).contains("SWORD module LumEn"));
    QVERIFY(readFile(secondDone.constFirst().at(1).toString()).contains("SWORD module LumFiles"));
}

void TestHostileSource::ftpSource_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("message");
    QTest::newRow("a whole module") << QStringLiteral("LumEn") << QString();
    QTest::newRow("a New Testament alone") << QStringLiteral("LumNt") << QString();
    QTest::newRow("an index missing") << QStringLiteral("LumHalf") << QStringLiteral("не пристигнаха изцяло");
    QTest::newRow("a compressed module") << kKjv << QString();
}

void TestHostileSource::ftpSource()
{
    QFETCH(QString, module);
    QFETCH(QString, message);
    if (!ftpServer->isRunning())
        QSKIP("Debian's python3-pyftpdlib is not installed");
    // Fresh folders, so the source list starts empty and a successful install writes
    // translation.1.
    QTemporaryDir folder;
    QTemporaryDir ftpConfig;
    TranslationManager manager(folder.path(), ftpConfig.path());
    manager.setSettings(&settings);
    QCOMPARE(manager.addSource({QStringLiteral("Ftp"), ftpServer->url(QStringLiteral("repo"), QStringLiteral("ftp"))}),
             QString());
    QCOMPARE(runTask(manager, [&] { manager.refresh(QStringLiteral("Ftp")); }), QString());
    const QString error = runTask(manager, [&] { manager.install(QStringLiteral("Ftp"), module); });
    if (message.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(readFile(QDir(folder.path()).filePath(QStringLiteral("translation.1")))
                    .contains("SWORD module " + module.toUtf8()));
    } else {
        QVERIFY2(error.contains(message), qPrintable(error));
        // A failed install must leave the folder with no entries at all.
        QVERIFY(QDir(folder.path()).isEmpty());
    }
}

void TestHostileSource::moduleFiles_data()
{
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("entries");
    // Entries of six bytes: a 32-bit start and a 16-bit length, little-endian.
    QTest::newRow("two verses") << QByteArray("\0\0\0\0\0\0\0\0\0\0\3\0\3\0\0\0\2\0", 18) << QByteArray("abcde") << true
                                << 2;
    // A row whose index is judged against text that is too short; the check must fail and count no
    // entries.
    QTest::newRow("past the end") << QByteArray("\0\0\0\0\0\0\4\0\0\0\3\0", 12) << QByteArray("abcde") << false << 0;
    // Five bytes is not a multiple of the six-byte entry, so the check must fail.
    QTest::newRow("not whole entries") << QByteArray("\0\0\0\0\0", 5) << QByteArray("abcde") << false << 0;
    // An empty index over an empty text passes with zero entries.
    QTest::newRow("empty") << QByteArray() << QByteArray() << true << 0;
}

void TestHostileSource::moduleFiles()
{
    QFETCH(QByteArray, index);
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, entries);
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(QStringLiteral("nt")), text));
    // The text goes in as nt and the index as nt.vss, the names the RawText check reads for the nt
    // part.
    QVERIFY(writeFile(folder.filePath(QStringLiteral("nt.vss")), index));
    const ModuleFiles::Check check = ModuleFiles::check(folder.path(), ModuleFiles::Driver::RawText,
                                                        QStringLiteral("nt"), ModuleFiles::Compression::Zip);
    QCOMPARE(check.ok, ok);
    QCOMPARE(check.entries, entries);
}

void TestHostileSource::compressedBlocks_data()
{
    QTest::addColumn<ModuleFiles::Compression>("packedAs");
    QTest::addColumn<ModuleFiles::Compression>("checkedAs");
    // The text is 51 bytes, so with a start of 30 a length of 21 ends exactly at its end.
    QTest::addColumn<int>("verseLength"); // of the second verse, which starts at byte 30
    QTest::addColumn<bool>("ok");
    using C = ModuleFiles::Compression;
    QTest::newRow("zlib") << C::Zip << C::Zip << 21 << true;
    QTest::newRow("bzip2") << C::Bzip2 << C::Bzip2 << 21 << true;
    QTest::newRow("xz") << C::Xz << C::Xz << 21 << true;
    // The block index states more than the block holds: the verse reaches past it.
    QTest::newRow("xz, a verse past its block") << C::Xz << C::Xz << 22 << false;
    // 30 + 40 = 70 reaches well past the text.
    QTest::newRow("bzip2, a verse past its block") << C::Bzip2 << C::Bzip2 << 40 << false;
    // A block is valid only when read with the compression it was packed with; reading it with
    // another must fail.
    QTest::newRow("zlib read as bzip2") << C::Zip << C::Bzip2 << 21 << false;
    QTest::newRow("xz read as zlib") << C::Xz << C::Zip << 21 << false;
}

void TestHostileSource::compressedBlocks()
{
    QFETCH(ModuleFiles::Compression, packedAs);
    QFETCH(ModuleFiles::Compression, checkedAs);
    QFETCH(int, verseLength);
    QFETCH(bool, ok);
    // Two verses with no separator: the first is 30 bytes, the second 21, 51 in all.
    const QByteArray text("In the beginning was the Word.And the Word was God.");
    // 1024 bytes is ample room for 51 compressed bytes; each case shrinks the buffer to the length
    // the library reports.
    QByteArray block(1024, '\0');
    switch (packedAs) {
    case ModuleFiles::Compression::Zip: {
        // compress takes the room available and returns the length it used in the same variable.
        uLongf length = uLongf(block.size());
        QCOMPARE(compress(reinterpret_cast<Bytef *>(block.data()), &length,
                          reinterpret_cast<const Bytef *>(text.constData()), uLong(text.size())),
                 Z_OK);
        block.resize(qsizetype(length));
        break;
    }
    case ModuleFiles::Compression::Bzip2: {
        unsigned length = unsigned(block.size());
        // Block size 9 (×100k), no verbose output, work factor 0, which lets the library choose
        // its own default.
        QCOMPARE(BZ2_bzBuffToBuffCompress(block.data(), &length, const_cast<char *>(text.constData()),
                                          unsigned(text.size()), 9, 0, 0),
                 BZ_OK);
        block.resize(qsizetype(length));
        break;
    }
    case ModuleFiles::Compression::Xz: {
        // lzma_easy_buffer_encode advances this position from 0, leaving the compressed length in
        // it.
        size_t length = 0;
        QCOMPARE(lzma_easy_buffer_encode(6, LZMA_CHECK_CRC32, nullptr,
                                         reinterpret_cast<const uint8_t *>(text.constData()), size_t(text.size()),
                                         reinterpret_cast<uint8_t *>(block.data()), &length, size_t(block.size())),
                 LZMA_OK);
        block.resize(qsizetype(length));
        break;
    }
    case ModuleFiles::Compression::Unsupported:
        // No row packs with Unsupported; the case exists only to cover every enum value.
        QFAIL("no such row");
    }
    // One block that states far more than it holds; two verses in it.
    const auto le32 = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    const auto le16 = [](quint16 value) {
        QByteArray bytes(2, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    // The block index has one entry: offset 0, the real compressed size, and 65536 as the size the
    // block claims to hold.
    const QByteArray blocks = le32(0) + le32(quint32(block.size())) + le32(65536);
    // Two 10-byte verse entries, each made of two 32-bit values and a 16-bit length: the first has
    // length 30, the second starts at 30 with the row's length.
    const QByteArray verses = le32(0) + le32(0) + le16(30) + le32(0) + le32(30) + le16(quint16(verseLength));
    QTemporaryDir folder;
    QVERIFY(writeFile(folder.filePath(QStringLiteral("nt.bzz")), block));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("nt.bzs")), blocks));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("nt.bzv")), verses));
    const ModuleFiles::Check check =
        ModuleFiles::check(folder.path(), ModuleFiles::Driver::ZText, QStringLiteral("nt"), checkedAs);
    // The problem text is printed on failure, so a wrong verdict shows its reason.
    QVERIFY2(check.ok == ok, qPrintable(check.problem));
    QCOMPARE(check.entries, ok ? 2 : 0);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestHostileSource)
#include "tst_hostilesource.moc"
