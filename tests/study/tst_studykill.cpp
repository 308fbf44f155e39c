#include "common/testmain.h"
#include "study/studystore.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

// A reader killed while it writes notes keeps every note it had reported saved,
// and its file stays whole. The writing is done by a child process that prints each
// committed id; it is killed (SIGKILL) after a number of them and a few moments
// more, three times over the same file.
class TestStudyKill : public QObject
{
    Q_OBJECT

private slots:
    void killedMidWrite_keepsEveryCommittedNote();
};

void TestStudyKill::killedMidWrite_keepsEveryCommittedNote()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("study.sqlite"));
    const CanonTables canon;
    constexpr int rounds = 3;
    constexpr int idsBeforeKill = 150;
    QList<qint64> committed;
    for (int round = 0; round < rounds; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(LUMARIS_STUDYWRITER), {path});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        int seen = 0;
        QByteArray output;
        while (seen < idsBeforeKill) {
            QVERIFY2(writer.waitForReadyRead(60000), "the writer printed no id for a minute");
            output += writer.readAllStandardOutput();
            seen = int(output.count('\n'));
        }
        QTest::qWait(int(QRandomGenerator::global()->bounded(1, 40)));
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        output += writer.readAllStandardOutput();
        // A line cut by the kill is not a report of a commit.
        const QList<QByteArray> lines = output.left(output.lastIndexOf('\n')).split('\n');
        for (const QByteArray &line : lines)
            committed.append(line.toLongLong());
    }

    StudyStore store(canon);
    QCOMPARE(store.open(path).status, StudyStore::OpenStatus::Opened);
    QSqlQuery check(QSqlDatabase::database(store.connectionName()));
    QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    check.finish();
    for (qint64 id : committed) {
        const Note note = store.note(id);
        QVERIFY2(!note.isNull(), qPrintable(QStringLiteral("note %1 was reported saved but is lost").arg(id)));
        QVERIFY(note.text.startsWith(QStringLiteral("Бележка ")));
    }
    qInfo("%lld notes reported committed over %d kills, all there; %lld in the file",
          static_cast<long long>(committed.size()), rounds, static_cast<long long>(store.notes().size()));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestStudyKill)
#include "tst_studykill.moc"
