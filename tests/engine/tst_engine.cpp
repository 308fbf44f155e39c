/*
 * Tests the search engine by running the same queries through it and through a slow reference
 * built on Qt regular expressions, then comparing lines, counts and per-word occurrences field by
 * field. The same suite also checks query parsing, word bounds, the match limit, hit lifetimes,
 * UTF-8 validation and colour placeholders. initTestCase must run first: it writes the protestant
 * and orthodox fixtures into the shared temporary directory that later slots read. Some slots also
 * write their own one-line fixtures into that directory. compareWithReference loads a file through
 * both the catalogue and the engine and decodes its lines once. It then feeds each Case to
 * reference and viaEngine and compares the two Outcomes.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/searchengine.h"
#include "core/wordclass.h"
#include "engine/colours.h"
#include "engine/search.h"
#include "engine/utf8.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

// Book numbers in canon order; kMatthew - 1 is taken as the last Old Testament book by scoped and
// by the scope mapping in viaEngine.
const int kGenesis = 1;
const int kPsalms = 22;
const int kMatthew = 51;
const int kRevelation = 77;

// What a search gives, in the form both the engine and the reference below can
// be brought to: the result lines as the results page lists them, and the counts.
struct Outcome {
    // False when the query parses to nothing (reference) or the engine's status is not Ok; both
    // sides must agree.
    bool searched = false;
    QByteArray lines;
    // Matched lines, while searchedLines counts every non-empty line in scope, matched or not.
    qint32 found = 0;
    qint32 searchedLines = 0;
    // One slot per book, indexed by book - 1.
    QList<qint32> bookHits;
    // One count per typed word, left empty when nothing is found so both sides compare equal.
    QList<qint64> occurrences;
};

// The ints are cast to engine::Mode, Logic and Case. The reference treats mode 1 as literal text,
// logic 1 as all words and any other logic as any word, and case 0 as case-insensitive. The
// defaults give {QStringLiteral("Methuselah")} a whole-Bible search.
struct Case {
    QString query;
    int mode = 1;
    int logic = 1;
    int caseSensitivity = 0;
    int firstBook = 1;
    int lastBook = CanonTables::BookCount;
};

// Failure label, e.g. {"love", 1, 1, 0, 22, 22} gives "mode 1 logic 1 case 0 books 22-22 «love»".
QString describe(const Case &c)
{
    return QStringLiteral("mode %1 logic %2 case %3 books %4-%5 «%6»")
        .arg(c.mode)
        .arg(c.logic)
        .arg(c.caseSensitivity)
        .arg(c.firstBook)
        .arg(c.lastBook)
        .arg(c.query);
}

// The search rules written the plain way, as a reference for the engine's fast
// paths: every verse line in scope decoded on its own as the reader decodes text,
// lines of five characters or fewer skipped, markup removed, and each word's
// highlight pattern matched with Qt's regular expressions. Occurrences are counted
// at every place a word begins, so they may overlap.
// A file's verse lines as the reference reads them, decoded once for all cases:
// empty where the line stands for a missing verse.
QStringList referenceLines(const engine::TranslationText &text)
{
    QStringList lines;
    for (int k = 0; k < text.lineCount(); ++k) {
        const std::string_view bytes = text.line(k);
        // A fresh stateless decoder per line, so a sequence broken at the end of one line cannot
        // carry into the next.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString line = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        // An empty entry marks a skipped line, and reference ignores it without counting it as
        // searched; "8. а" (four characters) is dropped, while "10. ab" (six) is kept.
        if (line.size() <= 5) {
            lines.append(QString());
            continue;
        }
        // Each pass removes the first tag whose preceding text holds no '<' or '>'. In verse 3,
        // after "Go<i>d</i> is lo<b>v</b>e" is cleaned, the '>' in "a > b" stops the loop, so
        // "<i>love</i>" there stays.
        static const QRegularExpression tag(QStringLiteral("^([^<>]*)<[^>]*>"));
        for (QRegularExpressionMatch m; (m = tag.match(line)).hasMatch();)
            line.remove(m.capturedLength(1), m.capturedLength() - m.capturedLength(1));
        lines.append(line);
    }
    return lines;
}

Outcome reference(const QStringList &lines, bool orthodox, const Case &c)
{
    Outcome outcome;
    // An unparsable query returns an Outcome with searched false and every count zero, which the
    // engine side must match.
    const std::optional<SearchRequest> request =
        SearchRequest::parse(c.query, engine::Mode(c.mode), engine::Logic(c.logic), engine::Case(c.caseSensitivity));
    if (!request)
        return outcome;
    QList<QRegularExpression> words;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (c.caseSensitivity == 0)
        options |= QRegularExpression::CaseInsensitiveOption;
    // Every word as typed, a repeated one too: each has its own count.
    for (const engine::QueryWord &word : request->query.words) {
        const QString pattern = QString::fromStdString(word.pattern);
        // Mode 1 matches the pattern as literal text; every other mode goes through
        // WordClass::limited.
        words.append(QRegularExpression(c.mode == 1 ? QRegularExpression::escape(pattern) : WordClass::limited(pattern),
                                        options));
    }
    // Counts matches starting at each character, so they may overlap: "aa" in "aaa" is found at 0
    // and at 1, giving 2.
    const auto occurrences = [](const QRegularExpression &word, const QString &line) {
        qint64 count = 0;
        for (qsizetype from = 0;; ++count) {
            const QRegularExpressionMatch match = word.match(line, from);
            if (!match.hasMatch())
                return count;
            // On to the next character, a whole surrogate pair outside the Basic Multilingual Plane.
            const qsizetype start = match.capturedStart();
            // The bounds check keeps an empty match at the very end of the line from reading past
            // it.
            from = start + (start < line.size() && line.at(start).isHighSurrogate() ? 2 : 1);
        }
    };

    outcome.searched = true;
    outcome.bookHits = QList<qint32>(CanonTables::BookCount, 0);
    outcome.occurrences = QList<qint64>(words.size(), 0);
    const engine::Canon &canon = engine::Canon::instance();
    // Clipped to the decoded line count, since the orthodox fixture stops five lines into Matthew.
    const int end = std::min(canon.endLineOf(c.lastBook), int(lines.size()));
    for (int k = canon.firstLineOf(c.firstBook); k < end; ++k) {
        const QString &line = lines.at(k);
        if (line.isEmpty())
            continue;
        ++outcome.searchedLines;
        const auto found = [&line](const QRegularExpression &word) { return word.match(line).hasMatch(); };
        // With no words, every non-empty line matches.
        const bool matched = words.isEmpty() || (c.logic == 1 ? std::all_of(words.begin(), words.end(), found)
                                                              : std::any_of(words.begin(), words.end(), found));
        if (!matched)
            continue;
        const int book = canon.bookOfLine(k);
        ++outcome.found;
        ++outcome.bookHits[book - 1];
        for (qsizetype i = 0; i < words.size(); ++i)
            outcome.occurrences[i] += occurrences(words.at(i), line);
        // Chapters follow the file's own numbering, so an orthodox file reports orthodox chapter
        // numbers.
        outcome.lines += engine::bookName(book).shortName;
        outcome.lines += ' ' +
                         QByteArray::number(canon.chapterOfLine(k, orthodox ? engine::Numbering::Orthodox
                                                                            : engine::Numbering::Protestant)) +
                         ':';
        outcome.lines += line.toUtf8() + '\n';
    }
    // Mirrors viaEngine, which copies occurrences only when something was found.
    if (outcome.found == 0)
        outcome.occurrences.clear();
    return outcome;
}

Outcome viaEngine(const engine::TranslationText &text, const Case &c)
{
    Outcome outcome;
    engine::Request request;
    const QByteArray typed = c.query.toUtf8();
    // The engine parses UTF-8 bytes directly and marks an unusable query as empty, which returns
    // the unsearched Outcome.
    request.query = engine::parseQuery(std::string_view(typed.data(), size_t(typed.size())), engine::Mode(c.mode));
    if (request.query.isEmpty())
        return outcome;
    request.logic = engine::Logic(c.logic);
    request.caseMode = engine::Case(c.caseSensitivity);
    // Only four scope shapes exist. A first book of kMatthew means the New Testament whatever the
    // last book is, and any other pair becomes the whole Bible. A Case must therefore use one of
    // these shapes to compare fairly.
    request.scope = c.firstBook == c.lastBook                        ? engine::SearchScope::ofBook(c.firstBook)
                    : c.firstBook == 1 && c.lastBook == kMatthew - 1 ? engine::SearchScope::oldTestament()
                    : c.firstBook == kMatthew                        ? engine::SearchScope::newTestament()
                                                                     : engine::SearchScope::wholeBible();
    const engine::Result result = engine::search(text, request);
    outcome.searched = result.status == engine::SearchStatus::Ok;
    for (const engine::Hit &hit : result.hits) {
        outcome.lines += engine::bookName(hit.book).shortName;
        outcome.lines += ' ' + QByteArray::number(hit.chapter) + ':';
        outcome.lines += QByteArray(hit.text.data(), qsizetype(hit.text.size()));
        outcome.lines += '\n';
    }
    outcome.found = result.found;
    outcome.searchedLines = result.searched;
    for (const int hits : result.bookHits)
        outcome.bookHits.append(hits);
    // Occurrences are kept only on a hit, to match the reference's clearing.
    if (result.found > 0) {
        for (const long long count : result.occurrences)
            outcome.occurrences.append(count);
    }
    return outcome;
}

void compareWithReference(const CanonTables &canon, const QString &path, const QList<Case> &cases)
{
    // The catalogue finds the books on its own, and must agree with the engine's line map.
    TranslationEntry entry;
    // The catalogue works out book starts from the file itself; the loop below checks them against
    // the engine's own map book by book.
    QVERIFY2(TranslationCatalogue::openTranslation(path, canon, entry), qPrintable(path));
    engine::TranslationText text;
    QCOMPARE(text.load(path.toStdString()), engine::TranslationText::Status::Ok);
    for (int book = 1; book <= CanonTables::BookCount; ++book)
        QCOMPARE(qint64(text.bookStart(book)), entry.bookStart(book));
    // Decoded once here and shared by every case for this file.
    const QStringList lines = referenceLines(text);
    for (const Case &c : cases) {
        const Outcome expected = reference(lines, entry.orthodox, c);
        const Outcome ours = viaEngine(text, c);
        const QByteArray what = (describe(c) + QStringLiteral(" in ") + path).toUtf8();
        QVERIFY2(expected.searched == ours.searched, what.constData());
        QVERIFY2(expected.lines == ours.lines, what.constData());
        QVERIFY2(expected.found == ours.found, what.constData());
        QVERIFY2(expected.searchedLines == ours.searchedLines, what.constData());
        // Element by element: QList's own comparison hands memcmp a null pointer for an empty list.
        QVERIFY2(
            std::equal(expected.bookHits.begin(), expected.bookHits.end(), ours.bookHits.begin(), ours.bookHits.end()),
            what.constData());
        // The four-iterator std::equal also fails when the lengths differ.
        QVERIFY2(std::equal(expected.occurrences.begin(), expected.occurrences.end(), ours.occurrences.begin(),
                            ours.occurrences.end()),
                 what.constData());
    }
    entry.file.reset();
}

// Every mode and case (and logic, for several words) for each query, over the whole Bible.
QList<Case> everyWay(const QStringList &queries)
{
    // One word gives 8 cases (4 modes by 2 case settings); a query with a space gives 16.
    QList<Case> cases;
    for (const QString &query : queries) {
        for (int mode = 1; mode <= 4; ++mode) {
            for (int caseSensitivity = 0; caseSensitivity <= 1; ++caseSensitivity) {
                // Logic tells apart only queries of several words.
                const int lastLogic = query.contains(QLatin1Char(' ')) ? 2 : 1;
                for (int logic = 1; logic <= lastLogic; ++logic)
                    cases.append({query, mode, logic, caseSensitivity});
            }
        }
    }
    return cases;
}

QList<Case> scoped(const QStringList &queries)
{
    QList<Case> cases;
    // Old Testament, New Testament, Psalms alone and Revelation alone. Each maps onto one of
    // viaEngine's scope shapes, always in mode 1, logic 1, case-insensitive.
    const QList<QPair<int, int>> scopes = {
        {kGenesis, kMatthew - 1}, {kMatthew, kRevelation}, {kPsalms, kPsalms}, {kRevelation, kRevelation}};
    for (const QString &query : queries) {
        for (const auto &scope : scopes)
            cases.append({query, 1, 1, 0, scope.first, scope.second});
    }
    return cases;
}

// Lines that take the engines off the plain path: markup, bytes that are not
// UTF-8, byte order marks, lines longer than a line may be, characters outside
// the Basic Multilingual Plane, missing verses, apostrophes, case.
QByteArray trickyVerse(int line)
{
    static const QList<QByteArray> verses = {
        "1. In the beginning God created the heaven and the earth; LOVE is love’s own.",
        "2. В началото Бог сътвори небето и <i>земята</i>. БОГ е благ, боговете не са.",
        "3. Go<i>d</i> is lo<b>v</b>e, and a > b <i>love</i> here.",
        "4. Бо\xC3г и \xE2\x82 x\xF0\x9F\x98 love \xED\xA0\x80 end\xC0\xAF.",
        "\xEF\xBB\xBFlove at the very start of the line",
        "6. lo\xEF\xBB\xBFve and love, the BOM inside.",
        "7. 𝔏𝔬𝔯𝔡 love 𝔬𝔣 all, Ἀγάπη and ἀγάπη, STRASSE straße.",
        "8. а",
        "",
        "10. ab",
        "11. under_score love_1 love1 l0ve (love) [love] love? lo*ve l.ve \\love\\",
        "12. Исус-Христос е Господ; Его Бог, го бог, ГОБОГ.",
        "13. a\\ b and a\\b, loooove, lve, lovelove love love",
    };
    if (line < verses.size())
        return verses.at(line);
    // A line of 20000 l's before "love", longer than a line may be.
    if (line == 100)
        return "100. " + QByteArray(20000, 'l') + " love";
    // 9000 copies of a two-byte letter, so 18000 bytes before " бог".
    if (line == 101)
        return "101. " + QByteArray(9000, 'x').replace("x", "б") + " бог";
    // 4000 occurrences of "love" in one line of 20005 bytes.
    if (line == 102)
        return "102. " + QByteArray("love ").repeated(4000);
    // Scattered real-looking verses across the rest of the Bible, so every scope has hits.
    if (line % 997 == 0)
        return QByteArray::number(line) + ". the love of God and the LORD’s mercy, Бог е любов.";
    return "lorem ipsum";
}

// Mixed single-word and multi-word queries, some holding wildcard or regular-expression signs.
// Whether a mode accepts a query is left to SearchRequest::parse and parseQuery, and the searched
// flags are compared.
const QStringList kFixtureQueries = {
    QStringLiteral("love"),     QStringLiteral("LOVE"),   QStringLiteral("бог"),         QStringLiteral("Бог the"),
    QStringLiteral("God love"), QStringLiteral("ov"),     QStringLiteral("lo?e"),        QStringLiteral("l*e"),
    QStringLiteral("*ve"),      QStringLiteral("б*"),     QStringLiteral("l**e"),        QStringLiteral("(love|бог)"),
    QStringLiteral("l.ve"),     QStringLiteral("x["),     QStringLiteral("𝔬"),           QStringLiteral("’s"),
    QStringLiteral("ἀγάπη"),    QStringLiteral("straße"), QStringLiteral("love_1 l0ve"), QStringLiteral("$ ^"),
    QStringLiteral("*"),        QStringLiteral("..."),    QStringLiteral("e"),
};

// Words typed again, and words that give the same expression, each with its own
// count; "lorem" begins lines, where only the line itself can tell a root or an
// exact word.
const QStringList kRepeatedWordQueries = {QStringLiteral("lorem love love"), QStringLiteral("l*e l**e бог")};

QString firstExisting(const QString &name)
{
    // The macro holds a '|'-separated list of directories; the first one holding the file wins,
    // and an empty result makes the caller skip.
    const QStringList dirs = QStringLiteral(LUMARIS_REAL_TRANSLATIONS).split(QLatin1Char('|'));
    for (const QString &dir : dirs) {
        const QString path = dir + QLatin1Char('/') + name;
        if (QFile::exists(path))
            return path;
    }
    return QString();
}

} // namespace

// Qt Test runs the slots in declaration order, with each _data slot supplying rows to its partner.
class TestEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsReference_fixture_data();
    void sameAsReference_fixture();
    void sameAsReference_realTranslations_data();
    void sameAsReference_realTranslations();
    void wordClassHoldsMarks();
    void queryTextKeepsTheWrapper_data();
    void queryTextKeepsTheWrapper();
    void runawayExpressionIsAnError();
    void hitsOutliveTheSearch();
    void firstInvalidInLongText_data();
    void firstInvalidInLongText();
    void queryBound_data();
    void queryBound();
    void pageColours_areNamedOnce_data();
    void pageColours_areNamedOnce();

private:
    // One table of book line ranges, used to write every fixture and to open translations.
    CanonTables canon;
    // Lives for the whole run, so fixtures written in initTestCase remain for later slots.
    QTemporaryDir dir;
};

void TestEngine::initTestCase()
{
    QVERIFY(dir.isValid());
    FixtureShape protestant;
    // Only the line index is used; the other three arguments are ignored.
    protestant.text = [](int line, int, int, int) { return trickyVerse(line); };
    QVERIFY(FixtureWriter::write(dir.filePath(QStringLiteral("protestant")), canon, protestant));
    // Orthodox numbering, Windows line breaks, and a file that ends early.
    FixtureShape orthodox = protestant;
    orthodox.numbering = QStringLiteral("2");
    orthodox.lineEnd = "\r\n";
    // Ends five lines into Matthew, so New Testament searches reach a file shorter than the canon.
    orthodox.lineCount = canon.firstLineOfBook(kMatthew) + 5;
    QVERIFY(FixtureWriter::write(dir.filePath(QStringLiteral("orthodox")), canon, orthodox));
}

void TestEngine::sameAsReference_fixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("protestant") << QStringLiteral("protestant");
    QTest::newRow("orthodox, CRLF, cut short") << QStringLiteral("orthodox");
}

void TestEngine::sameAsReference_fixture()
{
    QFETCH(QString, file);
    // 23 fixture queries (4 with a space) plus 2 repeated-word ones give 19 × 8 + 6 × 16 = 248
    // cases, and scoped adds 4, for 252 per file.
    compareWithReference(canon, dir.filePath(file),
                         everyWay(kFixtureQueries + kRepeatedWordQueries) + scoped({QStringLiteral("love")}));
}

void TestEngine::sameAsReference_realTranslations_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("KJV") << QStringLiteral("translation.1");
    QTest::newRow("WEB") << QStringLiteral("translation.2");
    QTest::newRow("RV 1909") << QStringLiteral("translation.3");
}

// The Bibles that Debian packages, as bench/prepare-data.sh or ./run.sh import them.
void TestEngine::sameAsReference_realTranslations()
{
    QFETCH(QString, file);
    // An empty path means no directory in the list has this file.
    const QString path = firstExisting(file);
    if (path.isEmpty())
        QSKIP("no imported translations (bench/prepare-data.sh makes them)");
    // One word of each kind the modes are made for, with and without case.
    QList<Case> cases;
    const QStringList words = {QStringLiteral("lord"), QStringLiteral("bless"), QStringLiteral("love"),
                               QStringLiteral("b?ess*")};
    // Mode m searches words[m - 1], so mode 4 searches "b?ess*", with and without case.
    for (int mode = 1; mode <= 4; ++mode) {
        for (int caseSensitivity = 0; caseSensitivity <= 1; ++caseSensitivity)
            cases.append({words.at(mode - 1), mode, 1, caseSensitivity});
    }
    cases.append({QStringLiteral("the love"), 3, 1, 0});
    cases.append({QStringLiteral("the love"), 3, 2, 0});
    cases.append({QStringLiteral("señor"), 2, 1, 0});
    cases.append({QStringLiteral("’s"), 1, 1, 0});
    cases += scoped({QStringLiteral("Dios")});
    // All defaults: mode 1, logic 1, no case, whole Bible.
    cases.append({QStringLiteral("Methuselah")});
    cases.append({QStringLiteral("faith hope"), 1, 2, 0});
    compareWithReference(canon, path, cases);
}

// A combining mark belongs to the word: "бо̀г" is one word, found whole.
void TestEngine::wordClassHoldsMarks()
{
    const engine::Query query = engine::parseQuery("бо̀г", engine::Mode::Exact);
    // One word means the combining mark did not split the query.
    QCOMPARE(query.words.size(), size_t(1));

    FixtureShape shape;
    shape.text = [](int line, int, int, int) -> QByteArray {
        return line == 3 ? "4. Бо̀г е тук, бо̀гът не." : "lorem ipsum";
    };
    const QString path = dir.filePath(QStringLiteral("marks"));
    QVERIFY(FixtureWriter::write(path, canon, shape));
    engine::TranslationText text;
    QCOMPARE(text.load(path.toStdString()), engine::TranslationText::Status::Ok);
    engine::Request request;
    request.query = query;
    // Every request field but the query keeps its default.
    const engine::Result result = engine::search(text, request);
    QCOMPARE(result.found, 1);
    QCOMPARE(result.occurrences, std::vector<long long>{1});
    QCOMPARE(result.hits.front().line, 3);
}

void TestEngine::queryTextKeepsTheWrapper_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("found");
    // Every row is parsed in wildcard mode against a one-line file, so found is 0 or 1.
    QTest::newRow("a trailing backslash is literal") << QStringLiteral("ab\\") << QStringLiteral("x ab\\ y") << 1;
    QTest::newRow("a trailing backslash is not a word end") << QStringLiteral("ab\\") << QStringLiteral("x ab y") << 0;
    QTest::newRow("a backslash cannot make a star literal")
        << QStringLiteral("a\\*") << QStringLiteral("x a\\bc y") << 1;
    QTest::newRow("a run of stars is one") << QStringLiteral("l***e") << QStringLiteral("x love y") << 1;
    QTest::newRow("a sign is matched as typed") << QStringLiteral("a.b") << QStringLiteral("x a.b y") << 1;
    QTest::newRow("a dot is no wildcard") << QStringLiteral("a.b") << QStringLiteral("x axb y") << 0;
    QTest::newRow("a backslash is no escape") << QStringLiteral("a\\.b") << QStringLiteral("x a.b y") << 0;
    QTest::newRow("brackets are no class") << QStringLiteral("[ab]") << QStringLiteral("x a y") << 0;
}

void TestEngine::queryTextKeepsTheWrapper()
{
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QFETCH(int, found);
    FixtureShape shape;
    const QByteArray verse = line.toUtf8();
    // Only the first line holds the row's text; the shared "wrapper" file is rewritten for each
    // row.
    shape.text = [verse](int k, int, int, int) { return k == 0 ? verse : QByteArray("lorem ipsum"); };
    const QString path = dir.filePath(QStringLiteral("wrapper"));
    QVERIFY(FixtureWriter::write(path, canon, shape));
    engine::TranslationText text;
    QCOMPARE(text.load(path.toStdString()), engine::TranslationText::Status::Ok);
    engine::Request request;
    request.query = engine::parseQuery(typed.toStdString(), engine::Mode::Wildcard);
    const engine::Result result = engine::search(text, request);
    QCOMPARE(result.status, engine::SearchStatus::Ok);
    QCOMPARE(result.found, found);
}

// One long word of a's and no "ab" after it: every split of the word among the
// stars is tried, the line's match limit stops it, and the search says so.
void TestEngine::runawayExpressionIsAnError()
{
    FixtureShape shape;
    shape.text = [](int k, int, int, int) {
        // 3000 a's and no "ab" after them, so the query's stars must try split after split.
        return k == 0 ? " " + QByteArray(3000, 'a') + " abc" : QByteArray("lorem ipsum");
    };
    const QString path = dir.filePath(QStringLiteral("runaway"));
    QVERIFY(FixtureWriter::write(path, canon, shape));
    engine::TranslationText text;
    QCOMPARE(text.load(path.toStdString()), engine::TranslationText::Status::Ok);
    engine::Request request;
    request.query = engine::parseQuery("*a*a*a*a*a*ab", engine::Mode::Wildcard);
    // The match limit is reported as a status rather than as found == 0.
    QCOMPARE(engine::search(text, request).status, engine::SearchStatus::TooComplex);
}

// Hits point into the file's text or into the result's own copies of changed lines.
void TestEngine::hitsOutliveTheSearch()
{
    engine::TranslationText text;
    QCOMPARE(text.load(dir.filePath(QStringLiteral("protestant")).toStdString()), engine::TranslationText::Status::Ok);
    engine::Request request;
    // Part mode in Genesis only, over the protestant fixture.
    request.query = engine::parseQuery("lo", engine::Mode::Part);
    request.scope = engine::SearchScope::ofBook(kGenesis);
    const engine::Result result = engine::search(text, request);
    QVERIFY(result.found >= 4);
    // Genesis lies wholly in the first testament, so every hit falls there.
    QCOMPARE(result.testamentHits[0], result.found);
    QCOMPARE(QByteArray(result.hits[1].text.data(), qsizetype(result.hits[1].text.size())),
             QByteArray("3. God is love, and a > b <i>love</i> here.\n"));
}

// The check runs over ASCII in blocks of 64 and then 8 bytes: a bad byte, or a good
// sequence, at each edge of a block is still seen where it is.
void TestEngine::firstInvalidInLongText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qlonglong>("expected");
    const qlonglong none = qlonglong(engine::utf8::npos);
    const QByteArray ascii(200, 'a');
    // Positions on both sides of the 8- and 64-byte block edges, plus the first and last bytes.
    for (int at : {0, 7, 8, 63, 64, 65, 127, 128, 199}) {
        QByteArray bad = ascii;
        bad[at] = '\xFF';
        QTest::addRow("bad byte at %d", at) << bad << qlonglong(at);
        QByteArray good = ascii;
        // Five valid bytes inserted, so the text stays valid wherever they land.
        good.insert(at, "\xD0\xB1\xE2\x80\x94");
        QTest::addRow("good sequences at %d", at) << good << none;
        // A sequence cut short at the end is reported at its first byte, which is at.
        QByteArray cut = ascii.left(at) + "\xE2\x80";
        QTest::addRow("sequence cut at the end after %d", at) << cut << qlonglong(at);
    }
    QTest::addRow("empty") << QByteArray() << none;
    QTest::addRow("all ascii") << ascii << none;
}

void TestEngine::firstInvalidInLongText()
{
    QFETCH(QByteArray, text);
    QFETCH(qlonglong, expected);
    QCOMPARE(qlonglong(engine::utf8::firstInvalid(std::string_view(text.constData(), size_t(text.size())))), expected);
}

// Characters as the decoder reads them, words as the mode splits the text.
void TestEngine::queryBound_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<int>("words");
    // Rows sit exactly on each bound or one step past it.
    const int characters = int(engine::MaxQueryCharacters);
    const int words = int(engine::MaxQueryWords);
    const QByteArray letters(characters, 'a');
    const QByteArray cyrillic = QByteArray("б").repeated(characters);
    const QByteArray notUtf8(characters, '\xFF');
    // MaxQueryWords single a's separated by spaces.
    const QByteArray spacedWords = QByteArray("a ").repeated(words - 1) + 'a';
    // MaxQueryWords + 1 a's joined by hyphens: part mode keeps them as one word, root mode splits
    // them past the bound.
    const QByteArray joinedWords = QByteArray("a-").repeated(words) + 'a';

    QTest::newRow("characters at the bound") << letters << 1 << false << 1;
    QTest::newRow("one character over") << letters + 'a' << 1 << true << 0;
    QTest::newRow("two-byte characters at the bound") << cyrillic << 1 << false << 1;
    QTest::newRow("two-byte characters, one over") << cyrillic + "б" << 1 << true << 0;
    QTest::newRow("invalid bytes, each one character") << notUtf8 << 1 << false << 1;
    QTest::newRow("invalid bytes, one over") << notUtf8 + '\xFF' << 1 << true << 0;
    // The mark adds bytes but no character, so this stays within the bound.
    QTest::newRow("a byte order mark is no character") << "\xEF\xBB\xBF" + letters << 1 << false << 1;
    QTest::newRow("white space counts") << letters + ' ' << 1 << true << 0;
    QTest::newRow("words at the bound") << spacedWords << 1 << false << words;
    // Any query over a bound comes back with no words at all.
    QTest::newRow("one word over") << spacedWords + " a" << 1 << true << 0;
    QTest::newRow("one word over, wildcards") << spacedWords + " a*" << 4 << true << 0;
    QTest::newRow("one word in part mode") << joinedWords << 1 << false << 1;
    QTest::newRow("one word over in root mode") << joinedWords << 2 << true << 0;
}

void TestEngine::queryBound()
{
    QFETCH(QByteArray, text);
    QFETCH(int, mode);
    QFETCH(bool, tooLong);
    QFETCH(int, words);
    const engine::Query query =
        engine::parseQuery(std::string_view(text.constData(), size_t(text.size())), engine::Mode(mode));
    QCOMPARE(query.tooLong, tooLong);
    QCOMPARE(int(query.words.size()), words);
}

void TestEngine::pageColours_areNamedOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("each colour") << "{accent} {grey} {warning}"
                                 << "rgb(0, 108, 216) rgb(108, 108, 108) rgb(223, 0, 0)";
    QTest::newRow("in a span") << "<span style=\"color: {grey};\">а</span>"
                               << "<span style=\"color: rgb(108, 108, 108);\">а</span>";
    QTest::newRow("other braces stay") << "{} {gray} {accent"
                                       << "{} {gray} {accent";
    // Only the inner placeholder is replaced; the outer braces stay.
    QTest::newRow("a brace before a name") << "{{warning}}"
                                           << "{rgb(223, 0, 0)}";
}

// Page texts name their colours by placeholder; the light palette is built from
// the same table, so the page's HTML and the highlighter's colours agree.
void TestEngine::pageColours_areNamedOnce()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(QString::fromStdString(engine::colours::withColours(text.toStdString())), html);
}

// The moc output is included here because the Q_OBJECT class is declared in this .cpp file.
LUMARIS_TEST_MAIN(QCoreApplication, TestEngine)
#include "tst_engine.moc"
