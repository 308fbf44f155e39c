// Reading: the reader's options, going to a typed reference and copying verses
// with their reference.

#include "mainwindow.h"

#include "core/readeroptions.h"
#include "core/referenceparser.h"
#include "core/selectioncopy.h"
#include "core/versetext.h"
#include "display/textview.h"
#include "panels/optionsdialog.h"
#include "speech/enginespeaker.h"
#include "window/apptheme.h"
#include "window/listencontroller.h"
#include "window/mainobject.h"
#include "window/plancontroller.h"
#include "window/readinghub.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTextTable>
#include <QToolBar>

#include <memory>

namespace {
// The reference field can grow from this width to twice it, 150 to 300.
constexpr int kReferenceFieldWidth = 150;

// The cells a selection covers. Across cells Qt selects a rectangle; within one
// cell it is that cell; an end outside the table reaches its first or last cell.
TableCells selectedCells(QTextTable *table, const QTextCursor &selection)
{
    // When the selection does not touch the table's cells, cells is returned as
    // default-constructed.
    TableCells cells;
    // selectedTableCells gives the first row and column with counts. For example, first row 2 with
    // 3 rows gives last row 4.
    if (selection.hasComplexSelection()) {
        int rows = 0;
        int columns = 0;
        selection.selectedTableCells(&cells.firstRow, &rows, &cells.firstColumn, &columns);
        cells.lastRow = cells.firstRow + rows - 1;
        cells.lastColumn = cells.firstColumn + columns - 1;
        return cells;
    }
    // cellAt gives an invalid cell for a position outside the table, which the checks below rely
    // on.
    const QTextTableCell first = table->cellAt(selection.selectionStart());
    const QTextTableCell last = table->cellAt(selection.selectionEnd());
    const bool startsBefore = selection.selectionStart() < table->firstPosition();
    const bool endsAfter = selection.selectionEnd() > table->lastPosition();
    // An end outside the cells must lie before the table for the start, or after it for the end. A
    // selection wholly in text before the table has an invalid last cell without endsAfter, so it
    // returns empty.
    if ((!first.isValid() && !startsBefore) || (!last.isValid() && !endsAfter))
        return cells;
    // An end outside the table stands for its first or last row and column. For example, a
    // selection from above the table into row 3, column 1 gives rows 0 to 3 and columns 0 to 1.
    const int firstRow = first.isValid() ? first.row() : 0;
    const int firstColumn = first.isValid() ? first.column() : 0;
    const int lastRow = last.isValid() ? last.row() : table->rows() - 1;
    const int lastColumn = last.isValid() ? last.column() : table->columns() - 1;
    // The start may lie in a later column than the end. For example, a selection from row 1,
    // column 2 to row 3, column 0 becomes rows 1 to 3 and columns 0 to 2.
    cells.firstRow = std::min(firstRow, lastRow);
    cells.lastRow = std::max(firstRow, lastRow);
    cells.firstColumn = std::min(firstColumn, lastColumn);
    cells.lastColumn = std::max(firstColumn, lastColumn);
    return cells;
}
} // namespace

void MainWindow::createReadingActions()
{
    // The Ctrl+Shift+C shortcut stays active outside the context menu, where copyWithReference
    // itself reports an empty selection.
    m_copyWithReferenceAct = new QAction(tr("Копиране с препратка"), this);
    m_copyWithReferenceAct->setObjectName(QStringLiteral("copyWithReferenceAct"));
    m_copyWithReferenceAct->setToolTip(tr("Копира маркираните стихове заедно с препратката и превода (Ctrl+Shift+C)"));
    m_copyWithReferenceAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(m_copyWithReferenceAct, &QAction::triggered, this, &MainWindow::copyWithReference);

    // The field has no parent here; placeReadingActions puts it on its toolbar.
    m_referenceEdit = new QLineEdit;
    m_referenceEdit->setObjectName(QStringLiteral("referenceEdit"));
    m_referenceEdit->setPlaceholderText(tr("Отиди на... (Йоан 3:16)"));
    m_referenceEdit->setToolTip(tr("Напишете препратка, напр. „Йоан 3:16“, „Пс 23“ или „1 Кор 13:4“, и натиснете Enter "
                                   "(Ctrl+L)"));
    m_referenceEdit->setClearButtonEnabled(true);
    m_referenceEdit->setMaximumWidth(kReferenceFieldWidth * 2);
    m_referenceEdit->setMinimumWidth(kReferenceFieldWidth);
    // The completion list is built once, from the tables as they are when the window is created.
    // Matching ignores case and works on prefixes, so "йо" offers "Йоан".
    auto *completer = new QCompleter(ReferenceParser(m_mainObject->tables).completions(), m_referenceEdit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    m_referenceEdit->setCompleter(completer);
    connect(m_referenceEdit, &QLineEdit::returnPressed, this, &MainWindow::goToReference);
    // textEdited fires only on the reader's typing, not on setText. Typing therefore clears the
    // error colour that goToReference set.
    connect(m_referenceEdit, &QLineEdit::textEdited, this, [this] { m_referenceEdit->setStyleSheet(QString()); });

    m_goToReferenceAct = new QAction(tr("Отиди на препратка..."), this);
    m_goToReferenceAct->setObjectName(QStringLiteral("goToReferenceAct"));
    m_goToReferenceAct->setToolTip(tr("Отива на написано място, напр. „Йоан 3:16“ (Ctrl+L)"));
    m_goToReferenceAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // The shortcut shows the toolbar even if it was hidden. Selecting the old text lets new typing
    // replace it.
    connect(m_goToReferenceAct, &QAction::triggered, this, [this] {
        m_referenceToolBar->show();
        m_referenceEdit->setFocus(Qt::ShortcutFocusReason);
        m_referenceEdit->selectAll();
    });

    // The standard menu is replaced by showReadingContextMenu, which extends it.
    m_textView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_textView, &QWidget::customContextMenuRequested, this, &MainWindow::showReadingContextMenu);

    ReadingHub *hub = ReadingHub::of(m_mainObject);
    // Changes made later reshow the page; the first apply below does not.
    connect(hub, &ReadingHub::optionsChanged, this,
            [this](const ReaderOptions &options, const ReaderOptions &previous) {
                applyReaderOptions(options, previous, true);
            });
    // Only what differs from the built-in look: a window with default options
    // starts exactly as before.
    const ReaderOptions defaults;
    if (hub->options() != defaults)
        applyReaderOptions(hub->options(), defaults, false);
}

void MainWindow::placeReadingActions()
{
    // The text menu gets both reading actions; the field gets its own toolbar.
    place(m_textMenu, Place::TextCopyWithReference, m_copyWithReferenceAct);
    place(m_textMenu, Place::TextGoTo, m_goToReferenceAct);

    m_referenceToolBar = new QToolBar(tr("Отиди на препратка"));
    m_referenceToolBar->setObjectName(QStringLiteral("referenceToolBar"));
    m_referenceToolBar->addWidget(m_referenceEdit);
    // The reference toolbar goes just before the search toolbar. The fit runs only after it
    // exists, since fitReferenceToolBar returns early while the pointer is null.
    insertToolBar(m_searchToolBar, m_referenceToolBar);
    fitReferenceToolBar();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    // Each resize decides again whether the reference toolbar needs its own row.
    QMainWindow::resizeEvent(event);
    fitReferenceToolBar();
}

void MainWindow::fitReferenceToolBar()
{
    if (!m_referenceToolBar)
        return;
    // Squeezed into one row, the last toolbar gives up its room first: the search
    // field shrank to a sliver and its menu went behind the overflow arrow.
    int needed = 0;
    // The widths of all visible top toolbars are summed, this one included. For example, 400 + 300
    // + 250 = 950 against a window 900 wide gives it its own row.
    for (const QToolBar *bar : findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (toolBarArea(bar) == Qt::TopToolBarArea && !bar->isHidden())
            needed += bar->sizeHint().width();
    }
    const bool ownRow = width() < needed;
    // The break is changed only when it differs from what is needed. This avoids relaying the
    // toolbars on every resize.
    if (ownRow == toolBarBreak(m_referenceToolBar))
        return;
    if (ownRow)
        insertToolBarBreak(m_referenceToolBar);
    else
        removeToolBarBreak(m_referenceToolBar);
}

// ---- Options ---------------------------------------------------------------

void MainWindow::applyReaderOptions(const ReaderOptions &options, const ReaderOptions &previous, bool reshowPage)
{
    // The font is rebuilt only when family, size or default zoom changed. An empty family or a
    // size of 0 keeps the application font's value.
    if (options.fontFamily != previous.fontFamily || options.fontSize != previous.fontSize ||
        options.defaultZoom != previous.defaultZoom) {
        QFont font = QApplication::font();
        if (!options.fontFamily.isEmpty())
            font.setFamily(options.fontFamily);
        if (options.fontSize > 0)
            font.setPointSize(options.fontSize);
        // The new default zoom applies at once; zooming by hand goes on from it.
        m_textView->setFont(font);
        // setFont resets the view's size, and zoomIn then applies the default on top. For example,
        // a default of 2 gives two zoom steps, and a negative default zooms out.
        m_state.textZoom = options.defaultZoom;
        m_textView->zoomIn(m_state.textZoom);
    }

    // The application's colours follow the theme already (ReadingHub); the page
    // takes the theme's palette, and what is saved or printed is turned back to the
    // light one (PageColours).
    const ReaderPalette palette = ReaderPalette::forTheme(options.theme, AppTheme::systemIsDark());
    // lineSpacing is a percentage: 150 gives "line-height: 150%;".
    QString styleSheet = QStringLiteral("body, p, td, div { line-height: %1%; }").arg(options.lineSpacing);
    // Links take the page's own colour where it is dark, whatever the desktop's is.
    if (!palette.isLight())
        styleSheet += QStringLiteral(" a { color: %1; }").arg(palette.link.css());
    m_textView->document()->setDefaultStyleSheet(styleSheet);
    auto colour = [](const RgbColour &c) { return QColor(c.red, c.green, c.blue); };
    QPalette viewPalette = m_textView->palette();
    viewPalette.setColor(QPalette::Base, colour(palette.background));
    viewPalette.setColor(QPalette::Text, colour(palette.text));
    m_textView->setPalette(viewPalette);
    m_textView->setReaderPalette(palette);
    // At window creation reshowPage is false. Afterwards only a text page is redrawn to take the
    // new style.
    if (reshowPage && m_state.pageKind == PageKind::Text)
        reshow();
}

// ---- Go to a reference -----------------------------------------------------

void MainWindow::goToReference()
{
    const QString text = m_referenceEdit->text().trimmed();
    if (text.isEmpty())
        return;
    // The reference is read in the window's current numbering.
    const ReferenceParseResult result = ReferenceParser(m_mainObject->tables).parse(text, m_state.numbering);
    if (!result.ok) {
        // The window stays where it was and the text stays for correcting.
        const ReaderPalette palette =
            ReaderPalette::forTheme(ReadingHub::of(m_mainObject)->options().theme, AppTheme::systemIsDark());
        m_referenceEdit->setStyleSheet(QStringLiteral("QLineEdit { color: %1; }").arg(palette.fieldErrorText.css()));
        statusBar()->showMessage(result.error, StatusTimeoutMs);
        return;
    }
    // On success the error colour goes. Going to a typed place calls m_plan->leave() before
    // showing it.
    m_referenceEdit->setStyleSheet(QString());
    m_plan->leave();
    const ParsedReference &place = result.place;
    // A verse of 0 means none was typed. "Пс 23" opens at verse 1 without scrolling, while "Йоан
    // 3:16" opens at verse 16 and brings it to the top.
    const quint8 verse = place.verse > 0 ? place.verse : 1;
    showChapter(place.testament, place.book, place.chapter, verse);
    if (place.verse > 0)
        bringVerseToTop(place.verse);
    statusBar()->showMessage(
        tr("Показано: %1")
            .arg(VerseText::reference(m_mainObject->tables, place.book, place.chapter, place.verse, place.lastVerse)),
        StatusTimeoutMs);
    m_textView->setFocus();
}

void MainWindow::bringVerseToTop(int verse)
{
    QTextTable *table = m_context.shownTable();
    const int row = m_context.rowOfVerse(verse, table);
    // A negative row means the verse is not in the shown table, and the view stays as it is.
    if (row < 0)
        return;
    // The cursor moves into the verse's first cell, so the next keys and the selection start
    // there.
    const QTextCursor at = table->cellAt(row, 0).firstCursorPosition();
    m_textView->setTextCursor(at);
    m_textView->bringToTop(at.position());
}

// ---- Copy with reference ---------------------------------------------------

void MainWindow::copyWithReference()
{
    quint8 book = 0;
    quint8 chapter = 0;
    const QTextCursor selection = m_textView->textCursor();
    QTextTable *table = m_context.shownTable();
    CopiedVerses copied;
    // shownChapter fills book and chapter. Without a selection, a table or a shown chapter, copied
    // stays empty and the message below asks for a selection.
    if (selection.hasSelection() && table && m_context.shownChapter(book, chapter)) {
        const ChapterPage page = m_mainObject->chapterPage(
            m_state.shownTranslations(int(m_mainObject->translations.size())), m_state.numbering, book, chapter);
        // A file rewritten since the page was drawn lays out another table: copy
        // nothing rather than verses from the wrong rows.
        if (table->rows() == page.headerRows + page.rowLines.size() && table->columns() == page.columns.size()) {
            const bool keepNumbers = ReadingHub::of(m_mainObject)->options().keepVerseNumbers;
            copied = SelectionCopy::copy(m_mainObject->tables, page, selectedCells(table, selection), keepNumbers);
        }
    }
    if (copied.text.isEmpty()) {
        statusBar()->showMessage(tr("Маркирайте стиховете, които да се копират с препратката."), StatusTimeoutMs);
        return;
    }
    QApplication::clipboard()->setText(copied.text);
    statusBar()->showMessage(tr("Копирано: %1").arg(copied.reference), StatusTimeoutMs);
}

void MainWindow::showReadingContextMenu(const QPoint &position)
{
    // The menu is owned here and deleted once exec returns.
    std::unique_ptr<QMenu> menu(m_textView->createStandardContextMenu(position));
    menu->addSeparator();
    // In the menu, the copy action is enabled only with a selection. It is re-enabled afterwards
    // so its shortcut keeps working.
    m_copyWithReferenceAct->setEnabled(m_textView->textCursor().hasSelection());
    menu->addAction(m_copyWithReferenceAct);
    menu->addSeparator();
    menu->addAction(m_listen->listenAction());
    menu->addAction(m_listen->pauseAction());
    menu->exec(m_textView->viewport()->mapToGlobal(position));
    m_copyWithReferenceAct->setEnabled(true);
}
