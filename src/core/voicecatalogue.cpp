#include "voicecatalogue.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <utility>

namespace {

constexpr QChar kVariantSeparator = QLatin1Char('+');

QString baseOf(const QString &name)
{
    const qsizetype plus = name.indexOf(kVariantSeparator);
    return plus < 0 ? name : name.left(plus);
}

// espeak-ng's gendered variants "female1" … "female5", "male1" … "male8"; the
// number, or -1 for any other variant.
int genderedVariant(const QString &name, const QString &prefix)
{
    static const QRegularExpression pattern(QStringLiteral("^(female|male)(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(name.mid(name.indexOf(kVariantSeparator) + 1));
    return match.hasMatch() && match.captured(1) == prefix ? match.captured(2).toInt() : -1;
}

} // namespace

QList<VoiceCatalogue::Entry> VoiceCatalogue::offered(const QList<Voice> &voices, bool folded)
{
    // Bases that have variants are espeak-ng voices; every other plain name is
    // some engine's own voice, kept as it is.
    QSet<QString> bases;
    for (const Voice &voice : voices) {
        if (voice.name.contains(kVariantSeparator))
            bases.insert(baseOf(voice.name));
    }
    auto genderOf = [&bases](const Voice &voice) {
        if (genderedVariant(voice.name, QStringLiteral("female")) >= 0)
            return Gender::Female;
        if (genderedVariant(voice.name, QStringLiteral("male")) >= 0 || bases.contains(voice.name))
            return Gender::Male; // espeak-ng's own voices are male
        return voice.reported;
    };

    QList<Entry> entries;
    if (!folded) {
        for (const Voice &voice : voices)
            entries.append({voice.name, voice.locale.language(), genderOf(voice)});
        return entries;
    }

    // Of a language's espeak-ng base voices, the one of its main country (English of
    // America, Spanish of Spain) with the shortest name; its lowest female variant.
    struct Base {
        QString name;
        bool mainCountry = false;
    };
    QHash<QLocale::Language, Base> chosen;
    for (const Voice &voice : voices) {
        if (!bases.contains(voice.name))
            continue;
        const QLocale::Language language = voice.locale.language();
        const Base candidate{voice.name, voice.locale.territory() == QLocale(language).territory()};
        const auto it = chosen.find(language);
        if (it == chosen.end())
            chosen.insert(language, candidate);
        else if (std::make_pair(!candidate.mainCountry, candidate.name.size()) <
                 std::make_pair(!it->mainCountry, it->name.size()))
            *it = candidate; // "English (America)" before "English (America, New York City)"
    }
    QHash<QString, QString> femaleOf;
    for (const Voice &voice : voices) {
        const int number = genderedVariant(voice.name, QStringLiteral("female"));
        if (number < 0)
            continue;
        const QString base = baseOf(voice.name);
        const QString current = femaleOf.value(base);
        if (current.isEmpty() || number < genderedVariant(current, QStringLiteral("female")))
            femaleOf.insert(base, voice.name);
    }
    for (const Voice &voice : voices) {
        const QLocale::Language language = voice.locale.language();
        if (voice.name.contains(kVariantSeparator)) {
            const QString base = baseOf(voice.name);
            if (chosen.value(language).name != base || femaleOf.value(base) != voice.name)
                continue;
        } else if (bases.contains(voice.name) && chosen.value(language).name != voice.name) {
            continue;
        }
        entries.append({voice.name, language, genderOf(voice)});
    }
    return entries;
}

const VoiceCatalogue::Entry *VoiceCatalogue::find(const QList<Entry> &entries, QLocale::Language language,
                                                  Gender gender)
{
    const Entry *first = nullptr;
    for (const Entry &entry : entries) {
        if (entry.language != language)
            continue;
        if (entry.gender == gender)
            return &entry;
        if (!first)
            first = &entry;
    }
    return first;
}
