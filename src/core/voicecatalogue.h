#pragma once

#include <QList>
#include <QLocale>
#include <QString>

// The voices of a speech engine as the reader offers them. espeak-ng (through
// speech-dispatcher) names every voice "Base+Variant" and lists each of its ~130
// variants for each of its ~100 voices; the useful choice is a language and a male
// or female voice. So the variants are folded: one entry per language and gender,
// unless every voice is asked for.
namespace VoiceCatalogue {

enum class Gender { Unknown, Male, Female };

struct Voice {
    QString name;
    QLocale locale;
    // As the engine reports it; espeak-ng reports none, its names tell.
    Gender reported = Gender::Unknown;
};

struct Entry {
    QString name;
    QLocale::Language language = QLocale::AnyLanguage;
    Gender gender = Gender::Unknown;
    bool operator==(const Entry &other) const
    {
        return name == other.name && language == other.language && gender == other.gender;
    }
};

// The entries to offer, in the order of the engine's list: with folded, a language's
// espeak-ng voice (its plain base voice, male) and its first female variant, and
// every voice that is not an espeak-ng variant; without, every voice.
QList<Entry> offered(const QList<Voice> &voices, bool folded);

// The offered entry of this language, of this gender where there is one; null when
// the language has none.
const Entry *find(const QList<Entry> &entries, QLocale::Language language, Gender gender);

} // namespace VoiceCatalogue
