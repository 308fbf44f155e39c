/*
 * Tests SearchRequest::parse with data rows that give the text and the mode, logic and case as
 * ints; parse() casts them to the engine enums. It then checks the highlight patterns, the HTML
 * description, the case sensitivity, the whole-Bible scope and the empty translation. The
 * constants and head() build the fixed start of every expected description, so each row spells out
 * only its words. The two remaining tests check when parse returns no request, and whether its
 * optional bool out-parameter reports the text as too long.
 */
#include "common/testmain.h"
#include "core/searchengine.h"

#include <QCoreApplication>

namespace {
// Rows with logic 1 expect kAll and rows with logic 2 expect kAny; case 0 expects kCaseless and
// case 1 expects kCase.
const QString kAll = QStringLiteral("всички търсени думи.");
const QString kAny = QStringLiteral("поне една от думите.");
const QString kCaseless = QStringLiteral("Не различава главни/малки букви.");
const QString kCase = QStringLiteral("Различава главни/малки букви.");

// Builds the expected description up to "Стихове съдържащи" from the mode line, the logic line and
// the case line, joined by <br>. Each row appends its bolded words, each after a space, for
// example " '<b>бог</b>'".
QString head(const QString &modeText, const QString &logic, const QString &caseText)
{
    return QStringLiteral("%1<br>Логика: %2<br>%3<br>Стихове съдържащи").arg(modeText, logic, caseText);
}
} // namespace

class TestSearchRequest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void noWords_giveNoRequest_data();
    void noWords_giveNoRequest();
    void pastTheBound_givesNoRequestAndSaysSo_data();
    void pastTheBound_givesNoRequestAndSaysSo();
};

void TestSearchRequest::parse_data()
{
    // The int columns reach parse through engine::Mode(), engine::Logic() and engine::Case().
    // Going by the description sentences paired below, mode 1 is part, 2 is root, 3 is exact and 4
    // is wildcard.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("logic");
    QTest::addColumn<int>("caseSensitivity");
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("description");

    const QString part = QStringLiteral("Търсене по произволна част от дума.");
    const QString root = QStringLiteral("Търсене по корен на дума.");
    const QString exact = QStringLiteral("Търсене по точна дума.");
    const QString wildcard =
        QStringLiteral("Разширено търсене (чрез <span style=\"color: rgb(0, 108, 216);\">*</span> и "
                       "<span style=\"color: rgb(0, 108, 216);\">?</span>).");

    // Part mode splits only at white space, the no-break space U+00A0 included. It keeps
    // punctuation, so the comma stays on the second word, and it adds no \W boundary.
    QTest::newRow("part: white space splits, punctuation stays")
        << QStringLiteral("  бог\u00A0 Исус-Христос, ") << 1 << 1 << 0
        << QStringList{QStringLiteral("бог"), QStringLiteral("Исус-Христос,")}
        << head(part, kAll, kCaseless) + QStringLiteral(" '<b>бог</b>' '<b>Исус-Христос,</b>'");
    QTest::newRow("part: punctuation alone is a word")
        << QStringLiteral("...") << 1 << 1 << 1 << QStringList{QStringLiteral("...")}
        << head(part, kAll, kCase) + QStringLiteral(" '<b>...</b>'");
    // Root mode splits at every non-word character and puts \W in front of each word, so a match
    // must start at a word start. The hyphenated name becomes two patterns.
    QTest::newRow("root: every non-word character splits")
        << QStringLiteral("Исус-Христос, и") << 2 << 1 << 0
        << QStringList{QStringLiteral("\\WИсус"), QStringLiteral("\\WХристос"), QStringLiteral("\\Wи")}
        << head(root, kAll, kCaseless) + QStringLiteral(" '<b>Исус</b>' '<b>Христос</b>' '<b>и</b>'");
    // Exact mode wraps each word in \W on both sides. With logic 2 and more than one word, the
    // description inserts the "any of the words" phrase before them; the next row shows that one
    // word leaves it out.
    QTest::newRow("exact, any word of two")
        << QStringLiteral("бог, човек") << 3 << 2 << 1
        << QStringList{QStringLiteral("\\Wбог\\W"), QStringLiteral("\\Wчовек\\W")}
        << head(exact, kAny, kCase) + QStringLiteral(" поне една от думите '<b>бог</b>' '<b>човек</b>'");
    QTest::newRow("any word of one: no addition")
        << QStringLiteral("бог") << 3 << 2 << 0 << QStringList{QStringLiteral("\\Wбог\\W")}
        << head(exact, kAny, kCaseless) + QStringLiteral(" '<b>бог</b>'");
    // Wildcard mode turns ? into \w, one word character, and * into \w*, any run of them, inside
    // the same \W…\W wrapper that exact mode uses.
    QTest::newRow("wildcard: * and ? become word classes")
        << QStringLiteral("бл?г*") << 4 << 1 << 0 << QStringList{QStringLiteral("\\Wбл\\wг\\w*\\W")}
        << head(wildcard, kAll, kCaseless) + QStringLiteral(" '<b>бл?г*</b>'");
    // Signs such as [, ] and | are escaped so they match literally. A word made only of a star
    // still gives \W\w*\W here, beside a real word, while text of stars alone gives no request
    // (see noWords_giveNoRequest_data).
    QTest::newRow("wildcard: other signs are taken as typed")
        << QStringLiteral("[бв]ог|x *") << 4 << 1 << 0
        << QStringList{QStringLiteral("\\W\\[бв\\]ог\\|x\\W"), QStringLiteral("\\W\\w*\\W")}
        << head(wildcard, kAll, kCaseless) + QStringLiteral(" '<b>[бв]ог|x</b>' '<b>*</b>'");
    // The backslash is escaped to a double backslash, so it cannot escape the closing \W. The
    // expected pattern is \W, бог, two backslashes, \W.
    QTest::newRow("wildcard: a trailing backslash cannot reach the wrapper")
        << QStringLiteral("бог\\") << 4 << 1 << 0 << QStringList{QStringLiteral("\\Wбог\\\\\\W")}
        << head(wildcard, kAll, kCaseless) + QStringLiteral(" '<b>бог\\</b>'");
    // Runs of stars collapse to a single \w*, while the description still shows the text as typed.
    QTest::newRow("wildcard: a run of stars is one star")
        << QStringLiteral("б**г***") << 4 << 1 << 0 << QStringList{QStringLiteral("\\Wб\\w*г\\w*\\W")}
        << head(wildcard, kAll, kCaseless) + QStringLiteral(" '<b>б**г***</b>'");
    // Combining marks (U+0301, U+0300) count as part of the word, so root splitting does not cut
    // at them.
    QTest::newRow("root: a stress mark and a decomposed ѝ stay in the word")
        << QStringLiteral("Бо\u0301г и\u0300") << 2 << 1 << 0
        << QStringList{QStringLiteral("\\WБо\u0301г"), QStringLiteral("\\Wи\u0300")}
        << head(root, kAll, kCaseless) + QStringLiteral(" '<b>Бо\u0301г</b>' '<b>и\u0300</b>'");
    // Patterns keep the first copy of each identical string only; бог and Бог stay separate even
    // though the search ignores case. The description still names all three words.
    QTest::newRow("a word typed again is marked once, and named each time")
        << QStringLiteral("бог Бог бог") << 1 << 1 << 0 << QStringList{QStringLiteral("бог"), QStringLiteral("Бог")}
        << head(part, kAll, kCaseless) + QStringLiteral(" '<b>бог</b>' '<b>Бог</b>' '<b>бог</b>'");
    // The description escapes typed text for HTML (< becomes &lt;), while the pattern keeps the
    // raw character.
    QTest::newRow("markup typed is shown as text")
        << QStringLiteral("a<b") << 1 << 1 << 0 << QStringList{QStringLiteral("a<b")}
        << head(part, kAll, kCaseless) + QStringLiteral(" '<b>a&lt;b</b>'");
}

void TestSearchRequest::parse()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(int, logic);
    QFETCH(int, caseSensitivity);
    QFETCH(QStringList, patterns);
    QFETCH(QString, description);

    // Every row here must yield a request; the too-long out-parameter is not passed.
    const std::optional<SearchRequest> request =
        SearchRequest::parse(text, engine::Mode(mode), engine::Logic(logic), engine::Case(caseSensitivity));
    QVERIFY(request);
    QCOMPARE(request->highlightPatterns(), patterns);
    QCOMPARE(request->description(), description);
    QCOMPARE(request->caseSensitivity(), caseSensitivity == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // In every row parse leaves the scope at the whole Bible and sets no translation.
    QVERIFY(request->scope == SearchScope::wholeBible());
    QVERIFY(!request->translation);
}

void TestSearchRequest::noWords_giveNoRequest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    // Gives one row of white space only (tab and no-break space included) for each mode 1 to 4;
    // the rows after it give punctuation in root and exact modes and stars in wildcard mode.
    for (int mode = 1; mode <= 4; ++mode)
        QTest::addRow("white space, mode %d", mode) << QStringLiteral(" \t\u00A0 ") << mode;
    QTest::newRow("punctuation, root") << QStringLiteral(".,;-") << 2;
    QTest::newRow("punctuation, exact") << QStringLiteral("!?") << 3;
    QTest::newRow("a lone star, wildcard") << QStringLiteral("*") << 4;
    QTest::newRow("stars only, wildcard") << QStringLiteral(" *** ") << 4;
}

void TestSearchRequest::noWords_giveNoRequest()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    // tooLong starts true, so the check below proves parse cleared it: text with no words must not
    // be reported as too long.
    bool tooLong = true;
    QVERIFY(!SearchRequest::parse(text, engine::Mode(mode), engine::Logic::All, engine::Case::Ignored, &tooLong));
    QVERIFY(!tooLong);
}

void TestSearchRequest::pastTheBound_givesNoRequestAndSaysSo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tooLong");
    // 99 copies of "бог " plus "бог" make exactly 100 words in 399 characters, far below the
    // character bound. Adding " бог" makes 101 words in 403 characters, so only the word bound is
    // crossed.
    const QString words = QStringLiteral("бог ").repeated(99) + QStringLiteral("бог");
    // The character bound is inclusive: 1000 is accepted and 1001 is refused.
    QTest::newRow("1000 characters") << QString(1000, u'б') << false;
    QTest::newRow("1001 characters") << QString(1001, u'б') << true;
    QTest::newRow("100 words") << words << false;
    QTest::newRow("101 words") << words + QStringLiteral(" бог") << true;
    // Counted as characters, not as the two UTF-16 units each takes.
    QTest::newRow("1000 characters outside the Basic Multilingual Plane")
        << QStringLiteral("𝔬").repeated(1000) << false;
}

void TestSearchRequest::pastTheBound_givesNoRequestAndSaysSo()
{
    QFETCH(QString, text);
    QFETCH(bool, tooLong);
    // refused starts opposite to the expected value, so the comparison proves parse wrote the flag
    // whichever way it should go.
    bool refused = !tooLong;
    const std::optional<SearchRequest> request =
        SearchRequest::parse(text, engine::Mode::Part, engine::Logic::Any, engine::Case::Ignored, &refused);
    QCOMPARE(refused, tooLong);
    // A request exists exactly when the text is not too long.
    QCOMPARE(!request, tooLong);
    // The message names both bounds that the rows test: 1000 characters and 100 words.
    QCOMPARE(SearchRequest::tooLongMessage(),
             QStringLiteral("Търсеният текст е твърде дълъг: до 1000 знака и 100 думи."));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestSearchRequest)
#include "tst_searchrequest.moc"
