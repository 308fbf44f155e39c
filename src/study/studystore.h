#pragma once

#include "versekeys.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class QSqlDatabase;
class QSqlQuery;

// The colours a reader marks verses with. Names, not RGB: the page decides how
// each looks in the light and the dark theme. Stored as these numbers.
enum class HighlightColour : quint8 { None = 0, Yellow = 1, Green = 2, Blue = 3, Pink = 4, Purple = 5 };

// One verse's highlight before and after an operation: applying `before` to every
// change of a result undoes it (StudyStore::restoreHighlights).
struct HighlightChange {
    VerseKey verse;
    HighlightColour before = HighlightColour::None;
    HighlightColour after = HighlightColour::None;
};

struct Highlight {
    VerseKey verse;
    HighlightColour colour = HighlightColour::None;
};

// A note of the reader's on a verse or a passage. The id is given once and never
// reused, so the interface may hold on to it.
struct Note {
    qint64 id = 0;
    VerseRange range;
    QString text;
    QDateTime created;
    QDateTime modified;

    bool isNull() const { return id == 0; }
};

// Whether a change reached the file. `saved` is true only after the transaction
// has committed; otherwise `message` says why, in Bulgarian, and nothing changed.
struct StudyWrite {
    bool saved = false;
    QString message;
};

struct HighlightWrite : StudyWrite {
    // Only the verses whose colour changed.
    QList<HighlightChange> changes;
};

// The note as it was (null when added) and as it is (null when deleted): restoring
// `before` undoes an update or a deletion, deleting `after.id` undoes an addition.
struct NoteWrite : StudyWrite {
    Note before;
    Note after;
};

// The reader's notes and highlights in one SQLite file (Qt SQL's QSQLITE driver).
// Every change is one transaction, committed before the call returns, in WAL mode
// with synchronous=FULL: a change reported saved survives a crash of the program
// and a loss of power alike. Notes and highlights are typed one by one, so the few
// milliseconds of a sync per change cost nothing a reader notices.
//
// Used from one thread (the one that opened it).
class StudyStore
{
    Q_DECLARE_TR_FUNCTIONS(StudyStore)

public:
    // 1: highlights and notes. 2: a note's time of change, and notes indexed by chapter.
    static constexpr int SchemaVersion = 2;

    enum class OpenStatus {
        Opened,   // an existing store, brought to SchemaVersion
        Created,  // no store was there: a new, empty one
        SetAside, // a damaged or foreign file was renamed aside; a new store begins
        Failed,   // cannot be opened or made: nothing was changed on disk
    };
    struct OpenResult {
        OpenStatus status = OpenStatus::Failed;
        // For SetAside and Failed, in Bulgarian, for the reader.
        QString message;
        // Where the damaged file now lies (SetAside).
        QString setAsidePath;
        bool isOpen() const { return status != OpenStatus::Failed; }
    };

    explicit StudyStore(const CanonTables &tables);
    ~StudyStore();
    StudyStore(const StudyStore &) = delete;
    StudyStore &operator=(const StudyStore &) = delete;

    // $XDG_DATA_HOME/lumaris/study.sqlite: the folder the user's translations live in
    // (TranslationFolders::userFolder) holds it too.
    static QString defaultPath();

    OpenResult open(const QString &path = defaultPath());
    bool isOpen() const;
    void close();
    QString path() const { return filePath; }
    // The Qt SQL connection's name, for tests that need the database itself.
    QString connectionName() const { return connection; }

    // Highlights of every verse of a range: set (each verse takes the colour),
    // cleared, or toggled (cleared when every verse already has this colour, else set).
    HighlightWrite setHighlight(const VerseRange &range, HighlightColour colour);
    HighlightWrite clearHighlight(const VerseRange &range);
    HighlightWrite toggleHighlight(const VerseRange &range, HighlightColour colour);
    // Puts each change's `before` colour back (an undo).
    HighlightWrite restoreHighlights(const QList<HighlightChange> &changes);
    // The highlighted verses of a chapter (canonical), in verse order.
    QList<Highlight> highlightsOfChapter(int book, int chapter) const;
    QList<Highlight> allHighlights() const;

    NoteWrite addNote(const VerseRange &range, const QString &text);
    NoteWrite updateNote(qint64 id, const QString &text);
    NoteWrite deleteNote(qint64 id);
    // Writes a note back with its own id and times (undoing a deletion or an update).
    NoteWrite restoreNote(const Note &note);
    Note note(qint64 id) const;
    // Notes in book order (by the first verse; among equals in the order written).
    QList<Note> notes() const;
    // Notes whose text holds `text`, with case folded by Qt (Cyrillic as Latin).
    QList<Note> notesContaining(const QString &text) const;
    // Notes that touch any verse of a chapter (canonical).
    QList<Note> notesOfChapter(int book, int chapter) const;

    const VerseKeys &keys() const { return verseKeys; }

private:
    // Runs `work` (bool(QString &message)) in one transaction (an import): when it or
    // the commit fails, nothing of it stays.
    template <typename Work> StudyWrite inTransaction(Work work);

    enum class Statement {
        HighlightOf,
        SetHighlight,
        ClearHighlight,
        HighlightsOfChapter,
        InsertNote,
        UpdateNote,
        DeleteNote,
        NoteById,
        NotesContaining,
        NotesOfChapter,
        Count
    };

    QSqlDatabase database() const;
    QSqlQuery &statement(Statement which) const;
    bool begin(QString &message);
    bool commit(QString &message);
    void rollback();
    HighlightColour colourOf(const VerseKey &verse) const;
    bool writeColour(const VerseKey &verse, HighlightColour colour, QString &message);
    HighlightWrite changeHighlights(const QList<HighlightChange> &planned);
    bool insertNote(Note &row, QString &message);
    OpenResult openFile();
    bool migrate(int from, QString &message);

    VerseKeys verseKeys;
    QString filePath;
    QString connection;
    mutable std::array<std::unique_ptr<QSqlQuery>, size_t(Statement::Count)> statements;

    friend class StudyExchange;
};

template <typename Work> StudyWrite StudyStore::inTransaction(Work work)
{
    StudyWrite result;
    if (!begin(result.message))
        return result;
    if (!work(result.message)) {
        rollback();
        return result;
    }
    result.saved = commit(result.message);
    return result;
}
