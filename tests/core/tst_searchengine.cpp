/*
 * Exercises SearchEngine from typed words to the statistics page. FixtureWriter writes translation
 * files into a temporary directory, TranslationCatalogue opens them, and requests parsed as the
 * search box parses them are searched in a chosen scope. The checks read back the SearchResult's
 * status, result lines, per-book and per-testament counts, and the exact statistics HTML with its
 * occurrence counts, scope label and warnings. Two shared fixtures, Protestant and Orthodox, hold
 * the same text on the same lines and are opened once in initTestCase; tests that need a short,
 * changed, oversized or pathological file write their own under new names. stripTags and
 * SearchRequest::parse are also checked directly.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/searchengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace {

// Book codes as the canon numbers them, used to pick a one-book scope and to read bookHits.
const int kGenesis = 1;
const int kLeviticus = 3;
const int kRuth = 8;
const int kPsalms = 22;
const int kObadiah = 38;
const int kMatthew = 51;

// Verse texts by (book, chapter, verse) in the Protestant numbering; every other
// line reads "lorem ipsum", which no query of these tests finds.
QHash<QString, QByteArray> customVerses()
{
    // Keys are "book:chapter:verse" with no padding, built the same way as in fixtureSpec. Each
    // value is the whole line as written to the file, so the verse number a result shows is the
    // one written in the text.
    return {
        {QStringLiteral("1:1:1"), "1. В началото Бог сътвори небето и земята."},
        {QStringLiteral("1:1:2"), "2. Там бяха боговете на народите."},
        {QStringLiteral("1:1:3"), "3. Той е небог и лъжец."},
        {QStringLiteral("1:1:4"), "4. Единият бог е БОГ."},
        {QStringLiteral("1:1:5"), "5. <i>Бог</i> каза: да бъде светлина."},
        {QStringLiteral("1:1:6"), "6. Исус-Христос е Господ."},
        {QStringLiteral("1:1:7"), "7. ааа"},
        // Six characters with the line break: searched.
        {QStringLiteral("1:1:8"), "8. аа"},
        // Five characters with the line break: a missing verse, never searched.
        {QStringLiteral("1:1:9"), "9. а"},
        {QStringLiteral("1:1:10"), ""},
        {QStringLiteral("1:1:11"), "11. благ и блог, благодат."},
        {QStringLiteral("1:1:12"), "12. ако a > b, <b>тогава</b> ааа"},
        {QStringLiteral("1:1:13"), "13. Господ е Бог на боговете."},
        {QStringLiteral("1:1:14"), "14. Гласът на Исус Христос."},
        {QStringLiteral("3:1:1"), "1. Левит говори за жертвите."},
        // Stress marks and «ѝ» both precomposed and decomposed (и + combining grave):
        // marks are word characters, so none of them splits a word.
        {QStringLiteral("8:1:1"), "1. Бо\xcc\x81г е Го\xcc\x81сподь."},
        {QStringLiteral("8:1:2"), "2. И \xd1\x9d рече."},
        {QStringLiteral("8:1:3"), "3. и\xcc\x80 каза."},
        {QStringLiteral("8:1:4"), "4. и каза."},
        {QStringLiteral("22:10:1"), "1. Псалом за обърканата номерация."},
        {QStringLiteral("38:1:1"), "Край."},
        {QStringLiteral("38:1:2"), "без точка"},
        {QStringLiteral("38:1:3"), "Бог е тук"},
        {QStringLiteral("51:1:1"), "1. Родословие на Исус Христос."},
    };
}

// Builds the fixture for either numbering: only the translation name and the numbering code
// differ, and the text is chosen by line.
FixtureShape fixtureSpec(const CanonTables &canon, bool orthodox)
{
    FixtureShape shape;
    shape.name = orthodox ? QStringLiteral("Православен") : QStringLiteral("Протестантски");
    shape.numbering = orthodox ? QStringLiteral("2") : QStringLiteral("1");
    // The texts follow the line, so both numberings hold the same text on the same line.
    const QList<int> verses = FixtureWriter::verseNumbers(canon, false);
    const QHash<QString, QByteArray> custom = customVerses();
    // The writer's line indexes verses and lineChapterProt directly and its book builds the key;
    // the chapter and verse arguments are ignored.
    shape.text = [&canon, verses, custom](int line, int book, int, int) {
        const QString key =
            QStringLiteral("%1:%2:%3").arg(book).arg(canon.lineChapterProt[size_t(line)]).arg(verses[line]);
        return custom.value(key, QByteArray("lorem ipsum"));
    };
    return shape;
}

// A flat copy of one SearchResult for comparisons. A default Outcome stands for a request that
// failed to parse, with status Unreadable and nothing found.
struct Outcome {
    SearchResult::Status status = SearchResult::Status::Unreadable;
    int found = 0;
    QString results;
    QString statistics;
    SearchResult result;
};

} // namespace

class TestSearchEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void queries_data();
    void queries();
    void statistics_noResults_isExactHtml();
    void statistics_results_isExactHtml();
    void scopeNames_labelTheSearch();
    void scope_holdsItsBooksOnly();
    void orthodoxTranslation_reportsOrthodoxPsalmChapters();
    void requestWithoutWords_findsEverySearchedVerse();
    void tallies_countVersesPerBook();
    void shortFile_searchesWhatItHas();
    void unreadableFile_reportsFailure();
    void runawayQuery_isRefusedAsTooComplex();
    void changedFile_isReportedNotRead();
    void fileWithAddedLines_warnsBeforeTheStatistics();
    void stripTags_data();
    void stripTags();
    void shownForm_data();
    void shownForm();

private:
    // The words searched as the search box would send them, in one scope.
    static Outcome search(const TranslationEntry &entry, const QString &words, const SearchScope &scope, int mode = 1,
                          int logic = 1, int caseSensitivity = 0);
    // Takes the request by value because it sets translation and scope before searching.
    static Outcome search(SearchRequest request, const TranslationEntry &entry, const SearchScope &scope);
    // Writes a fixture at `path` and opens it into `entry`; false when either fails.
    bool writeAndOpen(const QString &path, const FixtureShape &shape, TranslationEntry &entry) const
    {
        // && skips the open when the write fails.
        return FixtureWriter::write(path, canon, shape) && TranslationCatalogue::openTranslation(path, canon, entry);
    }

    CanonTables canon;
    // Holds every fixture file; QTemporaryDir removes the directory when the test object is
    // destroyed.
    QTemporaryDir dir;
    TranslationEntry protestant;
    TranslationEntry orthodox;
};

void TestSearchEngine::initTestCase()
{
    QVERIFY(dir.isValid());
    const QString protestantPath = dir.filePath(QStringLiteral("translation.1"));
    const QString orthodoxPath = dir.filePath(QStringLiteral("translation.2"));
    // Both shared fixtures are written and opened here, and the two entries keep their files open
    // for all later tests.
    QVERIFY(FixtureWriter::write(protestantPath, canon, fixtureSpec(canon, false)));
    QVERIFY(FixtureWriter::write(orthodoxPath, canon, fixtureSpec(canon, true)));
    QVERIFY(TranslationCatalogue::openTranslation(protestantPath, canon, protestant));
    QVERIFY(TranslationCatalogue::openTranslation(orthodoxPath, canon, orthodox));
}

void TestSearchEngine::cleanupTestCase()
{
    // Drops the file handles the shared entries hold, so the files are closed before the directory
    // is removed.
    protestant.file.reset();
    orthodox.file.reset();
}

Outcome TestSearchEngine::search(SearchRequest request, const TranslationEntry &entry, const SearchScope &scope)
{
    // The entry is pointed to, not copied, so it must stay alive through the search; every caller
    // passes a member or a local that is still in scope.
    request.translation = &entry;
    request.scope = scope;
    Outcome outcome;
    // The result itself is kept so tests can also ask for bookHits and testamentHits and call
    // takeLines.
    outcome.result = SearchEngine::search(request);
    outcome.status = outcome.result.status();
    outcome.found = outcome.result.found();
    outcome.results = outcome.result.lines();
    outcome.statistics = outcome.result.statistics();
    return outcome;
}

Outcome TestSearchEngine::search(const TranslationEntry &entry, const QString &words, const SearchScope &scope,
                                 int mode, int logic, int caseSensitivity)
{
    // Modes are 1 for part of a word, 2 for root (start of a word), 3 for exact word and 4 for
    // wildcard; logic is 1 for all words and 2 for any word; case is 0 for ignored and 1 for
    // case-sensitive.
    const std::optional<SearchRequest> request =
        SearchRequest::parse(words, engine::Mode(mode), engine::Logic(logic), engine::Case(caseSensitivity));
    // A query that parse refuses yields the default Outcome, so the caller sees Unreadable.
    if (!request)
        return Outcome();
    return search(*request, entry, scope);
}

void TestSearchEngine::queries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("logic");
    QTest::addColumn<int>("caseSensitivity");
    QTest::addColumn<int>("book");
    QTest::addColumn<QStringList>("results");
    // occurrences lists, for each query word, how many times it occurs in the found verses, as
    // read from the statistics; no found verses means no occurrence lines.
    QTest::addColumn<QList<int>>("occurrences");

    // A result line is the book name, the chapter, a colon and the stored verse line with its
    // markup stripped, followed by a blank line.
    auto genesis = [](const QString &verseLine) { return QStringLiteral("Битие 1:%1\n\n").arg(verseLine); };
    const QString v1 = genesis(QStringLiteral("1. В началото Бог сътвори небето и земята."));
    const QString v2 = genesis(QStringLiteral("2. Там бяха боговете на народите."));
    const QString v3 = genesis(QStringLiteral("3. Той е небог и лъжец."));
    const QString v4 = genesis(QStringLiteral("4. Единият бог е БОГ."));
    const QString v5 = genesis(QStringLiteral("5. Бог каза: да бъде светлина."));
    const QString v6 = genesis(QStringLiteral("6. Исус-Христос е Господ."));
    const QString v7 = genesis(QStringLiteral("7. ааа"));
    const QString v8 = genesis(QStringLiteral("8. аа"));
    const QString v11 = genesis(QStringLiteral("11. благ и блог, благодат."));
    // Verse 12 keeps its <b> tags because the stray > before them stops stripTags, as the
    // stripTags rows show.
    const QString v12 = genesis(QStringLiteral("12. ако a > b, <b>тогава</b> ааа"));
    const QString v13 = genesis(QStringLiteral("13. Господ е Бог на боговете."));
    const QString v14 = genesis(QStringLiteral("14. Гласът на Исус Христос."));

    // Root: «бог» begins a word in Бог, боговете, бог, БОГ, but not in небог.
    QTest::newRow("root бог, case ignored")
        << QStringLiteral("бог") << 2 << 1 << 0 << kGenesis << QStringList{v1, v2, v4, v5, v13} << QList<int>{7};
    QTest::newRow("root Бог, with case") << QStringLiteral("Бог") << 2 << 1 << 1 << kGenesis << QStringList{v1, v5, v13}
                                         << QList<int>{3};
    QTest::newRow("exact бог, case ignored")
        << QStringLiteral("бог") << 3 << 1 << 0 << kGenesis << QStringList{v1, v4, v5, v13} << QList<int>{5};
    QTest::newRow("exact бог, with case")
        << QStringLiteral("бог") << 3 << 1 << 1 << kGenesis << QStringList{v4} << QList<int>{1};
    QTest::newRow("exact богове is not a root")
        << QStringLiteral("богове") << 3 << 1 << 0 << kGenesis << QStringList{} << QList<int>{};
    // Matching anywhere in a word adds the бог inside небог, so the count is eight.
    QTest::newRow("part бог finds небог too")
        << QStringLiteral("бог") << 1 << 1 << 0 << kGenesis << QStringList{v1, v2, v3, v4, v5, v13} << QList<int>{8};
    QTest::newRow("part небог") << QStringLiteral("небог") << 1 << 1 << 0 << kGenesis << QStringList{v3}
                                << QList<int>{1};
    QTest::newRow("part БОГ, with case") << QStringLiteral("БОГ") << 1 << 1 << 1 << kGenesis << QStringList{v4}
                                         << QList<int>{1};
    QTest::newRow("part keeps Исус-Христос whole")
        << QStringLiteral("Исус-Христос") << 1 << 1 << 0 << kGenesis << QStringList{v6} << QList<int>{1};
    // In root mode the hyphen splits the query into Исус and Христос, each found in verses 6 and
    // 14, hence 2 and 2; in part mode the query stays whole and only verse 6 holds it.
    QTest::newRow("root splits Исус-Христос")
        << QStringLiteral("Исус-Христос") << 2 << 1 << 0 << kGenesis << QStringList{v6, v14} << QList<int>{2, 2};
    QTest::newRow("wildcard бл?г*") << QStringLiteral("бл?г*") << 4 << 1 << 0 << kGenesis << QStringList{v11}
                                    << QList<int>{3};
    // Matches overlap: ааа counts twice and аа once, so verses 7, 8 and 12 give 2 + 1 + 2 = 5.
    QTest::newRow("overlapping аа in ааа")
        << QStringLiteral("аа") << 1 << 1 << 0 << kGenesis << QStringList{v7, v8, v12} << QList<int>{5};
    // The dot is a literal in part mode; of Obadiah's lines, only verse 1 holds one.
    QTest::newRow("part «.» is a full stop") << QStringLiteral(".") << 1 << 1 << 0 << kObadiah
                                             << QStringList{QStringLiteral("Авдий 1:Край.\n\n")} << QList<int>{1};
    // Obadiah 1:3 begins with Бог, yet root mode finds nothing: a word at the very start of a
    // stored line does not count as a word start for the root search.
    QTest::newRow("root cannot match at the line start")
        << QStringLiteral("бог") << 2 << 1 << 0 << kObadiah << QStringList{} << QList<int>{};
    QTest::newRow("all words: both needed")
        << QStringLiteral("ааа лъжец") << 1 << 1 << 0 << kGenesis << QStringList{} << QList<int>{};
    // ааа occurs in verses 7 and 12, while verse 8 holds only аа; лъжец occurs once, in verse 3.
    QTest::newRow("any word: either is enough")
        << QStringLiteral("ааа лъжец") << 1 << 2 << 0 << kGenesis << QStringList{v3, v7, v12} << QList<int>{2, 1};
    QTest::newRow("any word: every pattern counted")
        << QStringLiteral("Исус Господ") << 1 << 2 << 0 << kGenesis << QStringList{v6, v13, v14} << QList<int>{2, 2};
    QTest::newRow("invalid expression finds nothing")
        << QStringLiteral("(") << 4 << 1 << 0 << kGenesis << QStringList{} << QList<int>{};
    // An expression that does not compile matches nothing; with any-word logic the other word
    // still finds verses, and the bad one is counted 0.
    QTest::newRow("invalid expression, any word")
        << QStringLiteral("( Исус") << 4 << 2 << 0 << kGenesis << QStringList{v6, v14} << QList<int>{0, 2};
    // The whole word и stands in verses 1, 3 and 11, once each.
    QTest::newRow("one-letter word") << QStringLiteral("и") << 3 << 1 << 0 << kGenesis << QStringList{v1, v3, v11}
                                     << QList<int>{3};

    auto ruth = [](const char *verseLine) { return QStringLiteral("Рут 1:%1\n\n").arg(QString::fromUtf8(verseLine)); };
    const QString r1 = ruth("1. Бо\u0301г е Го\u0301сподь.");
    const QString r2 = ruth("2. И \u045d рече.");
    const QString r3 = ruth("3. и\u0300 каза.");
    const QString r4 = ruth("4. и каза.");
    // No normalization is applied: the decomposed query matches only verse 3, not the precomposed
    // ѝ in verse 2.
    QTest::newRow("exact decomposed ѝ is not и")
        << QStringLiteral("и\u0300") << 3 << 1 << 1 << kRuth << QStringList{r3} << QList<int>{1};
    // Case matters here, so the capital И in verse 2 is skipped, and the mark after и in verse 3
    // keeps that и from being a whole word.
    QTest::newRow("exact и skips both forms of ѝ")
        << QStringLiteral("и") << 3 << 1 << 1 << kRuth << QStringList{r4} << QList<int>{1};
    QTest::newRow("exact Бо is not Бо́г") << QStringLiteral("Бо") << 3 << 1 << 1 << kRuth << QStringList{}
                                         << QList<int>{};
    QTest::newRow("exact Бо́г as typed") << QStringLiteral("Бо\u0301г") << 3 << 1 << 1 << kRuth << QStringList{r1}
                                        << QList<int>{1};
    // г follows a mark in Бо́г, and since the mark is a word character, г does not begin a word
    // there.
    QTest::newRow("root г does not begin after a mark")
        << QStringLiteral("г") << 2 << 1 << 1 << kRuth << QStringList{} << QList<int>{};
    // ? is one character and matches a whole word: е in verse 1, И and ѝ in verse 2, and и in
    // verse 4 make four; и with its separate mark is two characters.
    QTest::newRow("wildcard ? skips a letter with its mark")
        << QStringLiteral("?") << 4 << 1 << 1 << kRuth << QStringList{r1, r2, r4} << QList<int>{4};
    QTest::newRow("wildcard ?? is a letter and its mark")
        << QStringLiteral("??") << 4 << 1 << 1 << kRuth << QStringList{r3} << QList<int>{1};
    QTest::newRow("wildcard trailing backslash is literal")
        << QStringLiteral("каза\\") << 4 << 1 << 0 << kRuth << QStringList{} << QList<int>{};
    // к*** acts as к*, matching каза in verses 3 and 4.
    QTest::newRow("wildcard star run is one star")
        << QStringLiteral("к***") << 4 << 1 << 0 << kRuth << QStringList{r3, r4} << QList<int>{2};
}

// Each row: the words as typed, parsed as the search entry parses them in that
// mode, searched in one book. The found count is the number of result lines.
void TestSearchEngine::queries()
{
    QFETCH(QString, query);
    QFETCH(int, mode);
    QFETCH(int, logic);
    QFETCH(int, caseSensitivity);
    QFETCH(int, book);
    QFETCH(QStringList, results);
    QFETCH(QList<int>, occurrences);

    // Each row searches a single book, so bookHits for that book equals the number of result
    // lines.
    const Outcome outcome = search(protestant, query, SearchScope::ofBook(book), mode, logic, caseSensitivity);
    QCOMPARE(outcome.status, SearchResult::Status::Ok);
    QCOMPARE(outcome.results, results.join(QString()));
    QCOMPARE(outcome.found, results.size());
    QCOMPARE(outcome.result.bookHits(book), results.size());

    QList<int> counted;
    // Counts are the numbers inside the red spans of the statistics; the pattern is static so it
    // is compiled once for all rows.
    static const QRegularExpression occurrenceLine(
        QStringLiteral("<span style=\"color: rgb\\(223, 0, 0\\);\">(\\d+)</span>"));
    auto it = occurrenceLine.globalMatch(outcome.statistics);
    // The first red span is the found count, which is always present; it is skipped
    // unconditionally, and the per-word counts follow it.
    it.next(); // the found count
    while (it.hasNext())
        counted.append(it.next().captured(1).toInt());
    QCOMPARE(counted, occurrences);
}

void TestSearchEngine::statistics_noResults_isExactHtml()
{
    const Outcome outcome = search(protestant, QStringLiteral("нищо"), SearchScope::ofBook(kGenesis));
    QCOMPARE(outcome.status, SearchResult::Status::Ok);
    // With nothing found, the statistics open with the no-results notice and its advice and carry
    // no occurrence lines. The total counts searched lines only: verses 9 and 10 are too short to
    // be searched, so 1533 lines give 1531.
    QCOMPARE(outcome.found, 0);
    QCOMPARE(outcome.results, QString());
    // Genesis has 1533 verse lines; two of them stand for missing verses.
    QCOMPARE(outcome.statistics,
             QStringLiteral(
                 "<span style=\"color: rgb(0, 108, 216);\"><b>Няма стихове с това съдържание!</b></span><br><br>"
                 "<span style=\"color: rgb(108, 108, 108);\">От менюто на бутон \"Търси\" можете да изберете друг "
                 "превод или опция за търсене.<br>При натискане на бутон \"Покажи превод\" ще се върнете в режим "
                 "показване на текст.</span><br><br>"
                 "<hr><b>Статистика:</b><br>"
                 "Превод: <span style=\"color: rgb(0, 108, 216);\">Протестантски</span>.<br>"
                 "Търсене в <span style=\"color: rgb(0, 108, 216);\">книгата Битие</span>.<br>"
                 "Търсене по произволна част от дума.<br>Логика: всички търсени думи.<br>"
                 "Не различава главни/малки букви.<br>Стихове съдържащи '<b>нищо</b>'"
                 ": <span style=\"color: rgb(223, 0, 0);\">0</span> "
                 "<span style=\"color: rgb(108, 108, 108);\">(от общо 1531)</span>"
                 "<hr>"));
}

void TestSearchEngine::statistics_results_isExactHtml()
{
    // Both words must match in the same verse, and only verse 11 has both: бл?г* matches благ,
    // блог and благодат for 3, and благ as a whole word matches once. A page with results has no
    // notice, so the statistics open at <hr>.
    const Outcome outcome = search(protestant, QStringLiteral("бл?г* благ"), SearchScope::ofBook(kGenesis), 4);
    QCOMPARE(outcome.found, 1);
    QCOMPARE(outcome.statistics,
             QStringLiteral("<hr><b>Статистика:</b><br>"
                            "Превод: <span style=\"color: rgb(0, 108, 216);\">Протестантски</span>.<br>"
                            "Търсене в <span style=\"color: rgb(0, 108, 216);\">книгата Битие</span>.<br>"
                            "Разширено търсене (чрез <span style=\"color: rgb(0, 108, 216);\">*</span> и "
                            "<span style=\"color: rgb(0, 108, 216);\">?</span>).<br>Логика: всички търсени думи.<br>"
                            "Не различава главни/малки букви.<br>Стихове съдържащи '<b>бл?г*</b>' '<b>благ</b>'"
                            ": <span style=\"color: rgb(223, 0, 0);\">1</span> "
                            "<span style=\"color: rgb(108, 108, 108);\">(от общо 1531)</span>"
                            "<br>Брой срещания на '<b>бл?г*</b>' в откритите стихове: "
                            "<span style=\"color: rgb(223, 0, 0);\">3</span>"
                            "<br>Брой срещания на '<b>благ</b>' в откритите стихове: "
                            "<span style=\"color: rgb(223, 0, 0);\">1</span>"
                            "<hr>"));
}

void TestSearchEngine::scopeNames_labelTheSearch()
{
    // Левит occurs once in the whole Bible, in Leviticus 1:1.
    const Outcome whole = search(protestant, QStringLiteral("Левит"), SearchScope::wholeBible());
    QVERIFY(whole.statistics.contains(
        QStringLiteral("Търсене в <span style=\"color: rgb(0, 108, 216);\">цялата Библия</span>.<br>")));
    QCOMPARE(whole.found, 1);
    // 37056 lines, two of them missing verses.
    QVERIFY(whole.statistics.contains(QStringLiteral("(от общо 37054)")));

    const Outcome newTestament = search(protestant, QStringLiteral("Исус"), SearchScope::newTestament());
    QVERIFY(newTestament.statistics.contains(
        QStringLiteral("Търсене в <span style=\"color: rgb(0, 108, 216);\">Новия Завет</span>.<br>")));
    // Only Matthew 1:1 holds Исус in the New Testament; Genesis 1:6 and 1:14 give the Old
    // Testament its 2.
    QCOMPARE(newTestament.results, QStringLiteral("Матей 1:1. Родословие на Исус Христос.\n\n"));

    const Outcome oldTestament = search(protestant, QStringLiteral("Исус"), SearchScope::oldTestament());
    QVERIFY(oldTestament.statistics.contains(
        QStringLiteral("Търсене в <span style=\"color: rgb(0, 108, 216);\">Стария Завет</span>.<br>")));
    QCOMPARE(oldTestament.found, 2);
}

void TestSearchEngine::scope_holdsItsBooksOnly()
{
    // One book is read from its own start to its end, and no further.
    const Outcome leviticus = search(protestant, QStringLiteral("Левит"), SearchScope::ofBook(kLeviticus));
    QCOMPARE(leviticus.results, QStringLiteral("Левит 1:1. Левит говори за жертвите.\n\n"));
    QVERIFY(leviticus.statistics.contains(QStringLiteral("книгата Левит")));
    QCOMPARE(search(protestant, QStringLiteral("Левит"), SearchScope::ofBook(kGenesis)).found, 0);
    // The book after Leviticus finds nothing, so a one-book scope ends at that book's last line.
    QCOMPARE(search(protestant, QStringLiteral("Левит"), SearchScope::ofBook(kLeviticus + 1)).found, 0);
    // The testaments meet between Malachi and Matthew.
    QCOMPARE(search(protestant, QStringLiteral("Родословие"), SearchScope::oldTestament()).found, 0);
    QCOMPARE(search(protestant, QStringLiteral("Левит"), SearchScope::newTestament()).found, 0);
    // A book code outside the canon holds no book.
    const Outcome nowhere = search(protestant, QStringLiteral("Левит"), SearchScope::ofBook(0));
    // An empty scope is not an error: the status stays Ok.
    QCOMPARE(nowhere.status, SearchResult::Status::Ok);
    QCOMPARE(nowhere.found, 0);
}

void TestSearchEngine::orthodoxTranslation_reportsOrthodoxPsalmChapters()
{
    const SearchScope psalms = SearchScope::ofBook(kPsalms);
    // The verse is keyed 22:10:1 in the Protestant numbering, so the Protestant file reports it as
    // Psalm 10.
    const Outcome own = search(protestant, QStringLiteral("номерация"), psalms);
    QCOMPARE(own.results, QStringLiteral("Псалми 10:1. Псалом за обърканата номерация.\n\n"));
    // The same line belongs to Psalm 9 in the Orthodox numbering.
    const Outcome other = search(orthodox, QStringLiteral("номерация"), psalms);
    QCOMPARE(other.results, QStringLiteral("Псалми 9:1. Псалом за обърканата номерация.\n\n"));
    QVERIFY(other.statistics.contains(QStringLiteral("Православен")));
}

void TestSearchEngine::requestWithoutWords_findsEverySearchedVerse()
{
    // A default request carries no words, so every searched line of Obadiah matches: 21 found, no
    // occurrence lines, and results in file order.
    const Outcome outcome = search(SearchRequest(), protestant, SearchScope::ofBook(kObadiah));
    QCOMPARE(outcome.found, 21);
    QVERIFY(outcome.results.startsWith(QStringLiteral("Авдий 1:Край.\n\nАвдий 1:без точка\n\nАвдий 1:Бог е тук\n\n")));
    QVERIFY(outcome.statistics.contains(QStringLiteral("(от общо 21)")));
    QVERIFY(!outcome.statistics.contains(QStringLiteral("Брой срещания")));
}

void TestSearchEngine::tallies_countVersesPerBook()
{
    const Outcome outcome = search(protestant, QStringLiteral("Исус"), SearchScope::wholeBible());
    QCOMPARE(outcome.found, 3);
    // testamentHits takes 1 for the Old Testament and 2 for the New.
    QCOMPARE(outcome.result.bookHits(kGenesis), 2);
    QCOMPARE(outcome.result.bookHits(kMatthew), 1);
    QCOMPARE(outcome.result.testamentHits(1), 2);
    QCOMPARE(outcome.result.testamentHits(2), 1);
    int total = 0;
    for (int book = 1; book <= CanonTables::BookCount; ++book)
        total += outcome.result.bookHits(book);
    QCOMPARE(total, 3);
    // Codes outside 1..BookCount give 0.
    QCOMPARE(outcome.result.bookHits(0), 0);
    QCOMPARE(outcome.result.bookHits(78), 0);

    // A page that takes the lines leaves the counts and the statistics as they were.
    SearchResult taken = outcome.result;
    QCOMPARE(taken.takeLines(), outcome.results);
    QCOMPARE(taken.lines(), QString());
    QCOMPARE(taken.found(), 3);
    QCOMPARE(taken.bookHits(kGenesis), 2);
    QCOMPARE(taken.testamentHits(2), 1);
    QCOMPARE(taken.statistics(), outcome.statistics);
}

void TestSearchEngine::shortFile_searchesWhatItHas()
{
    // The file ends after Genesis 1:4; a whole-Bible search stops there quietly.
    FixtureShape shape = fixtureSpec(canon, false);
    // Only the first four lines are written, Genesis 1:1-4, and each of them holds бог as part of
    // a word.
    shape.lineCount = 4;
    const QString path = dir.filePath(QStringLiteral("translation.3"));
    TranslationEntry entry;
    QVERIFY(writeAndOpen(path, shape, entry));
    const Outcome outcome = search(entry, QStringLiteral("бог"), SearchScope::wholeBible());
    QCOMPARE(outcome.status, SearchResult::Status::Ok);
    QCOMPARE(outcome.found, 4);
    QVERIFY(outcome.statistics.contains(QStringLiteral("(от общо 4)")));
    // A scope that lies wholly past the file's end finds nothing, and the status is still Ok.
    const Outcome beyond = search(entry, QStringLiteral("бог"), SearchScope::newTestament());
    QCOMPARE(beyond.status, SearchResult::Status::Ok);
    QCOMPARE(beyond.found, 0);
}

void TestSearchEngine::unreadableFile_reportsFailure()
{
    // The copy's file is reset, so the shared entry stays open.
    TranslationEntry closed = protestant;
    closed.file.reset();
    Outcome outcome = search(closed, QStringLiteral("бог"), SearchScope::wholeBible());
    QCOMPARE(outcome.status, SearchResult::Status::Unreadable);
    QVERIFY(outcome.statistics.isEmpty());

    // A file object that was never opened is also unreadable.
    closed.file = std::make_shared<engine::TranslationFile>();
    outcome = search(closed, QStringLiteral("бог"), SearchScope::wholeBible());
    QCOMPARE(outcome.status, SearchResult::Status::Unreadable);

    // No translation at all.
    QCOMPARE(SearchEngine::search(SearchRequest()).status(), SearchResult::Status::Unreadable);
}

void TestSearchEngine::runawayQuery_isRefusedAsTooComplex()
{
    // One long word of a's and no "ab" after it: every split of the word among the
    // stars is tried before the match fails, far beyond the match limit. The limit
    // bounds the work: the line gives up after its steps, and the search with it.
    FixtureShape shape;
    // Forty lines, each a space, then 3000 a's, then " abc".
    shape.text = [](int, int, int, int) { return QByteArray(" ") + QByteArray(3000, 'a') + " abc"; };
    shape.lineCount = 40;
    const QString path = dir.filePath(QStringLiteral("translation.4"));
    TranslationEntry entry;
    QVERIFY(writeAndOpen(path, shape, entry));

    const Outcome outcome = search(entry, QStringLiteral("*a*a*a*a*a*ab"), SearchScope::ofBook(kGenesis), 4);
    // TooComplex takes the place of results entirely: there are no result lines, and the
    // statistics carry the refusal.
    QCOMPARE(outcome.status, SearchResult::Status::TooComplex);
    QVERIFY(outcome.results.isEmpty());
    QVERIFY(outcome.statistics.contains(QStringLiteral("Запитването е твърде сложно")));
}

void TestSearchEngine::changedFile_isReportedNotRead()
{
    FixtureShape shape = fixtureSpec(canon, false);
    const QString path = dir.filePath(QStringLiteral("translation.5"));
    TranslationEntry entry;
    QVERIFY(writeAndOpen(path, shape, entry));
    // Rewritten in place and shorter, as a careless import would leave it.
    shape.lineCount = 100;
    QVERIFY(FixtureWriter::write(path, canon, shape));
    const Outcome outcome = search(entry, QStringLiteral("бог"), SearchScope::wholeBible());
    // The entry still holds the file as it was opened; after the rewrite the search is refused
    // with FileChanged instead of reading the new content.
    QCOMPARE(outcome.status, SearchResult::Status::FileChanged);
    QVERIFY(outcome.statistics.contains(QStringLiteral("Файлът на превода е променен")));
    QVERIFY(outcome.results.isEmpty());
}

// A verse broken in two shifts every later verse of the file: the results are
// given all the same, under a warning that their references may be off.
void TestSearchEngine::fileWithAddedLines_warnsBeforeTheStatistics()
{
    FixtureShape shape = fixtureSpec(canon, false);
    const auto text = shape.text;
    shape.text = [text](int line, int book, int chapter, int verse) {
        return line == 5 ? text(line, book, chapter, verse) + "\nlorem" : text(line, book, chapter, verse);
    };
    const QString path = dir.filePath(QStringLiteral("translation.6"));
    TranslationEntry entry;
    QVERIFY(writeAndOpen(path, shape, entry));
    const Outcome broken = search(entry, QStringLiteral("бог"), SearchScope::wholeBible());
    QCOMPARE(broken.status, SearchResult::Status::Ok);
    QVERIFY(broken.found > 0);
    // The warning opens the statistics; the intact shared file gives no such warning.
    QVERIFY(broken.statistics.startsWith(
        QStringLiteral("<span style=\"color: rgb(223, 0, 0);\"><b>Файлът на превода има повече редове")));
    const Outcome whole = search(protestant, QStringLiteral("бог"), SearchScope::wholeBible());
    QVERIFY(!whole.statistics.contains(QStringLiteral("повече редове")));
}

void TestSearchEngine::stripTags_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("one tag") << QStringLiteral("5. <i>Бог</i> каза\n") << QStringLiteral("5. Бог каза\n");
    QTest::newRow("tag at the start") << QStringLiteral("<b>1.</b> В началото") << QStringLiteral("1. В началото");
    QTest::newRow("joins text") << QStringLiteral("бо<br/>г") << QStringLiteral("бог");
    // Stripping stops at the first > outside a tag: tags before it are removed, and everything
    // from it on stays as it is, tags included.
    QTest::newRow("stray > first stops") << QStringLiteral("a > b <i>c</i>") << QStringLiteral("a > b <i>c</i>");
    QTest::newRow("stray > after tags stops")
        << QStringLiteral("<i>a</i> > b <i>c</i>") << QStringLiteral("a > b <i>c</i>");
    // An unclosed < is kept as text.
    QTest::newRow("unclosed <") << QStringLiteral("a <b") << QStringLiteral("a <b");
    QTest::newRow("no markup") << QStringLiteral("1. текст") << QStringLiteral("1. текст");
    QTest::newRow("empty tag") << QStringLiteral("a<>b") << QStringLiteral("ab");
}

void TestSearchEngine::stripTags()
{
    QFETCH(QString, line);
    QFETCH(QString, stripped);
    // stripTags works in place on a UTF-8 std::string.
    std::string text = line.toStdString();
    engine::stripTags(text);
    QCOMPARE(QString::fromStdString(text), stripped);
}

// How the statistics name each word of a query.
void TestSearchEngine::shownForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shown");
    QTest::newRow("part") << QStringLiteral("бог") << 1 << QStringLiteral("бог");
    QTest::newRow("root") << QStringLiteral("бог") << 2 << QStringLiteral("бог");
    QTest::newRow("exact") << QStringLiteral("бог") << 3 << QStringLiteral("бог");
    // In the shown form a run of * collapses to one and a dot is escaped; the statistics line
    // instead quotes each word as typed, HTML-escaped.
    QTest::newRow("wildcard") << QStringLiteral("бл?г**") << 4 << QStringLiteral("бл?г*");
    QTest::newRow("wildcard sign") << QStringLiteral("a.b") << 4 << QStringLiteral("a\\.b");
    QTest::newRow("markup, escaped on the page") << QStringLiteral("a<b") << 1 << QStringLiteral("a&lt;b");
}

void TestSearchEngine::shownForm()
{
    QFETCH(QString, typed);
    QFETCH(int, mode);
    QFETCH(QString, shown);
    const Outcome outcome = search(protestant, typed, SearchScope::ofBook(kGenesis), mode);
    // This holds whether or not verses were found, since this line names the typed words every
    // time.
    QVERIFY(outcome.statistics.contains(QStringLiteral("Стихове съдържащи '<b>%1</b>'").arg(typed.toHtmlEscaped())));
    // The occurrence line names the word only when verses were found; the request names it always.
    const std::optional<SearchRequest> request =
        SearchRequest::parse(typed, engine::Mode(mode), engine::Logic::All, engine::Case::Ignored);
    QVERIFY(request);
    // shown is the form the occurrence lines use; it is checked on the first word, escaped as the
    // page escapes it.
    QCOMPARE(QString::fromStdString(request->query.words.front().shown).toHtmlEscaped(), shown);
}

LUMARIS_TEST_MAIN(QCoreApplication, TestSearchEngine)
#include "tst_searchengine.moc"
