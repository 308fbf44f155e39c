#pragma once

#include "search.h"

#include <string>
#include <string_view>

// The texts of a results page around its lines, in the reader's rich text (UTF-8):
// the reader shows them as they are, the command-line search as plain text.
namespace engine::page {

// After a search that found nothing, before the statistics.
const std::string &noVerses();
// The grey hint that points at the options of the "Търси" menu and the way back to the text.
const std::string &optionsHint();
// In place of the statistics when a query ran past the match limit.
const std::string &tooComplex();
// In place of the statistics when the translation file changed on disk after it was indexed.
const std::string &fileChanged();
// Before the statistics when the file has text after the Bible's last verse line:
// lines were added, so the references found may be off.
const std::string &extraLines();

// extraLines() as one line of plain text, for a warning where no page is shown.
std::string extraLinesNotice();

// How the statistics describe a query: its mode, logic, case and words as typed
// ("Търсене по корен на дума.<br>Логика: ...<br>Стихове съдържащи '<b>бог</b>'").
std::string description(const Request &request);

// What follows the result lines: noVerses() and optionsHint() when nothing was found,
// then the statistics block of the search of `translationName`.
std::string statistics(const Request &request, const Result &result, std::string_view translationName);

// Rich text as plain text, the way the reader turns a page into text: line breaks
// for <br> and <hr>, other tags dropped, escaped characters back as typed.
std::string plainText(std::string html);

} // namespace engine::page
