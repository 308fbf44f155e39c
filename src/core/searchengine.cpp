/*
 * Turns the reader's search box text into an engine request and runs the engine's search over a
 * translation's open file, converting between QString and the engine's UTF-8 std::string only at
 * these edges. SearchEngine::search first checks that the catalogue's file is still open and
 * unchanged, then loads the text over the catalogue's line index and searches it. A SearchResult
 * keeps that loaded text through a shared pointer, because the hits point into it, until takeLines
 * lets it go.
 */
#include "searchengine.h"

#include "engine/statistics.h"

namespace {

QString fromUtf8(const std::string &text)
{
    // The size is passed explicitly, so the whole string is converted, zero bytes included.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toUtf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

std::optional<SearchRequest> SearchRequest::parse(const QString &text, engine::Mode mode, engine::Logic logic,
                                                  engine::Case caseMode, bool *tooLong)
{
    SearchRequest request;
    request.query = engine::parseQuery(toUtf8(text), mode);
    // Set before the empty check, so a caller learns of an overlong query even when no request
    // comes back.
    if (tooLong)
        *tooLong = request.query.tooLong;
    if (request.query.isEmpty())
        return std::nullopt;
    request.logic = logic;
    request.caseMode = caseMode;
    return request;
}

QString SearchRequest::tooLongMessage()
{
    return fromUtf8(engine::tooLongMessage());
}

Qt::CaseSensitivity SearchRequest::caseSensitivity() const
{
    return caseMode == engine::Case::Kept ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

QStringList SearchRequest::highlightPatterns() const
{
    QStringList patterns;
    for (const engine::QueryWord &word : query.words)
        patterns.append(fromUtf8(word.pattern));
    patterns.removeDuplicates();
    return patterns;
}

QString SearchRequest::description() const
{
    return fromUtf8(engine::page::description(*this));
}

int SearchResult::bookHits(int book) const
{
    // Book codes start at 1: book 1 reads slot 0, and an invalid code counts 0 hits.
    return engine::isValidBook(book) ? scan.bookHits[size_t(book - 1)] : 0;
}

int SearchResult::testamentHits(int testament) const
{
    // Testament 1 reads slot 0 and testament 2 reads slot 1; any other number counts 0.
    return testament == 1 || testament == 2 ? scan.testamentHits[size_t(testament - 1)] : 0;
}

QString SearchResult::lines() const
{
    return fromUtf8(utf8Lines());
}

QString SearchResult::takeLines()
{
    const std::string out = utf8Lines();
    // The lines are built first, since the hits point into source. Assigning fresh containers
    // frees their memory, which clear() would keep.
    scan.hits = std::vector<engine::Hit>();
    scan.rewritten = std::deque<std::string>();
    source.reset();
    return fromUtf8(out);
}

std::string SearchResult::utf8Lines() const
{
    // Sized first and written once: growing a text of megabytes step by step costs
    // more in copies and fresh pages than the search itself.
    constexpr std::size_t referenceRoom = 32;
    std::size_t size = 0;
    for (const engine::Hit &hit : scan.hits)
        size += referenceRoom + hit.text.size() + 1;
    std::string out;
    out.reserve(size);
    for (const engine::Hit &hit : scan.hits) {
        out += engine::bookName(hit.book).shortName;
        out += ' ';
        out += std::to_string(hit.chapter);
        out += ':';
        out += hit.text;
        out += '\n';
    }
    return out;
}

QString SearchEngine::optionsHint()
{
    return fromUtf8(engine::page::optionsHint());
}

SearchResult SearchEngine::search(const SearchRequest &request)
{
    SearchResult result;
    const TranslationEntry *translation = request.translation;
    // The default result is Status::Unreadable with empty statistics.
    if (!translation || !translation->file || !translation->file->isOpen())
        return result;
    if (!TranslationCatalogue::isUnchanged(*translation)) {
        result.outcome = SearchResult::Status::FileChanged;
        result.text = fromUtf8(engine::page::fileChanged());
        return result;
    }
    // The catalogue's own open file and lines: the search reads what the chapter page shows.
    auto source = std::make_shared<engine::TranslationText>();
    const std::shared_ptr<const engine::LineMap> lines =
        translation->index.valid() ? translation->index.get() : nullptr;
    // A missing or invalid index, or a failed load, also leaves the result Unreadable.
    if (!lines || source->load(*translation->file, lines) != engine::FileStatus::Ok)
        return result;

    result.scan = engine::search(*source, request);
    result.source = std::move(source);
    if (result.scan.status == engine::SearchStatus::TooComplex) {
        result.outcome = SearchResult::Status::TooComplex;
        result.text = fromUtf8(engine::page::tooComplex());
        result.scan = engine::Result();
        return result;
    }
    result.outcome = SearchResult::Status::Ok;
    result.text = fromUtf8(engine::page::statistics(request, result.scan, toUtf8(translation->name)));
    if (result.source->hasTrailingText())
        result.text.prepend(fromUtf8(engine::page::extraLines()));
    return result;
}
