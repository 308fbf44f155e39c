/*
 * Keeps highlights and notes in one SQLite file through QtSql. open() checks the path and calls
 * openFile(), which checks the pages, the application id and the schema version, turns on WAL with
 * full sync, and migrates to SchemaVersion. A damaged or foreign file is renamed aside and a new
 * store is created in its place. Changes run through inTransaction between begin and commit or
 * rollback, using prepared statements cached per Statement in `statements`; close() drops these
 * before it removes the connection. Reads return empty results or None while the store is not
 * open.
 */
#include "studystore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <iterator>

namespace {

// "LumS": marks a file as this program's store, so that another program's SQLite
// file at the path is set aside, never written into.
constexpr int ApplicationId = 0x4C756D53;

// Primary SQLite result codes that decide how a failure is reported; sqliteCode reduces extended
// codes to these.
enum class SqliteCode { ReadOnly = 8, Corrupt = 11, Full = 13, CannotOpen = 14, NotADatabase = 26 };

// The statements that bring a store from one version to the next: kMigrations[n]
// makes version n + 1. Each runs in one transaction with the new user_version, so
// a store is always at one version or the next, never between.
const char *const kVersion1[] = {
    "CREATE TABLE highlights (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, "
    "colour INTEGER NOT NULL, PRIMARY KEY (book, chapter, verse)) WITHOUT ROWID",
    // AUTOINCREMENT: an id is never given twice, even after the last note is deleted.
    // `folded` is the text case-folded by Qt, which the filter searches: SQLite's own
    // LIKE folds ASCII letters only.
    "CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, book INTEGER NOT NULL, "
    "chapter INTEGER NOT NULL, verse INTEGER NOT NULL, last_chapter INTEGER NOT NULL, "
    "last_verse INTEGER NOT NULL, text TEXT NOT NULL, folded TEXT NOT NULL, created INTEGER NOT NULL)",
};
// Adds the modification time, fills it from created for notes already there, and indexes notes by
// (book, chapter) for notesOfChapter.
const char *const kVersion2[] = {
    "ALTER TABLE notes ADD COLUMN modified INTEGER NOT NULL DEFAULT 0",
    "UPDATE notes SET modified = created",
    "CREATE INDEX notes_by_chapter ON notes (book, chapter)",
};
// One version's statement array together with its length, because the arrays differ in size.
struct Migration {
    const char *const *statements;
    size_t count;
};
const Migration kMigrations[] = {
    {kVersion1, std::size(kVersion1)},
    {kVersion2, std::size(kVersion2)},
};
// There is one migration per schema version, so raising SchemaVersion without a new kMigrations
// entry does not compile.
static_assert(std::size(kMigrations) == size_t(StudyStore::SchemaVersion));

// statement() indexes this array with size_t(which), so the entries must follow the Statement
// enum's order. The bind order of each call site must follow the placeholders here.
const char *const kStatements[] = {
    "SELECT colour FROM highlights WHERE book = ? AND chapter = ? AND verse = ?",
    "INSERT OR REPLACE INTO highlights (book, chapter, verse, colour) VALUES (?, ?, ?, ?)",
    "DELETE FROM highlights WHERE book = ? AND chapter = ? AND verse = ?",
    "SELECT verse, colour FROM highlights WHERE book = ? AND chapter = ? ORDER BY verse",
    "INSERT INTO notes (id, book, chapter, verse, last_chapter, last_verse, text, folded, created, modified) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "UPDATE notes SET text = ?, folded = ?, modified = ? WHERE id = ?",
    "DELETE FROM notes WHERE id = ?",
    "SELECT id, book, chapter, verse, last_chapter, last_verse, text, created, modified FROM notes WHERE id = ?",
    "SELECT id, book, chapter, verse, last_chapter, last_verse, text, created, modified FROM notes "
    "WHERE instr(folded, ?) > 0 ORDER BY book, chapter, verse, id",
    "SELECT id, book, chapter, verse, last_chapter, last_verse, text, created, modified FROM notes "
    "WHERE book = ? AND chapter <= ? AND last_chapter >= ? ORDER BY chapter, verse, id",
};
// This query is not in kStatements: notes() runs it in a fresh forward-only query.
constexpr const char kAllNotes[] =
    "SELECT id, book, chapter, verse, last_chapter, last_verse, text, created, modified FROM notes "
    "ORDER BY book, chapter, verse, id";

// The native code arrives as a string. For example, 523 & 0xff = 11, which is Corrupt. A
// non-numeric code gives 0, which matches no case.
int sqliteCode(const QSqlError &error)
{
    // The primary code: the driver may give an extended one.
    return error.nativeErrorCode().toInt() & 0xff;
}

// Damage leads to the file being set aside rather than to a plain failure.
bool isDamage(const QSqlError &error)
{
    const int code = sqliteCode(error);
    return code == int(SqliteCode::Corrupt) || code == int(SqliteCode::NotADatabase);
}

// Full and ReadOnly get their own messages; any other error shows the driver's text.
QString writeFailure(const QSqlError &error)
{
    switch (SqliteCode(sqliteCode(error))) {
    case SqliteCode::Full:
        return StudyStore::tr("Промяната не е запазена: дискът е пълен.");
    case SqliteCode::ReadOnly:
        return StudyStore::tr("Промяната не е запазена: файлът с бележките е само за четене.");
    default:
        return StudyStore::tr("Промяната не е запазена: %1").arg(error.text());
    }
}

// The column order must match the SELECT lists in kStatements and kAllNotes. The end takes the
// start's book, and times are stored as milliseconds since the epoch and read back as UTC.
Note noteFrom(const QSqlQuery &query)
{
    Note note;
    note.id = query.value(0).toLongLong();
    note.range.first = {quint8(query.value(1).toUInt()), quint8(query.value(2).toUInt()),
                        quint8(query.value(3).toUInt())};
    note.range.last = {note.range.first.book, quint8(query.value(4).toUInt()), quint8(query.value(5).toUInt())};
    note.text = query.value(6).toString();
    note.created = QDateTime::fromMSecsSinceEpoch(query.value(7).toLongLong(), Qt::UTC);
    note.modified = QDateTime::fromMSecsSinceEpoch(query.value(8).toLongLong(), Qt::UTC);
    return note;
}

// finish() ends the result set, so a cached statement can be bound and run again.
QList<Note> notesFrom(QSqlQuery &query)
{
    QList<Note> notes;
    while (query.next())
        notes.append(noteFrom(query));
    query.finish();
    return notes;
}

// The aside name is path.damaged-<local time>; when that exists, -2, -3 and so on are appended
// until the name is free.
QString freeAsidePath(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    return aside;
}

} // namespace

// The connection is named from this object's address in hex, so two stores in one process never
// share a QtSql connection.
StudyStore::StudyStore(const CanonTables &tables)
    : verseKeys(tables)
    , connection(QStringLiteral("lumaris-study-%1").arg(quintptr(this), 0, 16))
{
}

StudyStore::~StudyStore()
{
    close();
}

QString StudyStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/lumaris/study.sqlite");
}

// contains() is checked first, so a store whose connection close() has removed reads as not open.
bool StudyStore::isOpen() const
{
    return QSqlDatabase::contains(connection) && database().isOpen();
}

// The cached queries are released before removeDatabase, because QtSql warns when a connection is
// removed while queries still use it.
void StudyStore::close()
{
    for (auto &query : statements)
        query.reset();
    if (QSqlDatabase::contains(connection)) {
        database().close();
        QSqlDatabase::removeDatabase(connection);
    }
}

QSqlDatabase StudyStore::database() const
{
    return QSqlDatabase::database(connection, false);
}

// A statement is prepared on first use and kept until close(), which is why a const reader can
// fill the cache.
QSqlQuery &StudyStore::statement(Statement which) const
{
    std::unique_ptr<QSqlQuery> &query = statements[size_t(which)];
    if (!query) {
        query = std::make_unique<QSqlQuery>(database());
        query->prepare(QString::fromLatin1(kStatements[size_t(which)]));
    }
    return *query;
}

StudyStore::OpenResult StudyStore::open(const QString &path)
{
    // Reopening drops the previous connection and cached statements first, because openFile adds a
    // connection under the same name.
    close();
    filePath = path;
    OpenResult result;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        result.message = tr("Бележките не могат да бъдат отворени: липсва драйверът на Qt за SQLite "
                            "(пакетът libqt6sql6-sqlite).");
        return result;
    }
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        result.message = tr("Папката за бележките %1 не може да бъде създадена.").arg(info.absolutePath());
        return result;
    }
    // Something at the path that is not a file, such as a folder, is neither opened nor set aside.
    if (info.exists() && !info.isFile()) {
        result.message = tr("На мястото на файла с бележките %1 стои нещо, което не е файл; бележките не са "
                            "отворени.")
                             .arg(path);
        return result;
    }
    // Measured before opening creates the file: a missing or empty file that opens is reported as
    // Created instead of Opened.
    const bool fresh = !info.exists() || info.size() == 0;
    result = openFile();
    // Only SetAside goes on to the rename; Opened and Failed are returned as they are.
    if (result.status != OpenStatus::SetAside) {
        if (result.status == OpenStatus::Opened && fresh)
            result.status = OpenStatus::Created;
        return result;
    }

    // Damaged or foreign: keep it beside, under a name with the date, and begin anew.
    // Its write-ahead log goes with it, so that none of its pages reach the new store.
    const QString message = result.message;
    // Closed first, so the connection releases the file before it is renamed.
    close();
    const QString aside = freeAsidePath(path);
    if (!QFile::rename(path, aside)) {
        return {OpenStatus::Failed,
                tr("Файлът с бележките %1 не може да бъде отворен, нито преместен настрана; бележките не са "
                   "отворени.")
                    .arg(path),
                {}};
    }
    // The -wal file follows the file to its aside name; the -shm file is only removed.
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    // A failure of this second open is returned as it is. On success the aside path fills the %1
    // in the saved message.
    result = openFile();
    if (!result.isOpen())
        return result;
    return {OpenStatus::SetAside, message.arg(aside), aside};
}

StudyStore::OpenResult StudyStore::openFile()
{
    OpenResult result;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(filePath);
    // Another window's process may be writing: wait for it rather than fail at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    // The %1 is left for open() to fill with the aside path once the rename has succeeded.
    const QString damaged = tr("Файлът с бележките беше повреден; запазен е като %1, а бележките започват наново.");
    // Corrupt and NotADatabase lead to SetAside. ReadOnly and CannotOpen fail with a read-only
    // message, and any other error fails with the driver's text.
    const auto failure = [&](const QSqlError &error) {
        if (isDamage(error))
            return OpenResult{OpenStatus::SetAside, damaged, {}};
        const int code = sqliteCode(error);
        if (code == int(SqliteCode::ReadOnly) || code == int(SqliteCode::CannotOpen)) {
            return OpenResult{OpenStatus::Failed,
                              tr("Бележките в %1 не могат да бъдат отворени за запис: папката или файлът са само "
                                 "за четене.")
                                  .arg(filePath),
                              {}};
        }
        return OpenResult{
            OpenStatus::Failed, tr("Бележките в %1 не могат да бъдат отворени: %2").arg(filePath, error.text()), {}};
    };
    if (!db.open())
        return failure(db.lastError());

    QSqlQuery query(db);
    // quick_check: the structure of every page, without matching each index against
    // its table (integrity_check's extra work, which grows with the store). A page
    // torn by a crash or a disk shows here.
    if (!query.exec(QStringLiteral("PRAGMA quick_check")))
        return failure(query.lastError());
    if (!query.next() || query.value(0).toString() != QLatin1String("ok"))
        return {OpenStatus::SetAside, damaged, {}};
    query.finish();

    int applicationId = 0;
    int version = 0;
    int tables = 0;
    if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
        return failure(query.lastError());
    applicationId = query.value(0).toInt();
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failure(query.lastError());
    version = query.value(0).toInt();
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
        return failure(query.lastError());
    tables = query.value(0).toInt();
    query.finish();
    // A matching id means the file is this program's store. An id of 0 with no tables and version
    // 0 is an empty SQLite file and is adopted. A foreign id, or an id of 0 with tables or a
    // version, sets the file aside.
    if (applicationId != ApplicationId && (applicationId != 0 || tables > 0 || version > 0)) {
        return {OpenStatus::SetAside,
                tr("На мястото на файла с бележките стоеше друг файл; запазен е като %1, а бележките "
                   "започват наново."),
                {}};
    }
    // A newer schema fails without being set aside, so the file stays untouched for the version
    // that wrote it.
    if (version > SchemaVersion) {
        return {OpenStatus::Failed,
                tr("Бележките в %1 са записани от по-нова версия на Lumaris; тази не може да ги отвори, а "
                   "файлът остава непокътнат.")
                    .arg(filePath),
                {}};
    }

    // WAL: a reader (another window's process) never waits for a writer, and a commit
    // writes only the changed pages once. FULL syncs the log at every commit: a note
    // is reported saved only once a loss of power cannot take it back (NORMAL would
    // keep it through a crash of the program, but not through a power cut).
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next())
        return failure(query.lastError());
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return failure(query.lastError());

    QString message;
    // For version 0 this creates the whole schema; for a current store nothing runs.
    if (!migrate(version, message)) {
        return {OpenStatus::Failed, tr("Бележките в %1 не могат да бъдат отворени: %2").arg(filePath, message), {}};
    }
    return {OpenStatus::Opened, {}, {}};
}

// Each step runs in its own transaction together with its user_version, and step 0 also stamps
// application_id. From version 1, only kVersion2 runs and user_version becomes 2. A failure stops
// at that step, and the steps before it remain committed.
bool StudyStore::migrate(int from, QString &message)
{
    for (int version = from; version < SchemaVersion; ++version) {
        const Migration &step = kMigrations[version];
        const StudyWrite done = inTransaction([&](QString &error) {
            QSqlQuery query(database());
            for (size_t i = 0; i < step.count; ++i) {
                if (!query.exec(QString::fromLatin1(step.statements[i]))) {
                    error = query.lastError().text();
                    return false;
                }
            }
            if (version == 0 && !query.exec(QStringLiteral("PRAGMA application_id = %1").arg(ApplicationId))) {
                error = query.lastError().text();
                return false;
            }
            if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(version + 1))) {
                error = query.lastError().text();
                return false;
            }
            return true;
        });
        if (!done.saved) {
            message = done.message;
            return false;
        }
    }
    return true;
}

// This fails without a database call when the store is not open, with a message meant for the
// reader.
bool StudyStore::begin(QString &message)
{
    if (!isOpen()) {
        message = tr("Промяната не е запазена: бележките не са отворени.");
        return false;
    }
    // IMMEDIATE takes the write lock at once, so a busy store is waited for here and
    // not found at the first write of the transaction.
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        message = writeFailure(query.lastError());
        return false;
    }
    return true;
}

// A failed commit is rolled back, and the reason is reported through writeFailure; the result of
// the rollback itself is not checked.
bool StudyStore::commit(QString &message)
{
    QSqlQuery query(database());
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    message = writeFailure(query.lastError());
    rollback();
    return false;
}

void StudyStore::rollback()
{
    QSqlQuery query(database());
    query.exec(QStringLiteral("ROLLBACK"));
}

// A closed store, a failed query and a missing row all read as None.
HighlightColour StudyStore::colourOf(const VerseKey &verse) const
{
    if (!isOpen())
        return HighlightColour::None;
    QSqlQuery &query = statement(Statement::HighlightOf);
    query.addBindValue(verse.book);
    query.addBindValue(verse.chapter);
    query.addBindValue(verse.verse);
    HighlightColour colour = HighlightColour::None;
    if (query.exec() && query.next())
        colour = HighlightColour(query.value(0).toUInt());
    query.finish();
    return colour;
}

// None deletes the row, and any other colour is written with INSERT OR REPLACE, so each verse
// keeps at most one row. The colour is stored as its integer value.
bool StudyStore::writeColour(const VerseKey &verse, HighlightColour colour, QString &message)
{
    const bool clear = colour == HighlightColour::None;
    QSqlQuery &query = statement(clear ? Statement::ClearHighlight : Statement::SetHighlight);
    query.addBindValue(verse.book);
    query.addBindValue(verse.chapter);
    query.addBindValue(verse.verse);
    if (!clear)
        query.addBindValue(int(colour));
    if (query.exec())
        return true;
    message = writeFailure(query.lastError());
    return false;
}

// Every verse is checked before the transaction starts, so one invalid verse writes nothing.
// Inside the transaction, the colour read from the store becomes before, and verses already at the
// target are left out, so changes lists only real changes for undo. The list is emptied when the
// write is not saved.
HighlightWrite StudyStore::changeHighlights(const QList<HighlightChange> &planned)
{
    HighlightWrite result;
    for (const HighlightChange &change : planned) {
        if (!verseKeys.isValid(change.verse)) {
            result.message = tr("Промяната не е запазена: няма такъв стих.");
            return result;
        }
    }
    const StudyWrite written = inTransaction([&](QString &message) {
        for (const HighlightChange &change : planned) {
            const HighlightColour before = colourOf(change.verse);
            if (before == change.after)
                continue;
            if (!writeColour(change.verse, change.after, message))
                return false;
            result.changes.append({change.verse, before, change.after});
        }
        return true;
    });
    result.saved = written.saved;
    result.message = written.message;
    if (!result.saved)
        result.changes.clear();
    return result;
}

// None is only a placeholder for before, because changeHighlights reads each verse's present
// colour itself.
HighlightWrite StudyStore::setHighlight(const VerseRange &range, HighlightColour colour)
{
    if (!verseKeys.isValid(range)) {
        HighlightWrite invalid;
        invalid.message = tr("Промяната не е запазена: няма такъв стих.");
        return invalid;
    }
    QList<HighlightChange> planned;
    for (const VerseKey &verse : verseKeys.versesOf(range))
        planned.append({verse, HighlightColour::None, colour});
    return changeHighlights(planned);
}

HighlightWrite StudyStore::clearHighlight(const VerseRange &range)
{
    return setHighlight(range, HighlightColour::None);
}

// The range is cleared only when it is valid and every verse already has this colour. With
// 3:16–3:18 all yellow, toggling yellow clears them; if 3:17 is green, all three become yellow. An
// invalid range goes on to setHighlight, which rejects it.
HighlightWrite StudyStore::toggleHighlight(const VerseRange &range, HighlightColour colour)
{
    bool all = verseKeys.isValid(range);
    for (const VerseKey &verse : verseKeys.versesOf(range))
        all = all && colourOf(verse) == colour;
    return setHighlight(range, all ? HighlightColour::None : colour);
}

// before and after are swapped, so passing the changes of an earlier HighlightWrite undoes it;
// each verse is set to its old colour whatever it holds now.
HighlightWrite StudyStore::restoreHighlights(const QList<HighlightChange> &changes)
{
    QList<HighlightChange> planned;
    for (const HighlightChange &change : changes)
        planned.append({change.verse, change.after, change.before});
    return changeHighlights(planned);
}

QList<Highlight> StudyStore::highlightsOfChapter(int book, int chapter) const
{
    QList<Highlight> highlights;
    if (!isOpen())
        return highlights;
    QSqlQuery &query = statement(Statement::HighlightsOfChapter);
    query.addBindValue(book);
    query.addBindValue(chapter);
    if (query.exec()) {
        while (query.next())
            highlights.append({{quint8(book), quint8(chapter), quint8(query.value(0).toUInt())},
                               HighlightColour(query.value(1).toUInt())});
    }
    query.finish();
    return highlights;
}

// The rows come in book, chapter, verse order, which is what toJson's merging of runs relies on.
QList<Highlight> StudyStore::allHighlights() const
{
    QList<Highlight> highlights;
    if (!isOpen())
        return highlights;
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (query.exec(
            QStringLiteral("SELECT book, chapter, verse, colour FROM highlights ORDER BY book, chapter, verse"))) {
        while (query.next())
            highlights.append(
                {{quint8(query.value(0).toUInt()), quint8(query.value(1).toUInt()), quint8(query.value(2).toUInt())},
                 HighlightColour(query.value(3).toUInt())});
    }
    return highlights;
}

// Opens no transaction of its own, so callers run it inside inTransaction. An id above 0 is bound
// to keep a restored note's id; otherwise NULL lets AUTOINCREMENT choose the id, which is written
// back to row.id. The case-folded copy is stored for notesContaining.
bool StudyStore::insertNote(Note &row, QString &message)
{
    QSqlQuery &query = statement(Statement::InsertNote);
    query.addBindValue(row.id > 0 ? QVariant(row.id) : QVariant());
    query.addBindValue(row.range.first.book);
    query.addBindValue(row.range.first.chapter);
    query.addBindValue(row.range.first.verse);
    query.addBindValue(row.range.last.chapter);
    query.addBindValue(row.range.last.verse);
    query.addBindValue(row.text);
    query.addBindValue(row.text.toCaseFolded());
    query.addBindValue(row.created.toMSecsSinceEpoch());
    query.addBindValue(row.modified.toMSecsSinceEpoch());
    if (!query.exec()) {
        message = writeFailure(query.lastError());
        return false;
    }
    row.id = query.lastInsertId().toLongLong();
    return true;
}

NoteWrite StudyStore::addNote(const VerseRange &range, const QString &text)
{
    NoteWrite result;
    if (!verseKeys.isValid(range)) {
        result.message = tr("Бележката не е запазена: няма такъв стих.");
        return result;
    }
    Note added;
    added.range = range;
    added.text = text;
    // Whole milliseconds, as the file keeps them, so `after` equals what is read back.
    added.created = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
    added.modified = added.created;
    const StudyWrite written = inTransaction([&](QString &message) { return insertNote(added, message); });
    result.saved = written.saved;
    result.message = written.message;
    if (result.saved)
        result.after = added;
    return result;
}

// The note is read inside the transaction, so a note deleted meanwhile by another process fails
// with a message. Range and created stay the same, and only text, folded text and modified change.
// before and after are cleared when the write is not saved.
NoteWrite StudyStore::updateNote(qint64 id, const QString &text)
{
    NoteWrite result;
    const StudyWrite written = inTransaction([&](QString &message) {
        result.before = note(id);
        if (result.before.isNull()) {
            message = tr("Бележката не е запазена: вече я няма.");
            return false;
        }
        result.after = result.before;
        result.after.text = text;
        result.after.modified = QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::UTC);
        QSqlQuery &query = statement(Statement::UpdateNote);
        query.addBindValue(text);
        query.addBindValue(text.toCaseFolded());
        query.addBindValue(result.after.modified.toMSecsSinceEpoch());
        query.addBindValue(id);
        if (!query.exec()) {
            message = writeFailure(query.lastError());
            return false;
        }
        return true;
    });
    result.saved = written.saved;
    result.message = written.message;
    if (!result.saved)
        result.before = result.after = Note();
    return result;
}

// A missing id counts as saved with a null before, which leaves nothing to undo.
NoteWrite StudyStore::deleteNote(qint64 id)
{
    NoteWrite result;
    const StudyWrite written = inTransaction([&](QString &message) {
        result.before = note(id);
        if (result.before.isNull())
            return true;
        QSqlQuery &query = statement(Statement::DeleteNote);
        query.addBindValue(id);
        if (!query.exec()) {
            message = writeFailure(query.lastError());
            return false;
        }
        return true;
    });
    result.saved = written.saved;
    result.message = written.message;
    if (!result.saved)
        result.before = Note();
    return result;
}

// Deletes any row with this id and inserts the given note under the same id and times, so the same
// call brings back a deleted note or reverts an edit. before holds what was there, which is null
// after a deletion.
NoteWrite StudyStore::restoreNote(const Note &restored)
{
    NoteWrite result;
    if (restored.isNull() || !verseKeys.isValid(restored.range)) {
        result.message = tr("Бележката не е запазена: няма такъв стих.");
        return result;
    }
    Note written = restored;
    const StudyWrite done = inTransaction([&](QString &message) {
        result.before = note(restored.id);
        QSqlQuery &remove = statement(Statement::DeleteNote);
        remove.addBindValue(restored.id);
        if (!remove.exec()) {
            message = writeFailure(remove.lastError());
            return false;
        }
        return insertNote(written, message);
    });
    result.saved = done.saved;
    result.message = done.message;
    if (result.saved)
        result.after = written;
    else
        result.before = Note();
    return result;
}

// A closed store, a failed query and an unknown id all give a default Note.
Note StudyStore::note(qint64 id) const
{
    if (!isOpen())
        return {};
    QSqlQuery &query = statement(Statement::NoteById);
    query.addBindValue(id);
    Note found;
    if (query.exec() && query.next())
        found = noteFrom(query);
    query.finish();
    return found;
}

QList<Note> StudyStore::notes() const
{
    if (!isOpen())
        return {};
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.exec(QString::fromLatin1(kAllNotes)))
        return {};
    return notesFrom(query);
}

// An empty filter lists every note. Otherwise the case-folded text is looked for with instr in the
// folded column.
QList<Note> StudyStore::notesContaining(const QString &text) const
{
    if (!isOpen())
        return {};
    if (text.isEmpty())
        return notes();
    QSqlQuery &query = statement(Statement::NotesContaining);
    query.addBindValue(text.toCaseFolded());
    if (!query.exec())
        return {};
    return notesFrom(query);
}

// The chapter is bound twice, once as the highest first chapter and once as the lowest last
// chapter. A note on 2:5–4:1 therefore appears for chapters 2, 3 and 4.
QList<Note> StudyStore::notesOfChapter(int book, int chapter) const
{
    if (!isOpen())
        return {};
    QSqlQuery &query = statement(Statement::NotesOfChapter);
    query.addBindValue(book);
    query.addBindValue(chapter);
    query.addBindValue(chapter);
    if (!query.exec())
        return {};
    return notesFrom(query);
}
