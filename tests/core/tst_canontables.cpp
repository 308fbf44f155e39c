/*
 * Tests CanonTables against its own verse-count rows and a set of fixed points. It checks the line
 * and chapter totals of both numberings and that the per-line book and chapter tables agree with
 * those rows. It also checks chapter and book steps, which wrap at both ends and cross between
 * testaments, then Psalm lines where the two numberings part, and queries given out-of-range
 * input.
 */
#include "common/testmain.h"
#include "core/canontables.h"

#include <QCoreApplication>
#include <QHash>

class TestCanonTables : public QObject
{
    Q_OBJECT

private slots:
    void tables_haveCanonSums();
    void chapterSteps_data();
    void chapterSteps();
    void bookSteps_data();
    void bookSteps();
    void psalmLines_data();
    void psalmLines();
    void queries();

private:
    CanonTables canon;
};

void TestCanonTables::tables_haveCanonSums()
{
    // Both numberings must hold the same 37056 lines and 1361 chapters; they differ only in how
    // the lines are split into chapters.
    for (bool orthodox : {false, true}) {
        const QStringList rows = CanonTables::verseCountRows(orthodox);
        // One row per book. The first field of a row is skipped (k starts at 1) and each later
        // field is a chapter's verse count, so parts.size() - 1 is that book's chapter count.
        QCOMPARE(rows.size(), 77);
        int lines = 0;
        int chapters = 0;
        for (const QString &row : rows) {
            const QStringList parts = row.split(QLatin1Char(' '));
            chapters += parts.size() - 1;
            for (int k = 1; k < parts.size(); ++k)
                lines += parts.at(k).toInt();
        }
        QCOMPARE(lines, 37056);
        QCOMPARE(chapters, 1361);
    }
    QCOMPARE(canon.lineBook[0], quint8(1));
    QCOMPARE(canon.lineBook[37055], quint8(77));
    QCOMPARE(canon.lineBook[29094], quint8(50));
    QCOMPARE(canon.lineBook[29095], quint8(51));
    QCOMPARE(canon.chapterBook[0], quint8(1));
    QCOMPARE(canon.chapterBook[1360], quint8(77));
    QCOMPARE(canon.chapterNumber[1360], quint8(22));
    QCOMPARE(canon.bookNames[26], QStringLiteral("Премъдрост на Исус, син Сирахов"));
    QCOMPARE(canon.bookShortNames[26], QStringLiteral("Исус Сирахов"));
    QCOMPARE(canon.bookShortNames[54], QStringLiteral("Деяния"));
    QCOMPARE(canon.firstLineOfBook(2), 1533);
    QCOMPARE(canon.chapterCountOfBook(22), 151);
    QCOMPARE(canon.chapterCountOfBook(34), 14);
    QCOMPARE(canon.verseCount(34, 3, false), 100);
    // The rows of each numbering count every chapter's verse lines: the line
    // tables hold each book's lines in one run, in canon order, and give each
    // chapter as many lines as its row says.
    for (bool orthodox : {false, true}) {
        const QStringList rows = CanonTables::verseCountRows(orthodox);
        const quint8 *chapterOfLine = canon.chapterTable(orthodox);
        int line = 0;
        for (int book = 1; book <= CanonTables::BookCount; ++book) {
            // Each book must start exactly where the lines of the book before ended; the inner
            // loop leaves `line` at that point.
            QCOMPARE(canon.firstLineOfBook(book), line);
            QHash<int, int> linesOfChapter;
            for (; line < CanonTables::LineCount && canon.lineBook[size_t(line)] == book; ++line)
                ++linesOfChapter[chapterOfLine[line]];
            const QStringList counts = rows.at(book - 1).split(QLatin1Char(' ')).mid(1);
            QCOMPARE(linesOfChapter.size(), counts.size());
            for (int chapter = 1; chapter <= counts.size(); ++chapter)
                QVERIFY2(linesOfChapter.value(chapter) == counts.at(chapter - 1).toInt(),
                         qPrintable(QStringLiteral("book %1 chapter %2").arg(book).arg(chapter)));
        }
        // Reaching LineCount here means no line after the last book is left without a book.
        QCOMPARE(line, int(CanonTables::LineCount));
    }
}

void TestCanonTables::chapterSteps_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("expectedTestament");
    QTest::addColumn<int>("expectedBook");
    QTest::addColumn<int>("expectedChapter");
    // Stepping back from the first chapter wraps to the last one and reports testament 2; stepping
    // on from the last wraps to testament 1.
    QTest::newRow("Genesis 1 back wraps to Revelation 22") << false << 1 << 1 << 2 << 77 << 22;
    QTest::newRow("Revelation 22 on wraps to Genesis 1") << true << 77 << 22 << 1 << 1 << 1;
    QTest::newRow("Malachi 4 to 1 Maccabees 1") << true << 46 << 4 << 1 << 47 << 1;
    QTest::newRow("3 Ездра 16 to Matthew 1") << true << 50 << 16 << 2 << 51 << 1;
    QTest::newRow("Matthew 1 back to 3 Ездра 16") << false << 51 << 1 << 1 << 50 << 16;
    QTest::newRow("Psalm 150 to 151") << true << 22 << 150 << 1 << 22 << 151;
    QTest::newRow("Psalm 151 to Proverbs 1") << true << 22 << 151 << 1 << 23 << 1;
    // Ruth has no chapter 9. Stepping back from such a pair gives the same result as stepping back
    // from Genesis 1.
    QTest::newRow("unknown pair back gives Revelation 22") << false << 8 << 9 << 2 << 77 << 22;
}

void TestCanonTables::chapterSteps()
{
    QFETCH(bool, forward);
    QFETCH(int, book);
    QFETCH(int, chapter);
    // The testament is only an output: it starts at 0 and the step sets it.
    quint8 t = 0;
    auto b = quint8(book);
    auto c = quint8(chapter);
    if (forward)
        canon.nextChapter(t, b, c);
    else
        canon.previousChapter(t, b, c);
    QTEST(int(t), "expectedTestament");
    QTEST(int(b), "expectedBook");
    QTEST(int(c), "expectedChapter");
}

void TestCanonTables::bookSteps_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("expectedTestament");
    QTest::addColumn<int>("expectedBook");
    QTest::newRow("77 on") << true << 77 << 1 << 1;
    QTest::newRow("1 back") << false << 1 << 2 << 77;
    QTest::newRow("50 on") << true << 50 << 2 << 51;
    QTest::newRow("51 back") << false << 51 << 1 << 50;
}

void TestCanonTables::bookSteps()
{
    QFETCH(bool, forward);
    QFETCH(int, book);
    quint8 t = 0;
    auto b = quint8(book);
    if (forward)
        canon.nextBook(t, b);
    else
        canon.previousBook(t, b);
    QTEST(int(t), "expectedTestament");
    QTEST(int(b), "expectedBook");
}

void TestCanonTables::psalmLines_data()
{
    QTest::addColumn<int>("psalmLine"); // 1 = first line of Psalm 1
    QTest::addColumn<int>("protestant");
    QTest::addColumn<int>("orthodox");
    QTest::newRow("last line of Psalm 9") << 102 << 9 << 9;
    QTest::newRow("Protestant 10:1") << 103 << 10 << 9;
    QTest::newRow("Protestant 11:1") << 121 << 11 << 10;
    QTest::newRow("Protestant 115:1") << 1892 << 115 << 113;
    QTest::newRow("Protestant 116:1") << 1910 << 116 << 114;
    QTest::newRow("Protestant 116:10") << 1919 << 116 << 115;
    QTest::newRow("Protestant 147:11") << 2423 << 147 << 146;
    // From Protestant 147:12 onwards the two numberings agree again through Psalm 151.
    QTest::newRow("Protestant 147:12") << 2424 << 147 << 147;
    QTest::newRow("last line of Protestant 147") << 2432 << 147 << 147;
    QTest::newRow("Psalm 148:1") << 2433 << 148 << 148;
    QTest::newRow("last line of Psalm 151") << 2468 << 151 << 151;
}

void TestCanonTables::psalmLines()
{
    QFETCH(int, psalmLine);
    // psalmLine is counted from 1 within book 22, so 1 is subtracted to get an index into the
    // whole line table.
    const int line = canon.firstLineOfBook(22) + psalmLine - 1;
    QCOMPARE(int(canon.lineBook[line]), 22);
    QTEST(int(canon.lineChapterProt[line]), "protestant");
    QTEST(int(canon.lineChapterPrav[line]), "orthodox");
}

void TestCanonTables::queries()
{
    // Book numbers outside 1 to 77 give -1 for the first line and 0 for the chapter count, rather
    // than failing.
    QCOMPARE(canon.firstLineOfBook(0), -1);
    QCOMPARE(canon.firstLineOfBook(78), -1);
    QCOMPARE(canon.chapterCountOfBook(0), 0);
    QCOMPARE(canon.verseCount(22, 9, true), 38);
    QCOMPARE(canon.verseCount(22, 9, false), 20);
    // A chapter past the book's end has 0 verses and chapterIndex -1. Index 1360 is the last of
    // the 1361 chapters.
    QCOMPARE(canon.verseCount(1, 51, false), 0);
    QCOMPARE(canon.chapterIndex(77, 22), 1360);
    QCOMPARE(canon.chapterIndex(1, 51), -1);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestCanonTables)
#include "tst_canontables.moc"
