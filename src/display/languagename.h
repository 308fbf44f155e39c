#pragma once

#include <QLocale>
#include <QString>

namespace LanguageName {

// The language's name in Bulgarian, capitalised as at the head of a list entry
// ("Английски"); ICU's locale data has them. Qt's English name where ICU has none.
QString bulgarian(QLocale::Language language);

// The Bulgarian name of a language code ("en", "es-ES", "grc") as it stands in a
// sentence ("английски"); empty when ICU cannot name it.
QString ofCode(const QString &code);

} // namespace LanguageName
