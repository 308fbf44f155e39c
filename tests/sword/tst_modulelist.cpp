/*
 * Checks that ModuleList::importedModules, reading a folder of translation files, skips an entry
 * that is not a regular file and still reports the real translation beside it. Each row places a
 * FIFO, a link to one, a folder or a dangling link as translation.2. The listing runs on another
 * thread, and the row fails if it is not ready within ten seconds.
 */
#include "common/testmain.h"
#include "sword/modulelist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

// What the translation manager knows it imported already: the translation files
// of a folder, read for the module name and version the importer wrote.
class TestModuleList : public QObject
{
    Q_OBJECT

private slots:
    void importedModules_passesOverWhatIsNoRegularFile_data();
    void importedModules_passesOverWhatIsNoRegularFile();
};

void TestModuleList::importedModules_passesOverWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to a fifo") << "link to fifo";
    QTest::newRow("directory") << "directory";
    QTest::newRow("dangling link") << "dangling link";
}

void TestModuleList::importedModules_passesOverWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("translation.1"));
    QFile file(real);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The header the listing must read as module Real, version 1.2.
    file.write("format=1^numbering=1^name=Real^description=Real^info=Public domain<br>SWORD module Real, version "
               "1.2\nIn the beginning\n");
    file.close();

    const QString special = dir.filePath(QStringLiteral("translation.2"));
    // For the link row, the FIFO gets another name and translation.2 links to it.
    const QString fifo = kind == QLatin1String("link to fifo") ? dir.filePath(QStringLiteral("elsewhere")) : special;
    if (kind.contains(QLatin1String("fifo")))
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    if (kind == QLatin1String("link to fifo"))
        QVERIFY(QFile::link(fifo, special));
    if (kind == QLatin1String("directory"))
        QVERIFY(QDir().mkdir(special));
    if (kind == QLatin1String("dangling link"))
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), special));

    QElapsedTimer timer;
    timer.start();
    // Run on another thread, so an open that blocks shows up as a timeout instead of stalling this
    // test.
    auto listing = std::async(std::launch::async, [&] { return ModuleList::importedModules(dir.path()); });
    const bool prompt = listing.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!prompt && kind.contains(QLatin1String("fifo"))) {
        // An open that waits for a writer gets one, so the test fails instead of
        // hanging, with a module of its own to show the FIFO was read.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            const char header[] = "SWORD module Fifo, version 9\n";
            QVERIFY(::write(writer, header, sizeof header - 1) > 0);
            ::close(writer);
        }
    }
    // get waits for the listing; once a blocked read has been fed, it returns.
    const QHash<QString, ModuleList::Imported> imported = listing.get();
    QVERIFY2(prompt, qPrintable(QStringLiteral("took %1 ms").arg(timer.elapsed())));
    // Only the real file may be listed, under the lower-case key the test expects.
    QCOMPARE(imported.keys(), QStringList{QStringLiteral("real")});
    QCOMPARE(imported.value(QStringLiteral("real")).path, real);
    QCOMPARE(imported.value(QStringLiteral("real")).version, QStringLiteral("1.2"));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestModuleList)
#include "tst_modulelist.moc"
