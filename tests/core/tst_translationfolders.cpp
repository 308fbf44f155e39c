/*
 * Checks, with real files in a temporary folder, the order in which translation folders are
 * searched: the folder beside the program unless the program is installed, then the user's data
 * folder, then each XDG_DATA_DIRS entry. init points XDG_DATA_DIRS at two folders, a and b, below
 * the temporary folder. cleanup removes the user's folder, which lies outside it. The first folder
 * that holds a number supplies that translation, even when its file there is broken.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/translationcatalogue.h"
#include "core/translationfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

// The lookup order of the shared translation folders, through real files on disk.
class TestTranslationFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void folders_inLookupOrder();
    void folders_byLayout_data();
    void folders_byLayout();
    void firstFolderWithANumberProvidesIt();
    void catalogue_takesEachNumberOnce();

private:
    QString put(const QString &folder, int number, const QString &name);

    // A fresh folder for each test, holding appDir and both shared folders. appDir itself only
    // exists once put writes into its translations folder.
    std::unique_ptr<QTemporaryDir> dir;
    QString appDir;
    QString user;
    QString sharedA;
    QString sharedB;
    CanonTables canon;
};

void TestTranslationFolders::init()
{
    dir = std::make_unique<QTemporaryDir>();
    appDir = dir->path() + QStringLiteral("/bin");
    // The user's folder is whatever the data location says in test mode; the shared
    // ones come from XDG_DATA_DIRS, read on every call.
    user =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lumaris/translations");
    qputenv("XDG_DATA_DIRS", (dir->path() + QStringLiteral("/a:") + dir->path() + QStringLiteral("/b")).toLocal8Bit());
    sharedA = dir->path() + QStringLiteral("/a/lumaris/translations");
    sharedB = dir->path() + QStringLiteral("/b/lumaris/translations");
}

void TestTranslationFolders::cleanup()
{
    QDir(user).removeRecursively();
    dir.reset();
}

QString TestTranslationFolders::put(const QString &folder, int number, const QString &name)
{
    // The folder is created as needed and a three-line translation carrying the given name is
    // written. An empty returned path means the write failed.
    QDir().mkpath(folder);
    FixtureShape shape;
    shape.name = name;
    shape.lineCount = 3;
    const QString path = folder + QStringLiteral("/translation.") + QString::number(number);
    return FixtureWriter::write(path, canon, shape) ? path : QString();
}

void TestTranslationFolders::folders_inLookupOrder()
{
    QCOMPARE(TranslationFolders::userFolder(), user);
    QCOMPARE(TranslationFolders::folders(appDir),
             QStringList({appDir + QStringLiteral("/translations"), user, sharedA, sharedB}));
    // An XDG_DATA_DIRS entry equal to the user's data folder is not searched twice.
    qputenv("XDG_DATA_DIRS", QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toLocal8Bit());
    // With XDG_DATA_DIRS equal to the data location, only the program's folder and the user's
    // remain.
    QCOMPARE(TranslationFolders::folders(appDir), QStringList({appDir + QStringLiteral("/translations"), user}));
}

void TestTranslationFolders::folders_byLayout_data()
{
    // Only the rows where share/doc/lumaris exists beside the program folder's parent count as
    // installed. A translations folder beside the program, or another program's documentation,
    // does not make it installed.
    QTest::addColumn<QString>("program");
    // A folder made below the temporary folder; empty for none.
    QTest::addColumn<QString>("made");
    QTest::addColumn<bool>("installed");

    QTest::newRow("build folder") << QStringLiteral("build") << QString() << false;
    QTest::newRow("copy run in place") << QStringLiteral("lumaris") << QStringLiteral("lumaris/translations") << false;
    QTest::newRow("installed under a prefix")
        << QStringLiteral("usr/bin") << QStringLiteral("usr/share/doc/lumaris") << true;
    QTest::newRow("installed in the home folder")
        << QStringLiteral("home/.local/bin") << QStringLiteral("home/.local/share/doc/lumaris") << true;
    QTest::newRow("documentation of another program")
        << QStringLiteral("opt/bin") << QStringLiteral("opt/share/doc/other") << false;
}

void TestTranslationFolders::folders_byLayout()
{
    QFETCH(QString, program);
    QFETCH(QString, made);
    QFETCH(bool, installed);
    const QString programDir = dir->path() + QLatin1Char('/') + program;
    QVERIFY(QDir().mkpath(programDir));
    if (!made.isEmpty())
        QVERIFY(QDir().mkpath(dir->path() + QLatin1Char('/') + made));

    QCOMPARE(TranslationFolders::layout(programDir), installed ? ProgramLayout::Installed : ProgramLayout::BuildFolder);
    const QStringList data{user, sharedA, sharedB};
    // An installed program drops its own translations folder. Any other layout puts that folder
    // first, ahead of the user's and the shared ones.
    QCOMPARE(TranslationFolders::folders(programDir),
             installed ? data : QStringList{programDir + QStringLiteral("/translations")} + data);
    // Whatever the machine has installed: an installed program never looks in its bin folder.
    for (const QString &folder : TranslationFolders::folders(QStringLiteral("/usr/bin"), ProgramLayout::Installed))
        QVERIFY2(!folder.startsWith(QStringLiteral("/usr/bin")), qPrintable(folder));
}

void TestTranslationFolders::firstFolderWithANumberProvidesIt()
{
    const QString one = put(appDir + QStringLiteral("/translations"), 1, QStringLiteral("beside"));
    put(user, 1, QStringLiteral("hidden by the one beside the program"));
    const QString two = put(user, 2, QStringLiteral("user"));
    put(sharedA, 2, QStringLiteral("hidden by the user's"));
    const QString three = put(sharedA, 3, QStringLiteral("shared a"));
    const QString ninetyNine = put(sharedB, 99, QStringLiteral("shared b"));

    // filePaths gives one slot per number from 1 to 99, at index number minus one. Each slot holds
    // the first folder's file with that number, or an empty string: 1 comes from beside the
    // program, 2 from the user's folder, 3 from shared a and 99 from shared b.
    const QStringList paths = TranslationFolders::filePaths(TranslationFolders::folders(appDir), 99);
    QCOMPARE(paths.size(), 99);
    QCOMPARE(paths.at(0), one);
    QCOMPARE(paths.at(1), two);
    QCOMPARE(paths.at(2), three);
    QCOMPARE(paths.at(98), ninetyNine);
    for (int i = 3; i < 98; ++i)
        QVERIFY(paths.at(i).isEmpty());
}

void TestTranslationFolders::catalogue_takesEachNumberOnce()
{
    put(user, 1, QStringLiteral("user 1"));
    put(sharedB, 1, QStringLiteral("shared 1"));
    put(sharedB, 4, QStringLiteral("shared 4"));
    // Broken headers are skipped; a later folder's file of the same number does not stand in.
    QFile broken(user + QStringLiteral("/translation.2"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a header\n");
    broken.close();
    put(sharedA, 2, QStringLiteral("shared 2"));

    // appDir has no translations of its own. Number 1 is the user's, number 2 is the user's broken
    // file and so gives no entry, and number 4 is the only one in shared b.
    QList<TranslationEntry> entries = TranslationCatalogue::scanApplicationDir(appDir, canon);
    QStringList names;
    for (const TranslationEntry &entry : std::as_const(entries))
        names.append(entry.name);
    TranslationCatalogue::closeAll(entries);
    QCOMPARE(names, QStringList({QStringLiteral("user 1"), QStringLiteral("shared 4")}));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestTranslationFolders)
#include "tst_translationfolders.moc"
