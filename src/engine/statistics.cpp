#include "statistics.h"

#include "strings.h"

#include <initializer_list>

namespace engine::page {

const char NoVerses[] =
    "<span style=\"color: rgb(0, 128, 255);\"><b>Няма стихове с това съдържание!</b></span><br><br>";
const char OptionsHint[] =
    "<span style=\"color: rgb(160, 160, 160);\">От менюто на бутон \"Търси\" можете да изберете друг превод или опция "
    "за търсене.<br>При натискане на бутон \"Покажи превод\" ще се върнете в режим показване на текст.</span><br><br>";
const char TooComplex[] =
    "<span style=\"color: rgb(255, 0, 0);\"><b>Запитването е твърде сложно!</b></span><br><br>"
    "<span style=\"color: rgb(160, 160, 160);\">Търсенето беше прекъснато, за да не блокира програмата. "
    "Опитайте с по-малко знаци * и ? или с по-дълги части от думите.</span><br><br>";
const char FileChanged[] =
    "<span style=\"color: rgb(255, 0, 0);\"><b>Файлът на превода е променен, докато програмата работи.</b></span>"
    "<br><br><span style=\"color: rgb(160, 160, 160);\">Стартирайте програмата отново, за да търсите в новия "
    "текст.</span><br><br>";
const char ExtraLines[] =
    "<span style=\"color: rgb(255, 0, 0);\"><b>Файлът на превода има повече редове, отколкото стихове има "
    "Библията.</b></span><br><span style=\"color: rgb(160, 160, 160);\">Може да е повреден: препратките към "
    "намерените стихове може да не са верни.</span><br><br>";

namespace {

const char kStatistics[] = "<hr><b>Статистика:</b><br>";
const char kTranslation[] = "Превод: <span style=\"color: rgb(0, 128, 255);\">%1</span>.<br>";
const char kSearchIn[] = "Търсене в <span style=\"color: rgb(0, 128, 255);\">%1</span>.<br>";
const char kFound[] =
    ": <span style=\"color: rgb(255, 0, 0);\">%1</span> <span style=\"color: rgb(160, 160, 160);\">(от "
    "общо %2)</span>";
const char kOccurrences[] =
    "<br>Брой срещания на '<b>%1</b>' в откритите стихове: <span style=\"color: rgb(255, 0, 0);\">%2</span>";
const char kClosingRule[] = "<hr>";

const char kRandomMode[] = "Търсене по произволна част от дума.<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kRootMode[] = "Търсене по корен на дума.<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kAccurateMode[] = "Търсене по точна дума.<br>Логика: %1<br>%2<br>Стихове съдържащи";
const char kWildCardMode[] = "Разширено търсене (чрез <span style=\"color: rgb(0, 128, 255);\">*</span> и <span "
                             "style=\"color: rgb(0, 128, 255);\">?</span>).<br>Логика: %1<br>%2<br>Стихове съдържащи";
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
        const std::size_t n = i + 1 < text.size() ? std::size_t(text[i + 1] - '1') : arguments.size();
        if (text[i] == '%' && n < arguments.size()) {
            out += *(arguments.begin() + n);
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

std::string description(const Request &request)
{
    const char *modeText = kRandomMode;
    if (request.query.mode == Mode::Root)
        modeText = kRootMode;
    else if (request.query.mode == Mode::Exact)
        modeText = kAccurateMode;
    else if (request.query.mode == Mode::Wildcard)
        modeText = kWildCardMode;
    std::string text = format(modeText, {request.logic == Logic::All ? kAllWords : kAnyWord,
                                         request.caseMode == Case::Kept ? kCaseSensitive : kCaseInsensitive});
    if (request.logic == Logic::Any && request.query.words.size() >= 2)
        text += kAnyOfThem;
    for (const QueryWord &word : request.query.words)
        text += format(kWord, {escaped(word.typed)});
    return text;
}

std::string plainText(std::string html)
{
    replaceAll(html, "<br>", "\n");
    replaceAll(html, "<hr>", "\n");
    // Each "<" with a ">" after it begins a tag that ends at that ">".
    std::string text;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = html.find('<', at);
        const std::size_t close = open == std::string::npos ? open : html.find('>', open);
        if (close == std::string::npos)
            break;
        text.append(html, at, open - at);
        at = close + 1;
    }
    text.append(html, at, std::string::npos);
    replaceAll(text, "&lt;", "<");
    replaceAll(text, "&gt;", ">");
    replaceAll(text, "&quot;", "\"");
    replaceAll(text, "&amp;", "&");
    return text;
}

std::string extraLinesNotice()
{
    std::string notice;
    for (const char c : plainText(ExtraLines)) {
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
    if (result.found == 0)
        html += std::string(NoVerses) + OptionsHint;
    html += kStatistics;
    html += format(kTranslation, {translationName});
    html += format(kSearchIn, {request.scope.name()});
    html += description(request);
    html += format(kFound, {std::to_string(result.found), std::to_string(result.searched)});
    if (result.found > 0) {
        for (std::size_t i = 0; i < request.query.words.size() && i < result.occurrences.size(); ++i)
            html +=
                format(kOccurrences, {escaped(request.query.words[i].shown), std::to_string(result.occurrences[i])});
    }
    html += kClosingRule;
    return html;
}

} // namespace engine::page
