#pragma once

#include "canontables.h"

#include <QString>
#include <QStringList>

// Verses the reader selected in a chapter, with their texts as the translation
// file has them ("16.Защото Бог ...").
struct SelectedVerses {
    quint8 book = 0;
    quint8 chapter = 0;
    int firstVerse = 0;
    int lastVerse = 0;
    QStringList texts;
    // Chapter of the last verse when the verses run on into the next chapter; 0 when
    // it is `chapter`.
    quint8 lastChapter = 0;
    // Said in brackets after the reference: the same verses as the window numbers
    // them, where that differs from the translation's own («22:1–2 по православната
    // номерация»). Empty when they agree.
    QString note;
};

// Rows of a chapter page a selection touches (1-based, as the verse numbers run).
struct VerseSpan {
    int first = 0;
    int last = 0;
    bool isValid() const { return first > 0 && last >= first; }
};

// Pieces of a verse line and the text copied "with reference".
class VerseText
{
public:
    // The verse's text without its leading number, markup and surrounding spaces.
    static QString body(const QString &line);
    // The leading verse number of a line ("16.…" gives 16), or 0.
    static int number(const QString &line);

    // «text (Йоан 3:16–18, name)»: the verses joined by spaces, each with its
    // number ("16. …") when keepVerseNumbers, then the reference with the book's
    // short name, the note in brackets if any, and the translation's name:
    // «text (Псалми 23:1–2 (22:1–2 по православната номерация), WEB)».
    static QString copyWithReference(const CanonTables &canon, const SelectedVerses &verses,
                                     const QString &translationName, bool keepVerseNumbers);
    // «Йоан 3:16–18»; a single verse «Йоан 3:16»; a whole chapter (first verse 0) «Йоан 3».
    static QString reference(const CanonTables &canon, quint8 book, quint8 chapter, int firstVerse, int lastVerse);
    // The chapters and verses of a range without the book: «3:16», «3:16–18», and
    // across a chapter's end «9:20–10:1».
    static QString verseRange(int firstChapter, int firstVerse, int lastChapter, int lastVerse);

    // The verses a selection [start, end) of a chapter page covers, from the page's
    // plain text (QTextDocument::toPlainText(), whose positions are the cursor's):
    // every verse cell there starts a line with its number and a dot. A selection
    // that begins inside a verse counts that verse. Invalid when it touches none.
    static VerseSpan selectedSpan(const QString &pagePlainText, int start, int end);
};
