/*
 * Tests module-list handling, source editing, downloading and importing of SWORD Bibles against a
 * local repository served over HTTP by FolderServer. initTestCase builds that repository with
 * imp2vs: three Bibles with conf files, one padded data file, three hostile conf entries, and a
 * second repository whose module list is cut short. It then saves the download agreement and the
 * source "Test". The slots run in declaration order and share the translations folder and the
 * reader's settings store. The install rows create translation.1 and translation.2, the update
 * test replaces and then removes translation.1, and the cancel test compares against
 * translation.2. Every asynchronous manager call goes through runTask, which waits for finished
 * and picks up the message of failed.
 */
#include "common/folderserver.h"
#include "common/swordrepository.h"
#include "common/testmain.h"
#include "core/settingsstore.h"
#include "sword/modulelist.h"
#include "sword/swordinstaller.h"
#include "sword/swordlibrary.h"
#include "sword/translationmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Three verses in the import format that imp2vs reads. Every fixture module gets this same text,
// each built with its own versification.
const char kModuleText[] = R"($$$Gen.1.1
In the beginning God created the heaven and the earth.
$$$Ps.9.1
I will praise thee, O LORD, with my whole heart.
$$$John.1.1
In the beginning was the Word.
)";

// name, language, versification, description; each a Bible of the repository.
struct FixtureModule {
    const char *name;
    const char *language;
    const char *versification;
    const char *description;
};
// LumBg uses the KJV versification and LumSyn the Synodal one, which the install rows expect as
// numbering 1 and numbering 2. LumEn's data file is the one padded in initTestCase.
const FixtureModule kModules[] = {
    {"LumEn", "en", "KJV", "English test Bible"},
    {"LumBg", "bg", "KJV", "Българска тестова Библия"},
    {"LumSyn", "ru", "Synodal", "Synodal test Bible"},
};

using SwordRepository::readFile;
using SwordRepository::run;
using SwordRepository::writeFile;

// Counts a transfer and stops it once some bytes have arrived.
class StopMidway : public SwordInstaller::Progress
{
public:
    // Keeps the largest byte count reported, so a later, smaller report cannot lower it.
    void transferred(qint64 bytes, qint64, int) override { received = std::max(received, bytes); }
    // The first report of any received bytes stops the transfer, so the download ends after its
    // first step.
    bool cancelled() const override { return received > 0; }
    qint64 received = 0;
};

} // namespace

class TestTranslationManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void septuagintPsalms_data();
    void septuagintPsalms();
    void names_data();
    void names();
    void sortAndFilter();
    void sources();
    void disclaimer_isNeededAndRemembered();
    void refresh_listsTheBibles();
    void install_importsWithTheRightNumbering_data();
    void install_importsWithTheRightNumbering();
    void update_isFlaggedAndReplacesTheFile();
    void cancel_keepsTheOldFile();
    void cancel_midwayLeavesNoModule();
    void errors_data();
    void errors();

private:
    QString confOf(const FixtureModule &module, const QString &version) const;
    bool packModuleList(const QString &repository);
    // Runs a task of the manager to its end; false when it failed.
    bool runTask(TranslationManager &manager, const std::function<void()> &task, QString *error = nullptr);
    QStringList translationFiles() const;

    // Holds site/repo, site/broken and translations. It lives as long as the test object, so every
    // slot sees the files earlier slots left.
    QTemporaryDir root;
    // The reader's store, where the agreement to downloading is kept.
    SettingsStore settings{SettingsStore::readerPath()};
    QString repository;
    QString translations;
    // Serves root/site, so url("repo") and url("broken") name the two repositories. It is created
    // in initTestCase and read by errors_data.
    std::unique_ptr<FolderServer> server;
};

// Builds a conf section in which every field except the version comes from the fixture. The first
// arg call fills %1 to %6, and the second fills %7 with 4 << 20, that is 4194304. For LumBg the
// section starts "[LumBg]", with DataPath ./modules/texts/rawtext/lumbg/, the folder where
// initTestCase put its data.
QString TestTranslationManager::confOf(const FixtureModule &module, const QString &version) const
{
    const QString folder = QString::fromLatin1(module.name).toLower();
    return QStringLiteral("[%1]\nDataPath=./modules/texts/rawtext/%2/\nModDrv=RawText\nSourceType=OSIS\n"
                          "Encoding=UTF-8\nLang=%3\nVersification=%4\nDescription=%5\nVersion=%6\n"
                          "InstallSize=%7\n")
        .arg(QString::fromLatin1(module.name), folder, QString::fromLatin1(module.language),
             QString::fromLatin1(module.versification), QString::fromUtf8(module.description), version)
        .arg(4 << 20);
}

// Rebuilds mods.d.tar.gz from the conf files in the folder, so an edited conf reaches clients only
// after this runs.
bool TestTranslationManager::packModuleList(const QString &folder)
{
    return run(QStringLiteral("tar"),
               {QStringLiteral("czf"), QStringLiteral("mods.d.tar.gz"), QStringLiteral("mods.d")}, folder);
}

void TestTranslationManager::initTestCase()
{
    // Without the tool no module data can be made, so the whole test case is skipped.
    if (!QFileInfo(QStringLiteral(LUMARIS_IMP2VS_PATH)).isExecutable())
        QSKIP("imp2vs (libsword-utils) is not installed");
    QVERIFY(root.isValid());
    repository = root.filePath(QStringLiteral("site/repo"));
    translations = root.filePath(QStringLiteral("translations"));
    const QDir repo(repository);
    QVERIFY(repo.mkpath(QStringLiteral("mods.d")));
    QVERIFY(writeFile(repo.filePath(QStringLiteral("text.imp")), kModuleText));
    // Each module gets its own data folder, which imp2vs fills from the shared text with that
    // module's versification, and a conf with version 1.0.
    for (const FixtureModule &module : kModules) {
        const QString data =
            QStringLiteral("modules/texts/rawtext/%1/").arg(QString::fromLatin1(module.name).toLower());
        QVERIFY(repo.mkpath(data));
        QVERIFY(run(QStringLiteral(LUMARIS_IMP2VS_PATH),
                    {QStringLiteral("text.imp"), QStringLiteral("-o"), data, QStringLiteral("-v"),
                     QString::fromLatin1(module.versification)},
                    repository));
        QVERIFY(
            writeFile(repo.filePath(QStringLiteral("mods.d/%1.conf").arg(QString::fromLatin1(module.name).toLower())),
                      confOf(module, QStringLiteral("1.0")).toUtf8()));
    }
    // Padding after the text of one module (no verse points there), so that a
    // download takes several steps.
    QVERIFY(SwordRepository::appendFile(repo.filePath(QStringLiteral("modules/texts/rawtext/lumen/nt")),
                                        QByteArray(4 << 20, 'x')));
    // Not Bibles, or not safe: a commentary, a name that is a path, a data path
    // that climbs out of the modules folder.
    QVERIFY(writeFile(repo.filePath(QStringLiteral("mods.d/others.conf")),
                      "[LumCommentary]\nDataPath=./modules/texts/rawtext/lumen/\nModDrv=RawCom\nLang=en\n"
                      "Description=Commentary\n\n"
                      "[../../Escape]\nDataPath=./modules/texts/rawtext/lumen/\nModDrv=RawText\nLang=en\n"
                      "Description=Hostile name\n\n"
                      "[LumClimb]\nDataPath=./modules/../../../../climb/\nModDrv=RawText\nLang=en\n"
                      "Description=Hostile path\n"));
    // Packed after every conf is written, hostile ones included, so the list holds all six
    // sections.
    QVERIFY(packModuleList(repository));

    // A repository whose module list is cut short.
    const QDir broken(root.filePath(QStringLiteral("site/broken")));
    QVERIFY(broken.mkpath(QStringLiteral(".")));
    // The first 60 bytes of the real archive: a gzip stream that ends early, which the errors test
    // expects to be refused.
    QVERIFY(writeFile(broken.filePath(QStringLiteral("mods.d.tar.gz")),
                      readFile(repo.filePath(QStringLiteral("mods.d.tar.gz"))).left(60)));

    server = std::make_unique<FolderServer>(root.filePath(QStringLiteral("site")));
    QVERIFY(server->isRunning());
    // This manager only stores the agreement and the source and goes out of scope here. Every
    // later test builds its own manager on the same translations folder and store.
    TranslationManager manager(translations);
    manager.setSettings(&settings);
    QVERIFY(manager.confirmDisclaimer(true));
    // An empty string means the source was accepted. addSource, updateSource and removeSource keep
    // this convention throughout.
    QVERIFY(manager.addSource({QStringLiteral("Test"), server->url(QStringLiteral("repo"))}).isEmpty());
}

bool TestTranslationManager::runTask(TranslationManager &manager, const std::function<void()> &task, QString *error)
{
    // The spies are attached before the task starts, so a signal emitted while task() is still
    // running is caught too.
    QSignalSpy finished(&manager, &TranslationManager::finished);
    QSignalSpy failed(&manager, &TranslationManager::failed);
    task();
    // When finished already came during task(), there is nothing to wait for. Otherwise the wait
    // lasts up to two minutes, and a timeout counts as failure without filling error.
    if (finished.isEmpty() && !finished.wait(120000))
        return false;
    // The first argument of failed is the message, and the first argument of finished tells
    // whether the task succeeded.
    if (error && !failed.isEmpty())
        *error = failed.constFirst().constFirst().toString();
    return finished.constFirst().constFirst().toBool();
}

QStringList TestTranslationManager::translationFiles() const
{
    // Hidden files are listed too, so a leftover temporary file would break the comparisons with
    // exact lists.
    return QDir(translations).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void TestTranslationManager::septuagintPsalms_data()
{
    QTest::addColumn<QString>("versification");
    QTest::addColumn<bool>("orthodox");
    // Every versification libsword 1.9 knows, and a name it does not.
    const QStringList septuagint{QStringLiteral("LXX"), QStringLiteral("Orthodox"), QStringLiteral("Synodal"),
                                 QStringLiteral("SynodalProt"), QStringLiteral("Vulg")};
    const QStringList hebrew{QStringLiteral("KJV"),         QStringLiteral("KJVA"),
                             QStringLiteral("NRSV"),        QStringLiteral("NRSVA"),
                             QStringLiteral("MT"),          QStringLiteral("Leningrad"),
                             QStringLiteral("German"),      QStringLiteral("Luther"),
                             QStringLiteral("Catholic"),    QStringLiteral("Catholic2"),
                             QStringLiteral("Calvin"),      QStringLiteral("DarbyFr"),
                             QStringLiteral("Segond"),      QString(),
                             QStringLiteral("NoSuchSystem")};
    for (const QString &name : septuagint)
        QTest::newRow(qPrintable(name)) << name << true;
    for (const QString &name : hebrew)
        QTest::newRow(name.isEmpty() ? "none given" : qPrintable(name)) << name << false;
}

void TestTranslationManager::septuagintPsalms()
{
    QFETCH(QString, versification);
    QFETCH(bool, orthodox);
    // The decision rests on the name alone: the empty name and the unknown name both give false.
    QCOMPARE(SwordLibrary::septuagintPsalms(versification), orthodox);
}

void TestTranslationManager::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    // The rows accept letters, digits, underscore, dash and inner dots, and refuse a leading dot,
    // slashes, a backslash, a space and the empty name.
    QTest::newRow("module") << QStringLiteral("engKJV2006eb") << true;
    QTest::newRow("dots and dashes") << QStringLiteral("Bul_Veren-1.2") << true;
    QTest::newRow("parent") << QStringLiteral("..") << false;
    QTest::newRow("climbs") << QStringLiteral("../../x") << false;
    QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << false;
    QTest::newRow("hidden") << QStringLiteral(".sword") << false;
    QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("space") << QStringLiteral("a b") << false;
}

void TestTranslationManager::names()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(ModuleList::isPlainModuleName(name), plain);
    // The same rule for a module's data path below "./modules/".
    QCOMPARE(ModuleList::isSafeDataPath(QStringLiteral("./modules/texts/ztext/") + name + QLatin1Char('/')),
             plain || name.isEmpty() || name == QLatin1String(".sword") || name == QLatin1String("a b") ||
                 name == QLatin1String("/etc/passwd"));
}

void TestTranslationManager::sortAndFilter()
{
    const auto module = [](const char *name, const char *language, const QString &description) {
        RemoteModule entry;
        entry.name = QString::fromLatin1(name);
        entry.language = QString::fromLatin1(language);
        entry.description = description;
        return entry;
    };
    QList<RemoteModule> list{module("KJV", "en", QStringLiteral("King James")),
                             module("BulVeren", "bg", QStringLiteral("Верен")),
                             module("Afr1953", "af", QStringLiteral("Afrikaans")),
                             module("BulProtestant", "bg", QStringLiteral("Протестантски"))};
    // Modules of the preferred language "bg" come first, with BulProtestant before BulVeren. The
    // rest follow with af before en, the same order languages() returns.
    ModuleList::sort(list, QStringLiteral("bg"));
    QStringList names;
    for (const RemoteModule &sorted : std::as_const(list))
        names << sorted.name;
    QCOMPARE(names, (QStringList{QStringLiteral("BulProtestant"), QStringLiteral("BulVeren"), QStringLiteral("Afr1953"),
                                 QStringLiteral("KJV")}));
    QCOMPARE(ModuleList::languages(list),
             (QStringList{QStringLiteral("bg"), QStringLiteral("af"), QStringLiteral("en")}));
    // filter takes a language and a text, and an empty argument does not restrict. The text is
    // matched regardless of case: against the description for "верен" and against the name for
    // "kjv". Both conditions must hold, so en with a Bulgarian description finds nothing.
    QCOMPARE(ModuleList::filter(list, QStringLiteral("bg"), QString()).size(), 2);
    QCOMPARE(ModuleList::filter(list, QString(), QStringLiteral("верен")).constFirst().name,
             QStringLiteral("BulVeren"));
    QCOMPARE(ModuleList::filter(list, QStringLiteral("en"), QStringLiteral("kjv")).size(), 1);
    QVERIFY(ModuleList::filter(list, QStringLiteral("en"), QStringLiteral("Верен")).isEmpty());
    // Versions are compared part by part as numbers. Since 10 is greater than 9, "1.10" is newer,
    // although it sorts lower as text.
    QCOMPARE(ModuleList::compareVersions(QStringLiteral("1.10"), QStringLiteral("1.9")), 1);
}

void TestTranslationManager::sources()
{
    QTemporaryDir folder;
    // A fresh folder means a fresh configuration, so sources() returns only the built-in default.
    SwordInstaller installer(folder.path());
    // A fresh configuration offers the public CrossWire repository, over HTTPS.
    QCOMPARE(installer.sources(), QList<SwordSource>{SwordSource::crossWire()});
    QVERIFY(SwordSource::crossWire().url.startsWith(QLatin1String("https://")));

    const SwordSource ftp{QStringLiteral("Mirror"), QStringLiteral("ftp://ftp.example.org/pub/sword/raw")};
    QCOMPARE(installer.addSource(ftp), QString());
    // Adding the same source twice is refused with a message, not ignored.
    QVERIFY(installer.addSource(ftp).contains(QStringLiteral("Вече има")));
    const SwordSource local{QStringLiteral("Local"), QStringLiteral("http://127.0.0.1:8080/repo")};
    // updateSource replaces the source named Mirror, name and URL alike. A second installer on the
    // same folder shows that the change was saved.
    QCOMPARE(installer.updateSource(QStringLiteral("Mirror"), local), QString());
    QCOMPARE(SwordInstaller(folder.path()).sources(), (QList<SwordSource>{SwordSource::crossWire(), local}));
    // The built-in source can be removed like any other, and removing it again reports an error.
    QCOMPARE(installer.removeSource(QStringLiteral("CrossWire")), QString());
    QCOMPARE(SwordInstaller(folder.path()).sources(), QList<SwordSource>{local});
    QVERIFY(!installer.removeSource(QStringLiteral("CrossWire")).isEmpty());

    // What cannot be a source line of InstallMgr.conf.
    for (const SwordSource &bad : {SwordSource{QStringLiteral("A|B"), local.url}, SwordSource{QString(), local.url},
                                   SwordSource{QStringLiteral("X"), QStringLiteral("file:///etc")},
                                   SwordSource{QStringLiteral("X"), QStringLiteral("http:///nohost")},
                                   SwordSource{QStringLiteral("X"), QStringLiteral("127.0.0.1/repo")}}) {
        // Refused: a name with '|', an empty name, a file: URL, an http URL without a host and a
        // URL without a scheme. The failing entry is named in the message.
        QVERIFY2(!installer.addSource(bad).isEmpty(), qPrintable(bad.name + QLatin1Char(' ') + bad.url));
    }
    // None of the refused sources reached the saved configuration.
    QCOMPARE(SwordInstaller(folder.path()).sources(), QList<SwordSource>{local});
}

void TestTranslationManager::disclaimer_isNeededAndRemembered()
{
    TranslationManager manager(translations);
    manager.setSettings(&settings);
    // confirmDisclaimer reports whether the choice was stored. With the agreement withdrawn,
    // refresh must fail.
    QVERIFY(manager.confirmDisclaimer(false));
    QString error;
    QVERIFY(!runTask(
        manager, [&] { manager.refresh(QStringLiteral("Test")); }, &error));
    QVERIFY2(error.contains(QStringLiteral("условията")), qPrintable(error));
    QVERIFY(manager.confirmDisclaimer(true));
    QVERIFY(manager.isDisclaimerConfirmed());
    // Saved, where the next run (and lumaris-import) reads it.
    QVERIFY(TranslationManager::isDisclaimerConfirmed(SettingsStore(SettingsStore::readerPath())));
    QVERIFY(!TranslationManager::disclaimerText().isEmpty());
}

void TestTranslationManager::refresh_listsTheBibles()
{
    TranslationManager manager(translations);
    manager.setSettings(&settings);
    // The spy proves that a successful refresh reports a changed list exactly once.
    QSignalSpy changed(&manager, &TranslationManager::modulesChanged);
    QVERIFY(runTask(manager, [&] { manager.refresh(QStringLiteral("Test")); }));
    QCOMPARE(changed.size(), 1);
    const QList<RemoteModule> modules = manager.modules(QStringLiteral("Test"));
    QStringList names;
    for (const RemoteModule &module : modules)
        names << module.name;
    // Bulgarian first; no commentary, no name that is a path.
    QCOMPARE(names, (QStringList{QStringLiteral("LumBg"), QStringLiteral("LumClimb"), QStringLiteral("LumEn"),
                                 QStringLiteral("LumSyn")}));
    // LumClimb is listed even though its data path climbs out of the folder. The list hides only
    // non-Bibles and names that are paths, and installing LumClimb is refused in the errors test.
    const RemoteModule &bulgarian = modules.constFirst();
    QCOMPARE(bulgarian.language, QStringLiteral("bg"));
    QCOMPARE(bulgarian.description, QStringLiteral("Българска тестова Библия"));
    QCOMPARE(bulgarian.version, QStringLiteral("1.0"));
    // size is the conf's InstallSize, 4 << 20 = 4194304.
    QCOMPARE(bulgarian.size, qint64(4 << 20));
    // All three flags start false, because the translations folder is still empty at this point in
    // the run.
    QVERIFY(!bulgarian.installed && !bulgarian.imported && !bulgarian.updateAvailable);

    // The list stays on disk: a new manager lists it without the network.
    TranslationManager offline(translations);
    // offline gets no settings store and does no refresh, so its four modules come from what the
    // first manager left on disk.
    QVERIFY(runTask(offline, [&] { offline.loadModules(QStringLiteral("Test")); }));
    QCOMPARE(offline.modules(QStringLiteral("Test")).size(), 4);
}

void TestTranslationManager::install_importsWithTheRightNumbering_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("file");
    // LumBg's KJV versification gives numbering=1 and translation.1. LumSyn's Synodal one, a name
    // septuagintPsalms accepts, gives numbering=2 and translation.2.
    QTest::newRow("KJV versification") << QStringLiteral("LumBg")
                                       << QByteArray("version=1^numbering=1^name=LumBg^description=Българска")
                                       << QStringLiteral("translation.1");
    QTest::newRow("Synodal versification")
        << QStringLiteral("LumSyn") << QByteArray("version=1^numbering=2^name=LumSyn^description=Synodal")
        << QStringLiteral("translation.2");
}

void TestTranslationManager::install_importsWithTheRightNumbering()
{
    QFETCH(QString, module);
    QFETCH(QByteArray, header);
    QFETCH(QString, file);
    TranslationManager manager(translations);
    manager.setSettings(&settings);
    QSignalSpy progress(&manager, &TranslationManager::progress);
    QSignalSpy installed(&manager, &TranslationManager::installed);
    QSignalSpy states(&manager, &TranslationManager::stateChanged);
    QString error;
    // A failed install prints the manager's message in the failure report.
    QVERIFY2(runTask(
                 manager, [&] { manager.install(QStringLiteral("Test"), module); }, &error),
             qPrintable(error));
    const QString path = QDir(translations).filePath(file);
    QCOMPARE(installed.size(), 1);
    // The second argument of installed is the full path of the written file.
    QCOMPARE(installed.constFirst().at(1).toString(), path);
    QVERIFY(readFile(path).startsWith(header));
    // Genesis 1:1 from the repository must appear as a line of its own, prefixed "1. ".
    QVERIFY(readFile(path).contains("\n1. In the beginning God created the heaven and the earth.\n"));
    // The first state change is to Installing, and by the time finished arrives the state is back
    // at Idle.
    QCOMPARE(states.constFirst().constFirst().value<TranslationManager::State>(),
             TranslationManager::State::Installing);
    QCOMPARE(manager.state(), TranslationManager::State::Idle);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.constLast().at(2).toInt(), 99);
    // The list knows the module is imported now.
    const QList<RemoteModule> modules = manager.modules(QStringLiteral("Test"));
    const auto entry =
        std::find_if(modules.begin(), modules.end(), [&](const RemoteModule &m) { return m.name == module; });
    // imported and importedPath are updated in the manager's list right after the install, without
    // another refresh.
    QVERIFY(entry != modules.end() && entry->imported && entry->importedPath == path);
}

void TestTranslationManager::update_isFlaggedAndReplacesTheFile()
{
    const QString path = QDir(translations).filePath(QStringLiteral("translation.1"));
    // Relies on the install test having written translation.1 from version 1.0.
    QVERIFY(readFile(path).contains("LumBg, version 1.0"));
    const QString conf = QDir(repository).filePath(QStringLiteral("mods.d/lumbg.conf"));
    // Version 1.1 in the conf and a repacked list make the remote version newer than the imported
    // one.
    QVERIFY(writeFile(conf, confOf(kModules[1], QStringLiteral("1.1")).toUtf8()));
    QVERIFY(packModuleList(repository));

    TranslationManager manager(translations);
    manager.setSettings(&settings);
    QVERIFY(runTask(manager, [&] { manager.refresh(QStringLiteral("Test")); }));
    // LumBg is still first, because the list sorts Bulgarian ahead.
    RemoteModule bulgarian = manager.modules(QStringLiteral("Test")).constFirst();
    QVERIFY(bulgarian.imported && bulgarian.updateAvailable);

    QVERIFY(runTask(manager, [&] { manager.install(QStringLiteral("Test"), QStringLiteral("LumBg")); }));
    QVERIFY(readFile(path).contains("LumBg, version 1.1"));
    // The update reuses translation.1 instead of adding a file.
    QCOMPARE(translationFiles(), (QStringList{QStringLiteral("translation.1"), QStringLiteral("translation.2")}));
    bulgarian = manager.modules(QStringLiteral("Test")).constFirst();
    QVERIFY(bulgarian.imported && !bulgarian.updateAvailable);

    // Removing the translation takes its file only.
    QCOMPARE(manager.removeTranslation(QStringLiteral("LumBg")), QString());
    QCOMPARE(translationFiles(), QStringList{QStringLiteral("translation.2")});
    QVERIFY(!manager.modules(QStringLiteral("Test")).constFirst().imported);
    // A second removal finds nothing to remove and returns a message.
    QVERIFY(!manager.removeTranslation(QStringLiteral("LumBg")).isEmpty());
}

void TestTranslationManager::cancel_keepsTheOldFile()
{
    // An update of LumSyn, cancelled: the file made before stays as it was.
    const QString path = QDir(translations).filePath(QStringLiteral("translation.2"));
    // Relies on translation.2, written by the Synodal install row.
    const QByteArray before = readFile(path);
    TranslationManager manager(translations);
    manager.setSettings(&settings);
    QString error;
    QVERIFY(!runTask(
        manager,
        [&] {
            // install only starts the task. The checks below run while it is in progress, before
            // runTask begins to wait.
            manager.install(QStringLiteral("Test"), QStringLiteral("LumSyn"));
            // One task at a time, and no edits of the sources meanwhile.
            QCOMPARE(manager.removeSource(QStringLiteral("Test")), QStringLiteral("Изчакайте да завърши започнатото."));
            // cancel moves the state to Cancelling at once. The task still ends through finished,
            // with false and the cancel message.
            manager.cancel();
            QCOMPARE(manager.state(), TranslationManager::State::Cancelling);
        },
        &error));
    QCOMPARE(error, QStringLiteral("Изтеглянето е прекъснато по ваше желание."));
    // The old file is unchanged, and no new or temporary file is left behind.
    QCOMPARE(readFile(path), before);
    QCOMPARE(translationFiles(), QStringList{QStringLiteral("translation.2")});
}

void TestTranslationManager::cancel_midwayLeavesNoModule()
{
    QTemporaryDir download;
    // An installer built without a folder argument, asked for the source Test that initTestCase
    // added.
    SwordInstaller installer;
    installer.setDisclaimerConfirmed(true);
    StopMidway progress;
    // LumEn's data file carries 4 MiB of padding, so the transfer takes several steps and
    // StopMidway ends it after the first.
    QCOMPARE(installer.download(QStringLiteral("Test"), QStringLiteral("LumEn"), download.path(), &progress),
             SwordInstaller::Result::Cancelled);
    // Bytes did arrive, so the cancel came during the transfer and not before it.
    QVERIFY(progress.received > 0);
    // Neither the partly fetched data file nor the module's conf is left in the download folder.
    QVERIFY(!QFileInfo::exists(QDir(download.path()).filePath(QStringLiteral("modules/texts/rawtext/lumen/nt"))));
    QVERIFY(QDir(download.path()).entryList({QStringLiteral("*.conf")}).isEmpty());
}

void TestTranslationManager::errors_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("module"); // empty: refresh only
    QTest::addColumn<QString>("message");
    // Data functions run after initTestCase, so server exists here. Each message is a substring of
    // the expected error text.
    QTest::newRow("404") << server->url(QStringLiteral("nothing/here")) << QString() << "404";
    QTest::newRow("truncated module list") << server->url(QStringLiteral("broken")) << QString() << "повреден";
    QTest::newRow("unknown module") << server->url(QStringLiteral("repo")) << "LumMissing"
                                    << "няма Библия";
    QTest::newRow("not a Bible") << server->url(QStringLiteral("repo")) << "LumCommentary"
                                 << "няма Библия";
    QTest::newRow("name that is a path") << server->url(QStringLiteral("repo")) << "../../Escape"
                                         << "недопустим";
    QTest::newRow("data path out of the folder") << server->url(QStringLiteral("repo")) << "LumClimb"
                                                 << "недопустим";
    // With no URL, errors() uses the address of a server it has stopped, so the connection is
    // refused.
    QTest::newRow("connection refused") << QString() << QString() << "не отговаря";
}

void TestTranslationManager::errors()
{
    QFETCH(QString, url);
    QFETCH(QString, module);
    QFETCH(QString, message);
    QTemporaryDir config;
    if (url.isEmpty()) {
        // The port of a server that has ended.
        FolderServer gone(root.path());
        QVERIFY(gone.isRunning());
        // The URL is taken while the server runs; stop() then closes the port, so nothing answers
        // there.
        url = gone.url(QStringLiteral("repo"));
        gone.stop();
    }
    // A config folder of its own keeps the source Here out of the configuration the other tests
    // share.
    TranslationManager manager(translations, config.path());
    manager.setSettings(&settings);
    QCOMPARE(manager.addSource({QStringLiteral("Here"), url}), QString());
    const QStringList before = translationFiles();
    QString error;
    const bool refreshed = runTask(
        manager, [&] { manager.refresh(QStringLiteral("Here")); }, &error);
    // For a module row the refresh must work and the install must fail. For the other rows the
    // refresh itself fails.
    if (!module.isEmpty()) {
        QVERIFY2(refreshed, qPrintable(error));
        QVERIFY(!runTask(
            manager, [&] { manager.install(QStringLiteral("Here"), module); }, &error));
    } else {
        QVERIFY(!refreshed);
    }
    QVERIFY2(error.contains(message), qPrintable(error));
    // Whatever failed, the translations folder holds exactly what it held before.
    QCOMPARE(translationFiles(), before);
    // Neither the climbing data path nor the path-like name created anything named after it in the
    // test root.
    QVERIFY(!QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("climb"))));
    QVERIFY(!QFileInfo::exists(QDir(root.path()).filePath(QStringLiteral("Escape"))));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestTranslationManager)
#include "tst_translationmanager.moc"
