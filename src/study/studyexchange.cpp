/*
 * Turns the study store into one JSON document and merges such a document back in. toJson reads
 * every highlight in store order, joins runs of neighbouring verses of one colour into ranges, and
 * writes each note with its range and its UTC times. fromJson checks the format tag and the
 * version first, then works in one store transaction. It colours only verses that have no colour
 * and adds only notes whose range and text are not already there, counting what it adds, keeps and
 * skips. Colour names go through one table in both directions.
 */
#include "studyexchange.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// The "format" value that toJson writes and fromJson requires; a file with any other value is
// refused before the store is touched.
const QLatin1String kFormat("lumaris-study");

struct ColourName {
    HighlightColour colour;
    const char *name;
};
// colourName and colourNamed both search this one table, so a name written by toJson always reads
// back as the same colour. A colour not listed here is written as an empty name, which the import
// reads as None and skips.
const ColourName kColourNames[] = {
    {HighlightColour::Yellow, "yellow"}, {HighlightColour::Green, "green"},   {HighlightColour::Blue, "blue"},
    {HighlightColour::Pink, "pink"},     {HighlightColour::Purple, "purple"},
};

// Only the start's book is written, because a range is kept within one book. The reference text is
// for people only; rangeOf never reads it.
QJsonObject rangeObject(const VerseKeys &keys, const VerseRange &range)
{
    return QJsonObject{
        {QStringLiteral("reference"), keys.reference(range)}, {QStringLiteral("book"), range.first.book},
        {QStringLiteral("chapter"), range.first.chapter},     {QStringLiteral("verse"), range.first.verse},
        {QStringLiteral("lastChapter"), range.last.chapter},  {QStringLiteral("lastVerse"), range.last.verse},
    };
}

VerseRange rangeOf(const QJsonObject &object)
{
    // A missing, fractional, negative or too large field becomes 0 so that it fits quint8. For
    // example, "chapter": 300 gives chapter 0, which then has to pass keys.isValid in fromJson.
    const auto number = [&](const char *name) {
        const int value = object.value(QLatin1String(name)).toInt(-1);
        return value >= 0 && value <= 255 ? quint8(value) : quint8(0);
    };
    const quint8 book = number("book");
    // The end takes the start's book, because rangeObject writes no last book.
    return {{book, number("chapter"), number("verse")}, {book, number("lastChapter"), number("lastVerse")}};
}

QString timeText(const QDateTime &time)
{
    // UTC with milliseconds, the same form timeOf parses, so a time survives an export and an
    // import unchanged.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime timeOf(const QJsonValue &value, const QDateTime &fallback)
{
    // A missing, empty or unparsable string gives an invalid time, so the fallback is used. A time
    // written with an offset is converted to UTC.
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC() : fallback;
}

} // namespace

QString StudyExchange::colourName(HighlightColour colour)
{
    for (const ColourName &entry : kColourNames) {
        if (entry.colour == colour)
            return QLatin1String(entry.name);
    }
    return {};
}

HighlightColour StudyExchange::colourNamed(const QString &name)
{
    for (const ColourName &entry : kColourNames) {
        if (name == QLatin1String(entry.name))
            return entry.colour;
    }
    return HighlightColour::None;
}

QByteArray StudyExchange::toJson(const StudyStore &store)
{
    const VerseKeys &keys = store.keys();
    // Neighbouring verses of one colour are written as one passage.
    QJsonArray highlights;
    const QList<Highlight> all = store.allHighlights();
    // The index i starts a run, and last moves on while the next highlight has the same colour and
    // book and a lineOf one past last's. Yellow on 3:16, 3:17 and 3:18 followed by green on 3:19
    // gives a yellow 3:16–3:18 entry and then a green 3:19 entry. This relies on allHighlights
    // returning rows in book, chapter, verse order.
    for (qsizetype i = 0; i < all.size();) {
        qsizetype last = i;
        while (last + 1 < all.size() && all[last + 1].colour == all[i].colour &&
               all[last + 1].verse.book == all[i].verse.book &&
               keys.lineOf(all[last + 1].verse) == keys.lineOf(all[last].verse) + 1)
            ++last;
        QJsonObject entry = rangeObject(keys, {all[i].verse, all[last].verse});
        entry.insert(QStringLiteral("colour"), colourName(all[i].colour));
        highlights.append(entry);
        // Continues after the run, so each highlight lands in exactly one entry.
        i = last + 1;
    }
    QJsonArray notes;
    for (const Note &note : store.notes()) {
        QJsonObject entry = rangeObject(keys, note.range);
        entry.insert(QStringLiteral("text"), note.text);
        entry.insert(QStringLiteral("created"), timeText(note.created));
        entry.insert(QStringLiteral("modified"), timeText(note.modified));
        notes.append(entry);
    }
    const QJsonObject document{
        {QStringLiteral("format"), kFormat},
        {QStringLiteral("version"), FormatVersion},
        {QStringLiteral("highlights"), highlights},
        {QStringLiteral("notes"), notes},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

StudyImport StudyExchange::fromJson(StudyStore &store, const QByteArray &json)
{
    StudyImport summary;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    const QJsonObject root = document.object();
    // A parse error and a missing or different format tag are treated alike. A document that is
    // not an object yields an empty root, so it has no tag.
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != kFormat) {
        summary.message = tr("Файлът не е износ на бележки от Lumaris; нищо не е внесено.");
        return summary;
    }
    // A missing version reads as 0 and is accepted; only a version above FormatVersion is refused.
    if (root.value(QStringLiteral("version")).toInt(0) > FormatVersion) {
        summary.message = tr("Файлът е записан от по-нова версия на Lumaris; нищо не е внесено.");
        return summary;
    }
    const VerseKeys &keys = store.keys();
    // When a write fails, the lambda returns false with message set. The saved flag and message
    // come back in written, and the counts are cleared below when nothing was saved.
    const StudyWrite written = store.inTransaction([&](QString &message) {
        for (const QJsonValue &value : root.value(QStringLiteral("highlights")).toArray()) {
            const QJsonObject entry = value.toObject();
            const VerseRange range = rangeOf(entry);
            const HighlightColour colour = colourNamed(entry.value(QStringLiteral("colour")).toString());
            // An entry is skipped as a whole and counts once in skipped, however many verses it
            // spans.
            if (!keys.isValid(range) || colour == HighlightColour::None) {
                ++summary.skipped;
                continue;
            }
            // A verse that already has any colour, even the same one, keeps it and counts as kept.
            for (const VerseKey &verse : keys.versesOf(range)) {
                if (store.colourOf(verse) != HighlightColour::None) {
                    ++summary.highlightsKept;
                    continue;
                }
                if (!store.writeColour(verse, colour, message))
                    return false;
                ++summary.highlightsAdded;
            }
        }

        // The same passage with the same text is the same note: an import of a
        // backup into the store it came from adds nothing.
        QSet<QString> present;
        // The key is the five range numbers, each followed by a space, and then the text; book 1,
        // 3:16–3:16 with text "x" gives "1 3 16 3 16 x". Notes in different books but with equal
        // numbers and text are told apart by the first number.
        const auto identity = [](const VerseRange &range, const QString &text) {
            return QStringLiteral("%1 %2 %3 %4 %5 ")
                       .arg(range.first.book)
                       .arg(range.first.chapter)
                       .arg(range.first.verse)
                       .arg(range.last.chapter)
                       .arg(range.last.verse) +
                   text;
        };
        // The set holds the store's notes before the import and grows with each note added, so a
        // note repeated within the file is added once.
        for (const Note &note : store.notes())
            present.insert(identity(note.range, note.text));
        // Whole milliseconds in UTC. A note without a valid created time gets this value, and
        // modified falls back to created.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
        for (const QJsonValue &value : root.value(QStringLiteral("notes")).toArray()) {
            const QJsonObject entry = value.toObject();
            Note note;
            note.range = rangeOf(entry);
            const QJsonValue text = entry.value(QStringLiteral("text"));
            // A text that is missing or is not a JSON string makes the entry skipped; an empty
            // string is accepted.
            if (!keys.isValid(note.range) || !text.isString()) {
                ++summary.skipped;
                continue;
            }
            note.text = text.toString();
            const QString key = identity(note.range, note.text);
            if (present.contains(key)) {
                ++summary.notesKept;
                continue;
            }
            note.created = timeOf(entry.value(QStringLiteral("created")), now);
            note.modified = timeOf(entry.value(QStringLiteral("modified")), note.created);
            if (!store.insertNote(note, message))
                return false;
            present.insert(key);
            ++summary.notesAdded;
        }
        return true;
    });
    summary.saved = written.saved;
    summary.message = written.message;
    // When the transaction was not saved, every count is reset, so the summary reports only the
    // message and nothing as added.
    if (!summary.saved) {
        const QString message = summary.message;
        summary = StudyImport();
        summary.message = message;
    }
    return summary;
}
