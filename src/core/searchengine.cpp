#include "searchengine.h"

#include "searchpattern.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringConverter>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainObject", text);
}

const char kNoVerses[] =
    "<span style=\"color: rgb(0, 128, 255);\"><b>Няма стихове с това съдържание!</b></span><br><br>";
const char kOptionsHint[] =
    "<span style=\"color: rgb(160, 160, 160);\">От менюто на бутон \"Търси\" можете да изберете друг превод или опция "
    "за търсене.<br>При натискане на бутон \"Покажи превод\" ще се върнете в режим показване на текст.</span><br><br>";
const char kStatistics[] = "<hr><b>Статистика:</b><br>";
const char kTranslation[] = "Превод: <span style=\"color: rgb(0, 128, 255);\">%1</span>.<br>";
const char kSearchIn[] = "Търсене в <span style=\"color: rgb(0, 128, 255);\">%1</span>.<br>";
const char kTheBook[] = "книгата %1";
const char kFound[] =
    ": <span style=\"color: rgb(255, 0, 0);\">%1</span> <span style=\"color: rgb(160, 160, 160);\">(от "
    "общо %2)</span>";
const char kOccurrences[] =
    "<br>Брой срещания на '<b>%1</b>' в откритите стихове: <span style=\"color: rgb(255, 0, 0);\">%2</span>";
const char kClosingRule[] = "<hr>";
const char kTooComplex[] =
    "<span style=\"color: rgb(255, 0, 0);\"><b>Запитването е твърде сложно!</b></span><br><br>"
    "<span style=\"color: rgb(160, 160, 160);\">Търсенето беше прекъснато, за да не блокира програмата. "
    "Опитайте с по-малко знаци * и ? или с по-дълги части от думите.</span><br><br>";
const char kFileChanged[] =
    "<span style=\"color: rgb(255, 0, 0);\"><b>Файлът на превода е променен, докато програмата работи.</b></span>"
    "<br><br><span style=\"color: rgb(160, 160, 160);\">Стартирайте програмата отново, за да търсите в новия "
    "текст.</span><br><br>";

// Verse lines this short (line break included) stand for verses the translation lacks.
constexpr qsizetype kMissingVerseLength = 5;

// UTF-8 spends at most three bytes on one UTF-16 character (four on a surrogate
// pair), so a line of this many bytes is longer than a missing verse's line.
constexpr qsizetype kSurelyLongLine = 3 * (kMissingVerseLength + 1);

// Decodes a line of valid UTF-8 into out (room for one unit per byte) and returns
// the end of the text, or null for anything else (invalid bytes, a byte order mark),
// which is then left to QStringDecoder. Faster than the general decoder on
// Cyrillic text, and the result is the same: valid UTF-8 has one decoding.
char16_t *decodeValidUtf8(const uchar *in, const uchar *end, char16_t *out)
{
    constexpr qsizetype Block = 16;
    while (in < end) {
        // Runs of ASCII go a block at a time, through loops the compiler vectorises.
        while (end - in >= Block) {
            uchar high = 0;
            for (qsizetype k = 0; k < Block; ++k)
                high |= in[k];
            if (high & 0x80)
                break;
            for (qsizetype k = 0; k < Block; ++k)
                out[k] = in[k];
            in += Block;
            out += Block;
        }
        if (in == end)
            break;
        const uint lead = *in;
        if (lead < 0x80) {
            *out++ = char16_t(lead);
            ++in;
            continue;
        }
        const auto continuation = [&in, end](int k) { return end - in > k && (in[k] & 0xC0) == 0x80; };
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (!continuation(1))
                return nullptr;
            *out++ = char16_t(((lead & 0x1F) << 6) | (in[1] & 0x3F));
            in += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (!continuation(1) || !continuation(2))
                return nullptr;
            const uint u = ((lead & 0x0F) << 12) | ((in[1] & 0x3F) << 6) | (in[2] & 0x3F);
            if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || u == 0xFEFF)
                return nullptr;
            *out++ = char16_t(u);
            in += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            if (!continuation(1) || !continuation(2) || !continuation(3))
                return nullptr;
            const uint u = ((lead & 0x07) << 18) | ((in[1] & 0x3F) << 12) | ((in[2] & 0x3F) << 6) | (in[3] & 0x3F);
            if (u < 0x10000 || u > 0x10FFFF)
                return nullptr;
            *out++ = QChar::highSurrogate(u);
            *out++ = QChar::lowSurrogate(u);
            in += 4;
        } else {
            return nullptr;
        }
    }
    return out;
}

// The patterns of one search and the first occurrences found while testing a line.
class LineTest
{
public:
    static constexpr qsizetype Unknown = -1;
    static constexpr qsizetype Absent = -2;

    LineTest(const QStringList &patterns, quint8 wordLogic, quint8 mode, Qt::CaseSensitivity cs)
        : logic(wordLogic)
    {
        compiled.reserve(size_t(patterns.size()));
        for (const QString &pattern : patterns) {
            compiled.emplace_back(pattern, mode == 1, cs);
            byteFilters = byteFilters || compiled.back().hasByteFilter();
        }
        first.resize(compiled.size());
    }

    // False when the raw line (at least kSurelyLongLine bytes, no markup) certainly
    // does not match, so it need not be decoded.
    bool mayMatch(QByteArrayView utf8) const
    {
        if (!byteFilters)
            return true;
        auto mayOccur = [utf8](const SearchPattern &pattern) { return pattern.mayOccurIn(utf8); };
        if (logic == 1)
            return std::all_of(compiled.begin(), compiled.end(), mayOccur);
        return compiled.empty() || std::any_of(compiled.begin(), compiled.end(), mayOccur);
    }

    // Logic 1: every pattern, tried in order until one fails. Any other logic: the
    // first pattern found is enough. No patterns: every line matches.
    bool matches(QStringView line)
    {
        std::fill(first.begin(), first.end(), Unknown);
        if (logic == 1) {
            for (size_t i = 0; i < compiled.size(); ++i) {
                first[i] = compiled[i].indexIn(line, 0);
                if (first[i] < 0)
                    return false;
            }
            return true;
        }
        for (size_t i = 0; i < compiled.size(); ++i) {
            first[i] = compiled[i].indexIn(line, 0);
            if (first[i] >= 0)
                return true;
            first[i] = Absent;
        }
        return compiled.empty();
    }

    // Adds the occurrences in a line that matched, reusing what matches() found.
    void count(QStringView line, std::vector<qint32> &occurrences) const
    {
        for (size_t i = 0; i < compiled.size(); ++i) {
            if (first[i] != Absent)
                occurrences[i] += compiled[i].count(line, first[i]);
        }
    }

    size_t size() const { return compiled.size(); }

    bool tooComplex() const
    {
        return std::any_of(compiled.begin(), compiled.end(), [](const SearchPattern &p) { return p.tooComplex(); });
    }

private:
    quint8 logic;
    std::vector<SearchPattern> compiled;
    std::vector<qsizetype> first;
    bool byteFilters = false;
};

// What a scan adds to: the per-book tallies, the counts and the result lines.
struct ScanTally {
    BookTallies &bookHits;
    qint32 &found;
    int &searched;
    std::vector<qint32> &occurrences;
    QString &resultText;
    // Set when a pattern ran into the match limit; the scan stops there.
    bool tooComplex = false;
};

// Reads the verse lines from the first book in scope to the end of that run of
// books, adding what it finds to the tally; false when a read fails.
bool scanBooks(const CanonTables &canon, QFile &file, const TranslationEntry &translation, const ScopeFlags &scopeBooks,
               int firstBook, LineTest &test, ScanTally &tally)
{
    if (!file.seek(translation.bookStart[firstBook - 1]))
        return false;
    const quint8 *chapters =
        translation.lineChapter ? translation.lineChapter : canon.chapterTable(translation.orthodox);

    // One line buffer and one decoded line for the whole scan: no allocation per line.
    char buffer[TranslationCatalogue::LineBufferSize];
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const qsizetype lineCapacity = decoder.requiredSpace(TranslationCatalogue::LineBufferSize);
    QString line(lineCapacity, Qt::Uninitialized);
    QString chapterText;
    int currentBook = 0;

    for (int k = canon.firstLineOfBook(firstBook); k < CanonTables::LineCount; ++k) {
        const int book = canon.lineBook[k];
        if (book != currentBook) {
            currentBook = book;
            tally.bookHits[book - 1].fullName = canon.bookNames[book - 1];
            tally.bookHits[book - 1].shortName = canon.bookShortNames[book - 1];
        }
        if (scopeBooks[book - 1] != 1)
            break;

        const qint64 length = TranslationCatalogue::readVerseLine(file, buffer);
        if (length < 0) {
            if (!file.atEnd())
                return false;
            break;
        }
        const bool markup = std::memchr(buffer, '<', size_t(length)) != nullptr;
        // Most lines can be ruled out on their raw bytes, without decoding them.
        if (!markup && length >= kSurelyLongLine && !test.mayMatch(QByteArrayView(buffer, length))) {
            ++tally.searched;
            continue;
        }
        line.resize(lineCapacity);
        auto *start = reinterpret_cast<char16_t *>(line.data());
        const auto *bytes = reinterpret_cast<const uchar *>(buffer);
        char16_t *end = decodeValidUtf8(bytes, bytes + length, start);
        if (!end)
            end = reinterpret_cast<char16_t *>(decoder.appendToBuffer(line.data(), QByteArrayView(buffer, length)));
        line.resize(end - start);
        if (line.size() <= kMissingVerseLength)
            continue;

        if (markup)
            SearchEngine::stripTags(line);
        ++tally.searched;
        const bool matched = test.matches(line);
        if (test.tooComplex()) {
            tally.tooComplex = true;
            return false;
        }
        if (!matched)
            continue;

        ++tally.found;
        test.count(line, tally.occurrences);
        if (test.tooComplex()) {
            tally.tooComplex = true;
            return false;
        }
        // The text view parses this form back into a reference, so it is fixed, not translatable.
        tally.resultText += tally.bookHits[book - 1].shortName;
        tally.resultText += QLatin1Char(' ');
        chapterText.setNum(chapters[k]);
        tally.resultText += chapterText;
        tally.resultText += QLatin1Char(':');
        tally.resultText += line;
        tally.resultText += QLatin1Char('\n');
        ++tally.bookHits[book - 1].hits;
    }
    return true;
}

} // namespace

SearchEngine::SearchEngine(const CanonTables &canonTables)
    : canon(canonTables)
{
}

QString SearchEngine::optionsHint()
{
    return tr(kOptionsHint);
}

void SearchEngine::stripTags(QString &line)
{
    // Works on the string's own storage, so a reused line buffer keeps its capacity.
    // Nothing before a removed tag can hold "<" or ">", so each round searches on
    // from where the last tag began.
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = line.indexOf(QLatin1Char('<'), from);
        if (open < 0)
            return;
        const qsizetype close = line.indexOf(QLatin1Char('>'), from);
        if (close < open)
            return;
        QChar *text = line.data();
        std::copy(text + close + 1, text + line.size(), text + open);
        line.resize(line.size() - (close + 1 - open));
        from = open;
    }
}

QString SearchEngine::displayForm(const QString &pattern)
{
    QString shown = pattern;
    shown.remove(QStringLiteral("\\W"), Qt::CaseSensitive);
    shown.replace(QStringLiteral("\\w*"), QStringLiteral("*"), Qt::CaseSensitive);
    shown.replace(QStringLiteral("\\w"), QStringLiteral("?"), Qt::CaseSensitive);
    return shown;
}

bool SearchEngine::searchTranslation(const QStringList &patterns, const QString &description,
                                     const ScopeFlags &scopeBooks, const TranslationEntry &translation,
                                     const QString &scopeName, int caseSensitivity, quint8 logic, quint8 mode,
                                     BookTallies &bookHits, qint32 &found, QString &resultText,
                                     QString &statistics) const
{
    QFile *file = translation.file.get();
    if (!file || !file->isOpen())
        return false;
    if (!TranslationCatalogue::isUnchanged(translation)) {
        statistics = tr(kFileChanged);
        return false;
    }

    const Qt::CaseSensitivity cs = caseSensitivity == 1 ? Qt::CaseSensitive : Qt::CaseInsensitive;
    LineTest test(patterns, logic, mode, cs);
    std::vector<qint32> occurrences(test.size(), 0);
    int searched = 0;

    const auto firstFlagged = std::find(scopeBooks.begin(), scopeBooks.end(), quint8(1));
    const int firstBook = firstFlagged == scopeBooks.end() ? 0 : int(firstFlagged - scopeBooks.begin()) + 1;

    if (firstBook > 0) {
        ScanTally tally{bookHits, found, searched, occurrences, resultText};
        if (!scanBooks(canon, *file, translation, scopeBooks, firstBook, test, tally)) {
            if (tally.tooComplex)
                statistics = tr(kTooComplex);
            return false;
        }
    }

    if (found == 0)
        statistics += tr(kNoVerses) + optionsHint();
    statistics += tr(kStatistics);
    statistics += tr(kTranslation).arg(translation.name);
    const QString firstBookName = firstBook > 0 ? canon.bookNames[firstBook - 1] : QString();
    statistics += tr(kSearchIn).arg(scopeName.isEmpty() ? tr(kTheBook).arg(firstBookName) : scopeName);
    statistics += description;
    statistics += tr(kFound).arg(QString::number(found), QString::number(searched));
    if (found > 0) {
        const QString occurrenceLine = tr(kOccurrences);
        for (int i = 0; i < patterns.size(); ++i)
            statistics +=
                occurrenceLine.arg(displayForm(patterns.at(i)).toHtmlEscaped(), QString::number(occurrences[i]));
    }
    statistics += tr(kClosingRule);
    return true;
}
