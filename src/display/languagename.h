#pragma once

#include <QLocale>
#include <QString>

namespace LanguageName {

// The language's name in Bulgarian, capitalised as at the head of a list entry
// ("Английски"); ICU's locale data has them. Qt's English name where ICU has none.
QString bulgarian(QLocale::Language language);

} // namespace LanguageName
