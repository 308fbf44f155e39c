/*
 * Drives ReferenceParser over typed Bible references, in Bulgarian and in English. It checks the
 * book, chapter and verse range the parser resolves; the exact message it gives when the text is
 * not a valid place; the candidate books it lists for an ambiguous name; and the names it offers
 * for completion. The parser is built once over the class's CanonTables. parse takes a Numbering,
 * so the same text can be valid in one numbering and rejected in the other. On success the result
 * holds ok and place; on failure it holds error and, for ambiguous names, candidates.
 */
#include "common/testmain.h"
#include "core/canontables.h"
#include "core/referenceparser.h"

#include <QCoreApplication>

class TestReferenceParser : public QObject
{
    Q_OBJECT

private slots:
    void parsesPlaces_data();
    void parsesPlaces();
    void explainsErrors_data();
    void explainsErrors();
    void listsCandidatesOfAmbiguousNames_data();
    void listsCandidatesOfAmbiguousNames();
    void completesEveryBookName();

private:
    CanonTables canon;
    // Declared after canon, so canon is constructed before the parser receives it; if the two
    // members were swapped, the parser would get an object not yet constructed.
    ReferenceParser parser{canon};
};

void TestReferenceParser::parsesPlaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    // verse and lastVerse are 0 when no verse is typed, and lastVerse equals verse for a single
    // verse.
    QTest::addColumn<int>("lastVerse");

    QTest::newRow("full name") << "Йоан 3:16" << int(Numbering::Protestant) << 54 << 3 << 16 << 16;
    QTest::newRow("abbreviation, space for colon") << "Йн 3 16" << int(Numbering::Protestant) << 54 << 3 << 16 << 16;
    QTest::newRow("chapter only") << "Мат 5" << int(Numbering::Protestant) << 51 << 5 << 0 << 0;
    QTest::newRow("numbered book") << "1 Кор 13:4" << int(Numbering::Protestant) << 64 << 13 << 4 << 4;
    // The number of a numbered book may touch the name, and dots may separate the name, the
    // chapter and the verse.
    QTest::newRow("numbered book without spaces and with dots")
        << "1кор.13.4" << int(Numbering::Protestant) << 64 << 13 << 4 << 4;
    QTest::newRow("psalm") << "Пс 23" << int(Numbering::Protestant) << 22 << 23 << 0 << 0;
    QTest::newRow("first book") << "Битие 1" << int(Numbering::Protestant) << 1 << 1 << 0 << 0;
    QTest::newRow("english") << "John 3:16" << int(Numbering::Protestant) << 54 << 3 << 16 << 16;
    QTest::newRow("english abbreviation") << "Ps 23" << int(Numbering::Protestant) << 22 << 23 << 0 << 0;
    QTest::newRow("english numbered") << "1 Cor 13:4" << int(Numbering::Protestant) << 64 << 13 << 4 << 4;
    QTest::newRow("any case, dot after abbreviation")
        << "ОТКР. 22:21" << int(Numbering::Protestant) << 77 << 22 << 21 << 21;
    QTest::newRow("beginning of a name") << "Бит 1:1" << int(Numbering::Protestant) << 1 << 1 << 1 << 1;
    QTest::newRow("name with several words")
        << "Песен на песните 2:1" << int(Numbering::Protestant) << 25 << 2 << 1 << 1;
    // The comma inside this name is part of the name, not a separator.
    QTest::newRow("name with a comma") << "Премъдрост на Исус, син Сирахов 1:1" << int(Numbering::Orthodox) << 27 << 1
                                       << 1 << 1;
    // A book name alone resolves to chapter 1 with no verse.
    QTest::newRow("book alone") << "Рут" << int(Numbering::Protestant) << 8 << 1 << 0 << 0;
    QTest::newRow("book's name as the title says it")
        << "1 Макавейска 2:1" << int(Numbering::Orthodox) << 47 << 2 << 1 << 1;
    QTest::newRow("beginning of that name") << "2 Макавейс 3" << int(Numbering::Orthodox) << 48 << 3 << 0 << 0;
    // A hyphen or an en dash separates a range, and lastVerse takes its end, 18.
    QTest::newRow("range") << "Йоан 3:16-18" << int(Numbering::Protestant) << 54 << 3 << 16 << 18;
    QTest::newRow("range with en dash") << "Йоан 3:16–18" << int(Numbering::Protestant) << 54 << 3 << 16 << 18;
    // Runs of spaces are tolerated anywhere, even around the colon.
    QTest::newRow("extra spaces") << "  1   Йоан   1 :  9 " << int(Numbering::Protestant) << 59 << 1 << 9 << 9;
    // Psalm 9 has 20 verses in Protestant numbering and 38 in Orthodox.
    QTest::newRow("psalm verse only the Orthodox numbering has")
        << "Пс 9:38" << int(Numbering::Orthodox) << 22 << 9 << 38 << 38;
    // Ис begins more than one name, yet it resolves to book 28 instead of being reported as
    // ambiguous like the rows of listsCandidatesOfAmbiguousNames.
    QTest::newRow("usual abbreviation settles a shared beginning")
        << "Ис 53:5" << int(Numbering::Protestant) << 28 << 53 << 5 << 5;
    QTest::newRow("Paralipomenon") << "2 Пар 7:14" << int(Numbering::Protestant) << 14 << 7 << 14 << 14;
}

void TestReferenceParser::parsesPlaces()
{
    QFETCH(QString, text);
    QFETCH(int, numbering);
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(int, lastVerse);
    const ReferenceParseResult result = parser.parse(text, Numbering(numbering));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(int(result.place.book), book);
    // The testament is never typed; it must come from the book, as CanonTables::testamentOf gives
    // it.
    QCOMPARE(int(result.place.testament), int(CanonTables::testamentOf(book)));
    QCOMPARE(int(result.place.chapter), chapter);
    QCOMPARE(int(result.place.verse), verse);
    QCOMPARE(int(result.place.lastVerse), lastVerse);
}

void TestReferenceParser::explainsErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("numbering");
    QTest::addColumn<QString>("error");

    // Messages are compared whole, so their wording, quotation marks and numbers are fixed: a
    // chapter error quotes the book's chapter count, a verse error quotes the chapter's verse
    // count, and a backwards range quotes the end and then the start.
    QTest::newRow("empty") << "  " << int(Numbering::Protestant) << "Напишете препратка, например „Йоан 3:16“.";
    QTest::newRow("no book")
        << "3:16" << int(Numbering::Protestant)
        << "„3:16“ не е препратка. Напишете книга, глава и стих, например „Йоан 3:16“ или „Пс 23“.";
    // An unknown name is quoted as typed, without the chapter.
    QTest::newRow("unknown book") << "Хабакук 1" << int(Numbering::Protestant) << "Няма книга „Хабакук“.";
    QTest::newRow("chapter out of range")
        << "Йоан 22" << int(Numbering::Protestant) << "Йоан има 21 глави; глава 22 няма.";
    QTest::newRow("chapter zero") << "Битие 0" << int(Numbering::Protestant) << "Битие има 50 глави; глава 0 няма.";
    // A book of one chapter gets its own message instead of the counting one.
    QTest::newRow("book of one chapter") << "Авдий 2" << int(Numbering::Protestant) << "Авдий има само една глава.";
    QTest::newRow("verse out of range") << "Йоан 3:37" << int(Numbering::Protestant)
                                        << "Йоан 3 има 36 стиха; стих 37 няма.";
    // Psalm 9 has 20 verses in the Protestant numbering, so verse 38 fails here, although
    // parsesPlaces accepts it under the Orthodox numbering.
    QTest::newRow("psalm verse the Protestant numbering lacks")
        << "Пс 9:38" << int(Numbering::Protestant) << "Псалми 9 има 20 стиха; стих 38 няма.";
    // The end of a range is checked against the verse count just as the start is.
    QTest::newRow("range end out of range")
        << "Йоан 3:30-40" << int(Numbering::Protestant) << "Йоан 3 има 36 стиха; стих 40 няма.";
    QTest::newRow("range backwards") << "Йоан 3:18-16" << int(Numbering::Protestant)
                                     << "Краят на обхвата (16) е преди началото му (18).";
}

void TestReferenceParser::explainsErrors()
{
    QFETCH(QString, text);
    QFETCH(int, numbering);
    QFETCH(QString, error);
    const ReferenceParseResult result = parser.parse(text, Numbering(numbering));
    QVERIFY(!result.ok);
    QCOMPARE(result.error, error);
}

void TestReferenceParser::listsCandidatesOfAmbiguousNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("candidates");

    // The candidates are compared as ordered lists. English prefixes such as Jud or jo, in any
    // case, match across the languages and are answered with the Bulgarian book titles.
    QTest::newRow("two Wisdom books") << "Пре 1"
                                      << QStringList{"Премъдрост Соломонова", "Премъдрост на Исус, син Сирахов"};
    QTest::newRow("Philippians or Philemon") << "Фили 1" << QStringList{"Филипяни", "Филимон"};
    QTest::newRow("Joshua or Sirach") << "Исус 1" << QStringList{"Исус Навин", "Премъдрост на Исус, син Сирахов"};
    QTest::newRow("english Jud") << "Jud 1" << QStringList{"Съдии", "Иудит", "Юда"};
    QTest::newRow("english Jo") << "jo 1" << QStringList{"Исус Навин", "Йов", "Йоил", "Йона", "Йоан"};
}

void TestReferenceParser::listsCandidatesOfAmbiguousNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, candidates);
    const ReferenceParseResult result = parser.parse(text, Numbering::Protestant);
    QVERIFY(!result.ok);
    QCOMPARE(result.candidates, candidates);
    // The error quotes only the first space-separated word of the input, then lists the candidates
    // joined by a comma and a space.
    const QString typed = text.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(result.error, QStringLiteral("„%1“ може да е: %2. Напишете повече от името.")
                               .arg(typed, candidates.join(QStringLiteral(", "))));
}

void TestReferenceParser::completesEveryBookName()
{
    QStringList names = parser.completions();
    // The first offered name is the first book's, and both the longer title and the short form are
    // offered.
    QCOMPARE(names.first(), QStringLiteral("Битие"));
    QVERIFY(names.contains(QStringLiteral("1 Книга на Царете")));
    QVERIFY(names.contains(QStringLiteral("1 Царе")));
    // removeDuplicates returns the number it removed, so 0 proves every offered name is distinct.
    QCOMPARE(names.removeDuplicates(), 0);
    // Each offered name parses to its own book.
    for (const QString &name : names)
        QCOMPARE(parser.booksMatching(name).size(), 1);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestReferenceParser)
#include "tst_referenceparser.moc"
