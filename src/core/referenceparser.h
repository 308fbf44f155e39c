#pragma once

#include "canontables.h"

#include <QList>
#include <QString>
#include <QStringList>

// A place in the canon as a reader typed it: the chapter and verses are in the
// numbering the parse was asked for (the window's).
struct ParsedReference {
    quint8 testament = 0;
    quint8 book = 0;
    quint8 chapter = 0;
    // 0 when the reference names a whole chapter.
    quint8 verse = 0;
    // Last verse of a range such as «Йоан 3:16-18»; equals verse otherwise.
    quint8 lastVerse = 0;
};

// The outcome of parsing: a place, or a Bulgarian sentence saying why not.
struct ReferenceParseResult {
    bool ok = false;
    ParsedReference place;
    QString error;
    // Book names the typed abbreviation could mean, when it is ambiguous.
    QStringList candidates;
};

// Turns typed references such as «Йоан 3:16», «1 Кор 13:4», «Пс 23» or «John 3:16»
// into a place. Book names are matched ignoring case, dots, spaces and other
// punctuation: a full name, the short name, a usual Bulgarian or English
// abbreviation, or any unambiguous beginning of a full or short name. The names
// are the engine's (engine/booknames.h), which lumaris-search's --scope takes too.
class ReferenceParser
{
public:
    explicit ReferenceParser(const CanonTables &canon);

    // Numbering decides the verse counts: the Psalms from 9 on differ between them.
    ReferenceParseResult parse(const QString &text, Numbering numbering) const;

    // Book codes (1..77) a typed book name could mean; one element when it is
    // unambiguous, none when unknown.
    QList<int> booksMatching(const QString &name) const;

    // Names offered while typing: every full and short book name, in canon order.
    QStringList completions() const;

    // Lower-case letters and digits only: the form names are compared in.
    static QString key(const QString &text);

private:
    const CanonTables &canon;
};
