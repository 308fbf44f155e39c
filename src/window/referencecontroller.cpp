/*
 * Gives a window its reference field, its go-to action and its copy-with-reference action, all
 * acting on the window through the WindowContext. Enter in the field parses the text with the
 * window state's numbering, then leaves the reading plan and shows the place, or colours the text
 * as an error and leaves the window where it was. Copying maps the text view's selection onto the
 * rows and columns of the shown chapter's table and hands them, with a freshly built page
 * description, to SelectionCopy. The go-to action shows m_bar, so the bar must be set before that
 * action fires.
 */
#include "referencecontroller.h"

#include "core/readeroptions.h"
#include "core/referenceparser.h"
#include "core/selectioncopy.h"
#include "core/versetext.h"
#include "display/clearbutton.h"
#include "display/textview.h"
#include "window/apptheme.h"
#include "window/mainobject.h"
#include "window/readinghub.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QLineEdit>
#include <QStatusBar>
#include <QTextTable>
#include <QToolBar>

namespace {
// The field may grow to this many times the width its placeholder needs, where the bar has room.
constexpr int kReferenceFieldGrowth = 2;

// The narrowest width that shows the whole placeholder in the field's font, beside its frame, margins and
// clear button: Qt's smallest hint is one widest character wide inside those, so that character gives way to
// the placeholder, with an "x" of air before the clear button.
int placeholderWidth(const QLineEdit *field)
{
    // Example: a smallest hint of 60 pixels and a widest character of 14 leave 46 of chrome; a
    // placeholder 170 wide plus an "x" of 7 gives 223.
    const QFontMetrics metrics = field->fontMetrics();
    const int chrome = field->minimumSizeHint().width() - metrics.maxWidth();
    return chrome + metrics.horizontalAdvance(field->placeholderText()) + metrics.horizontalAdvance(QLatin1Char('x'));
}

// The cells a selection covers. Across cells Qt selects a rectangle; within one
// cell it is that cell; an end outside the table reaches its first or last cell.
TableCells selectedCells(QTextTable *table, const QTextCursor &selection)
{
    TableCells cells;
    // Qt gives a first row and a count: first row 2 with 3 rows means rows 2 to 4.
    if (selection.hasComplexSelection()) {
        int rows = 0;
        int columns = 0;
        selection.selectedTableCells(&cells.firstRow, &rows, &cells.firstColumn, &columns);
        cells.lastRow = cells.firstRow + rows - 1;
        cells.lastColumn = cells.firstColumn + columns - 1;
        return cells;
    }
    // cellAt gives an invalid cell for a position outside the table. An invalid start counts as
    // the first cell only when the selection begins before the table, an invalid end as the last
    // cell only when it ends after it; otherwise the cells are returned as constructed.
    const QTextTableCell first = table->cellAt(selection.selectionStart());
    const QTextTableCell last = table->cellAt(selection.selectionEnd());
    const bool startsBefore = selection.selectionStart() < table->firstPosition();
    const bool endsAfter = selection.selectionEnd() > table->lastPosition();
    if ((!first.isValid() && !startsBefore) || (!last.isValid() && !endsAfter))
        return cells;
    const int firstRow = first.isValid() ? first.row() : 0;
    const int firstColumn = first.isValid() ? first.column() : 0;
    const int lastRow = last.isValid() ? last.row() : table->rows() - 1;
    const int lastColumn = last.isValid() ? last.column() : table->columns() - 1;
    // The start never comes after the end, but its column may: row 1 column 2 to row 3 column 0
    // gives rows 1 to 3 and columns 0 to 2.
    cells.firstRow = std::min(firstRow, lastRow);
    cells.lastRow = std::max(firstRow, lastRow);
    cells.firstColumn = std::min(firstColumn, lastColumn);
    cells.lastColumn = std::max(firstColumn, lastColumn);
    return cells;
}
} // namespace

ReferenceController::ReferenceController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_copyAct =
        WindowContext::makeAction(this, "copyWithReferenceAct", QString(), tr("Копиране с препратка"),
                                  tr("Копира маркираните стихове заедно с препратката и превода (Ctrl+Shift+C)"));
    m_copyAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(m_copyAct, &QAction::triggered, this, &ReferenceController::copyWithReference);

    m_edit = new QLineEdit;
    m_edit->setObjectName(QStringLiteral("referenceEdit"));
    m_edit->setPlaceholderText(tr("Отиди на... (Йоан 3:16)"));
    m_edit->setToolTip(tr("Напишете препратка, напр. „Йоан 3:16“, „Пс 23“ или „1 Кор 13:4“, и натиснете Enter "
                          "(Ctrl+L)"));
    m_edit->setAccessibleName(tr("Отиди на препратка"));
    enableClearButton(m_edit);
    // Measured after the placeholder and the clear button are in place, since both go into the
    // width.
    const int fieldWidth = placeholderWidth(m_edit);
    m_edit->setMinimumWidth(fieldWidth);
    m_edit->setMaximumWidth(kReferenceFieldGrowth * fieldWidth);
    // Completions for the loaded tables, matched from the start of the text in either case.
    auto *completer = new QCompleter(ReferenceParser(m_context.model->tables).completions(), m_edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    m_edit->setCompleter(completer);
    connect(m_edit, &QLineEdit::returnPressed, this, &ReferenceController::goToReference);
    // Only the user's typing emits textEdited, so correcting the text clears the error colour.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_edit->setStyleSheet(QString()); });

    m_goToAct = WindowContext::makeAction(this, "goToReferenceAct", QString(), tr("Отиди на препратка..."),
                                          tr("Отива на написано място, напр. „Йоан 3:16“ (Ctrl+L)"));
    m_goToAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // The old text is selected so that typing replaces it.
    connect(m_goToAct, &QAction::triggered, this, [this] {
        m_bar->show();
        m_edit->setFocus(Qt::ShortcutFocusReason);
        m_edit->selectAll();
    });
}

void ReferenceController::goToReference()
{
    const QString text = m_edit->text().trimmed();
    // Blank input does nothing, not even an error message.
    if (text.isEmpty())
        return;
    MainObject *model = m_context.model;
    const ReferenceParseResult result = ReferenceParser(model->tables).parse(text, m_context.state->numbering);
    if (!result.ok) {
        // The window stays where it was and the text stays for correcting.
        const ReaderPalette palette =
            ReaderPalette::forTheme(ReadingHub::of(model)->options().theme, AppTheme::systemIsDark());
        m_edit->setStyleSheet(QStringLiteral("QLineEdit { color: %1; }").arg(palette.fieldErrorText.css()));
        m_context.statusBar->showMessage(result.error, WindowContext::StatusTimeoutMs);
        return;
    }
    m_edit->setStyleSheet(QString());
    m_context.leavePlan();
    const ParsedReference &place = result.place;
    // A verse of 0 means the reference named only the chapter: it opens at verse 1 and is not
    // scrolled, while a named verse is brought to the top.
    const quint8 verse = place.verse > 0 ? place.verse : 1;
    m_context.showChapter(place.testament, place.book, place.chapter, verse);
    if (place.verse > 0)
        m_context.bringVerseToTop(place.verse);
    m_context.statusBar->showMessage(
        tr("Показано: %1")
            .arg(VerseText::reference(model->tables, place.book, place.chapter, place.verse, place.lastVerse)),
        WindowContext::StatusTimeoutMs);
    // Focus returns to the text, so the keys scroll the chapter just shown.
    m_context.textView->setFocus();
}

void ReferenceController::copyWithReference()
{
    quint8 book = 0;
    quint8 chapter = 0;
    MainObject *model = m_context.model;
    const WindowState &state = *m_context.state;
    const QTextCursor selection = m_context.textView->textCursor();
    QTextTable *table = m_context.shownTable();
    CopiedVerses copied;
    // shownChapter fills book and chapter; without a selection, a table or a shown chapter nothing
    // is copied.
    if (selection.hasSelection() && table && m_context.shownChapter(book, chapter)) {
        // The page is built again for the translations and numbering now shown, to know which
        // verse each table row holds.
        const ChapterPage page = model->chapterPage(state.shownTranslations(int(model->translations.size())),
                                                    state.numbering, book, chapter);
        // A file rewritten since the page was drawn lays out another table: copy
        // nothing rather than verses from the wrong rows.
        if (table->rows() == page.headerRows + page.rowLines.size() && table->columns() == page.columns.size()) {
            const bool keepNumbers = ReadingHub::of(model)->options().keepVerseNumbers;
            copied = SelectionCopy::copy(model->tables, page, selectedCells(table, selection), keepNumbers);
        }
    }
    // Empty covers every failed case above: no selection, no table or chapter, a table of another
    // shape, or nothing taken from the selection.
    if (copied.text.isEmpty()) {
        m_context.statusBar->showMessage(tr("Маркирайте стиховете, които да се копират с препратката."),
                                         WindowContext::StatusTimeoutMs);
        return;
    }
    // Only plain text goes to the clipboard; the status bar names the copied reference.
    QApplication::clipboard()->setText(copied.text);
    m_context.statusBar->showMessage(tr("Копирано: %1").arg(copied.reference), WindowContext::StatusTimeoutMs);
}
