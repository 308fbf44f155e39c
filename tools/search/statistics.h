#pragma once

#include "engine/search.h"

#include <string>

// The statistics block of a results page, as plain text: the reader's rich text
// with line breaks for <br> and <hr>, other tags dropped, escaped characters back
// as typed. An empty scope name means a single book.
std::string plainStatistics(const engine::Request &request, const engine::Result &result,
                            const std::string &translationName, const std::string &scopeName);

// The same steps the reader uses to turn rich text into plain text.
std::string plainText(std::string html);
