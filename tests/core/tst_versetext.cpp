/*
 * Checks VerseText in three ways: copying selected verses as plain text followed by a reference,
 * naming a reference for a chapter and verse range, and finding which verse numbers a text
 * selection covers. The selection checks run on a hand-written page string and on the plain text
 * of a rendered HTML table. The book names in the expected strings come from CanonTables.
 */
#include "common/testmain.h"
#include "core/canontables.h"
#include "core/versetext.h"

#include <QGuiApplication>
#include <QTextDocument>

class TestVerseText : public QObject
{
    Q_OBJECT

private slots:
    void copiesWithReference_data();
    void copiesWithReference();
    void namesAReference_data();
    void namesAReference();
    void findsTheVersesASelectionCovers_data();
    void findsTheVersesASelectionCovers();
    void findsVersesInARenderedPage();

private:
    CanonTables canon;
};

void TestVerseText::copiesWithReference_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("keepNumbers");
    QTest::addColumn<QString>("copied");

    // The texts mix forms: a number with no space, a number with a space, and an italic tag. Each
    // copy must bring them to "number. text" with the tag removed.
    const QStringList john = {"16.Защото Бог толкова възлюби света", "17. Понеже Бог не е пратил Сина",
                              "18.<i>Който</i> вярва в Него"};
    QTest::newRow("range with numbers") << 54 << 16 << 18 << john << "Верен" << true
                                        << "16. Защото Бог толкова възлюби света 17. Понеже Бог не е пратил Сина "
                                           "18. Който вярва в Него (Йоан 3:16–18, Верен)";
    // With keepNumbers false the numbers are dropped. Verses are joined by one space, and the
    // reference uses an en dash for a range.
    QTest::newRow("range without numbers") << 54 << 16 << 18 << john << "Верен" << false
                                           << "Защото Бог толкова възлюби света Понеже Бог не е пратил Сина Който "
                                              "вярва в Него (Йоан 3:16–18, Верен)";
    QTest::newRow("one verse") << 54 << 16 << 16 << john.mid(0, 1) << "Верен" << false
                               << "Защото Бог толкова възлюби света (Йоан 3:16, Верен)";
    QTest::newRow("short name of a long book") << 77 << 16 << 16 << john.mid(0, 1) << "KJV" << true
                                               << "16. Защото Бог толкова възлюби света (Откровение 3:16, KJV)";
    // A line without its own number gets the number of its place in the range. An empty
    // translation name leaves only book, chapter and verse in the reference.
    QTest::newRow("line without a number keeps its place")
        << 54 << 5 << 5 << QStringList{"Текст"} << "" << true << "5. Текст (Йоан 3:5)";
}

void TestVerseText::copiesWithReference()
{
    QFETCH(int, book);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, texts);
    QFETCH(QString, name);
    QFETCH(bool, keepNumbers);
    QFETCH(QString, copied);
    // Chapter 3 is the same in every row, and the last two fields stay zero and empty.
    const SelectedVerses verses{quint8(book), 3, first, last, texts, 0, QString()};
    QCOMPARE(VerseText::copyWithReference(canon, verses, name, keepNumbers), copied);
}

void TestVerseText::namesAReference_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("reference");
    QTest::newRow("one verse") << 16 << 16 << "Йоан 3:16";
    QTest::newRow("verses") << 16 << 18 << "Йоан 3:16–18";
    // Zero for both verses names the whole chapter.
    QTest::newRow("whole chapter") << 0 << 0 << "Йоан 3";
}

void TestVerseText::namesAReference()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, reference);
    QCOMPARE(VerseText::reference(canon, 54, 3, first, last), reference);
}

void TestVerseText::findsTheVersesASelectionCovers_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");

    // Two columns per row, as a page of two translations reads as plain text.
    //                 0         1         2         3         4         5
    //                 0123456789012345678901234567890123456789012345678901234
    // "A\nЙоан 3\n 1.аа\n 1.бб\n 2.вв\n 2.гг\n 10.дд\n 10.ее"
    QTest::newRow("inside one verse") << 11 << 12 << 1 << 1;
    QTest::newRow("cursor only") << 12 << 12 << 1 << 1;
    QTest::newRow("from the middle of one verse into another") << 12 << 25 << 1 << 2;
    // Offset 20 is the line break that ends the second verse-1 cell, and offset 45 is the last
    // character of the page.
    QTest::newRow("to the end") << 20 << 45 << 1 << 10;
    QTest::newRow("backwards") << 45 << 20 << 1 << 10;
    // Offset 9 is the space that opens the first verse cell and offset 14 is its line break, so
    // the selection stays inside verse 1.
    QTest::newRow("ending right at the next cell") << 9 << 14 << 1 << 1;
    // Offsets 0 to 8 cover only the name and heading lines, which hold no verse number.
    QTest::newRow("header only") << 0 << 8 << 0 << 0;
}

void TestVerseText::findsTheVersesASelectionCovers()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, first);
    QFETCH(int, last);
    const QString page = QStringLiteral("A\nЙоан 3\n 1.аа\n 1.бб\n 2.вв\n 2.гг\n 10.дд\n 10.ее");
    const VerseSpan span = VerseText::selectedSpan(page, start, end);
    QCOMPARE(span.first, first);
    QCOMPARE(span.last, last);
    // A span is valid exactly when it found a first verse above zero.
    QCOMPARE(span.isValid(), first > 0);
}

void TestVerseText::findsVersesInARenderedPage()
{
    // The chapter page's own table form: the positions of a text cursor in the
    // document and of its plain text agree.
    QTextDocument document;
    document.setHtml(
        QStringLiteral("<table><tbody><tr><td><b>Верен</b></td></tr><tr><td><b>1 Коринтяни 13</b></td></tr>"
                       "<tr><td>&nbsp; 1.Ако говоря</td></tr><tr><td>&nbsp; 2.И ако имам</td></tr><tr><td>&nbsp; 3.И "
                       "ако раздам</td></tr>"
                       "</tbody></table>"));
    const QString plain = document.toPlainText();
    const int second = int(plain.indexOf(QStringLiteral("имам")));
    const int third = int(plain.indexOf(QStringLiteral("раздам")));
    // The selection runs from inside verse 2 to two characters into the word of verse 3. In plain
    // text the table cells become lines that begin with the nbsp indent.
    const VerseSpan span = VerseText::selectedSpan(plain, second, third + 2);
    QCOMPARE(span.first, 2);
    QCOMPARE(span.last, 3);
    // Offsets 0 to 3 fall in the translation name row, so no verse is found.
    QVERIFY(!VerseText::selectedSpan(plain, 0, 3).isValid());
}

LUMARIS_TEST_MAIN(QGuiApplication, TestVerseText)
#include "tst_versetext.moc"
