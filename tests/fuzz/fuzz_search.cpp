// The search path as the window runs it: query text -> request -> engine, on a
// small translation whose verses carry stress marks, a decomposed «ѝ», markup and
// punctuation. The first three bytes choose mode, logic and case; the rest is the
// text of the search box.
#include "common/fixturewriter.h"
#include "core/searchengine.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Book searched: Ruth, 85 verse lines, so one input costs little.
constexpr quint8 kScopeBook = 8;

const QByteArray kVerses[] = {
    "Бо́г е любо́в, и Го́сподь е пастир мой.",
    "И ѝ рече: върви́ си, дъще моя; и тя си оти́де.",
    "и\xcc\x80 каза: «Ще дойда» — и дойде.",
    "In the beginning <i>God</i> created the heaven_and the earth.",
    "благодат и мир; blessed be the LORD, 12 000 души.",
    "\\W\\w* (*LIMIT_MATCH=1) a**b?? \\\\",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const CanonTables canon;
    static QTemporaryDir dir;
    static TranslationEntry entry;
    static const bool prepared = [] {
        FixtureShape shape;
        shape.text = [](int line, int, int, int) { return kVerses[line % std::size(kVerses)]; };
        shape.lineCount = canon.endLineOfBook(kScopeBook);
        const QString path = dir.filePath(QStringLiteral("translation.1"));
        return FixtureWriter::write(path, canon, shape) && TranslationCatalogue::openTranslation(path, canon, entry);
    }();
    if (!prepared || size < 3)
        return 0;

    const auto mode = engine::Mode(1 + data[0] % 4);
    const auto logic = engine::Logic(1 + data[1] % 2);
    const auto caseMode = engine::Case(data[2] % 2);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));

    // A text past the bound of a query is refused at the cost of the bound; the
    // search then goes on with the text cut there, so that long inputs still reach
    // the engine (if they hold no more words than a query may).
    bool tooLong = false;
    std::optional<SearchRequest> request = SearchRequest::parse(text, mode, logic, caseMode, &tooLong);
    if (tooLong)
        request = SearchRequest::parse(text.left(qsizetype(engine::MaxQueryCharacters)), mode, logic, caseMode);
    if (!request)
        return 0;
    request->translation = &entry;
    request->scope = SearchScope::ofBook(kScopeBook);
    const SearchResult result = SearchEngine::search(*request);
    // What the results page and its highlighter take from a search.
    const QString lines = result.lines();
    const QStringList patterns = request->highlightPatterns();
    const QString description = request->description();
    static_cast<void>(lines.size() + patterns.size() + description.size());
    return 0;
}
