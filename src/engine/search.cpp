#include "search.h"

#include "booknames.h"
#include "utf8.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

// Verse lines this short (in UTF-16 units, line break included) stand for verses
// the translation lacks.
constexpr std::size_t kMissingVerseLength = 5;
// A line of this many bytes holds more than kMissingVerseLength characters.
constexpr std::size_t kSurelyLongLine = 3 * (kMissingVerseLength + 1);

// The whole text searched at once is one long subject: a word that takes many
// steps at many places may run past this where no single line would, and then
// the rest is searched line by line under the line's limit.
constexpr std::uint32_t kTextMatchLimit = 5'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;

constexpr std::size_t kNone = std::string_view::npos;

struct CodeDeleter {
    void operator()(pcre2_code *code) const { pcre2_code_free(code); }
};
struct DataDeleter {
    void operator()(pcre2_match_data *data) const { pcre2_match_data_free(data); }
};
struct ContextDeleter {
    void operator()(pcre2_match_context *context) const { pcre2_match_context_free(context); }
};

// The expressions of one search, compiled once and run on many lines.
class Matcher
{
public:
    Matcher(const Query &query, Case caseMode)
        : lineContext(pcre2_match_context_create(nullptr))
        , textContext(pcre2_match_context_create(nullptr))
        , data(pcre2_match_data_create(1, nullptr))
    {
        pcre2_set_match_limit(lineContext.get(), LineMatchLimit);
        pcre2_set_match_limit(textContext.get(), kTextMatchLimit);
        pcre2_set_depth_limit(textContext.get(), kDepthLimit);
        std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_NO_UTF_CHECK;
        if (caseMode == Case::Ignored)
            options |= PCRE2_CASELESS;
        const bool plain = query.mode == Mode::Part;
        // A literal takes no Unicode properties; its caseless matching of UTF-8 is Unicode's all the same.
        if (plain)
            options = (options & ~std::uint32_t(PCRE2_UCP)) | PCRE2_LITERAL;
        for (const QueryWord &word : query.words) {
            const std::string source =
                plain ? word.expression : std::string("(?<=") + NonWordClass + ")" + word.expression;
            int errorCode = 0;
            PCRE2_SIZE errorOffset = 0;
            pcre2_code *code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), options,
                                             &errorCode, &errorOffset, nullptr);
            if (code)
                pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
            codes.emplace_back(code);
        }
    }

    std::size_t size() const { return codes.size(); }

    // Start of the first match of expression i in subject[0, end) at or after
    // `from`, or kNone. A valid expression that matches nothing is kNone too.
    // `wholeText`: the subject is many lines, searched under the larger limit.
    std::size_t find(std::size_t i, const char *subject, std::size_t end, std::size_t from, bool wholeText = false)
    {
        pcre2_code *code = codes[i].get();
        if (!code || from > end)
            return kNone;
        const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject), end, from, PCRE2_NO_UTF_CHECK,
                                   data.get(), wholeText ? textContext.get() : lineContext.get());
        if (rc >= 0)
            return pcre2_get_ovector_pointer(data.get())[0];
        if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
            rc == PCRE2_ERROR_JIT_STACKLIMIT)
            tooComplex = true;
        return kNone;
    }

    bool tooComplex = false;

private:
    std::vector<std::unique_ptr<pcre2_code, CodeDeleter>> codes;
    std::unique_ptr<pcre2_match_context, ContextDeleter> lineContext;
    std::unique_ptr<pcre2_match_context, ContextDeleter> textContext;
    std::unique_ptr<pcre2_match_data, DataDeleter> data;
};

// What the whole-text search tells of a word in one line, beside the start of its
// first occurrence there: that it has none, or nothing.
constexpr std::size_t kUnknown = kNone - 1;
constexpr std::size_t kAbsent = kNone - 2;

// Tests verse lines against every word of a request and counts occurrences.
class LineTest
{
public:
    LineTest(Matcher &wordMatcher, Logic wordLogic)
        : matcher(wordMatcher)
        , logic(wordLogic)
        , first(wordMatcher.size())
    {
    }

    // All: every word, tried in order until one fails. Any: the first word found is
    // enough. No words: every line matches.
    // `known`: for the first words, what the whole-text search tells of them in this
    // line (a start, kAbsent or kUnknown); a word it told of is not looked for again.
    bool matches(std::string_view line, const std::vector<std::size_t> &known)
    {
        for (std::size_t i = 0; i < first.size(); ++i)
            first[i] = i < known.size() ? known[i] : kUnknown;
        // A word known to be in the line decides an Any line before any other is looked
        // for: otherwise each line would cost a look for every word of a long query.
        if (logic == Logic::Any && std::any_of(first.begin(), first.end(), isStart))
            return true;
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (first[i] == kUnknown) {
                const std::size_t at = matcher.find(i, line.data(), line.size(), 0);
                first[i] = at == kNone ? kAbsent : at;
            }
            if (logic == Logic::All && first[i] == kAbsent)
                return false;
            if (logic != Logic::All && first[i] != kAbsent)
                return true;
        }
        return logic == Logic::All || first.empty();
    }

    // Adds the occurrences in a line that matched: each search starts one character
    // after the start of the previous occurrence.
    void count(std::string_view line, std::vector<long long> &occurrences)
    {
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (first[i] == kAbsent)
                continue;
            // Words after the one that decided an Any line are looked for now.
            const std::size_t start = first[i] == kUnknown ? matcher.find(i, line.data(), line.size(), 0) : first[i];
            for (std::size_t at = start; at != kNone;
                 at = matcher.find(i, line.data(), line.size(), utf8::nextCharacter(line, at))) {
                ++occurrences[i];
                if (at >= line.size())
                    break;
            }
        }
    }

private:
    static bool isStart(std::size_t at) { return at != kUnknown && at != kAbsent; }

    Matcher &matcher;
    Logic logic;
    std::vector<std::size_t> first;
};

// Lines that the whole-text search cannot vouch for: the line as searched differs
// from its bytes in the file (markup, a byte order mark, cut at MaxLineLength) or
// the text is not well-formed.
bool lineNeedsOwnLook(std::string_view raw, std::size_t fullLength)
{
    return fullLength > MaxLineLength || utf8::startsWithByteOrderMark(raw);
}

class Scan
{
public:
    Scan(const TranslationText &scanned, const Request &asked, const HitSink &hitSink, Result &found)
        : text(scanned)
        , request(asked)
        , sink(hitSink)
        , result(found)
        , matcher(asked.query, asked.caseMode)
        , test(matcher, asked.logic)
        , numbering(scanned.header().numbering)
    {
        found.occurrences.assign(asked.query.words.size(), 0);
    }

    void run(int startLine, int endLine);
    bool tooComplex() const { return matcher.tooComplex; }

private:
    // `plain`: the line is known to be well-formed, without markup or a byte order
    // mark, and not cut, so it is searched as it is in the file. `known`: what the
    // whole-text search tells of the first words in it (see LineTest::matches).
    void look(int k, bool plain = false, const std::vector<std::size_t> &known = {});
    bool runSlowly(int startLine, int endLine) const;
    int lineAt(std::size_t offset) const;

    const TranslationText &text;
    const Request &request;
    const HitSink &sink;
    Result &result;
    Matcher matcher;
    LineTest test;
    Numbering numbering;
    std::string scratch;
};

int Scan::lineAt(std::size_t offset) const
{
    // The last line start at or before the offset.
    int low = 0, high = text.lineCount();
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (text.lineStart(middle) <= offset)
            low = middle;
        else
            high = middle;
    }
    return low;
}

void Scan::look(int k, bool plain, const std::vector<std::size_t> &known)
{
    const std::string_view raw = text.line(k);
    std::string_view line = raw;
    const bool markup = !plain && std::memchr(raw.data(), '<', raw.size()) != nullptr;
    const bool rewrite =
        !plain && (markup || utf8::startsWithByteOrderMark(raw) || utf8::firstInvalid(raw) != utf8::npos);
    if (rewrite) {
        scratch.clear();
        utf8::appendDecoded(scratch, raw);
        line = scratch;
    }
    if (raw.size() < kSurelyLongLine && utf8::utf16Length(line) <= kMissingVerseLength)
        return;
    if (markup) {
        stripTags(scratch);
        line = scratch;
    }
    if (!test.matches(line, known))
        return;
    if (request.countOccurrences)
        test.count(line, result.occurrences);

    const Canon &canon = Canon::instance();
    Hit hit;
    hit.line = k;
    hit.book = canon.bookOfLine(k);
    hit.chapter = canon.chapterOfLine(k, numbering);
    ++result.found;
    ++result.bookHits[std::size_t(hit.book - 1)];
    ++result.testamentHits[hit.book < FirstNewTestamentBook ? 0 : 1];
    if (sink) {
        hit.text = line;
        sink(hit);
        return;
    }
    if (rewrite) {
        result.rewritten.push_back(scratch);
        line = result.rewritten.back();
    }
    hit.text = line;
    result.hits.push_back(hit);
}

bool Scan::runSlowly(int startLine, int endLine) const
{
    if (!request.query.isLocal() || request.query.isEmpty())
        return true;
    const std::string_view bytes = text.bytes();
    const std::size_t from = text.lineStart(startLine);
    return utf8::firstInvalid(bytes.substr(from, text.lineStart(endLine) - from)) != utf8::npos;
}

void Scan::run(int startLine, int endLine)
{
    std::vector<int> ownLook;
    for (int k = startLine; k < endLine; ++k) {
        const std::size_t fullLength = text.lineStart(k + 1) - text.lineStart(k);
        const std::string_view raw = text.line(k);
        if (lineNeedsOwnLook(raw, fullLength))
            ownLook.push_back(k);
        if (raw.size() >= kSurelyLongLine && !utf8::startsWithByteOrderMark(raw)) {
            ++result.searched;
        } else {
            scratch.clear();
            utf8::appendDecoded(scratch, raw);
            if (utf8::utf16Length(scratch) > kMissingVerseLength)
                ++result.searched;
        }
    }

    if (runSlowly(startLine, endLine)) {
        for (int k = startLine; k < endLine && !matcher.tooComplex; ++k)
            look(k);
        return;
    }

    // Markup can join text only within a line: lines with it need their own look.
    const std::string_view bytes = text.bytes();
    const std::size_t regionEnd = text.lineStart(endLine);
    for (std::size_t at = text.lineStart(startLine); at < regionEnd;) {
        const void *found = std::memchr(bytes.data() + at, '<', regionEnd - at);
        if (!found)
            break;
        const int k = lineAt(std::size_t(static_cast<const char *>(found) - bytes.data()));
        ownLook.push_back(k);
        at = text.lineStart(k + 1);
    }
    std::sort(ownLook.begin(), ownLook.end());
    ownLook.erase(std::unique(ownLook.begin(), ownLook.end()), ownLook.end());

    // The whole text is searched at once for lines worth a look: a word found in a
    // line as searched is found at the same place in the whole text. All needs the
    // first word in each verse; Any one of the words.
    const std::size_t filters = request.logic == Logic::All ? 1 : matcher.size();
    // The match limit counts the whole text as one subject: a word that takes many
    // steps at each of many places may reach it where no single line would. Then
    // the rest is searched line by line.
    bool gaveUp = false;
    auto findFrom = [&](std::size_t i, std::size_t from) {
        const std::size_t found = matcher.find(i, bytes.data(), regionEnd, from, true);
        if (matcher.tooComplex) {
            matcher.tooComplex = false;
            gaveUp = true;
        }
        return found;
    };
    std::vector<std::size_t> next(filters);
    std::vector<std::size_t> known(filters);
    int resume = startLine;
    for (std::size_t i = 0; i < filters; ++i)
        next[i] = findFrom(i, text.lineStart(startLine));
    auto own = ownLook.begin();
    while (!gaveUp && !matcher.tooComplex) {
        std::size_t nearest = *std::min_element(next.begin(), next.end());
        int k = nearest == kNone ? endLine : lineAt(nearest);
        if (own != ownLook.end() && *own <= k)
            k = *own;
        if (k >= endLine) {
            resume = endLine;
            break;
        }
        const bool special = own != ownLook.end() && *own == k;
        const std::size_t lineStart = text.lineStart(k);
        const std::size_t cursor = text.lineStart(k + 1);
        if (special) {
            look(k);
        } else {
            // Every filter's next match lies at or after this line's start. One that
            // starts past the line's first byte lies wholly in the line and looks
            // behind at the line's own text, so it is the line's first occurrence too;
            // at the first byte only a plain word can be taken as it is. One past the
            // line means none in it: a match in the line alone is one in the whole text.
            for (std::size_t i = 0; i < filters; ++i) {
                if (next[i] >= cursor)
                    known[i] = kAbsent;
                else if (next[i] > lineStart || request.query.mode == Mode::Part)
                    known[i] = next[i] - lineStart;
                else
                    known[i] = kUnknown;
            }
            look(k, true, known);
        }
        resume = k + 1;
        while (own != ownLook.end() && *own <= k)
            ++own;
        for (std::size_t i = 0; i < filters && !gaveUp; ++i) {
            if (next[i] != kNone && next[i] < cursor)
                next[i] = findFrom(i, cursor);
        }
    }
    for (int k = resume; gaveUp && k < endLine && !matcher.tooComplex; ++k)
        look(k);
}

} // namespace

int SearchScope::firstBook() const
{
    switch (scopeKind) {
    case Kind::WholeBible:
    case Kind::OldTestament:
        return 1;
    case Kind::NewTestament:
        return FirstNewTestamentBook;
    case Kind::Book:
        break;
    }
    return bookCode;
}

int SearchScope::lastBook() const
{
    switch (scopeKind) {
    case Kind::WholeBible:
    case Kind::NewTestament:
        return BookCount;
    case Kind::OldTestament:
        return FirstNewTestamentBook - 1;
    case Kind::Book:
        break;
    }
    return bookCode > 0 ? bookCode : -1;
}

std::string SearchScope::name() const
{
    switch (scopeKind) {
    case Kind::WholeBible:
        return "цялата Библия";
    case Kind::OldTestament:
        return "Стария Завет";
    case Kind::NewTestament:
        return "Новия Завет";
    case Kind::Book:
        break;
    }
    return std::string("книгата ") + (bookCode > 0 ? bookName(bookCode).fullName : "");
}

std::optional<SearchScope> SearchScope::fromWord(std::string_view word)
{
    if (word == "bible")
        return wholeBible();
    if (word == "ot")
        return oldTestament();
    if (word == "nt")
        return newTestament();
    if (!word.empty() && word.size() <= 3 && word.find_first_not_of("0123456789") == std::string_view::npos) {
        const int code = std::stoi(std::string(word));
        return isValidBook(code) ? std::optional<SearchScope>(ofBook(code)) : std::nullopt;
    }
    const std::vector<int> books = booksMatching(word);
    return books.size() == 1 ? std::optional<SearchScope>(ofBook(books.front())) : std::nullopt;
}

void stripTags(std::string &line)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = line.find('<', from);
        if (open == std::string::npos)
            return;
        const std::size_t close = line.find('>', from);
        if (close == std::string::npos || close < open)
            return;
        line.erase(open, close + 1 - open);
        from = open;
    }
}

Result search(const TranslationText &text, const Request &asked, const HitSink &sink)
{
    // Words with the same expression (a word typed twice, "a*" and "a**") find the
    // same verses and the same occurrences: each expression is compiled, searched
    // and counted once, and its count given to every word that has it. A pasted
    // text repeats its commonest words many times over.
    Request request = asked;
    request.query.words.clear();
    std::vector<std::size_t> slotOfWord;
    std::unordered_map<std::string_view, std::size_t> slotOfExpression;
    for (const QueryWord &word : asked.query.words) {
        const auto slot = slotOfExpression.emplace(word.expression, request.query.words.size());
        if (slot.second)
            request.query.words.push_back(word);
        slotOfWord.push_back(slot.first->second);
    }

    Result result;
    Scan scan(text, request, sink, result);
    const int firstBook = request.scope.firstBook();
    if (firstBook > 0) {
        const Canon &canon = Canon::instance();
        const int startLine = std::min(canon.firstLineOf(firstBook), text.lineCount());
        const int endLine = std::min(canon.endLineOf(request.scope.lastBook()), text.lineCount());
        scan.run(startLine, endLine);
    }
    if (scan.tooComplex())
        result.status = SearchStatus::TooComplex;
    std::vector<long long> occurrences;
    for (const std::size_t slot : slotOfWord)
        occurrences.push_back(result.occurrences[slot]);
    result.occurrences = std::move(occurrences);
    return result;
}

} // namespace engine
