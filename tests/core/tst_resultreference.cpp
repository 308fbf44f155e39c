/*
 * Checks ResultReference::parse, which reads the reference that opens a search result line of the
 * form "Book chapter:verse. text". From it, the function yields testament, book, chapter and verse
 * through the canon tables, or returns false when the line does not open with such a reference.
 * Accepted rows show that the name may have one to three words but must be the short form.
 * Rejected rows pin the length, single spaces, one colon, the full stop, and a numeric chapter
 * that the book has.
 */
#include "common/testmain.h"
#include "core/resultreference.h"

#include <QCoreApplication>

class TestResultReference : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();

private:
    CanonTables canon;
};

void TestResultReference::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected"); // "testament/book/chapter/verse", empty: not a reference

    QTest::newRow("three-word name") << "Песен на песните 2:4. Аз съм Саронският нарцис"
                                     << "1/25/2/4";
    QTest::newRow("two-word name, New Testament") << "1 Петър 3:15. Но почитайте"
                                                  << "2/57/3/15";
    QTest::newRow("one-word name") << "Битие 1:1. В началото"
                                   << "1/1/1/1";
    QTest::newRow("last book") << "Откровение 22:21. Благодатта"
                               << "2/77/22/21";
    QTest::newRow("Orthodox last psalm") << "Псалми 151:7. x"
                                         << "1/22/151/7";
    QTest::newRow("dots in the verse text") << "Йоан 3:16. Защото Бог... толкова"
                                            << "2/54/3/16";
    // Ten characters is the shortest accepted line; the same text without its full stop, nine
    // characters, is rejected.
    QTest::newRow("ten characters") << "Битие 1:1."
                                    << "1/1/1/1";
    // A verse that is not a number still yields a reference, with verse 1.
    QTest::newRow("verse not a number") << "Битие 1:x. текст"
                                        << "1/1/1/1";

    QTest::newRow("nine characters") << "Битие 1:1"
                                     << "";
    QTest::newRow("no full stop") << "Открити са над 1000 стиха!"
                                  << "";
    QTest::newRow("statistics sentence") << "Търсене по корен на дума. Логика"
                                         << "";
    QTest::newRow("two colons") << "Битие 1:2:3. текст"
                                << "";
    QTest::newRow("unknown name") << "Битиe 1:1. latin e"
                                  << "";
    QTest::newRow("full name, not short") << "Деяния на Апостолите 2:1. x"
                                          << "";
    QTest::newRow("five words") << "Премъдрост на Исус, син Сирахов 1:1. x"
                                << "";
    QTest::newRow("double space") << "Битие  1:1. текст"
                                  << "";
    QTest::newRow("chapter the book lacks") << "Битие 51:1. текст"
                                            << "";
    QTest::newRow("chapter 0") << "Рут 0:1. текст"
                               << "";
    QTest::newRow("chapter not a number") << "Рут x:1. текст"
                                          << "";
    // A verse above 255 rejects the whole line.
    QTest::newRow("verse above 255") << "Псалми 119:300. текст"
                                     << "";
}

void TestResultReference::parse()
{
    QFETCH(QString, line);
    VerseRef ref;
    const bool ok = ResultReference::parse(line, canon, ref);
    // A failed parse gives an empty string, which matches rows whose expected value is empty.
    const QString got =
        ok ? QStringLiteral("%1/%2/%3/%4").arg(ref.testament).arg(ref.book).arg(ref.chapter).arg(ref.verse) : QString();
    QTEST(got, "expected");
}

LUMARIS_TEST_MAIN(QCoreApplication, TestResultReference)
#include "tst_resultreference.moc"
