/*
 * Runs the lumaris-search tool as a child process and compares its exit status, stdout and stderr
 * with SearchEngine results and with fixed texts. initTestCase writes fixture translations with
 * FixtureWriter: two with different numberings in a translations folder, plus a header-only file
 * and one with a wrong version. It also opens the first translation as entry, for searches run in
 * this process. Exit status 0 means found, 1 nothing found and 2 an error; an error's message goes
 * to stderr after "lumaris-search: " and stdout stays empty. Other slots build their own folders
 * or files under the same temporary folder.
 */
#include "common/fixturewriter.h"
#include "common/testmain.h"
#include "core/chapterrenderer.h"
#include "core/searchengine.h"

#include <QBitArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// Book codes as the tool and the engine use them: 1 to 77 in all, with Matthew, 51, opening the
// New Testament. "--scope 54" names John.
const int kPsalms = 22;
const int kMatthew = 51;
const int kJohn = 54;

// status stays -1 when the process did not end normally within the time limit, so any expected
// status then fails.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Genesis 1:1, Psalm 10:1 (Protestant), Matthew 1:1 and John 1:1 have text; every
// other line reads "lorem ipsum".
FixtureShape fixtureSpec(const CanonTables &canon, const QString &name, const QString &numbering)
{
    FixtureShape shape;
    shape.name = name;
    shape.numbering = numbering;
    // The line that holds Psalm 10:1 in Protestant counting. A translation with numbering 2 shows
    // the same line as Psalm 9:1, as translationChoice expects.
    const int psalm10 = FixtureWriter::lineOf(canon, kPsalms, 10, 1, false);
    const int matthew = canon.firstLineOfBook(kMatthew);
    const int john = canon.firstLineOfBook(kJohn);
    // Only the line index is used; book, chapter and verse are ignored. Genesis 1:1 carries an <i>
    // tag, which stats_arePlainText expects to be gone from the output.
    shape.text = [psalm10, matthew, john](int line, int, int, int) -> QByteArray {
        if (line == 0)
            return "1. В началото Бог сътвори небето и <i>земята</i>.";
        if (line == psalm10)
            return "1. Защо, Господи, стоиш надалеч? Бог е близо.";
        if (line == matthew)
            return "1. Родословие на Исус Христос, Син Божий.";
        if (line == john)
            return "1. В началото беше Словото и Словото беше у Бога.";
        return "lorem ipsum";
    };
    return shape;
}

} // namespace

class TestLumarisSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void resultsMatchTheEngine_data();
    void resultsMatchTheEngine();
    void stats_arePlainText();
    void translationChoice_data();
    void translationChoice();
    void errors_data();
    void errors();
    void sharedFolders_withoutDir_data();
    void sharedFolders_withoutDir();
    void skippedFiles_areNamedWithTheReason();
    void endlessLine_pageAndBothSearchesAgree_data();
    void endlessLine_pageAndBothSearchesAgree();
    void addedLines_areWarnedOfOnStderr();

private:
    Run run(const QStringList &arguments, const QProcessEnvironment &environment = {}) const;

    CanonTables canon;
    QTemporaryDir dir;
    QString filePath;
    TranslationEntry entry;
};

void TestLumarisSearch::initTestCase()
{
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("translations")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
    filePath = dir.filePath(QStringLiteral("translations/translation.2"));
    // translation.2 ("Първи", numbering 1) sorts before translation.5 ("Втори", numbering 2). That
    // order decides the default translation and the positions in translationChoice.
    QVERIFY(FixtureWriter::write(filePath, canon, fixtureSpec(canon, QStringLiteral("Първи"), QStringLiteral("1"))));
    QVERIFY(FixtureWriter::write(dir.filePath(QStringLiteral("translations/translation.5")), canon,
                                 fixtureSpec(canon, QStringLiteral("Втори"), QStringLiteral("2"))));
    // entry is the same file opened in this process, so the engine and the tool search the same
    // bytes.
    QVERIFY(TranslationCatalogue::openTranslation(filePath, canon, entry));

    FixtureShape headerOnly;
    // lineCount 0 writes only the header, for the "holds no verse lines" error.
    headerOnly.lineCount = 0;
    QVERIFY(FixtureWriter::write(dir.filePath(QStringLiteral("header-only")), canon, headerOnly));
    FixtureShape badHeader;
    // A version other than the expected one makes the file invalid. Both files sit beside the
    // translations folder, not inside it.
    badHeader.version = QStringLiteral("2");
    QVERIFY(FixtureWriter::write(dir.filePath(QStringLiteral("bad-header")), canon, badHeader));
}

void TestLumarisSearch::cleanupTestCase()
{
    // Drops the open file held by entry once all slots are done.
    entry.file.reset();
}

Run TestLumarisSearch::run(const QStringList &arguments, const QProcessEnvironment &environment) const
{
    QProcess process;
    // An empty environment lets the child inherit the test's own.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(QStringLiteral(LUMARIS_SEARCH_PATH), arguments);
    Run result;
    // A timeout or a crash returns status -1 with empty output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestLumarisSearch::resultsMatchTheEngine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("logic");
    QTest::addColumn<int>("caseSensitivity");
    QTest::addColumn<int>("firstBook");
    QTest::addColumn<int>("lastBook");
    QTest::addColumn<int>("status");

    // The rows pair these numbers with options. Mode 1 to 4 are part, root, exact and wildcard;
    // logic 1 is all words and 2 any word; case 0 ignores case and 1 respects it. Status 0 is
    // found and 1 nothing found.
    QTest::newRow("defaults: part, all words, whole Bible")
        << QStringList{} << QStringLiteral("начало") << 1 << 1 << 0 << 1 << 77 << 0;
    QTest::newRow("--mode root") << QStringList{QStringLiteral("--mode"), QStringLiteral("root")}
                                 << QStringLiteral("бог") << 2 << 1 << 0 << 1 << 77 << 0;
    QTest::newRow("--mode exact") << QStringList{QStringLiteral("--mode"), QStringLiteral("exact")}
                                  << QStringLiteral("бог") << 3 << 1 << 0 << 1 << 77 << 0;
    QTest::newRow("--mode wildcard") << QStringList{QStringLiteral("--mode"), QStringLiteral("wildcard")}
                                     << QStringLiteral("Слов?*") << 4 << 1 << 0 << 1 << 77 << 0;
    QTest::newRow("--any") << QStringList{QStringLiteral("--any")} << QStringLiteral("Исус Господи") << 1 << 2 << 0 << 1
                           << 77 << 0;
    // No fixture verse holds both "Исус" and "Господи", so requiring all words finds nothing,
    // while --any finds both verses.
    QTest::newRow("all words") << QStringList{} << QStringLiteral("Исус Господи") << 1 << 1 << 0 << 1 << 77 << 1;
    // The text has "Бог" only with a capital, so the lowercase query finds nothing when case
    // counts.
    QTest::newRow("--case") << QStringList{QStringLiteral("--case")} << QStringLiteral("бог") << 1 << 1 << 1 << 1 << 77
                            << 1;
    // ot is books 1 to 50 and nt is books 51 to 77, which the scope choice in
    // resultsMatchTheEngine relies on.
    QTest::newRow("--scope ot") << QStringList{QStringLiteral("--scope"), QStringLiteral("ot")}
                                << QStringLiteral("начало") << 1 << 1 << 0 << 1 << 50 << 0;
    QTest::newRow("--scope nt") << QStringList{QStringLiteral("--scope"), QStringLiteral("nt")}
                                << QStringLiteral("начало") << 1 << 1 << 0 << 51 << 77 << 0;
    QTest::newRow("--scope by short name") << QStringList{QStringLiteral("--scope"), QStringLiteral("Псалми")}
                                           << QStringLiteral("бог") << 1 << 1 << 0 << kPsalms << kPsalms << 0;
    QTest::newRow("--scope by code") << QStringList{QStringLiteral("--scope"), QStringLiteral("54")}
                                     << QStringLiteral("начало") << 1 << 1 << 0 << kJohn << kJohn << 0;
    // Every name the reader takes in a typed reference.
    QTest::newRow("--scope by abbreviation") << QStringList{QStringLiteral("--scope"), QStringLiteral("Йн")}
                                             << QStringLiteral("начало") << 1 << 1 << 0 << kJohn << kJohn << 0;
    QTest::newRow("--scope by abbreviation, any case, dot")
        << QStringList{QStringLiteral("--scope"), QStringLiteral("ин.")} << QStringLiteral("начало") << 1 << 1 << 0
        << kJohn << kJohn << 0;
    QTest::newRow("--scope by English name") << QStringList{QStringLiteral("--scope"), QStringLiteral("Psalms")}
                                             << QStringLiteral("бог") << 1 << 1 << 0 << kPsalms << kPsalms << 0;
    QTest::newRow("--scope by a beginning of a name")
        << QStringList{QStringLiteral("--scope"), QStringLiteral("Псал")} << QStringLiteral("бог") << 1 << 1 << 0
        << kPsalms << kPsalms << 0;
    QTest::newRow("nothing found") << QStringList{} << QStringLiteral("нищо") << 1 << 1 << 0 << 1 << 77 << 1;
}

// Every option gives exactly the result lines of the engine with the same request.
void TestLumarisSearch::resultsMatchTheEngine()
{
    QFETCH(QStringList, options);
    QFETCH(QString, query);
    QFETCH(int, mode);
    QFETCH(int, logic);
    QFETCH(int, caseSensitivity);
    QFETCH(int, firstBook);
    QFETCH(int, lastBook);
    QFETCH(int, status);

    std::optional<SearchRequest> request =
        SearchRequest::parse(query, engine::Mode(mode), engine::Logic(logic), engine::Case(caseSensitivity));
    QVERIFY(request);
    request->translation = &entry;
    // Derives the scope from the book range. Equal bounds give one book; a range starting after 1
    // gives the New Testament; one ending before 77 gives the Old; anything else gives the whole
    // Bible. For "--scope ot", 1 and 50: not equal, not starting after 1, ending before 77, so the
    // Old Testament.
    request->scope = firstBook == lastBook ? SearchScope::ofBook(firstBook)
                     : firstBook > 1       ? SearchScope::newTestament()
                     : lastBook < 77       ? SearchScope::oldTestament()
                                           : SearchScope::wholeBible();
    const SearchResult searched = SearchEngine::search(*request);
    QCOMPARE(searched.status(), SearchResult::Status::Ok);
    QCOMPARE(searched.found() > 0, status == 0);
    const QString results = searched.lines();

    // The words are passed as separate arguments, which the tool joins with spaces into one query.
    const Run result = run(QStringList{QStringLiteral("--file"), filePath} + options + query.split(QLatin1Char(' ')));
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, results);
    // A successful run prints nothing on stderr.
    QCOMPARE(result.err, QString());
}

void TestLumarisSearch::stats_arePlainText()
{
    const Run result = run({QStringLiteral("--file"), filePath, QStringLiteral("--stats"), QStringLiteral("--scope"),
                            QStringLiteral("Битие"), QStringLiteral("земята")});
    QCOMPARE(result.status, 0);
    // One result line, with the fixture's <i> tag removed, then the statistics block. The number
    // in parentheses changes with the scope: Genesis here, no scope in the next run.
    QCOMPARE(result.out, QStringLiteral("Битие 1:1. В началото Бог сътвори небето и земята.\n\n"
                                        "\nСтатистика:\n"
                                        "Превод: Първи.\n"
                                        "Търсене в книгата Битие.\n"
                                        "Търсене по произволна част от дума.\n"
                                        "Логика: всички търсени думи.\n"
                                        "Не различава главни/малки букви.\n"
                                        "Стихове съдържащи 'земята': 1 (от общо 1533)\n"
                                        "Брой срещания на 'земята' в откритите стихове: 1\n"));

    // A query found nowhere still prints the statistics, after the not-found message, and exits
    // with 1.
    const Run none = run({QStringLiteral("--file"), filePath, QStringLiteral("--stats"), QStringLiteral("a<b")});
    QCOMPARE(none.status, 1);
    QVERIFY(none.out.startsWith(QStringLiteral("Няма стихове с това съдържание!\n\nОт менюто на бутон \"Търси\"")));
    QVERIFY(none.out.contains(QStringLiteral("Стихове съдържащи 'a<b': 0 (от общо 37056)\n")));
}

void TestLumarisSearch::translationChoice_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("firstLine");
    const QString protestant = QStringLiteral("Псалми 10:1. Защо, Господи, стоиш надалеч? Бог е близо.\n\n");
    const QString orthodox = QStringLiteral("Псалми 9:1. Защо, Господи, стоиш надалеч? Бог е близо.\n\n");
    // Without --translation, the first file of the folder is searched: translation.2, with
    // numbering 1, so Psalm 10:1 is shown.
    QTest::newRow("first in the folder by default") << QStringList{} << protestant;
    // Positions count from zero: 1 is the second file, translation.5, which numbers the verse as
    // Psalm 9:1. Position 2 is out of range, as the errors rows expect.
    QTest::newRow("by catalogue position")
        << QStringList{QStringLiteral("--translation"), QStringLiteral("1")} << orthodox;
    QTest::newRow("by name") << QStringList{QStringLiteral("--translation"), QStringLiteral("Втори")} << orthodox;
}

void TestLumarisSearch::translationChoice()
{
    QFETCH(QStringList, options);
    QFETCH(QString, firstLine);
    const Run result = run(QStringList{QStringLiteral("--dir"), dir.filePath(QStringLiteral("translations")),
                                       QStringLiteral("--scope"), QStringLiteral("22")} +
                           options + QStringList{QStringLiteral("Господи")});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, firstLine);
}

void TestLumarisSearch::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString file = QStringLiteral("--file");
    const QString translations = dir.filePath(QStringLiteral("translations"));

    // Each row gives the arguments and the text expected on stderr after "lumaris-search: ".
    QTest::newRow("missing file") << QStringList{file, dir.filePath(QStringLiteral("nothing")), QStringLiteral("бог")}
                                  << QStringLiteral("no such file: %1").arg(dir.filePath(QStringLiteral("nothing")));
    QTest::newRow("header only")
        << QStringList{file, dir.filePath(QStringLiteral("header-only")), QStringLiteral("бог")}
        << QStringLiteral("%1 holds no verse lines").arg(dir.filePath(QStringLiteral("header-only")));
    // Looked at, not read: /dev/zero would never end, a FIFO would wait for a writer.
    QTest::newRow("a device") << QStringList{file, QStringLiteral("/dev/zero"), QStringLiteral("бог")}
                              << QStringLiteral("not a regular file: /dev/zero");
    QTest::newRow("a folder") << QStringList{file, translations, QStringLiteral("бог")}
                              << QStringLiteral("not a regular file: %1").arg(translations);
    QTest::newRow("wrong version")
        << QStringList{file, dir.filePath(QStringLiteral("bad-header")), QStringLiteral("x")}
        << QStringLiteral("not a valid translation file: %1").arg(dir.filePath(QStringLiteral("bad-header")));
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate"), QStringLiteral("бог")}
                                    << QStringLiteral("Unknown option 'frobnicate'.");
    QTest::newRow("option without value")
        << QStringList{file, filePath, QStringLiteral("--mode")} << QStringLiteral("Missing value after '--mode'.");
    QTest::newRow("unknown mode") << QStringList{file, filePath, QStringLiteral("--mode"), QStringLiteral("fuzzy"),
                                                 QStringLiteral("бог")}
                                  << QStringLiteral("unknown mode 'fuzzy' (part, root, exact or wildcard)");
    QTest::newRow("unknown book") << QStringList{file, filePath, QStringLiteral("--scope"), QStringLiteral("Битя"),
                                                 QStringLiteral("бог")}
                                  << QStringLiteral("unknown book 'Битя'");
    // "Ма" begins more than one book name, so it is refused as unknown rather than resolved to one
    // of them.
    QTest::newRow("beginning of several books")
        << QStringList{file, filePath, QStringLiteral("--scope"), QStringLiteral("Ма"), QStringLiteral("бог")}
        << QStringLiteral("unknown book 'Ма'");
    // Codes run to 77, so 78 names no book.
    QTest::newRow("book code out of range")
        << QStringList{file, filePath, QStringLiteral("--scope"), QStringLiteral("78"), QStringLiteral("бог")}
        << QStringLiteral("unknown book '78'");
    QTest::newRow("no words") << QStringList{file, filePath} << QStringLiteral("no words to search");
    // The words given make one query, joined by spaces, which count as characters.
    const QString tooLong = QStringLiteral("Търсеният текст е твърде дълъг: до 1000 знака и 100 думи.");
    QTest::newRow("1001 characters") << QStringList{file, filePath, QString(1001, u'б')} << tooLong;
    QTest::newRow("101 words") << QStringList{file, filePath} + QStringList(101, QStringLiteral("бог")) << tooLong;
    // 99 words of 9 letters and one of 11 make 902 letters. The 99 joining spaces bring the query
    // to 1001 characters, one over the limit, with only 100 words.
    QTest::newRow("100 words of 1001 characters with the spaces")
        << QStringList{file, filePath} + QStringList(99, QString(9, u'б')) + QStringList{QString(11, u'б')} << tooLong;
    // Dots alone give root mode nothing to search.
    QTest::newRow("punctuation only, root")
        << QStringList{file, filePath, QStringLiteral("--mode"), QStringLiteral("root"), QStringLiteral("...")}
        << QStringLiteral("the query holds no word to search in this mode");
    QTest::newRow("both --dir and --file")
        << QStringList{file, filePath, QStringLiteral("--dir"), translations, QStringLiteral("бог")}
        << QStringLiteral("--dir and --file exclude each other");
    QTest::newRow("missing folder") << QStringList{QStringLiteral("--dir"), dir.filePath(QStringLiteral("none")),
                                                   QStringLiteral("бог")}
                                    << QStringLiteral("no such folder: %1").arg(dir.filePath(QStringLiteral("none")));
    QTest::newRow("empty folder")
        << QStringList{QStringLiteral("--dir"), dir.filePath(QStringLiteral("empty")), QStringLiteral("бог")}
        << QStringLiteral("no translation files in %1").arg(dir.filePath(QStringLiteral("empty")));
    // With two files in the folder, positions 0 and 1 exist and 2 does not.
    QTest::newRow("no such position") << QStringList{QStringLiteral("--dir"), translations,
                                                     QStringLiteral("--translation"), QStringLiteral("2"),
                                                     QStringLiteral("бог")}
                                      << QStringLiteral("no translation at index 2");
    QTest::newRow("no such name") << QStringList{QStringLiteral("--dir"), translations, QStringLiteral("--translation"),
                                                 QStringLiteral("Трети"), QStringLiteral("бог")}
                                  << QStringLiteral("no translation named 'Трети'");
}

void TestLumarisSearch::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run result = run(arguments);
    // Every error exits with 2, leaves stdout empty and writes one prefixed line to stderr.
    QCOMPARE(result.status, 2);
    QCOMPARE(result.out, QString());
    QCOMPARE(result.err, QStringLiteral("lumaris-search: %1\n").arg(message));
}

void TestLumarisSearch::sharedFolders_withoutDir_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<int>("status");
    // Number 1 is in both the user's and a shared folder: the user's (Orthodox) wins.
    QTest::newRow("number 1 from the user's folder")
        << QStringList{} << QStringLiteral("Псалми 9:1. Защо, Господи, стоиш надалеч? Бог е близо.\n\n") << 0;
    QTest::newRow("number 3 from a shared folder")
        << QStringList{QStringLiteral("--translation"), QStringLiteral("Трети")}
        << QStringLiteral("Псалми 10:1. Защо, Господи, стоиш надалеч? Бог е близо.\n\n") << 0;
    // The shared file named "Скрит" is shadowed by the user's translation.1, so it cannot be found
    // by name. The tool then fails with status 2 and no output.
    QTest::newRow("the hidden shared number 1 is not in the catalogue")
        << QStringList{QStringLiteral("--translation"), QStringLiteral("Скрит")} << QString() << 2;
}

void TestLumarisSearch::sharedFolders_withoutDir()
{
    QFETCH(QStringList, options);
    QFETCH(QString, firstLine);
    QFETCH(int, status);
    // Without --dir, the tool finds its files in lumaris/translations below XDG_DATA_HOME and
    // below XDG_DATA_DIRS. Both are pointed here at temporary folders.
    const QString home = dir.filePath(QStringLiteral("data-home/lumaris/translations"));
    const QString shared = dir.filePath(QStringLiteral("data-shared/lumaris/translations"));
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(shared));
    // Every row rewrites the three files. mkpath also returns true when the folders already exist.
    QVERIFY(FixtureWriter::write(home + QStringLiteral("/translation.1"), canon,
                                 fixtureSpec(canon, QStringLiteral("Потребителски"), QStringLiteral("2"))));
    QVERIFY(FixtureWriter::write(shared + QStringLiteral("/translation.1"), canon,
                                 fixtureSpec(canon, QStringLiteral("Скрит"), QStringLiteral("1"))));
    QVERIFY(FixtureWriter::write(shared + QStringLiteral("/translation.3"), canon,
                                 fixtureSpec(canon, QStringLiteral("Трети"), QStringLiteral("1"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data-home")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), dir.filePath(QStringLiteral("data-shared")));
    const Run result = run(QStringList{QStringLiteral("--scope"), QStringLiteral("22")} + options +
                               QStringList{QStringLiteral("Господи")},
                           environment);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, firstLine);
}

void TestLumarisSearch::skippedFiles_areNamedWithTheReason()
{
    // Files before the chosen one are passed over with the reason; a folder is not opened.
    const QString mixed = dir.filePath(QStringLiteral("mixed"));
    // translation.2 is made a folder, translation.1 a copy of the wrong-version file and
    // translation.3 a good copy, so both files before the good one get skipped.
    QVERIFY(QDir().mkpath(mixed + QStringLiteral("/translation.2")));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("bad-header")), mixed + QStringLiteral("/translation.1")));
    QVERIFY(QFile::copy(filePath, mixed + QStringLiteral("/translation.3")));
    const Run result = run(
        {QStringLiteral("--dir"), mixed, QStringLiteral("--scope"), QStringLiteral("22"), QStringLiteral("Господи")});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, QStringLiteral("Псалми 10:1. Защо, Господи, стоиш надалеч? Бог е близо.\n\n"));
    // The skipped files are reported in folder order, each with its reason, and the search still
    // exits with 0.
    QCOMPARE(result.err, QStringLiteral("lumaris-search: skipped %1/translation.1: not a translation file\n"
                                        "lumaris-search: skipped %1/translation.2: not a regular file\n")
                             .arg(mixed));
}

void TestLumarisSearch::endlessLine_pageAndBothSearchesAgree_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("shown");
    // Genesis 1:1 comes before the long line and Genesis 1:3 after it, so only the first word can
    // be found.
    QTest::newRow("Genesis 1:1, before the line") << QStringLiteral("началото") << true;
    QTest::newRow("Genesis 1:3, after it") << QStringLiteral("светлина") << false;
}

// Genesis 1:2 is a line of 1.2 MB, longer than a line is skipped: the file ends
// there for the chapter page, the reader's search and lumaris-search alike.
void TestLumarisSearch::endlessLine_pageAndBothSearchesAgree()
{
    QFETCH(QString, word);
    QFETCH(bool, shown);
    const QString path = dir.filePath(QStringLiteral("endless"));
    // The file is written once and reused by the second row, so the 1.2 MB write happens only
    // once.
    if (!QFile::exists(path)) {
        FixtureShape shape;
        // this is captured for canon, which gives every other line its default text.
        shape.text = [this](int line, int book, int chapter, int verse) -> QByteArray {
            if (line == 0)
                return "1. В началото Бог сътвори небето и земята.";
            if (line == 1)
                return "2. " + QByteArray(1200 * 1000, 'x');
            if (line == 2)
                return "3. И Бог каза: Да бъде светлина.";
            return FixtureWriter::defaultText(canon, book, chapter, verse);
        };
        QVERIFY(FixtureWriter::write(path, canon, shape));
    }
    QList<TranslationEntry> translations;
    translations.append(TranslationEntry());
    QVERIFY(TranslationCatalogue::openTranslation(path, canon, translations.first()));

    // The one translation, selected by the one-bit array, rendered for Genesis 1 in Protestant
    // numbering.
    const ChapterPage page =
        ChapterRenderer(canon, translations, dir.path()).page(QBitArray(1, true), Numbering::Protestant, 1, 1);
    bool onPage = false;
    for (const QStringList &cells : page.cells)
        onPage = onPage || cells.constFirst().contains(word);
    QCOMPARE(page.rowLines, QList<int>{0});
    QCOMPARE(onPage, shown);

    std::optional<SearchRequest> request =
        SearchRequest::parse(word, engine::Mode::Part, engine::Logic::All, engine::Case::Ignored);
    QVERIFY(request);
    request->translation = &translations.first();
    const SearchResult searched = SearchEngine::search(*request);
    QCOMPARE(searched.status(), SearchResult::Status::Ok);
    // The in-process search stops at the same place: one match before the line, none after it.
    QCOMPARE(searched.found(), shown ? 1 : 0);

    const Run result = run({QStringLiteral("--file"), path, word});
    QCOMPARE(result.status, shown ? 0 : 1);
    // The tool prints exactly the engine's lines and no warning.
    QCOMPARE(result.out, searched.lines());
    QCOMPARE(result.err, QString());
}

// Text after the Bible's last verse line: the results are given, under the
// warning the reader's results page shows, here on stderr.
void TestLumarisSearch::addedLines_areWarnedOfOnStderr()
{
    const QString path = dir.filePath(QStringLiteral("added-lines"));
    // A copy of the good file, so the extra line is the only difference.
    QVERIFY(QFile::copy(filePath, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    // One more line after the last verse line.
    QVERIFY(file.write("още един ред\n") > 0);
    file.close();

    const Run result = run({QStringLiteral("--file"), path, QStringLiteral("началото")});
    QCOMPARE(result.status, 0);
    // The results are the same as for the unchanged file; only stderr differs.
    QCOMPARE(result.out, run({QStringLiteral("--file"), filePath, QStringLiteral("началото")}).out);
    QCOMPARE(result.err, QStringLiteral("lumaris-search: %1: Файлът на превода има повече редове, отколкото стихове "
                                        "има Библията. Може да е повреден: препратките към намерените стихове може "
                                        "да не са верни.\n")
                             .arg(path));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestLumarisSearch)
#include "tst_lumarissearch.moc"
