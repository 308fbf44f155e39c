/*
 * Exercises StudyStore and StudyExchange against a fresh SQLite file for each test: init gives
 * every test its own temporary folder and store path, and cleanup gives the folder back its owner
 * rights and deletes it. Tests open the store, write highlights and notes, then close and reopen
 * it to prove the data was kept. They also check the undo records (before, after and the per-verse
 * changes) that each write returns. Other tests build the file by hand, with raw SQL or raw bytes,
 * to drive migration, setting aside, refusal of newer versions and failure paths, and a JSON
 * export and import round trip.
 */
#include "common/testmain.h"
#include "core/translationfolders.h"
#include "study/studyexchange.h"
#include "study/studystore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Builds a range inside one chapter. Every argument is narrowed to quint8, so callers keep book,
// chapter and verse within 0..255.
VerseRange range(int book, int chapter, int first, int last)
{
    return {{quint8(book), quint8(chapter), quint8(first)}, {quint8(book), quint8(chapter), quint8(last)}};
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty
// content.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On failure, QVERIFY and QCOMPARE return only from this helper. The test is marked failed, but
// the caller runs on to its own next check.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Runs raw SQL on a file of its own connection (closed again before returning).
bool runSql(const QString &path, const QStringList &statements)
{
    // The fixed connection name allows one raw connection at a time. The inner scope drops the
    // QSqlDatabase handle before removeDatabase, which Qt needs in order to drop the connection
    // without a warning about it still being in use.
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        // Once the open or any statement fails, ok stays false and the short-circuit skips every
        // later statement.
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

// Notes 1..count on the verses from Genesis 1:1 on, as one import.
QByteArray manyNotes(const VerseKeys &keys, int count)
{
    QJsonArray notes;
    const QStringList words{QStringLiteral("любов"), QStringLiteral("вяра"), QStringLiteral("надежда"),
                            QStringLiteral("Grace"), QStringLiteral("мир")};
    for (int n = 0; n < count; ++n) {
        const VerseKey verse = keys.keyOfLine(n * 3);
        QJsonObject note{{QStringLiteral("book"), verse.book},
                         {QStringLiteral("chapter"), verse.chapter},
                         {QStringLiteral("verse"), verse.verse},
                         {QStringLiteral("lastChapter"), verse.chapter},
                         {QStringLiteral("lastVerse"), verse.verse}};
        // One note in a hundred speaks of "Милост"; the rest of everyday words.
        const QString word = n % 100 == 7 ? QStringLiteral("Милост") : words[n % words.size()];
        // Only n = 7, 107, …, 9907 take the rare word, so 10000 notes give exactly 100 matches,
        // the count that filtersTenThousandNotesQuickly expects.
        note.insert(QStringLiteral("text"),
                    QStringLiteral("Бележка %1 за %2, прочетена сутринта и обмислена вечерта.").arg(n).arg(word));
        notes.append(note);
    }
    // The importer checks the format name and version in the root; the refusal tests change
    // exactly these fields.
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("lumaris-study")},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("notes"), notes}})
        .toJson();
}

} // namespace

// QtTest runs each private slot as a test, with init before and cleanup after every one. Each
// *_data slot feeds rows to the slot of the same name.
class TestStudyStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createsTheStoreInTheDataFolder();
    void highlightsSetToggleClearAndUndo();
    void notesAddUpdateDeleteAndUndo();
    void filtersNotesWithFoldedCase_data();
    void filtersNotesWithFoldedCase();
    void filtersTenThousandNotesQuickly();
    void migratesAVersionOneFile();
    void setsAsideADamagedOrForeignFile_data();
    void setsAsideADamagedOrForeignFile();
    void leavesAStoreOfANewerVersionAlone();
    void failsWhereTheFolderCannotBeMade();
    void readOnlyFolderKeepsTheNotes();
    void fullDiskReportsNothingSaved();
    void exportThenImportGivesTheSameData();
    void importMerges();
    void importRefusesWhatIsNotAnExport_data();
    void importRefusesWhatIsNotAnExport();

private:
    // One set of canon tables, passed to every StudyStore that the tests construct.
    CanonTables canon;
    // Recreated by init for each test, so no store file carries over from one test to the next.
    std::unique_ptr<QTemporaryDir> dir;
    // Nothing exists at this path until a test opens a store there or writes the file.
    QString path;
};

void TestStudyStore::init()
{
    dir = std::make_unique<QTemporaryDir>();
    path = dir->filePath(QStringLiteral("study.sqlite"));
}

void TestStudyStore::cleanup()
{
    // Some tests take the write right away from the folder. Restoring it first lets the temporary
    // folder delete itself on reset.
    QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dir.reset();
}

void TestStudyStore::createsTheStoreInTheDataFolder()
{
    // Beside the user's own translations, in the same data folder.
    QCOMPARE(QFileInfo(StudyStore::defaultPath()).path(), QFileInfo(TranslationFolders::userFolder()).path());
    QCOMPARE(QFileInfo(StudyStore::defaultPath()).fileName(), QStringLiteral("study.sqlite"));
    StudyStore store(canon);
    // Opening without a path uses defaultPath(). The first open reports Created, and reopening the
    // same file reports Opened.
    const StudyStore::OpenResult opened = store.open();
    QCOMPARE(opened.status, StudyStore::OpenStatus::Created);
    QVERIFY(QFileInfo::exists(StudyStore::defaultPath()));
    store.close();
    QCOMPARE(store.open().status, StudyStore::OpenStatus::Opened);
}

void TestStudyStore::highlightsSetToggleClearAndUndo()
{
    StudyStore store(canon);
    QVERIFY(store.open(path).isOpen());
    // Verses 16–18 of John 3 give three changes, each with None as its previous colour.
    const HighlightWrite set = store.setHighlight(range(54, 3, 16, 18), HighlightColour::Yellow);
    QVERIFY(set.saved);
    QCOMPARE(set.changes.size(), 3);
    QCOMPARE(set.changes.first().before, HighlightColour::None);
    // Green over part of it: only the verses whose colour changes are reported.
    const HighlightWrite green = store.setHighlight(range(54, 3, 18, 19), HighlightColour::Green);
    // Verse 18 changes from Yellow and verse 19 from None, so there are two changes, listed in
    // verse order.
    QCOMPARE(green.changes.size(), 2);
    QCOMPARE(green.changes.first().before, HighlightColour::Yellow);

    store.close();
    QCOMPARE(store.open(path).status, StudyStore::OpenStatus::Opened);
    const QList<Highlight> chapter = store.highlightsOfChapter(54, 3);
    // After reopening, the four verses 16–19 come back sorted by verse: 16 and 17 Yellow, 18 and
    // 19 Green.
    QCOMPARE(chapter.size(), 4);
    QCOMPARE(chapter[0].verse, (VerseKey{54, 3, 16}));
    QCOMPARE(chapter[1].colour, HighlightColour::Yellow);
    QCOMPARE(chapter[2].colour, HighlightColour::Green);
    QVERIFY(store.highlightsOfChapter(54, 4).isEmpty());

    // Restoring the green write's changes puts back each verse's before colour. Verse 18 is Yellow
    // again and 19 loses its highlight, which leaves three.
    QVERIFY(store.restoreHighlights(green.changes).saved);
    QCOMPARE(store.highlightsOfChapter(54, 3).size(), 3);
    QCOMPARE(store.highlightsOfChapter(54, 3)[2].colour, HighlightColour::Yellow);
    // Toggle: the whole range has the colour, so it goes; then it comes back.
    QCOMPARE(store.toggleHighlight(range(54, 3, 16, 18), HighlightColour::Yellow).changes.size(), 3);
    QVERIFY(store.highlightsOfChapter(54, 3).isEmpty());
    // Toggling a range that lacks the colour sets it instead, here on one verse.
    QCOMPARE(store.toggleHighlight(range(54, 3, 16, 16), HighlightColour::Blue).changes.size(), 1);
    // Clearing the whole chapter, verses 1–36, reports a change only for verse 16, the one verse
    // still highlighted.
    QCOMPARE(store.clearHighlight(range(54, 3, 1, 36)).changes.size(), 1);
    QVERIFY(store.allHighlights().isEmpty());
    // A verse the canon lacks is refused, not stored.
    const HighlightWrite wrong = store.setHighlight(range(54, 3, 36, 37), HighlightColour::Pink);
    // The refused write carries a message for the user instead of an exception.
    QVERIFY(!wrong.saved);
    QVERIFY(!wrong.message.isEmpty());
}

void TestStudyStore::notesAddUpdateDeleteAndUndo()
{
    StudyStore store(canon);
    QVERIFY(store.open(path).isOpen());
    const NoteWrite john = store.addNote(range(54, 3, 16, 18), QStringLiteral("Бог толкова обикна света"));
    QVERIFY(john.saved);
    // An add has a null before, which marks the undo record of an added note.
    QVERIFY(john.before.isNull());
    const NoteWrite genesis = store.addNote(range(1, 1, 1, 1), QStringLiteral("В началото"));
    // Shown in the Orthodox numbering as Psalm 9:19-22: canonically 9:19 to 10:2.
    const VerseRange psalm = store.keys().rangeToCanonical(Numbering::Orthodox, 22, 9, 19, 22);
    const NoteWrite psalms = store.addNote(psalm, QStringLiteral("Псалм"));
    QVERIFY(genesis.saved && psalms.saved);

    store.close();
    QCOMPARE(store.open(path).status, StudyStore::OpenStatus::Opened);
    // Inserted as John, Genesis, Psalm but read back as Genesis, Psalm, John, so notes() orders by
    // canonical position, not by insertion.
    QList<Note> all = store.notes();
    QCOMPARE(all.size(), 3);
    QCOMPARE(all[0].id, genesis.after.id);
    QCOMPARE(all[1].range, psalm);
    QCOMPARE(all[2].text, QStringLiteral("Бог толкова обикна света"));
    // The creation time is kept unchanged across close and reopen.
    QCOMPARE(all[2].created, john.after.created);
    // The Psalm note crosses from chapter 9 into 10, so it is found under both chapters and not
    // under 11.
    QCOMPARE(store.notesOfChapter(22, 10).size(), 1);
    QCOMPARE(store.notesOfChapter(22, 9).size(), 1);
    QVERIFY(store.notesOfChapter(22, 11).isEmpty());

    // updateNote returns the previous note, and writing it back with restoreNote is the undo.
    const NoteWrite updated = store.updateNote(john.after.id, QStringLiteral("Йоан 3:16 наизуст"));
    QVERIFY(updated.saved);
    QCOMPARE(updated.before.text, QStringLiteral("Бог толкова обикна света"));
    QCOMPARE(store.note(john.after.id).text, QStringLiteral("Йоан 3:16 наизуст"));
    QVERIFY(store.restoreNote(updated.before).saved);
    QCOMPARE(store.note(john.after.id).text, QStringLiteral("Бог толкова обикна света"));

    const NoteWrite deleted = store.deleteNote(john.after.id);
    QVERIFY(deleted.saved);
    QVERIFY(store.note(john.after.id).isNull());
    // A new note never takes a deleted one's id; undoing the deletion brings the old id back.
    const NoteWrite later = store.addNote(range(54, 3, 17, 17), QStringLiteral("Нова"));
    // Ids only grow. The new note's id is above the deleted one, so restoring the deleted note
    // cannot collide with it.
    QVERIFY(later.after.id > john.after.id);
    QVERIFY(store.restoreNote(deleted.before).saved);
    QCOMPARE(store.note(john.after.id).text, QStringLiteral("Бог толкова обикна света"));
    // An unknown id and verse 37, past the end of John 3, are both refused without storing.
    QVERIFY(!store.updateNote(9999, QStringLiteral("x")).saved);
    QVERIFY(!store.addNote(range(54, 3, 37, 37), QStringLiteral("x")).saved);
}

void TestStudyStore::filtersNotesWithFoldedCase_data()
{
    // Each row runs against the same four notes that filtersNotesWithFoldedCase adds; found is how
    // many contain the filter whatever its case.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("found");
    // "Любовта" and "ЛЮБОВ" both match, so case folding covers Cyrillic and not only ASCII.
    QTest::newRow("Cyrillic lower finds upper") << QStringLiteral("любов") << 2;
    QTest::newRow("Cyrillic upper finds lower") << QStringLiteral("ЛЮБОВ") << 2;
    QTest::newRow("Latin") << QStringLiteral("grace") << 1;
    // Only "100% сигурно" contains a percent sign. As LIKE's any-string wildcard, "%" would match
    // all four notes.
    QTest::newRow("LIKE's wildcards are plain letters") << QStringLiteral("%") << 1;
    // No note holds an underscore. As a wildcard it would match every note.
    QTest::newRow("underscore") << QStringLiteral("_") << 0;
    QTest::newRow("nothing") << QStringLiteral("надежда") << 0;
    // An empty filter applies no condition and lists all four notes.
    QTest::newRow("empty lists all") << QString() << 4;
}

void TestStudyStore::filtersNotesWithFoldedCase()
{
    QFETCH(QString, filter);
    QFETCH(int, found);
    StudyStore store(canon);
    QVERIFY(store.open(path).isOpen());
    QVERIFY(store.addNote(range(64, 13, 4, 4), QStringLiteral("Любовта дълго търпи")).saved);
    QVERIFY(store.addNote(range(59, 4, 8, 8), QStringLiteral("Бог е ЛЮБОВ")).saved);
    QVERIFY(store.addNote(range(67, 2, 8, 8), QStringLiteral("By GRACE")).saved);
    QVERIFY(store.addNote(range(1, 1, 1, 1), QStringLiteral("100% сигурно")).saved);
    QCOMPARE(store.notesContaining(filter).size(), found);
}

void TestStudyStore::filtersTenThousandNotesQuickly()
{
    StudyStore store(canon);
    QVERIFY(store.open(path).isOpen());
    const StudyImport imported = StudyExchange::fromJson(store, manyNotes(store.keys(), 10000));
    // If the import fails, its message appears in the failure output.
    QVERIFY2(imported.saved, qPrintable(imported.message));
    QCOMPARE(imported.notesAdded, 10000);
    qint64 best = std::numeric_limits<qint64>::max();
    qsizetype found = 0;
    // The best of five runs is kept, so a single slow run cannot fail the timing.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A lowercase query against the capitalised "Милост" tests case folding across all 10000
        // notes.
        found = store.notesContaining(QStringLiteral("милост")).size();
        best = std::min(best, timer.nsecsElapsed());
    }
    QCOMPARE(found, 100);
    QElapsedTimer timer;
    timer.start();
    // The chapter lookup is timed once and only logged, never asserted.
    const qsizetype chapter = store.notesOfChapter(19, 10).size() + store.highlightsOfChapter(19, 10).size();
    const qint64 chapterTime = timer.nsecsElapsed();
    qInfo("10000 notes: filter in %.2f ms (best of 5), a chapter's notes and highlights (%lld) in %.2f ms",
          double(best) / 1e6, static_cast<long long>(chapter), double(chapterTime) / 1e6);
    // 50'000'000 ns is 50 ms. On failure the measured milliseconds are printed.
    QVERIFY2(best < 50'000'000, qPrintable(QString::number(double(best) / 1e6)));
}

void TestStudyStore::migratesAVersionOneFile()
{
    // Version 1 exactly as it was first written.
    QVERIFY(runSql(path, {
                             QStringLiteral("PRAGMA application_id = 1282764115"),
                             QStringLiteral("CREATE TABLE highlights (book INTEGER NOT NULL, chapter INTEGER NOT NULL, "
                                            "verse INTEGER NOT NULL, colour INTEGER NOT NULL, PRIMARY KEY (book, "
                                            "chapter, verse)) WITHOUT ROWID"),
                             QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY AUTOINCREMENT, book INTEGER "
                                            "NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, last_chapter "
                                            "INTEGER NOT NULL, last_verse INTEGER NOT NULL, text TEXT NOT NULL, folded "
                                            "TEXT NOT NULL, created INTEGER NOT NULL)"),
                             QStringLiteral("INSERT INTO notes VALUES (7, 54, 3, 16, 3, 16, 'Стара', 'стара', "
                                            "1700000000000)"),
                             QStringLiteral("INSERT INTO highlights VALUES (54, 3, 16, 2)"),
                             QStringLiteral("PRAGMA user_version = 1"),
                         }));
    // The file is at user_version 1, and its notes table has no modified column. Opening it must
    // upgrade it in place and report Opened, not Created or SetAside.
    StudyStore store(canon);
    QCOMPARE(store.open(path).status, StudyStore::OpenStatus::Opened);
    const Note old = store.note(7);
    QCOMPARE(old.text, QStringLiteral("Стара"));
    // Migration fills the new modified time from created.
    QCOMPARE(old.modified, old.created);
    QCOMPARE(old.created.toMSecsSinceEpoch(), 1700000000000);
    // The stored colour integer 2 reads back as Green.
    QCOMPARE(store.highlightsOfChapter(54, 3).first().colour, HighlightColour::Green);
    // The stored folded text "стара" lets an uppercase filter find the migrated note.
    QCOMPARE(store.notesContaining(QStringLiteral("СТАРА")).size(), 1);
    // Inspects the migrated file through the store's own connection, not through a second one.
    QSqlQuery query(QSqlDatabase::database(store.connectionName()));
    QVERIFY(query.exec(QStringLiteral("PRAGMA user_version")) && query.next());
    QCOMPARE(query.value(0).toInt(), StudyStore::SchemaVersion);
    // Migration also adds a schema object named notes_by_chapter.
    QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'notes_by_chapter'")) &&
            query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    // The upgraded file is switched to WAL journalling.
    QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode")) && query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("wal"));
    // Releases the statement so that no open read is left on the store's connection before it
    // writes.
    query.finish();
    // The AUTOINCREMENT counter carried over from the old file keeps new ids above the migrated 7.
    QVERIFY(store.addNote(range(54, 3, 16, 16), QStringLiteral("Нова")).after.id > 7);
}

void TestStudyStore::setsAsideADamagedOrForeignFile_data()
{
    // says is a phrase the open message must contain, which tells damaged files apart from another
    // program's database.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("says");
    QTest::newRow("random bytes") << QStringLiteral("random") << QStringLiteral("повреден");
    QTest::newRow("a text file") << QStringLiteral("text") << QStringLiteral("повреден");
    QTest::newRow("torn pages") << QStringLiteral("torn") << QStringLiteral("повреден");
    QTest::newRow("another program's database") << QStringLiteral("foreign") << QStringLiteral("друг файл");
}

void TestStudyStore::setsAsideADamagedOrForeignFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, says);
    if (kind == QLatin1String("random")) {
        // The seeded generator makes the same 64 KiB of noise on every run.
        QByteArray bytes(64 * 1024, Qt::Uninitialized);
        QRandomGenerator(17).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        writeFile(path, bytes);
    } else if (kind == QLatin1String("text")) {
        writeFile(path, "These are not notes.\n");
    } else if (kind == QLatin1String("foreign")) {
        // A well-formed SQLite file that has none of the store's tables.
        QVERIFY(runSql(path, {QStringLiteral("CREATE TABLE recipes (name TEXT)")}));
    } else {
        {
            // A real store holding 2000 notes, large enough for more than sixteen 4096-byte pages.
            // It closes when first goes out of scope, before the bytes are damaged.
            StudyStore first(canon);
            QVERIFY(first.open(path).isOpen());
            QVERIFY(StudyExchange::fromJson(first, manyNotes(first.keys(), 2000)).saved);
        }
        // Pages 3 on overwritten with noise, the header left whole.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 16 * 4096);
        // Offset 2*4096 is the start of page 3. Eight pages of noise cover pages 3 to 10, all
        // inside a file checked to exceed 16 pages.
        file.seek(2 * 4096);
        QByteArray noise(8 * 4096, Qt::Uninitialized);
        QRandomGenerator(5).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        file.write(noise);
    }
    // Read before opening, so the set-aside copy can be compared byte for byte.
    const QByteArray before = readAll(path);

    StudyStore store(canon);
    const StudyStore::OpenResult opened = store.open(path);
    QCOMPARE(opened.status, StudyStore::OpenStatus::SetAside);
    QVERIFY2(opened.message.contains(says), qPrintable(opened.message));
    // The message names the set-aside path, so the user can find the old file.
    QVERIFY2(opened.message.contains(opened.setAsidePath), qPrintable(opened.message));
    // The copy keeps the store's file name, followed by ".damaged-" and text starting "20".
    QVERIFY(QFileInfo(opened.setAsidePath).fileName().startsWith(QStringLiteral("study.sqlite.damaged-20")));
    QCOMPARE(readAll(opened.setAsidePath), before);
    // After setting the file aside, a new empty store takes its place and accepts writes.
    QVERIFY(store.addNote(range(1, 1, 1, 1), QStringLiteral("Наново")).saved);
    QCOMPARE(store.notes().size(), 1);
}

void TestStudyStore::leavesAStoreOfANewerVersionAlone()
{
    {
        StudyStore store(canon);
        QVERIFY(store.open(path).isOpen());
        QVERIFY(store.addNote(range(1, 1, 1, 1), QStringLiteral("x")).saved);
    }
    // A user_version above SchemaVersion marks the file as written by a newer schema.
    QVERIFY(runSql(path, {QStringLiteral("PRAGMA user_version = 99")}));
    const QByteArray before = readAll(path);
    StudyStore store(canon);
    const StudyStore::OpenResult opened = store.open(path);
    // Failed, not SetAside: a newer file must not be moved or rewritten.
    QCOMPARE(opened.status, StudyStore::OpenStatus::Failed);
    QVERIFY2(opened.message.contains(QStringLiteral("по-нова версия")), qPrintable(opened.message));
    store.close();
    QCOMPARE(readAll(path), before);
    // Only the store file remains in the folder: no copy was made, and no other file is left after
    // close.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("study.sqlite")});
}

void TestStudyStore::failsWhereTheFolderCannotBeMade()
{
    // A plain file named "lumaris" is in the way of the folder of that name in the store path.
    writeFile(dir->filePath(QStringLiteral("lumaris")), "a file where the folder should be");
    StudyStore store(canon);
    const StudyStore::OpenResult opened = store.open(dir->filePath(QStringLiteral("lumaris/study.sqlite")));
    QCOMPARE(opened.status, StudyStore::OpenStatus::Failed);
    QVERIFY2(opened.message.contains(QStringLiteral("Папката")), qPrintable(opened.message));
    // A store that failed to open refuses writes with a message instead of storing them.
    const NoteWrite written = store.addNote(range(1, 1, 1, 1), QStringLiteral("x"));
    QVERIFY(!written.saved);
    QVERIFY(!written.message.isEmpty());
}

void TestStudyStore::readOnlyFolderKeepsTheNotes()
{
    if (::geteuid() == 0)
        QSKIP("root writes into a read-only folder: run as an ordinary user to test this");
    {
        StudyStore store(canon);
        QVERIFY(store.open(path).isOpen());
        QVERIFY(store.addNote(range(1, 1, 1, 1), QStringLiteral("Първа")).saved);
    }
    // With the file read-only and the folder without write rights, nothing can be written to the
    // file or created beside it.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        StudyStore store(canon);
        const StudyStore::OpenResult opened = store.open(path);
        const NoteWrite written = store.addNote(range(1, 1, 2, 2), QStringLiteral("Втора"));
        QVERIFY(!written.saved);
        // The store may refuse at open or open and then refuse the write. Either message must say
        // read-only, and the file must not be set aside.
        const QString said = opened.isOpen() ? written.message : opened.message;
        QVERIFY2(said.contains(QStringLiteral("само за четене")), qPrintable(said));
        QVERIFY(opened.status != StudyStore::OpenStatus::SetAside);
        qInfo("read-only folder: %s", qPrintable(said));
    }
    // Rights are restored so that the last open can write and cleanup can delete.
    QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    StudyStore store(canon);
    QCOMPARE(store.open(path).status, StudyStore::OpenStatus::Opened);
    // The first note survives the read-only session unchanged.
    QCOMPARE(store.notes().size(), 1);
    QCOMPARE(store.notes().first().text, QStringLiteral("Първа"));
}

void TestStudyStore::fullDiskReportsNothingSaved()
{
    StudyStore store(canon);
    QVERIFY(store.open(path).isOpen());
    QVERIFY(store.addNote(range(1, 1, 1, 1), QStringLiteral("Първа")).saved);
    // SQLite's own limit on the file's pages fails a write as a full disk does.
    QSqlQuery query(QSqlDatabase::database(store.connectionName()));
    QVERIFY(query.exec(QStringLiteral("PRAGMA page_count")) && query.next());
    const int pages = query.value(0).toInt();
    // Capping the page count at the current size leaves no room for any new page.
    QVERIFY(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    query.finish();
    // A 64K-character note needs new pages, so it runs into the cap.
    const NoteWrite written = store.addNote(range(1, 1, 2, 2), QString(64 * 1024, QChar(u'ж')));
    QVERIFY(!written.saved);
    // A failed add returns a null after, so there is nothing to undo.
    QVERIFY(written.after.isNull());
    QCOMPARE(written.message, QStringLiteral("Промяната не е запазена: дискът е пълен."));
    // The failed write left the earlier note in place and added nothing.
    QCOMPARE(store.notes().size(), 1);
    // The store goes on: a change that fits is saved.
    QVERIFY(store.setHighlight(range(1, 1, 1, 1), HighlightColour::Yellow).saved);
}

void TestStudyStore::exportThenImportGivesTheSameData()
{
    StudyStore source(canon);
    QVERIFY(source.open(path).isOpen());
    QVERIFY(source.setHighlight(range(54, 3, 16, 18), HighlightColour::Yellow).saved);
    QVERIFY(source.setHighlight(range(54, 3, 19, 19), HighlightColour::Purple).saved);
    QVERIFY(
        source.setHighlight(source.keys().rangeToCanonical(Numbering::Orthodox, 22, 9, 19, 22), HighlightColour::Blue)
            .saved);
    // A newline and quotes in the text check that JSON escaping survives the round trip.
    QVERIFY(source.addNote(range(54, 3, 16, 16), QStringLiteral("Бог толкова обикна света\nвтори ред \"в кавички\""))
                .saved);
    QVERIFY(source.addNote(range(1, 1, 1, 3), QStringLiteral("В началото")).saved);
    const QByteArray json = StudyExchange::toJson(source);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    QCOMPARE(root.value(QStringLiteral("version")).toInt(), StudyExchange::FormatVersion);
    const QJsonArray highlights = root.value(QStringLiteral("highlights")).toArray();
    // Three highlight runs, listed canonically: Psalms first, then John 16–18 Yellow, then John 19
    // Purple.
    QCOMPARE(highlights.size(), 3);
    QCOMPARE(highlights[0].toObject().value(QStringLiteral("reference")).toString(),
             QStringLiteral("Псалми 9:19–10:2"));
    QCOMPARE(highlights[1].toObject().value(QStringLiteral("reference")).toString(), QStringLiteral("Йоан 3:16–18"));
    QCOMPARE(highlights[1].toObject().value(QStringLiteral("colour")).toString(), QStringLiteral("yellow"));
    // Notes are ordered canonically too: Genesis at index 0, John at index 1.
    QCOMPARE(root.value(QStringLiteral("notes")).toArray()[1].toObject().value(QStringLiteral("reference")).toString(),
             QStringLiteral("Йоан 3:16"));

    StudyStore target(canon);
    // A second file, so that the import lands in an empty store.
    QVERIFY(target.open(dir->filePath(QStringLiteral("other.sqlite"))).isOpen());
    const StudyImport imported = StudyExchange::fromJson(target, json);
    QVERIFY(imported.saved);
    QCOMPARE(imported.notesAdded, 2);
    // Eight verses are added: four in the Psalms, three Yellow and one Purple in John.
    QCOMPARE(imported.highlightsAdded, 8);
    // The target's export is byte-identical to the source's, which shows that nothing was lost,
    // changed or reordered.
    QCOMPARE(StudyExchange::toJson(target), json);
}

void TestStudyStore::importMerges()
{
    StudyStore store(canon);
    QVERIFY(store.open(path).isOpen());
    QVERIFY(store.setHighlight(range(54, 3, 16, 16), HighlightColour::Yellow).saved);
    QVERIFY(store.addNote(range(54, 3, 16, 16), QStringLiteral("Същата")).saved);
    const auto entry = [](int verse, const QString &text) {
        return QJsonObject{{QStringLiteral("book"), 54},
                           {QStringLiteral("chapter"), 3},
                           {QStringLiteral("verse"), verse},
                           {QStringLiteral("lastChapter"), 3},
                           {QStringLiteral("lastVerse"), verse},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("colour"), QStringLiteral("green")}};
    };
    // A highlight over verses 16–17 with empty text. Verse 16 is already Yellow and is kept; verse
    // 17 is added as Green.
    QJsonObject wide = entry(16, QString());
    wide.insert(QStringLiteral("lastVerse"), 17);
    const QJsonObject root{
        {QStringLiteral("format"), QStringLiteral("lumaris-study")},
        {QStringLiteral("version"), 1},
        {QStringLiteral("highlights"), QJsonArray{wide, entry(40, QString())}},
        {QStringLiteral("notes"), QJsonArray{entry(16, QStringLiteral("Същата")), entry(16, QStringLiteral("Друга")),
                                             entry(99, QStringLiteral("x"))}},
    };
    const QByteArray json = QJsonDocument(root).toJson();
    const StudyImport first = StudyExchange::fromJson(store, json);
    QVERIFY(first.saved);
    // The same text on the same verse counts as kept, not as a second note.
    QCOMPARE(first.notesKept, 1);
    QCOMPARE(first.notesAdded, 1);
    QCOMPARE(first.highlightsKept, 1);
    QCOMPARE(first.highlightsAdded, 1);
    // Skipped are the highlight on verse 40 and the note on verse 99, both past the chapter's last
    // verse.
    QCOMPARE(first.skipped, 2);
    QCOMPARE(store.notesOfChapter(54, 3).size(), 2);
    const QList<Highlight> chapter = store.highlightsOfChapter(54, 3);
    QCOMPARE(chapter.size(), 2);
    // An existing highlight wins over the imported colour, so verse 16 stays Yellow.
    QCOMPARE(chapter[0].colour, HighlightColour::Yellow);
    QCOMPARE(chapter[1].colour, HighlightColour::Green);
    // The same file once more adds nothing.
    const StudyImport again = StudyExchange::fromJson(store, json);
    QCOMPARE(again.notesAdded + again.highlightsAdded, 0);
    // A second import kept everything, so the store still holds two notes.
    QCOMPARE(store.notes().size(), 2);
}

void TestStudyStore::importRefusesWhatIsNotAnExport_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("{\"format\": ");
    QTest::newRow("another format") << QByteArray("{\"format\": \"recipes\", \"version\": 1}");
    // A version above the supported one is refused even though its notes list is well formed.
    QTest::newRow("a newer version") << QByteArray("{\"format\": \"lumaris-study\", \"version\": 2, \"notes\": []}");
}

void TestStudyStore::importRefusesWhatIsNotAnExport()
{
    QFETCH(QByteArray, json);
    StudyStore store(canon);
    QVERIFY(store.open(path).isOpen());
    const StudyImport imported = StudyExchange::fromJson(store, json);
    QVERIFY(!imported.saved);
    // A refused import stores nothing and says so in its message.
    QVERIFY(imported.message.contains(QStringLiteral("нищо не е внесено")));
}

LUMARIS_TEST_MAIN(QCoreApplication, TestStudyStore)
#include "tst_studystore.moc"
