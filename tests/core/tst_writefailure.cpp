/*
 * Tests WriteFailure::reason, which turns an errno value and the system's message into the text
 * shown for a failed write. Several causes get their own wording, and some pairs of numbers share
 * one wording. A cause without a wording keeps the message as given. A row with ENOSPC and a
 * message that is not the system's gets that message back, so the number alone does not choose a
 * wording.
 */
#include "common/testmain.h"
#include "core/writefailure.h"

#include <cerrno>

class TestWriteFailure : public QObject
{
    Q_OBJECT

private slots:
    void reason_data();
    void reason();
};

void TestWriteFailure::reason_data()
{
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<QString>("expected");

    // Built from qt_error_string while the rows are made, so the expected texts match whatever the
    // platform says for each number.
    const auto system = [](int errorNumber) { return qt_error_string(errorNumber); };
    QTest::newRow("disk full") << ENOSPC << system(ENOSPC) << "Дискът е пълен";
    QTest::newRow("file size limit") << EFBIG << system(EFBIG) << "Файлът е по-голям от позволеното";
    QTest::newRow("permission denied") << EACCES << system(EACCES) << "Няма права за запис";
    QTest::newRow("not permitted") << EPERM << system(EPERM) << "Няма права за запис";
    QTest::newRow("read-only file system") << EROFS << system(EROFS) << "Файловата система е само за четене";
    QTest::newRow("folder missing") << ENOENT << system(ENOENT) << "Папката не съществува";
    QTest::newRow("a file where a folder belongs") << ENOTDIR << system(ENOTDIR) << "Папката не съществува";
    QTest::newRow("a folder") << EISDIR << system(EISDIR) << "Това е папка, а не файл";
    QTest::newRow("socket") << ENXIO << system(ENXIO) << "Това не е обикновен файл и в него не може да се пише";
    // Causes without a wording of their own keep the system's.
    QTest::newRow("input/output error") << EIO << system(EIO) << system(EIO);
    // A number left over from another call does not reword Qt's own text.
    QTest::newRow("Qt's own text") << ENOSPC << QStringLiteral("Existing file /x is not writable")
                                   << QStringLiteral("Existing file /x is not writable");
    // errno 0 gets the text back unchanged.
    QTest::newRow("no number") << 0 << QStringLiteral("Unknown error") << QStringLiteral("Unknown error");
}

void TestWriteFailure::reason()
{
    QFETCH(int, errorNumber);
    QFETCH(QString, systemText);
    QFETCH(QString, expected);
    QCOMPARE(WriteFailure::reason(errorNumber, systemText), expected);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestWriteFailure)
#include "tst_writefailure.moc"
