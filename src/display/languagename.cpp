/*
 * Turns a language code into its name in Bulgarian through ICU's display names, and falls back to
 * Qt's English name where ICU gives none.
 */
#include "languagename.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

QString LanguageName::ofCode(const QString &code)
{
    if (code.isEmpty())
        return {};
    // ICU's language tags separate subtags with hyphens, so a Qt-style "es_ES" becomes "es-ES"
    // first.
    const QByteArray tag = code.toLatin1().replace('_', '-');
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(tag.constData(), status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString name;
    locale.getDisplayLanguage(icu::Locale("bg"), name);
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(name.getBuffer()), name.length());
    // ICU answers with the code itself for a language it cannot name.
    const QString bare = code.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    // For "es-ES" the bare code is "es"; an answer equal to it, in any letter case, counts as no
    // name.
    if (text.isEmpty() || text.compare(bare, Qt::CaseInsensitive) == 0)
        return {};
    return text;
}

QString LanguageName::bulgarian(QLocale::Language language)
{
    QString text = ofCode(QLocale::languageToCode(language));
    if (text.isEmpty())
        return QLocale::languageToString(language);
    text[0] = text.at(0).toUpper();
    return text;
}
