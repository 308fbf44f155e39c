/*
 * Checks the reading plan's fixed table of chapter groups against the canon. The group sizes must
 * sum to the canon's chapter count, each group's chapters must follow on from groupStart in order,
 * and groupChapters must fill a caller's list or empty it for groups outside the plan. Data-driven
 * rows then pin two functions: clampPosition, which forces a group/chapter/verse triple into
 * range, and step, which moves a position by chapter or by group and reports whether it moved.
 * Every call reads the one CanonTables member.
 */
#include "common/testmain.h"
#include "core/readingplan.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>

class TestReadingPlan : public QObject
{
    Q_OBJECT

private slots:
    void table_coversTheCanonOnce();
    void groupChapters_data();
    void groupChapters();
    void groupChapters_replacesListAndRejectsOutsideGroups();
    void clampPosition_data();
    void clampPosition();
    void step_data();
    void step();

private:
    CanonTables canon;
};

void TestReadingPlan::table_coversTheCanonOnce()
{
    const auto &sizes = ReadingPlan::sysReadGroupSizes;
    // The sizes must add up to the whole canon, so no chapter is left out or read twice; 3 and 9
    // are the smallest and largest group sizes in the table.
    QCOMPARE(std::accumulate(sizes.begin(), sizes.end(), 0), CanonTables::ChapterCount);
    QCOMPARE(*std::min_element(sizes.begin(), sizes.end()), quint8(3));
    QCOMPARE(*std::max_element(sizes.begin(), sizes.end()), quint8(9));

    // Every group is read in chapter order; exactly five of them cross into another book.
    QList<int> crossing;
    // Running count of chapters in earlier groups; each groupStart must equal it. For example,
    // group 2 starts at 4 because group 1 holds Genesis 1-4.
    int next = 0;
    for (int group = 1; group <= ReadingPlan::GroupCount; ++group) {
        QList<ChapterRef> chapters;
        ReadingPlan::groupChapters(canon, group, chapters);
        QCOMPARE(ReadingPlan::groupStart(group), next);
        next += int(chapters.size());
        // A group crosses books when its first and last chapters name different books; the loop
        // relies on every group from 1 to GroupCount being non-empty.
        if (chapters.first().book != chapters.last().book)
            crossing << group;
    }
    QCOMPARE(crossing, QList<int>({203, 225, 229, 280, 300}));
}

void TestReadingPlan::groupChapters_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("chapters"); // "testament/book/chapter" per entry

    // Rows cover the first group, the close of Genesis at chapter 50 with Exodus restarting at 1
    // in group 13, the nine-chapter group at the end of Psalms, a group that crosses books, and
    // the last group.
    QTest::newRow("1: Genesis 1-4") << 1 << "1/1/1 1/1/2 1/1/3 1/1/4";
    QTest::newRow("2: Genesis 5-8") << 2 << "1/1/5 1/1/6 1/1/7 1/1/8";
    QTest::newRow("12: Genesis 46-50") << 12 << "1/1/46 1/1/47 1/1/48 1/1/49 1/1/50";
    QTest::newRow("13: Exodus 1-4") << 13 << "1/2/1 1/2/2 1/2/3 1/2/4";
    QTest::newRow("140: Psalms 113-118") << 140 << "1/22/113 1/22/114 1/22/115 1/22/116 1/22/117 1/22/118";
    QTest::newRow("144: Psalms 143-151")
        << 144 << "1/22/143 1/22/144 1/22/145 1/22/146 1/22/147 1/22/148 1/22/149 1/22/150 1/22/151";
    QTest::newRow("203: book 31, then 32") << 203 << "1/31/1 1/32/1 1/32/2 1/32/3 1/32/4 1/32/5";
    QTest::newRow("308: ends with Revelation 22") << 308 << "2/77/19 2/77/20 2/77/21 2/77/22";
}

void TestReadingPlan::groupChapters()
{
    QFETCH(int, group);
    QFETCH(QString, chapters);
    QList<ChapterRef> list;
    ReadingPlan::groupChapters(canon, group, list);
    QStringList got;
    for (const ChapterRef &ref : list)
        got << QStringLiteral("%1/%2/%3").arg(ref.testament).arg(ref.book).arg(ref.chapter);
    QCOMPARE(got.join(QLatin1Char(' ')), chapters);
    QCOMPARE(int(list.size()), ReadingPlan::groupSize(group));
}

void TestReadingPlan::groupChapters_replacesListAndRejectsOutsideGroups()
{
    QList<ChapterRef> list;
    // One list is reused: the call for group 1 must replace the five chapters of group 12, leaving
    // four, and groups 0 and 309 must clear it.
    ReadingPlan::groupChapters(canon, 12, list);
    ReadingPlan::groupChapters(canon, 1, list);
    QCOMPARE(list.size(), 4);
    ReadingPlan::groupChapters(canon, 0, list);
    QVERIFY(list.isEmpty());
    ReadingPlan::groupChapters(canon, 309, list);
    QVERIFY(list.isEmpty());
}

void TestReadingPlan::clampPosition_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QString>("expected");

    // Expected results are group^chapter^verse after clamping. A group below 1 becomes 1 and one
    // above the plan becomes 308; chapter 0 becomes 1 and a chapter past the group's size becomes
    // that size, 9 for group 144; verse 0 becomes 1, and higher verses are kept, so 255 survives.
    QTest::newRow("valid stays") << 12 << 5 << 7 << "12^5^7";
    QTest::newRow("all zero") << 0 << 0 << 0 << "1^1^1";
    QTest::newRow("group above the plan") << 400 << 1 << 3 << "308^1^3";
    QTest::newRow("largest 16-bit group") << 65535 << 4 << 255 << "308^4^255";
    QTest::newRow("position past a 4-group") << 1 << 9 << 2 << "1^4^2";
    QTest::newRow("position past a 9-group") << 144 << 200 << 1 << "144^9^1";
    QTest::newRow("position 0") << 203 << 0 << 4 << "203^1^4";
}

void TestReadingPlan::clampPosition()
{
    QFETCH(int, group);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    // The casts narrow to the types clampPosition takes; every row fits them, and 65535 is the
    // largest 16-bit group.
    quint16 g = quint16(group);
    quint8 c = quint8(chapter);
    quint8 v = quint8(verse);
    ReadingPlan::clampPosition(g, c, v);
    QTEST(QStringLiteral("%1^%2^%3").arg(g).arg(c).arg(v), "expected");
}

void TestReadingPlan::step_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("expected");
    // shown is book.chapter of the list entry the resulting chapter picks. A step to another group
    // refills the list, which is why 2^1^1 shows 1.5.
    QTest::addColumn<QString>("shown");

    using Step = ReadingPlan::Step;
    // Positions are group^chapter^verse; `shown` is the chapter the position names.
    QTest::newRow("next chapter") << "1^1^7" << int(Step::NextChapter) << "1^2^1"
                                  << "1.2";
    QTest::newRow("previous chapter") << "1^3^7" << int(Step::PreviousChapter) << "1^2^1"
                                      << "1.2";
    // Group 1 is Genesis 1-4, so the next group opens at Genesis 5, and stepping back from group 2
    // lands on Genesis 4.
    QTest::newRow("next group starts at its first chapter") << "1^2^7" << int(Step::NextGroup) << "2^1^1"
                                                            << "1.5";
    QTest::newRow("previous group starts at its last chapter") << "2^1^7" << int(Step::PreviousGroup) << "1^4^1"
                                                               << "1.4";
    QTest::newRow("no chapter after the group's last") << "1^4^7" << int(Step::NextChapter) << "1^4^7"
                                                       << "1.4";
    QTest::newRow("no chapter before the first") << "1^1^7" << int(Step::PreviousChapter) << "1^1^7"
                                                 << "1.1";
    QTest::newRow("no group before the first") << "1^2^7" << int(Step::PreviousGroup) << "1^2^7"
                                               << "1.2";
    QTest::newRow("no group after the last") << "308^1^7" << int(Step::NextGroup) << "308^1^7"
                                             << "77.19";
}

void TestReadingPlan::step()
{
    QFETCH(QString, from);
    QFETCH(int, step);
    QFETCH(QString, expected);
    QFETCH(QString, shown);
    // The start position is parsed from its ^-separated text, and its group's chapters are loaded
    // before step is called.
    const QStringList parts = from.split(QLatin1Char('^'));
    quint16 group = quint16(parts.at(0).toUInt());
    quint8 chapter = quint8(parts.at(1).toUInt());
    quint8 verse = quint8(parts.at(2).toUInt());
    QList<ChapterRef> chapters;
    ReadingPlan::groupChapters(canon, group, chapters);
    const bool moved = ReadingPlan::step(canon, ReadingPlan::Step(step), group, chapter, verse, chapters);
    QCOMPARE(moved, expected != from);
    QCOMPARE(QStringLiteral("%1^%2^%3").arg(group).arg(chapter).arg(verse), expected);
    // chapter is 1-based, hence chapters.at(chapter - 1).
    const ChapterRef &at = chapters.at(chapter - 1);
    QCOMPARE(QStringLiteral("%1.%2").arg(at.book).arg(at.chapter), shown);
    // canStep is also asked at group GroupCount with arguments 1, 1; of the four steps, only
    // PreviousGroup is expected to be allowed there.
    QCOMPARE(ReadingPlan::canStep(ReadingPlan::Step(step), ReadingPlan::GroupCount, 1, 1),
             ReadingPlan::Step(step) == ReadingPlan::Step::PreviousGroup);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestReadingPlan)
#include "tst_readingplan.moc"
