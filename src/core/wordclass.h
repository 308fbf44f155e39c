#pragma once

#include <QString>

// Search patterns in the reader's Qt strings. They say "\w" and "\W" for the
// search's word class: a letter, a mark or a digit of any script, or "_". The
// expression library's own "\w" leaves the marks out even in Unicode mode, so a
// stress mark («Бо́г») or a decomposed «ѝ» would split a word.
namespace WordClass {

// The expression with every "\w" and "\W" written out as the word classes, and
// prefixed with the search's match limit on one line.
QString limited(const QString &expression);

} // namespace WordClass
