#pragma once

#include <QLocale>
#include <QStringList>

// The language a translation is written in, for choosing a voice that can read it.
namespace TextLanguage {

// The language a translation's information text records ("Lang=en", "language: es",
// as a SWORD module's configuration names it), or AnyLanguage.
QLocale::Language recorded(const QString &info);

// A cheap guess from the text itself: the script of most letters, and for Latin and
// Cyrillic script the letters and short words each language uses most. AnyLanguage
// when nothing stands out (too little text, a language not told apart here).
QLocale::Language guess(const QStringList &lines);

} // namespace TextLanguage
