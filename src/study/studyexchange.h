#pragma once

#include "studystore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// What an import did. Nothing of it is kept unless `saved`.
struct StudyImport {
    bool saved = false;
    // Why nothing was imported, in Bulgarian.
    QString message;
    int notesAdded = 0;
    // Notes already there with the same verses and the same text.
    int notesKept = 0;
    // Verses highlighted by the import, and verses that kept the colour they had.
    int highlightsAdded = 0;
    int highlightsKept = 0;
    // Entries naming no verse of the canon or no known colour.
    int skipped = 0;
};

// The study store as one JSON document, for a backup or for another computer
// (the format is described in README, "Notes and highlights"):
//
//   {"format": "lumaris-study", "version": 1,
//    "highlights": [{"reference": "Йоан 3:16–18", "book": 54, "chapter": 3, "verse": 16,
//                    "lastChapter": 3, "lastVerse": 18, "colour": "yellow"}],
//    "notes": [{"reference": "Йоан 3:16", "book": 54, "chapter": 3, "verse": 16,
//               "lastChapter": 3, "lastVerse": 16, "text": "…",
//               "created": "2026-12-17T03:20:00.000Z", "modified": "…"}]}
//
// The numbers are the canonical keys (Protestant numbering) and decide; the
// reference is for people and is not read back.
class StudyExchange
{
    Q_DECLARE_TR_FUNCTIONS(StudyExchange)

public:
    static constexpr int FormatVersion = 1;

    static QByteArray toJson(const StudyStore &store);
    // Merges a document into the store in one transaction: a note with the same
    // verses and text as one already there is not added twice, any other is added
    // beside the notes there; a highlight colours only verses that have none, so
    // the reader's present colours stay.
    static StudyImport fromJson(StudyStore &store, const QByteArray &json);

    static QString colourName(HighlightColour colour);
    // HighlightColour::None for a name that is not a colour.
    static HighlightColour colourNamed(const QString &name);
};
