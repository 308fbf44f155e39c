/*
 * Checks VerseKeys, which maps positions in the Protestant and Orthodox numberings to canonical
 * keys and back, using a CanonTables instance built before it. The data rows pair a shown position
 * with its expected key. Other tests check both directions, refusal of positions a numbering
 * lacks, ranges that cross a chapter once mapped, and a round trip of every canon line through
 * keys and both numberings.
 */
#include "common/testmain.h"
#include "study/versekeys.h"

// The canonical key of a verse is its Protestant position; a window in the
// Orthodox numbering shows the Psalms from 9 to 147 under other numbers.
class TestVerseKeys : public QObject
{
    Q_OBJECT

private slots:
    void mapsBothWays_data();
    void mapsBothWays();
    void refusesVersesTheNumberingLacks_data();
    void refusesVersesTheNumberingLacks();
    void rangeShownInOneChapterMayCrossOne();
    void everyLineRoundTrips();

private:
    CanonTables canon;
    // Declared after canon, so member order builds canon before keys is constructed from it.
    VerseKeys keys{canon};
};

void TestVerseKeys::mapsBothWays_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<int>("keyChapter");
    QTest::addColumn<int>("keyVerse");
    const int orthodox = int(Numbering::Orthodox);
    const int protestant = int(Numbering::Protestant);
    // Orthodox Psalm 9 keeps verses 1–20 as they are, and its verses 21–38 are Protestant 10:1–18.
    QTest::newRow("Ps 8:1 same in both") << orthodox << 22 << 8 << 1 << 8 << 1;
    QTest::newRow("Orth 9:20 is Prot 9:20") << orthodox << 22 << 9 << 20 << 9 << 20;
    QTest::newRow("Orth 9:21 is Prot 10:1") << orthodox << 22 << 9 << 21 << 10 << 1;
    QTest::newRow("Orth 9:38 is Prot 10:18") << orthodox << 22 << 9 << 38 << 10 << 18;
    // From Orthodox 10 the chapter runs one behind: 10 is 11, and 22 is 23.
    QTest::newRow("Orth 10:1 is Prot 11:1") << orthodox << 22 << 10 << 1 << 11 << 1;
    QTest::newRow("Orth 22:1 is Prot 23:1") << orthodox << 22 << 22 << 1 << 23 << 1;
    // Orthodox 113:9 begins Protestant 115. Orthodox 114 and 115 together make Protestant 116,
    // with 115:1 as 116:10.
    QTest::newRow("Orth 113:9 is Prot 115:1") << orthodox << 22 << 113 << 9 << 115 << 1;
    QTest::newRow("Orth 114:1 is Prot 116:1") << orthodox << 22 << 114 << 1 << 116 << 1;
    QTest::newRow("Orth 115:1 is Prot 116:10") << orthodox << 22 << 115 << 1 << 116 << 10;
    QTest::newRow("Orth 146:11 is Prot 147:11") << orthodox << 22 << 146 << 11 << 147 << 11;
    // Orthodox 147 is the second part of Protestant 147, 11 verses on: 147:1 is 147:12 and 147:9
    // is 147:20. From 148 the numbers agree again.
    QTest::newRow("Orth 147:1 is Prot 147:12") << orthodox << 22 << 147 << 1 << 147 << 12;
    QTest::newRow("Orth 147:9 is Prot 147:20") << orthodox << 22 << 147 << 9 << 147 << 20;
    QTest::newRow("Orth 148:1 is Prot 148:1") << orthodox << 22 << 148 << 1 << 148 << 1;
    QTest::newRow("Prot 116:10 is its own key") << protestant << 22 << 116 << 10 << 116 << 10;
    // Books other than the Psalms map to themselves in either numbering.
    QTest::newRow("John 3:16 in Orthodox") << orthodox << 54 << 3 << 16 << 3 << 16;
}

void TestVerseKeys::mapsBothWays()
{
    QFETCH(int, numbering);
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(int, keyChapter);
    QFETCH(int, keyVerse);
    const VerseKey key = keys.toCanonical(Numbering(numbering), book, chapter, verse);
    QCOMPARE(key, (VerseKey{quint8(book), quint8(keyChapter), quint8(keyVerse)}));
    // fromCanonical must give back exactly the shown position for every row.
    QCOMPARE(keys.fromCanonical(Numbering(numbering), key), (VerseKey{quint8(book), quint8(chapter), quint8(verse)}));
}

void TestVerseKeys::refusesVersesTheNumberingLacks_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    // Orthodox Psalm 9 ends at 38 and Protestant Psalm 10 ends at 18, so both positions are
    // refused.
    QTest::newRow("Orth 9:39") << int(Numbering::Orthodox) << 22 << 9 << 39;
    QTest::newRow("Prot 10:19") << int(Numbering::Protestant) << 22 << 10 << 19;
    QTest::newRow("verse 0") << int(Numbering::Protestant) << 54 << 3 << 0;
    // Psalm 152 and books 0 and 78 are outside the canon, and verse 0 is refused as well.
    QTest::newRow("Ps 152") << int(Numbering::Orthodox) << 22 << 152 << 1;
    QTest::newRow("book 78") << int(Numbering::Protestant) << 78 << 1 << 1;
    QTest::newRow("book 0") << int(Numbering::Protestant) << 0 << 1 << 1;
}

void TestVerseKeys::refusesVersesTheNumberingLacks()
{
    QFETCH(int, numbering);
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    // A refusal shows as a null key, not as an error.
    QVERIFY(keys.toCanonical(Numbering(numbering), book, chapter, verse).isNull());
}

void TestVerseKeys::rangeShownInOneChapterMayCrossOne()
{
    // Orthodox 9:19–22 maps to 9:19, 9:20, 10:1 and 10:2, four verses across a chapter boundary.
    const VerseRange range = keys.rangeToCanonical(Numbering::Orthodox, 22, 9, 19, 22);
    QCOMPARE(range.first, (VerseKey{22, 9, 19}));
    QCOMPARE(range.last, (VerseKey{22, 10, 2}));
    QCOMPARE(keys.versesOf(range).size(), 4);
    QCOMPARE(keys.reference(range), QStringLiteral("Псалми 9:19–10:2"));
    // A reversed range is null, and so is one whose end, 9:39, does not exist even though its
    // start does.
    QVERIFY(keys.rangeToCanonical(Numbering::Orthodox, 22, 9, 22, 19).isNull());
    QVERIFY(keys.rangeToCanonical(Numbering::Orthodox, 22, 9, 30, 39).isNull());
}

void TestVerseKeys::everyLineRoundTrips()
{
    // Covers every canon line, so any gap or overlap in the tables shows up as a failed round
    // trip.
    for (int line = 0; line < CanonTables::LineCount; ++line) {
        const VerseKey key = keys.keyOfLine(line);
        QCOMPARE(keys.lineOf(key), line);
        for (Numbering numbering : {Numbering::Protestant, Numbering::Orthodox}) {
            const VerseKey shown = keys.fromCanonical(numbering, key);
            QCOMPARE(keys.toCanonical(numbering, shown.book, shown.chapter, shown.verse), key);
        }
    }
}

LUMARIS_TEST_MAIN(QCoreApplication, TestVerseKeys)
#include "tst_versekeys.moc"
