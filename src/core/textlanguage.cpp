/*
 * Guesses a text's language from its letters, or reads it from a tag in a module's info. guess
 * samples whole lines until about 4000 letters and takes the script that holds more than half of
 * them, then maps that script to a language. Cyrillic text is split further by letters that other
 * languages have and Bulgarian lacks, with Bulgarian as the fallback. Latin text is split by hits
 * on lists of frequent words. Every other unsure case gives AnyLanguage.
 */
#include "textlanguage.h"

#include <QHash>
#include <QRegularExpression>

#include <array>

namespace {

// Enough text for a sure guess; a chapter is rarely shorter.
constexpr int kSampleLetters = 4000;
// Fewer letters than this say nothing.
constexpr int kMinimumLetters = 20;
// A Latin-script language wins with at least this many of its frequent words.
constexpr int kMinimumWordHits = 3;

// A word may stand in several lists, such as "et" for French and Latin; a hit then counts for each
// language that lists it.
struct FrequentWords {
    QLocale::Language language;
    const char *words; // the language's most frequent short words, space-separated
};

// Words that are frequent in one language and rare in the others of this list.
const std::array<FrequentWords, 8> kLatinScript{{
    {QLocale::English, "the and of to that in he shall unto for his is not with they him them be which was"},
    {QLocale::Spanish, "el la que y los las del se por con su para una como pero está fue él sus"},
    {QLocale::German, "und der die das nicht zu den ist sie sich mit ein dem er auch auf ich"},
    {QLocale::French, "et le les des il que qui ne pas vous dans est une au sur ils leur"},
    {QLocale::Portuguese, "e o os que do da não em para com ele as um uma seu dos das"},
    {QLocale::Italian, "e il di che non per del le gli si è della nel sono egli"},
    {QLocale::Latin, "et in est non ad qui quod cum eius ut dominus super enim autem"},
    {QLocale::Dutch, "en de het van een hij die niet zij te zijn met op dat"},
}};

QLocale::Language cyrillicLanguage(const QString &text)
{
    // Letters one Cyrillic language has and Bulgarian lacks.
    int russian = 0;
    int ukrainian = 0;
    int serbian = 0;
    int macedonian = 0;
    for (const QChar c : text) {
        switch (c.toLower().unicode()) {
        case u'ы':
        case u'э':
        case u'ё':
            ++russian;
            break;
        case u'і':
        case u'ї':
        case u'є':
        case u'ґ':
            ++ukrainian;
            break;
        case u'ђ':
        case u'ћ':
        case u'џ':
        case u'љ':
        case u'њ':
        case u'ј':
            ++serbian;
            break;
        case u'ѓ':
        case u'ќ':
        case u'ѕ':
            ++macedonian;
            break;
        default:
            break;
        }
    }
    // The word threshold is reused here for letters, so fewer than three distinctive letters give
    // Bulgarian. Ties go to Russian, then Ukrainian, then Macedonian; for example Russian 5 and
    // Ukrainian 5 give Russian.
    const int most = std::max({russian, ukrainian, serbian, macedonian});
    if (most < kMinimumWordHits)
        return QLocale::Bulgarian;
    if (most == russian)
        return QLocale::Russian;
    if (most == ukrainian)
        return QLocale::Ukrainian;
    if (most == macedonian)
        return QLocale::Macedonian;
    return QLocale::Serbian;
}

QLocale::Language latinLanguage(const QString &text)
{
    // Built once on the first call; it maps each word to every language that lists it.
    static const QHash<QString, QList<QLocale::Language>> languagesOfWord = [] {
        QHash<QString, QList<QLocale::Language>> map;
        for (const FrequentWords &entry : kLatinScript) {
            const QStringList words = QString::fromUtf8(entry.words).split(QLatin1Char(' '));
            for (const QString &word : words)
                map[word].append(entry.language);
        }
        return map;
    }();
    QHash<QLocale::Language, int> hits;
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}]+"));
    // Lowercased and split at any run of non-letters, so digits and punctuation never join a word
    // to its neighbour.
    const QStringList words = text.toLower().split(nonLetters, Qt::SkipEmptyParts);
    for (const QString &word : words) {
        for (const QLocale::Language language : languagesOfWord.value(word))
            ++hits[language];
    }
    QLocale::Language best = QLocale::AnyLanguage;
    // Starting at two means a language needs at least three hits. The strict comparison in list
    // order gives a tie to the earlier entry, so English 4 and Spanish 4 give English.
    int bestHits = kMinimumWordHits - 1;
    for (const FrequentWords &entry : kLatinScript) {
        if (hits.value(entry.language) > bestHits) {
            best = entry.language;
            bestHits = hits.value(entry.language);
        }
    }
    return best;
}

} // namespace

QLocale::Language TextLanguage::recorded(const QString &info)
{
    // Matches "lang" or "language", then "=" or ":", then two or three letters not followed by a
    // further letter, in any case. For example "Lang = BG" captures "BG", which is lowercased
    // before lookup.
    static const QRegularExpression tag(QStringLiteral("\\blang(?:uage)?\\s*[=:]\\s*([a-z]{2,3})(?![a-z])"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = tag.match(info);
    if (!match.hasMatch())
        return QLocale::AnyLanguage;
    const QLocale::Language language = QLocale::codeToLanguage(match.captured(1).toLower());
    // The C locale is not a language, so it counts as no tag.
    return language == QLocale::C ? QLocale::AnyLanguage : language;
}

QLocale::Language TextLanguage::guess(const QStringList &lines)
{
    QString sample;
    QHash<QChar::Script, int> scripts;
    int letters = 0;
    for (const QString &line : lines) {
        for (const QChar c : line) {
            if (c.isLetter()) {
                ++scripts[c.script()];
                ++letters;
            }
        }
        sample += line;
        sample += QLatin1Char('\n');
        // The check runs after a whole line is added, so the sample can pass the target by the
        // rest of that line.
        if (letters >= kSampleLetters)
            break;
    }
    if (letters < kMinimumLetters)
        return QLocale::AnyLanguage;
    QChar::Script script = QChar::Script_Unknown;
    int most = 0;
    for (auto it = scripts.constBegin(); it != scripts.constEnd(); ++it) {
        if (it.value() > most) {
            script = it.key();
            most = it.value();
        }
    }
    // A strict majority is required, so 30 Latin letters out of 60 give AnyLanguage while 31 go
    // on. Two scripts can never both pass this test, so the scan above always picks a unique
    // script.
    if (most * 2 <= letters)
        return QLocale::AnyLanguage;
    switch (script) {
    case QChar::Script_Cyrillic:
        return cyrillicLanguage(sample);
    case QChar::Script_Latin:
        return latinLanguage(sample);
    case QChar::Script_Greek:
        return QLocale::Greek;
    case QChar::Script_Hebrew:
        return QLocale::Hebrew;
    case QChar::Script_Arabic:
        return QLocale::Arabic;
    case QChar::Script_Armenian:
        return QLocale::Armenian;
    case QChar::Script_Georgian:
        return QLocale::Georgian;
    case QChar::Script_Hangul:
        return QLocale::Korean;
    // Kana decides for Japanese, but a Japanese text whose letters are mostly Han characters is
    // reported as Chinese.
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return QLocale::Japanese;
    case QChar::Script_Han:
        return QLocale::Chinese;
    case QChar::Script_Thai:
        return QLocale::Thai;
    case QChar::Script_Devanagari:
        return QLocale::Hindi;
    default:
        return QLocale::AnyLanguage;
    }
}
