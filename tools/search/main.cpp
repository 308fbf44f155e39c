// lumaris-search: searches a translation from the shell through the reader's own
// engine and query parsing, and prints the result lines as the results page lists
// them (without the page's cap of 1000).
//
//   lumaris-search --mode root --scope nt бог
//   lumaris-search --file translation.1 --any --stats "light darkness"
//
// Exit status: 0 verses found, 1 none found, 2 error (one line on stderr): no such
// file or folder, not a valid translation file, a file without verse lines, an
// unknown option, mode, book or translation, no words to search.

#include "core/canontables.h"
#include "core/translationcatalogue.h"
#include "search/searchengine.h"
#include "search/searchquery.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kError = 2;

struct Scope {
    ScopeFlags books{};
    QString name;
};

// Encodes piece by piece into one small buffer: the results of a common word run
// to megabytes, and a whole UTF-8 copy of them is as much fresh memory again.
void writeOut(const QString &text)
{
    constexpr qsizetype Piece = 16384;
    // Stateful: a surrogate pair split between two pieces is still encoded whole.
    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray bytes(encoder.requiredSpace(Piece), Qt::Uninitialized);
    for (qsizetype from = 0; from < text.size(); from += Piece) {
        char *end = encoder.appendToBuffer(bytes.data(), QStringView(text).mid(from, Piece));
        std::fwrite(bytes.constData(), 1, size_t(end - bytes.constData()), stdout);
    }
}

void warn(const QString &message)
{
    const QByteArray bytes = QStringLiteral("lumaris-search: %1\n").arg(message).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int fail(const QString &message)
{
    warn(message);
    return kError;
}

// 1..4, or 0 for an unknown name.
quint8 parseMode(const QString &value)
{
    static const QStringList modes = {QStringLiteral("part"), QStringLiteral("root"), QStringLiteral("exact"),
                                      QStringLiteral("wildcard")};
    return quint8(modes.indexOf(value) + 1);
}

// Empty when the value names no scope.
std::optional<Scope> parseScope(const QString &value, const CanonTables &canon)
{
    Scope scope;
    auto flag = [&scope](int firstBook, int lastBook) {
        for (int book = firstBook; book <= lastBook; ++book)
            scope.books[book - 1] = 1;
    };
    // The same names the reader's scope entries give the statistics.
    if (value == QLatin1String("bible")) {
        flag(1, CanonTables::BookCount);
        scope.name = QCoreApplication::translate("SearchBooksMenu", "цялата Библия");
    } else if (value == QLatin1String("ot")) {
        flag(1, CanonTables::FirstNewTestamentBook - 1);
        scope.name = QCoreApplication::translate("SearchBooksMenu", "Стария Завет");
    } else if (value == QLatin1String("nt")) {
        flag(CanonTables::FirstNewTestamentBook, CanonTables::BookCount);
        scope.name = QCoreApplication::translate("SearchBooksMenu", "Новия Завет");
    } else {
        bool isNumber = false;
        int book = value.toInt(&isNumber, 10);
        if (!isNumber) {
            const auto found = std::find(canon.bookShortNames.begin(), canon.bookShortNames.end(), value);
            book = found == canon.bookShortNames.end() ? 0 : int(found - canon.bookShortNames.begin()) + 1;
        }
        if (!CanonTables::isValidBook(book))
            return std::nullopt;
        flag(book, book);
    }
    return scope;
}

// Opens the chosen translation only: files are taken in file-number order by the
// reader's rules, and scanning stops at the wanted one, so earlier files are
// indexed but later ones are never read.
// On failure returns false with the reason in `error`.
bool openChosen(const QString &dir, const QString &file, const QString &wanted, const CanonTables &canon,
                TranslationEntry &entry, QString &error)
{
    bool isIndex = wanted.isEmpty();
    const int wantedIndex = wanted.isEmpty() ? 0 : wanted.toInt(&isIndex, 10);
    const QString notFound = isIndex ? QStringLiteral("no translation at index %1").arg(wanted)
                                     : QStringLiteral("no translation named '%1'").arg(wanted);
    auto wantedAt = [&](const TranslationEntry &candidate, int index) {
        return isIndex ? index == wantedIndex : candidate.name == wanted;
    };

    if (!file.isEmpty()) {
        QString cause;
        const auto result = TranslationCatalogue::open(file, canon, entry, &cause);
        if (result == TranslationCatalogue::OpenResult::NotTranslation)
            error = QStringLiteral("not a valid translation file: %1").arg(file);
        else if (result != TranslationCatalogue::OpenResult::Opened)
            error = QStringLiteral("%1: %2").arg(TranslationCatalogue::describe(result, cause), file);
        else if (!wantedAt(entry, 0))
            error = notFound;
        return error.isEmpty();
    }

    if (!QFileInfo(dir).isDir()) {
        error = QStringLiteral("no such folder: %1").arg(dir);
        return false;
    }
    int index = 0;
    for (int number = 1; number <= TranslationCatalogue::MaxFiles; ++number) {
        const QString path = QStringLiteral("%1/translation.%2").arg(dir, QString::number(number));
        QString cause;
        const auto result = TranslationCatalogue::open(path, canon, entry, &cause);
        if (result != TranslationCatalogue::OpenResult::Opened) {
            if (result != TranslationCatalogue::OpenResult::Missing)
                warn(QStringLiteral("skipped %1: %2").arg(path, TranslationCatalogue::describe(result, cause)));
            continue;
        }
        if (wantedAt(entry, index))
            return true;
        entry.file->close();
        entry = TranslationEntry();
        ++index;
    }
    error = index == 0 ? QStringLiteral("no translation files in %1").arg(dir) : notFound;
    return false;
}

// The statistics as plain text: line breaks for <br> and <hr>, other tags dropped,
// the escaped characters back as typed.
QString plainStatistics(const QString &html)
{
    static const QRegularExpression lineBreak(QStringLiteral("<(br|hr)>"));
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.replace(lineBreak, QStringLiteral("\n"));
    text.remove(tag);
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

int run(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Searches a Lumaris translation and prints every verse found, one result line each."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption dirOption(QStringLiteral("dir"),
                                       QStringLiteral("Folder of translation.1 .. translation.99 (default: the "
                                                      "\"translations\" folder beside the reader)."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption fileOption(QStringLiteral("file"), QStringLiteral("One translation file."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption translationOption(
        QStringLiteral("translation"),
        QStringLiteral("Catalogue position (0 = the first translation found) or name of the translation (default 0)."),
        QStringLiteral("INDEX|NAME"));
    const QCommandLineOption modeOption(QStringLiteral("mode"),
                                        QStringLiteral("part (default), root, exact or wildcard (* and ?)."),
                                        QStringLiteral("MODE"));
    const QCommandLineOption anyOption(QStringLiteral("any"), QStringLiteral("Verses with any of the words."));
    const QCommandLineOption caseOption(QStringLiteral("case"), QStringLiteral("Distinguish upper and lower case."));
    const QCommandLineOption scopeOption(
        QStringLiteral("scope"), QStringLiteral("bible (default), ot, nt, or a book's short name or code 1..77."),
        QStringLiteral("SCOPE"));
    const QCommandLineOption statsOption(QStringLiteral("stats"),
                                         QStringLiteral("Print the statistics after the results."));
    parser.addOptions(
        {dirOption, fileOption, translationOption, modeOption, anyOption, caseOption, scopeOption, statsOption});
    parser.addPositionalArgument(QStringLiteral("WORDS"), QStringLiteral("The words to search."),
                                 QStringLiteral("WORDS..."));

    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(helpOption)) {
        writeOut(parser.helpText());
        return kFound;
    }
    if (parser.isSet(dirOption) && parser.isSet(fileOption))
        return fail(QStringLiteral("--dir and --file exclude each other"));
    const QStringList typed = parser.positionalArguments();
    if (typed.isEmpty())
        return fail(QStringLiteral("no words to search"));

    const quint8 mode = parser.isSet(modeOption) ? parseMode(parser.value(modeOption)) : 1;
    if (mode == 0)
        return fail(QStringLiteral("unknown mode '%1' (part, root, exact or wildcard)").arg(parser.value(modeOption)));
    const quint8 logic = parser.isSet(anyOption) ? 2 : 1;
    const int caseSensitivity = parser.isSet(caseOption) ? 1 : 0;
    const CanonTables canon;
    const QString scopeValue = parser.isSet(scopeOption) ? parser.value(scopeOption) : QStringLiteral("bible");
    const std::optional<Scope> scope = parseScope(scopeValue, canon);
    if (!scope)
        return fail(QStringLiteral("unknown book '%1'").arg(scopeValue));

    QStringList patterns;
    QString description;
    if (!SearchQuery::parse(typed.join(QLatin1Char(' ')), mode, logic, caseSensitivity, patterns, description))
        return fail(QStringLiteral("the query holds no word to search in this mode"));

    const QString dir = parser.isSet(dirOption)
                            ? parser.value(dirOption)
                            : QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    TranslationEntry entry;
    QString error;
    if (!openChosen(dir, parser.value(fileOption), parser.value(translationOption), canon, entry, error))
        return fail(error);
    // The reader accepts such a file and shows it empty; a search of it cannot mean anything.
    if (entry.bookStart[0] >= entry.file->size())
        return fail(QStringLiteral("%1 holds no verse lines").arg(entry.path));

    BookTallies tallies;
    qint32 found = 0;
    QString results;
    QString statistics;
    const bool read =
        SearchEngine(canon).searchTranslation(patterns, description, scope->books, entry, scope->name, caseSensitivity,
                                              logic, mode, tallies, found, results, statistics);
    entry.file->close();
    if (!read) {
        if (!statistics.isEmpty()) // the engine's notice: a query too complex, a file changed meanwhile
            return fail(plainStatistics(statistics).trimmed());
        return fail(QStringLiteral("cannot read %1").arg(entry.path));
    }
    writeOut(results);
    if (parser.isSet(statsOption))
        writeOut(plainStatistics(statistics));
    return found > 0 ? kFound : kNothingFound;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lumaris-search"));
    const int status = run(QCoreApplication::arguments());
    std::fflush(stdout);
    return status;
}
