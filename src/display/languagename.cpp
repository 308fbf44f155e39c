#include "languagename.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

QString LanguageName::bulgarian(QLocale::Language language)
{
    const QString code = QLocale::languageToCode(language);
    if (code.isEmpty())
        return QLocale::languageToString(language);
    icu::UnicodeString name;
    icu::Locale(code.toLatin1().constData()).getDisplayLanguage(icu::Locale("bg"), name);
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(name.getBuffer()), name.length());
    // ICU answers with the code itself for a language it cannot name.
    if (text.isEmpty() || text == code)
        return QLocale::languageToString(language);
    text[0] = text.at(0).toUpper();
    return text;
}
