/*
 * Checks BookmarkCodec's text form of the nine bookmark slots: that parsing and then formatting
 * gives the expected text, that format writes a hand-filled slot, and that parse gives filled and
 * empty slots their labels.
 */
#include "common/testmain.h"
#include "core/bookmarkcodec.h"

#include <QCoreApplication>

class TestBookmarkCodec : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void format_roundTrips();
    void labels();

private:
    CanonTables canon;
};

void TestBookmarkCodec::parse_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected"); // parsed slots formatted again
    const QString empty = BookmarkCodec::defaultValue();
    QTest::newRow("default") << empty << empty;
    QTest::newRow("two filled") << "1.1.1^0.0.0^54.3.16^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0"
                                << "1.1.1^0.0.0^54.3.16^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0";
    // Eight or ten entries are not read at all: the whole value falls back to the default, and
    // even its valid first entry is lost.
    QTest::newRow("eight entries") << "1.1.1^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0" << empty;
    QTest::newRow("ten entries") << "1.1.1^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^2.2.2" << empty;
    QTest::newRow("garbage") << "bookmarks" << empty;
    // Each damaged entry is emptied on its own while the readable ones stay. 22.151.3 survives
    // because Psalm 151 exists in the canon tables, and the verse 0 of 3.2.0 comes back as verse
    // 1.
    QTest::newRow("damaged entries start empty") << "1.1^78.1.1^8.5.1^x.y.z^1.1.1.1^256.1.1^1.300.1^22.151.3^3.2.0"
                                                 << "0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^22.151.3^3.2.1";
}

void TestBookmarkCodec::parse()
{
    QFETCH(QString, value);
    QTEST(BookmarkCodec::format(BookmarkCodec::parse(value, canon)), "expected");
}

void TestBookmarkCodec::format_roundTrips()
{
    BookmarkSlots marks;
    // Index 8 is the ninth and last slot, so it appears as the last entry of the formatted text.
    marks[8].book = 77;
    marks[8].chapter = 22;
    marks[8].verse = 21;
    QCOMPARE(BookmarkCodec::format(marks), QStringLiteral("0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^77.22.21"));
}

void TestBookmarkCodec::labels()
{
    const BookmarkSlots marks =
        BookmarkCodec::parse(QStringLiteral("54.3.16^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0^0.0.0"), canon);
    // A filled slot's label is the short book name with chapter:verse, followed by the two
    // mouse-button hints on their own lines. An empty slot only offers to add a bookmark.
    QCOMPARE(marks[0].label,
             QStringLiteral("Йоан 3:16\nЛяв бутон - показва отметката\nДесен бутон - изтрива отметката"));
    QCOMPARE(marks[1].label, QStringLiteral("Добави отметка"));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestBookmarkCodec)
#include "tst_bookmarkcodec.moc"
