/*
 * Builds the rich-text pieces of a results page: fixed notices, the statistics block that follows
 * the result lines, and plain-text forms of both. Each fixed notice goes through
 * colours::withColours once and is cached in a function-local static. Templates with %1/%2 slots
 * are coloured first and filled by format() afterwards, so inserted values such as a translation
 * name or the typed words never pass through colour substitution. User text goes through escaped()
 * before it enters the markup, and plainText() undoes both the tags and those escapes.
 */
#include "statistics.h"

#include "colours.h"
#include "strings.h"

#include <initializer_list>

namespace engine::page {

namespace {

// Page texts name their colours ("{accent}", "{grey}", "{warning}": see colours.h).
const char kNoVerses[] = "<span style=\"color: {accent};\"><b>Няма стихове с това съдържание!</b></span><br><br>";
const char kOptionsHint[] =
    "<span style=\"color: {grey};\">От менюто на бутон \"Търси\" можете да изберете друг превод или опция "
    "за търсене.<br>При натискане на бутон \"Покажи превод\" ще се върнете в режим показване на текст.</span><br><br>";
const char kTooComplex[] = "<span style=\"color: {warning};\"><b>Запитването е твърде сложно!</b></span><br><br>"
                           "<span style=\"color: {grey};\">Търсенето беше прекъснато, за да не блокира програмата. "
                           "Опитайте с по-малко знаци * и ? или с по-дълги части от думите.</span><br><br>";
const char kFileChanged[] =
    "<span style=\"color: {warning};\"><b>Файлът на превода е променен, докато програмата работи.</b></span>"
    "<br><br><span style=\"color: {grey};\">Стартирайте програмата отново, за да търсите в новия "
    "текст.</span><br><br>";
const char kExtraLines[] =
    "<span style=\"color: {warning};\"><b>Файлът на превода има повече редове, отколкото стихове има "
    "Библията.</b></span><br><span style=\"color: {grey};\">Може да е повреден: препратките към "
    "намерените стихове може да не са верни.</span><br><br>";

const char kStatistics[] = "<hr><b>Статистика:</b><br>";
const char kTranslation[] = "Превод: <span style=\"color: {accent};\">%1</span>.<br>";
const char kSearchIn[] = "Търсене в <span style=\"color: {accent};\">%1</span>.<br>";
const char kFound[] = ": <span style=\"color: {warning};\">%1</span> <span style=\"color: {grey};\">(от "
                      "общо %2)</span>";
const char kOccurrences[] =
    "<br>Брой срещания на '<b>%1</b>' в откритите стихове: <span style=\"color: {warning};\">%2</span>";
const char kClosingRule[] = "<hr>";

const char kRandomMode[] = "Търсене по произволна част от дума.<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kRootMode[] = "Търсене по корен на дума.<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kAccurateMode[] = "Търсене по точна дума.<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kWildCardMode[] = "Разширено търсене (чрез <span style=\"color: {accent};\">*</span> и <span "
                             "style=\"color: {accent};\">?</span>).<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kAllWords[] = "всички търсени думи.";
const char kAnyWord[] = "поне една от думите.";
const char kCaseSensitive[] = "Различава главни/малки букви.";
const char kCaseInsensitive[] = "Не различава главни/малки букви.";
const char kAnyOfThem[] = " поне една от думите";
const char kWord[] = " '<b>%1</b>'";

// Puts the arguments in place of "%1", "%2" ... in one pass: what an argument brings
// is not looked at again.
std::string format(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // n is the zero-based slot named by the character after this one: '1' gives 0 and '2'
        // gives 1. A character below '1' wraps to a huge size_t, and a '%' at the very end gets
        // arguments.size(). Both then fall through as literal text, so "%3" with two arguments
        // stays "%3".
        const std::size_t n = i + 1 < text.size() ? std::size_t(text[i + 1] - '1') : arguments.size();
        if (text[i] == '%' && n < arguments.size()) {
            out += *(arguments.begin() + n);
            // Skips the digit. Only one digit is read, so "%12" becomes the first argument
            // followed by "2".
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        // Each character is escaped once, on its own, so an '&' in the input always becomes
        // "&amp;" even when it already spells an entity.
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

const std::string &noVerses()
{
    // Built on the first call only and kept for the rest of the program, so the returned reference
    // stays valid. The same holds for the four notices below.
    static const std::string text = colours::withColours(kNoVerses);
    return text;
}

const std::string &optionsHint()
{
    static const std::string text = colours::withColours(kOptionsHint);
    return text;
}

const std::string &tooComplex()
{
    static const std::string text = colours::withColours(kTooComplex);
    return text;
}

const std::string &fileChanged()
{
    static const std::string text = colours::withColours(kFileChanged);
    return text;
}

const std::string &extraLines()
{
    static const std::string text = colours::withColours(kExtraLines);
    return text;
}

std::string description(const Request &request)
{
    // Any mode other than Root, Exact or Wildcard is described with the text for a search by any
    // part of a word.
    const char *modeText = kRandomMode;
    if (request.query.mode == Mode::Root)
        modeText = kRootMode;
    else if (request.query.mode == Mode::Exact)
        modeText = kAccurateMode;
    else if (request.query.mode == Mode::Wildcard)
        modeText = kWildCardMode;
    // The template's %1 gets the logic and %2 the case rule. These two texts are inserted after
    // colouring and carry no colour names.
    std::string text =
        format(colours::withColours(modeText), {request.logic == Logic::All ? kAllWords : kAnyWord,
                                                request.caseMode == Case::Kept ? kCaseSensitive : kCaseInsensitive});
    // The any-of-the-words phrase is added only for Logic::Any with at least two words; with a
    // single word the text goes straight to that word.
    if (request.logic == Logic::Any && request.query.words.size() >= 2)
        text += kAnyOfThem;
    for (const QueryWord &word : request.query.words)
        text += format(kWord, {escaped(word.typed)});
    return text;
}

std::string plainText(std::string html)
{
    // Breaks become newlines before the tag pass, which would otherwise drop them along with other
    // tags.
    replaceAll(html, "<br>", "\n");
    replaceAll(html, "<hr>", "\n");
    // Each "<" with a ">" after it begins a tag that ends at that ">".
    std::string text;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = html.find('<', at);
        // With no '<' left, close is npos as well. A '<' with no later '>' also ends the loop, so
        // "a<b" keeps its '<' as text.
        const std::size_t close = open == std::string::npos ? open : html.find('>', open);
        if (close == std::string::npos)
            break;
        text.append(html, at, open - at);
        at = close + 1;
    }
    text.append(html, at, std::string::npos);
    // Entities are decoded only after the tags are gone, so an escaped "&lt;b&gt;" survives as
    // visible "<b>". "&amp;" is decoded last, so "&amp;lt;" yields "&lt;" rather than "<".
    replaceAll(text, "&lt;", "<");
    replaceAll(text, "&gt;", ">");
    replaceAll(text, "&quot;", "\"");
    replaceAll(text, "&amp;", "&");
    return text;
}

std::string extraLinesNotice()
{
    std::string notice;
    // Each run of line breaks becomes one space, and no space is added at the start. The
    // "<br><br>" ending of extraLines() leaves one trailing space, which the loop below removes.
    for (const char c : plainText(extraLines())) {
        if (c != '\n')
            notice += c;
        else if (!notice.empty() && notice.back() != ' ')
            notice += ' ';
    }
    while (!notice.empty() && notice.back() == ' ')
        notice.pop_back();
    return notice;
}

std::string statistics(const Request &request, const Result &result, std::string_view translationName)
{
    std::string html;
    // When nothing was found, the notice and the hint come first, and the statistics follow as
    // usual.
    if (result.found == 0)
        html += noVerses() + optionsHint();
    html += kStatistics;
    html += format(colours::withColours(kTranslation), {translationName});
    html += format(colours::withColours(kSearchIn), {request.scope.name()});
    html += description(request);
    // The count of verses found, then the number of verses searched as the total.
    html += format(colours::withColours(kFound), {std::to_string(result.found), std::to_string(result.searched)});
    if (result.found > 0) {
        // Stops at the shorter of the word list and the occurrence counts, and runs only when some
        // verse was found. It uses word.shown, whereas description() uses word.typed.
        for (std::size_t i = 0; i < request.query.words.size() && i < result.occurrences.size(); ++i)
            html += format(colours::withColours(kOccurrences),
                           {escaped(request.query.words[i].shown), std::to_string(result.occurrences[i])});
    }
    html += kClosingRule;
    return html;
}

} // namespace engine::page
