/*
 * Handles a window's highlights and notes against the model's StudyStore. Each command picks its
 * verses through targetVerses and writes through the store. A saved change goes on a bounded undo
 * stack, is reported in the status bar and is passed to the model's studyWritten. On the model's
 * studyChanged, decoratePage redraws colours and note marks when this window shows that book, and
 * an open notes panel is refilled. decoratePage and targetVerses act only when the table has the
 * page's header rows plus one row per rowLines entry. Note marks are remembered with their table,
 * so an unchanged page is not edited again.
 */
#include "studycontroller.h"

#include "core/chapterrenderer.h"
#include "core/windowstate.h"
#include "display/textview.h"
#include "panels/noteeditor.h"
#include "panels/notespanel.h"
#include "window/mainobject.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QHash>
#include <QMap>
#include <QMenu>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>

namespace {
// Marks the characters of a note mark, so that the next drawing finds and removes them.
constexpr int kNoteMarkProperty = QTextFormat::UserProperty + 1;

// Packs a key into one hash key: book from bit 16 up, chapter in bits 8 to 15, verse in bits 0 to
// 7. For example, book 3, chapter 16, verse 2 gives 3·65536 + 16·256 + 2 = 200706. Keys stay
// distinct while chapter and verse fit in a byte.
quint32 packed(const VerseKey &key)
{
    return quint32(key.book) << 16 | quint32(key.chapter) << 8 | key.verse;
}

// Ties each highlight colour to its action's object name and its translatable menu text.
struct ColourEntry {
    HighlightColour colour;
    const char *objectName;
    const char *text;
};
// In the order of ReaderPalette::highlightColours.
const ColourEntry kColours[] = {
    {HighlightColour::Yellow, "highlightYellowAct", QT_TRANSLATE_NOOP("StudyController", "&Жълто")},
    {HighlightColour::Green, "highlightGreenAct", QT_TRANSLATE_NOOP("StudyController", "&Зелено")},
    {HighlightColour::Blue, "highlightBlueAct", QT_TRANSLATE_NOOP("StudyController", "&Синьо")},
    {HighlightColour::Pink, "highlightPinkAct", QT_TRANSLATE_NOOP("StudyController", "&Розово")},
    {HighlightColour::Purple, "highlightPurpleAct", QT_TRANSLATE_NOOP("StudyController", "&Лилаво")},
};
// Stops the build if the palette's colour count and this table's length differ.
static_assert(std::size(kColours) == ReaderPalette::HighlightColourCount);

// Takes the note marks out of the first column's cells.
void removeNoteMarks(QTextTable *table, int firstRow)
{
    // The spans are gathered first and removed afterwards, because deleting while walking the
    // fragments would move positions still to be read.
    QList<std::pair<int, int>> spans;
    for (int row = firstRow; row < table->rows(); ++row) {
        const QTextTableCell cell = table->cellAt(row, 0);
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            const QTextBlock block = it.currentBlock();
            for (QTextBlock::iterator part = block.begin(); !part.atEnd(); ++part) {
                if (part.fragment().charFormat().hasProperty(kNoteMarkProperty))
                    spans.append({part.fragment().position(), part.fragment().length()});
            }
        }
    }
    QTextCursor cursor(table->document());
    // Removing from the last span back keeps the earlier spans' positions valid. Going forwards
    // would shift each later span by the text already deleted.
    std::for_each(spans.crbegin(), spans.crend(), [&cursor](const std::pair<int, int> &span) {
        cursor.setPosition(span.first);
        cursor.setPosition(span.first + span.second, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}
} // namespace

const QString &StudyController::noteMark()
{
    // A function-local static, built once on first use and shared by every caller.
    static const QString mark = QStringLiteral("\u00a0\u270e");
    return mark;
}

StudyController::StudyController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_highlightAct =
        WindowContext::makeAction(this, "highlightVerseAct", QString(), tr("Оцвети стиха"),
                                  tr("Оцветява маркираните стихове или отбелязания стих с последния избран цвят; "
                                     "втори път цветът се маха (Ctrl+Shift+H)"));
    m_highlightAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    connect(m_highlightAct, &QAction::triggered, this, &StudyController::toggleHighlight);

    m_colourMenu = new QMenu(tr("Цвят на отбелязването"), m_context.window);
    m_colourMenu->setObjectName(QStringLiteral("highlightColourMenu"));
    // The group makes the five colour actions exclusive, so the check mark follows the last colour
    // chosen. "Без цвят" stays outside the group and is not checkable.
    m_colourGroup = new QActionGroup(this);
    for (const ColourEntry &entry : kColours) {
        QAction *action =
            WindowContext::makeAction(this, entry.objectName, QString(), tr(entry.text),
                                      tr("Оцветява стиховете в този цвят и го прави цвят на „Оцвети стиха“"));
        action->setCheckable(true);
        action->setChecked(entry.colour == m_lastColour);
        m_colourGroup->addAction(action);
        m_colourMenu->addAction(action);
        // The colour is copied so that each lambda keeps its own entry's colour.
        const HighlightColour colour = entry.colour;
        connect(action, &QAction::triggered, this, [this, colour] { applyColour(colour); });
    }
    m_colourMenu->addSeparator();
    QAction *none = WindowContext::makeAction(this, "highlightNoneAct", QString(), tr("&Без цвят"),
                                              tr("Маха цвета на маркираните стихове или на отбелязания стих"));
    m_colourMenu->addAction(none);
    connect(none, &QAction::triggered, this, [this] { applyColour(HighlightColour::None); });

    m_noteAct = WindowContext::makeAction(this, "noteAct", QString(), tr("Бележка към стиха..."),
                                          tr("Пише или променя бележка към маркираните стихове или към "
                                             "отбелязания стих (Ctrl+Shift+N)"));
    m_noteAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(m_noteAct, &QAction::triggered, this, &StudyController::editNote);

    m_undoAct = WindowContext::makeAction(this, "undoStudyAct", QString(), tr("Отмени оцветяването или бележката"),
                                          tr("Отменя последната промяна на цвят или бележка (Ctrl+Z)"));
    m_undoAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_undoAct->setEnabled(false);
    connect(m_undoAct, &QAction::triggered, this, &StudyController::undo);

    m_notesPanel = new NotesPanel;
    m_notesDock = new QDockWidget(tr("Бележки"), m_context.window);
    m_notesDock->setObjectName(QStringLiteral("notesDock"));
    m_notesDock->setAccessibleName(tr("Бележки"));
    m_notesDock->setWidget(m_notesPanel);
    m_notesDock->hide();
    // The dock's own toggle action serves as the panel command, so its check mark follows the
    // dock's visibility.
    QAction *panelAct = m_notesDock->toggleViewAction();
    panelAct->setObjectName(QStringLiteral("notesPanelAct"));
    panelAct->setText(tr("Бележки"));
    panelAct->setToolTip(tr("Показва или скрива списъка на бележките (F4)"));
    panelAct->setShortcut(QKeySequence(Qt::Key_F4));
    // The panel is filled only at the moment it is shown, because fillNotesPanel does nothing
    // while the dock is hidden.
    connect(m_notesDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) {
            fillNotesPanel();
            m_notesPanel->setFocus();
        }
    });
    connect(m_notesPanel, &NotesPanel::noteActivated, this, &StudyController::goToNote);

    // studyChanged arrives for a write made in any window. The page is redrawn only when it shows
    // the changed book, but an open notes panel is refilled in every case.
    connect(m_context.model, &MainObject::studyChanged, this, [this](quint8 book) {
        if (showsBook(book))
            decoratePage();
        fillNotesPanel();
    });
}

QAction *StudyController::notesPanelAction() const
{
    return m_notesDock->toggleViewAction();
}

void StudyController::fillNotesPanel()
{
    if (m_notesDock->isHidden())
        return;
    const StudyStore &study = m_context.model->study();
    QList<NotesPanel::Entry> entries;
    // With the store not open, the panel gets an empty list, which clears any old entries.
    if (study.isOpen()) {
        const QList<Note> notes = study.notes();
        entries.reserve(notes.size());
        for (const Note &note : notes)
            entries.append({note.id, study.keys().reference(note.range), note.text});
    }
    m_notesPanel->setEntries(entries);
}

void StudyController::goToNote(qint64 id)
{
    const StudyStore &study = m_context.model->study();
    const Note note = study.note(id);
    if (note.isNull())
        return;
    // The note's first verse as this window numbers it.
    const VerseKey shown = study.keys().fromCanonical(m_context.state->numbering, note.range.first);
    // A null key means this window's numbering has no such verse, and the window stays where it
    // is.
    if (shown.isNull())
        return;
    m_context.leavePlan();
    m_context.showChapter(CanonTables::testamentOf(shown.book), shown.book, shown.chapter, shown.verse);
    // After the chapter is shown, the verse is scrolled to the top and the keyboard goes to the
    // text.
    m_context.bringVerseToTop(shown.verse);
    m_context.textView->setFocus();
}

bool StudyController::showsBook(quint8 book) const
{
    quint8 shownBook = 0;
    quint8 chapter = 0;
    // shownChapter fails when no chapter is on show, and then no book matches.
    return m_context.shownChapter(shownBook, chapter) && shownBook == book;
}

void StudyController::tell(const QString &message) const
{
    m_context.statusBar->showMessage(message, WindowContext::StatusTimeoutMs);
}

VerseRange StudyController::targetVerses() const
{
    const ChapterPage &page = *m_context.shownPage;
    QTextTable *table = m_context.shownTable();
    quint8 book = 0;
    quint8 chapter = 0;
    // The row count check makes table row r stand for rowLines[r - headerRows]. Any other table,
    // or a page that is not a chapter, gives a null range.
    if (!m_context.shownChapter(book, chapter) || page.kind != ChapterPage::Kind::Chapter || !table ||
        table->rows() != page.headerRows + page.rowLines.size())
        return {};
    int firstRow = -1;
    int lastRow = -1;
    const QTextCursor cursor = m_context.textView->textCursor();
    if (cursor.hasComplexSelection()) {
        int rows = 0;
        int column = 0;
        int columns = 0;
        // A selection of table cells gives its first row and row count. For example, rows 4 to 6
        // give firstRow 4, rows 3 and lastRow 4 + 3 - 1 = 6.
        cursor.selectedTableCells(&firstRow, &rows, &column, &columns);
        lastRow = firstRow + rows - 1;
    } else if (cursor.hasSelection()) {
        // The end stands after the last character chosen: a selection that stops at
        // the start of a row does not take that row.
        const int end = std::max(cursor.selectionStart(), cursor.selectionEnd() - 1);
        const QTextTableCell first = table->cellAt(cursor.selectionStart());
        const QTextTableCell last = table->cellAt(end);
        // A start before the table counts as row 0. The next lines raise the first row past the
        // header rows, so a selection beginning above the verses or in a header row starts at the
        // first verse.
        firstRow = first.isValid() ? first.row() : (cursor.selectionStart() < table->firstPosition() ? 0 : -1);
        // An end past the table's last position takes the last row, so a selection running on
        // below the table reaches the last verse.
        lastRow = last.isValid() ? last.row() : (end > table->lastPosition() ? table->rows() - 1 : -1);
        firstRow = std::max(firstRow, page.headerRows);
    } else {
        const WindowState &state = *m_context.state;
        // With nothing selected, the marked verse is used: state.verse in normal reading,
        // sysReadVerse in the other modes.
        const int verse = state.readingMode == ReadingMode::Normal ? state.verse : state.sysReadVerse;
        firstRow = lastRow = m_context.rowOfVerse(verse, table);
    }
    // A selection lying only in header rows comes out inverted and gives null. For example, with 2
    // header rows, a selection in rows 0 to 1 gives firstRow 2 and lastRow 1.
    if (firstRow < page.headerRows || lastRow < firstRow)
        return {};
    // The canon's line of a row is the same in both numberings: its key is the verse's.
    const VerseKeys &keys = m_context.model->study().keys();
    // Subtracting headerRows turns a table row into an index into rowLines. For example, with 1
    // header row, table row 3 is rowLines[2].
    return VerseRange{keys.keyOfLine(page.rowLines.at(firstRow - page.headerRows)),
                      keys.keyOfLine(page.rowLines.at(lastRow - page.headerRows))};
}

void StudyController::toggleHighlight()
{
    const VerseRange range = targetVerses();
    if (range.isNull()) {
        tell(tr("Изберете стих от глава, за да го оцветите."));
        return;
    }
    // Toggling uses the last colour chosen, so a second press on the same verses takes that colour
    // off.
    finishHighlight(m_context.model->study().toggleHighlight(range, m_lastColour));
}

void StudyController::applyColour(HighlightColour colour)
{
    // Choosing "Без цвят" keeps the last real colour for the highlight command. A colour is
    // remembered even when no verse is chosen.
    if (colour != HighlightColour::None)
        m_lastColour = colour;
    const VerseRange range = targetVerses();
    if (range.isNull()) {
        tell(tr("Изберете стих от глава, за да го оцветите."));
        return;
    }
    StudyStore &study = m_context.model->study();
    finishHighlight(colour == HighlightColour::None ? study.clearHighlight(range) : study.setHighlight(range, colour));
}

void StudyController::finishHighlight(const HighlightWrite &write)
{
    // On a failed write, nothing is recorded for undo and the store's message goes to the status
    // bar.
    if (!write.saved) {
        tell(tr("Цветът не е записан: %1").arg(write.message));
        return;
    }
    // A write that changed nothing leaves no undo entry and shows no message.
    if (write.changes.isEmpty())
        return;
    remember(Undo{write.changes, {}, {}});
    const HighlightChange &first = write.changes.constFirst();
    // The reference runs from the first to the last changed verse. Whether the message says
    // coloured or cleared follows the first change's new colour.
    const VerseRange changed{first.verse, write.changes.constLast().verse};
    const QString reference = m_context.model->study().keys().reference(changed);
    tell(first.after == HighlightColour::None ? tr("Цветът е махнат: %1").arg(reference)
                                              : tr("Оцветено: %1").arg(reference));
    m_context.model->studyWritten(first.verse.book);
}

void StudyController::editNote()
{
    // Only one editor is open at a time. m_editor is a QPointer and turns null once the editor,
    // deleted on close, is gone; until then the command just brings the open editor forward.
    if (m_editor) {
        m_editor->raise();
        m_editor->activateWindow();
        return;
    }
    const VerseRange range = targetVerses();
    if (range.isNull()) {
        tell(tr("Изберете стих от глава, за да напишете бележка към него."));
        return;
    }
    StudyStore &study = m_context.model->study();
    // The edited note is reset first, so that with no exact match the editor opens empty and a
    // save adds a new note.
    m_editedNote = Note();
    m_editedRange = range;
    // The note of exactly these verses is edited; other notes touching them stay.
    const QList<Note> notes = study.notesOfChapter(range.first.book, range.first.chapter);
    const auto found =
        std::find_if(notes.cbegin(), notes.cend(), [&range](const Note &note) { return note.range == range; });
    if (found != notes.cend())
        m_editedNote = *found;
    auto *editor = new NoteEditor(study.keys().reference(range), m_editedNote.text, m_context.window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // A failed save is reported back to the still open editor through saveFailed.
    connect(editor, &NoteEditor::saveRequested, this, &StudyController::saveNote);
    m_editor = editor;
    editor->open();
}

void StudyController::saveNote(const QString &text)
{
    // A save arriving after the editor is gone is ignored.
    if (!m_editor)
        return;
    StudyStore &study = m_context.model->study();
    // Unchanged text writes nothing and leaves no undo entry, but the editor is still told it was
    // saved.
    if (text == m_editedNote.text) {
        m_editor->saved();
        return;
    }
    NoteWrite write;
    // No existing note means add, empty text on an existing note means delete, and any other text
    // means update.
    if (m_editedNote.isNull())
        write = study.addNote(m_editedRange, text);
    else if (text.isEmpty())
        write = study.deleteNote(m_editedNote.id);
    else
        write = study.updateNote(m_editedNote.id, text);
    if (!write.saved) {
        m_editor->saveFailed(write.message);
        return;
    }
    // The editor's note becomes the stored result. A further save from the same editor then
    // updates the note just added, or adds a new one after a delete.
    m_editedNote = write.after;
    // A note entry carries no highlight changes, which is how undo tells the two kinds apart.
    remember(Undo{{}, write.before, write.after});
    m_editor->saved();
    const QString reference = study.keys().reference(m_editedRange);
    tell(write.after.isNull() ? tr("Бележката е изтрита: %1").arg(reference)
                              : tr("Бележката е записана: %1").arg(reference));
    m_context.model->studyWritten(m_editedRange.first.book);
}

void StudyController::remember(const Undo &change)
{
    m_undo.append(change);
    // Beyond UndoLevels (20) entries the oldest is dropped, so the 21st change pushes out the
    // first.
    if (m_undo.size() > UndoLevels)
        m_undo.removeFirst();
    m_undoAct->setEnabled(true);
}

void StudyController::undo()
{
    if (m_undo.isEmpty())
        return;
    // Only the newest entry is undone. It is copied because it is removed further down, and only
    // on success.
    const Undo last = m_undo.constLast();
    StudyStore &study = m_context.model->study();
    StudyWrite write;
    quint8 book = 0;
    if (!last.highlights.isEmpty()) {
        write = study.restoreHighlights(last.highlights);
        book = last.highlights.constFirst().verse.book;
    } else {
        // A null noteBefore means the change created the note, so undoing deletes noteAfter.
        // Otherwise noteBefore is restored, which brings back an edited or a deleted note alike.
        write = last.noteBefore.isNull() ? StudyWrite(study.deleteNote(last.noteAfter.id))
                                         : StudyWrite(study.restoreNote(last.noteBefore));
        // The book comes from whichever side of the note change exists.
        book = (last.noteBefore.isNull() ? last.noteAfter : last.noteBefore).range.first.book;
    }
    // On failure the entry stays on the stack, so the same undo can be tried again.
    if (!write.saved) {
        tell(tr("Промяната не е отменена: %1").arg(write.message));
        return;
    }
    m_undo.removeLast();
    // The action stays enabled only while entries remain.
    m_undoAct->setEnabled(!m_undo.isEmpty());
    tell(last.highlights.isEmpty() ? tr("Промяната на бележката е отменена.") : tr("Промяната на цвета е отменена."));
    m_context.model->studyWritten(book);
}

void StudyController::decoratePage()
{
    const ChapterPage &page = *m_context.shownPage;
    QTextTable *table = m_context.shownTable();
    quint8 book = 0;
    quint8 chapter = 0;
    const StudyStore &study = m_context.model->study();
    // Nothing is drawn without an open store, off a chapter page, when the table's rows do not
    // match the page, or when the page has no verse rows.
    if (!study.isOpen() || !m_context.shownChapter(book, chapter) || page.kind != ChapterPage::Kind::Chapter ||
        !table || table->rows() != page.headerRows + page.rowLines.size() || page.rowLines.isEmpty())
        return;

    const VerseKeys &keys = study.keys();
    QList<VerseKey> rowKeys;
    rowKeys.reserve(page.rowLines.size());
    QList<quint8> chapters;
    // Each row is mapped to its canonical key. chapters keeps each canonical chapter once, in
    // order of first appearance.
    for (const int line : page.rowLines) {
        rowKeys.append(keys.keyOfLine(line));
        if (!chapters.contains(rowKeys.constLast().chapter))
            chapters.append(rowKeys.constLast().chapter);
    }
    QHash<quint32, HighlightColour> colours;
    QList<Note> notes;
    for (const quint8 canonical : std::as_const(chapters)) {
        // The first row's book is queried for every canonical chapter the rows fall in.
        for (const Highlight &highlight : study.highlightsOfChapter(rowKeys.constFirst().book, canonical))
            colours.insert(packed(highlight.verse), highlight.colour);
        // A note across two chapters is found in both.
        for (const Note &note : study.notesOfChapter(rowKeys.constFirst().book, canonical)) {
            // Notes are de-duplicated by id.
            if (std::none_of(notes.cbegin(), notes.cend(), [&note](const Note &n) { return n.id == note.id; }))
                notes.append(note);
        }
    }

    const ReaderPalette &palette = m_context.textView->readerPalette();
    QHash<int, QColor> rowColours;
    for (int i = 0; i < rowKeys.size(); ++i) {
        // Enum value n picks palette entry n - 1; for example, 1 picks highlightColours[0]. Values
        // outside 1..HighlightColourCount leave the row uncoloured.
        const int colour = int(colours.value(packed(rowKeys.at(i)), HighlightColour::None));
        if (colour > 0 && colour <= ReaderPalette::HighlightColourCount) {
            const RgbColour &rgb = palette.highlightColours[colour - 1];
            rowColours.insert(page.headerRows + i, QColor(rgb.red, rgb.green, rgb.blue));
        }
    }
    // One edit block: the page is laid out once for all its colours and marks, not
    // once for each cell changed.
    QTextCursor block(table->document());
    block.beginEditBlock();
    m_context.textView->setRowColours(rowColours);

    // Each note marks the first verse of it that the page shows.
    QMap<int, QStringList> noteRows;
    for (const Note &note : std::as_const(notes)) {
        for (int i = 0; i < rowKeys.size(); ++i) {
            // Only operator< is used: a row matches when it is neither before the note's first
            // verse nor after its last. The break stops at the first match.
            if (!(rowKeys.at(i) < note.range.first) && !(note.range.last < rowKeys.at(i))) {
                noteRows[page.headerRows + i].append(note.text);
                break;
            }
        }
    }
    QMap<int, QString> marks;
    // Several notes on one row share one mark, their texts joined by a blank line in the tool tip.
    for (auto it = noteRows.constBegin(); it != noteRows.constEnd(); ++it)
        marks.insert(it.key(), it->join(QStringLiteral("\n\n")));
    // Every change of the page's text lays it out again: only a change of marks does one.
    const bool marked = m_markedTable == table;
    // With the same table and the same marks, the page is left as it is, and the edit block opened
    // above is still closed before returning.
    if (marked && marks == m_noteMarks) {
        block.endEditBlock();
        return;
    }
    // A table not marked before has no marks to remove. m_markedTable is a QPointer, so a deleted
    // table never matches.
    if (marked)
        removeNoteMarks(table, page.headerRows);
    for (auto it = marks.constBegin(); it != marks.constEnd(); ++it) {
        // The mark goes at the end of the row's first cell, in that position's character format.
        // The added property lets removeNoteMarks find it later, and the tool tip holds the notes.
        QTextCursor at = table->cellAt(it.key(), 0).lastCursorPosition();
        QTextCharFormat format = at.charFormat();
        format.setProperty(kNoteMarkProperty, true);
        format.setToolTip(*it);
        at.insertText(noteMark(), format);
    }
    block.endEditBlock();
    // Recorded only after the marks are written, for comparison on the next draw.
    m_markedTable = table;
    m_noteMarks = marks;
}
