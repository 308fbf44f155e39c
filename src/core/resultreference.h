#pragma once

#include "core/canontables.h"

class QString;

// The reference at the start of a line of a search results page: the short book
// name (one to three words), a space, the chapter, ":", the verse and ".", as in
// "Песен на песните 2:4. ..." -> testament 1, book 25, chapter 2, verse 4.
class ResultReference
{
public:
    // False for any line that is not such a reference (statistics, headers,
    // notices), and for a chapter the book does not have or a verse above 255.
    // A verse that is not a number reads as verse 1.
    static bool parse(const QString &line, const CanonTables &canon, VerseRef &ref);
};
