// Reading: listening to the chapter, the reader's options, going to a typed
// reference and copying verses with their reference.

#include "mainwindow.h"

#include "core/readaloud.h"
#include "core/readeroptions.h"
#include "core/referenceparser.h"
#include "core/selectioncopy.h"
#include "core/textlanguage.h"
#include "core/versetext.h"
#include "display/dialogs.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "panels/optionsdialog.h"
#include "speech/enginespeaker.h"
#include "window/apptheme.h"
#include "window/mainobject.h"
#include "window/plancontroller.h"
#include "window/readinghub.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextTable>
#include <QToolBar>

#include <memory>

namespace {
// Wide enough to show the busy bar move, narrow beside the note.
constexpr int PreparingBarWidth = 60;
constexpr int kReferenceFieldWidth = 150;

QTextTable *firstTable(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (auto *table = QTextCursor(block).currentTable())
            return table;
    }
    return nullptr;
}

// The cells a selection covers. Across cells Qt selects a rectangle; within one
// cell it is that cell; an end outside the table reaches its first or last cell.
TableCells selectedCells(QTextTable *table, const QTextCursor &selection)
{
    TableCells cells;
    if (selection.hasComplexSelection()) {
        int rows = 0;
        int columns = 0;
        selection.selectedTableCells(&cells.firstRow, &rows, &cells.firstColumn, &columns);
        cells.lastRow = cells.firstRow + rows - 1;
        cells.lastColumn = cells.firstColumn + columns - 1;
        return cells;
    }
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
    cells.firstRow = std::min(firstRow, lastRow);
    cells.lastRow = std::max(firstRow, lastRow);
    cells.firstColumn = std::min(firstColumn, lastColumn);
    cells.lastColumn = std::max(firstColumn, lastColumn);
    return cells;
}
} // namespace

void MainWindow::createReadingActions()
{
    m_listenAct->setCheckable(true);
    m_pauseListenAct = new QAction(QIcon(QStringLiteral(":/images/emptyicon.png")), tr("Пауза"), this);
    m_pauseListenAct->setObjectName(QStringLiteral("pauseListenAct"));
    m_pauseListenAct->setToolTip(tr("Спира четенето за малко; „Продължи“ прочита стиха отначало"));
    m_pauseListenAct->setEnabled(false);
    connect(m_pauseListenAct, &QAction::triggered, this, [this] {
        if (!m_readAloud)
            return;
        if (m_readAloud->status() == ReadAloud::Status::Paused)
            m_readAloud->resume();
        else
            m_readAloud->pause();
    });

    m_copyWithReferenceAct = new QAction(tr("Копиране с препратка"), this);
    m_copyWithReferenceAct->setObjectName(QStringLiteral("copyWithReferenceAct"));
    m_copyWithReferenceAct->setToolTip(tr("Копира маркираните стихове заедно с препратката и превода (Ctrl+Shift+C)"));
    m_copyWithReferenceAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(m_copyWithReferenceAct, &QAction::triggered, this, &MainWindow::copyWithReference);

    m_referenceEdit = new QLineEdit;
    m_referenceEdit->setObjectName(QStringLiteral("referenceEdit"));
    m_referenceEdit->setPlaceholderText(tr("Отиди на... (Йоан 3:16)"));
    m_referenceEdit->setToolTip(tr("Напишете препратка, напр. „Йоан 3:16“, „Пс 23“ или „1 Кор 13:4“, и натиснете Enter "
                                   "(Ctrl+L)"));
    m_referenceEdit->setClearButtonEnabled(true);
    m_referenceEdit->setMaximumWidth(kReferenceFieldWidth * 2);
    m_referenceEdit->setMinimumWidth(kReferenceFieldWidth);
    auto *completer = new QCompleter(ReferenceParser(m_mainObject->tables).completions(), m_referenceEdit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    m_referenceEdit->setCompleter(completer);
    connect(m_referenceEdit, &QLineEdit::returnPressed, this, &MainWindow::goToReference);
    connect(m_referenceEdit, &QLineEdit::textEdited, this, [this] { m_referenceEdit->setStyleSheet(QString()); });

    m_goToReferenceAct = new QAction(tr("Отиди на препратка..."), this);
    m_goToReferenceAct->setObjectName(QStringLiteral("goToReferenceAct"));
    m_goToReferenceAct->setToolTip(tr("Отива на написано място, напр. „Йоан 3:16“ (Ctrl+L)"));
    m_goToReferenceAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(m_goToReferenceAct, &QAction::triggered, this, [this] {
        m_referenceToolBar->show();
        m_referenceEdit->setFocus(Qt::ShortcutFocusReason);
        m_referenceEdit->selectAll();
    });

    m_textView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_textView, &QWidget::customContextMenuRequested, this, &MainWindow::showReadingContextMenu);

    ReadingHub *hub = ReadingHub::of(m_mainObject);
    connect(hub, &ReadingHub::optionsChanged, this,
            [this](const ReaderOptions &options, const ReaderOptions &previous) {
                applyReaderOptions(options, previous, true);
            });
    connect(hub, &ReadingHub::readingStarted, this, [this](QObject *reader) {
        if (m_readAloud && reader != m_readAloud)
            m_readAloud->stop();
    });
    // Only what differs from the built-in look: a window with default options
    // starts exactly as before.
    const ReaderOptions defaults;
    if (hub->options() != defaults)
        applyReaderOptions(hub->options(), defaults, false);
}

void MainWindow::placeReadingActions()
{
    place(m_textMenu, Place::TextCopyWithReference, m_copyWithReferenceAct);
    place(m_textMenu, Place::TextGoTo, m_goToReferenceAct);
    place(m_textMenu, Place::TextListen, m_pauseListenAct);
    place(m_mainToolBar, Place::MainBarListen, m_pauseListenAct);

    m_referenceToolBar = new QToolBar(tr("Отиди на препратка"));
    m_referenceToolBar->setObjectName(QStringLiteral("referenceToolBar"));
    m_referenceToolBar->addWidget(m_referenceEdit);
    insertToolBar(m_searchToolBar, m_referenceToolBar);
    fitReferenceToolBar();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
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
    for (const QToolBar *bar : findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (toolBarArea(bar) == Qt::TopToolBarArea && !bar->isHidden())
            needed += bar->sizeHint().width();
    }
    const bool ownRow = width() < needed;
    if (ownRow == toolBarBreak(m_referenceToolBar))
        return;
    if (ownRow)
        insertToolBarBreak(m_referenceToolBar);
    else
        removeToolBarBreak(m_referenceToolBar);
}

bool MainWindow::shownChapter(quint8 &book, quint8 &chapter) const
{
    if (m_state.pageKind != PageKind::Text)
        return false;
    book = m_state.book;
    chapter = m_state.chapter;
    const qsizetype planIndex = qsizetype(m_state.sysReadChapter) - 1;
    if (m_state.readingMode != ReadingMode::Normal) {
        if (planIndex < 0 || planIndex >= m_state.sysReadChapters.size())
            return false;
        book = m_state.sysReadChapters.at(planIndex).book;
        chapter = m_state.sysReadChapters.at(planIndex).chapter;
    }
    return m_mainObject->tables.hasChapter(book, chapter);
}

int MainWindow::firstShownTranslation() const
{
    const QBitArray shown = m_state.shownTranslations(int(m_mainObject->translations.size()));
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.testBit(i))
            return i;
    }
    return -1;
}

// ---- Listening -------------------------------------------------------------

void MainWindow::SlotListen()
{
    if (m_readAloud && m_readAloud->isActive()) {
        m_readAloud->stop();
        statusBar()->showMessage(tr("Четенето на глас е спряно."), StatusTimeoutMs);
        return;
    }
    quint8 book = 0;
    quint8 chapter = 0;
    const int translation = firstShownTranslation();
    ReadingHub *hub = ReadingHub::of(m_mainObject);
    if (translation < 0 || !shownChapter(book, chapter)) {
        updateListenActions();
        statusBar()->showMessage(tr("Няма показана глава за четене на глас."), StatusTimeoutMs);
        return;
    }

    if (!m_readAloud) {
        // Usually prepared a few seconds after start-up; else created now, and
        // reading waits (showing it) for the seconds of its set-up.
        EngineSpeaker *speaker = hub->speaker();
        MainObject *model = m_mainObject;
        auto source = [this, model](quint8 sourceBook, quint8 sourceChapter) {
            const int index = firstShownTranslation();
            if (index < 0)
                return QStringList();
            // The chapter as the page numbers it: translations of one numbering are
            // shown in their own, whatever the window's choice.
            const quint8 *page =
                model->displayTable(m_state.shownTranslations(int(model->translations.size())), m_state.numbering);
            return TranslationCatalogue::chapterVerses(model->tables, model->translations.at(index), page, sourceBook,
                                                       sourceChapter);
        };
        m_readAloud = new ReadAloud(model->tables, speaker, source, this);
        connect(m_readAloud, &ReadAloud::statusChanged, this, &MainWindow::updateListenActions);
        connect(m_readAloud, &ReadAloud::verseStarted, this, &MainWindow::markReadVerse);
        connect(m_readAloud, &ReadAloud::chapterStarted, this, [this](quint8 nextBook, quint8 nextChapter) {
            if (m_state.readingMode == ReadingMode::Normal)
                showChapter(CanonTables::testamentOf(nextBook), nextBook, nextChapter, 1);
        });
        connect(m_readAloud, &ReadAloud::finished, this, [this] {
            m_textView->setExtraSelections({});
            statusBar()->showMessage(tr("Главата е прочетена."), StatusTimeoutMs);
        });
        connect(m_readAloud, &ReadAloud::failed, this, [this](const QString &reason) {
            m_textView->setExtraSelections({});
            statusBar()->showMessage(reason, StatusTimeoutMs);
            Dialogs::warning(this, tr("Слушане"), reason);
        });
    }
    const ReaderOptions &options = hub->options();
    // Following the plan, the next chapter is the plan's to choose, not the canon's.
    m_readAloud->setContinueToNextChapter(options.continueToNextChapter && m_state.readingMode == ReadingMode::Normal);
    // A voice chosen for this translation reads it as it is; the general voice gives
    // way to a voice of the translation's language.
    const TranslationEntry &entry = m_mainObject->translations.at(translation);
    const QString ownVoice = options.translationVoices.value(entry.name);
    m_readAloud->setVoice(ownVoice.isEmpty() ? options.voice : ownVoice, ownVoice.isEmpty());
    m_readAloud->setLanguage(TextLanguage::recorded(entry.info));
    emit hub->readingStarted(m_readAloud);
    m_readAloud->start(book, chapter);
    updateListenActions();
}

void MainWindow::updateListenActions()
{
    const ReadAloud::Status status = m_readAloud ? m_readAloud->status() : ReadAloud::Status::Idle;
    const bool active = status != ReadAloud::Status::Idle;
    m_listenAct->setChecked(active);
    m_listenAct->setToolTip(active ? tr("Спира четенето на глас") : tr("Слушане на текущо отворената глава"));
    m_pauseListenAct->setEnabled(status == ReadAloud::Status::Reading || status == ReadAloud::Status::Paused);
    const bool paused = status == ReadAloud::Status::Paused;
    m_pauseListenAct->setText(paused ? tr("Продължи") : tr("Пауза"));
    showListenPreparing(status == ReadAloud::Status::Preparing);
    if (paused)
        statusBar()->showMessage(tr("Четенето е на пауза."));
    else if (!active) {
        m_textView->setExtraSelections({});
        if (statusBar()->currentMessage() == tr("Четенето е на пауза."))
            statusBar()->clearMessage();
    }
}

void MainWindow::markReadVerse(quint8 book, quint8 chapter, int verse)
{
    quint8 shownBook = 0;
    quint8 shownChapterNumber = 0;
    if (!shownChapter(shownBook, shownChapterNumber) || shownBook != book || shownChapterNumber != chapter) {
        m_textView->setExtraSelections({});
        return;
    }
    QTextTable *table = firstTable(m_textView->document());
    const int row = rowOfVerse(verse, table);
    if (row < 0)
        return;
    const QTextTableCell first = table->cellAt(row, 0);
    const QTextTableCell last = table->cellAt(row, table->columns() - 1);
    QTextEdit::ExtraSelection mark;
    mark.cursor = first.firstCursorPosition();
    mark.cursor.setPosition(last.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    const ReaderPalette palette =
        ReaderPalette::forTheme(ReadingHub::of(m_mainObject)->options().theme, AppTheme::systemIsDark());
    const RgbColour background = palette.findMarkBackground;
    mark.format.setBackground(QColor(background.red, background.green, background.blue));
    const RgbColour text = palette.findMarkText;
    mark.format.setForeground(QColor(text.red, text.green, text.blue));
    m_textView->setExtraSelections({mark});

    // Keep the verse in sight: when it leaves the view, bring it to the upper third.
    QTextCursor at = first.firstCursorPosition();
    const QRect rect = m_textView->cursorRect(at);
    const int height = m_textView->viewport()->height();
    if (rect.top() < 0 || rect.bottom() > height) {
        QScrollBar *bar = m_textView->verticalScrollBar();
        bar->setValue(bar->value() + rect.top() - height / 3);
    }
    statusBar()->showMessage(
        tr("Чете се %1").arg(VerseText::reference(m_mainObject->tables, book, chapter, verse, verse)));
}

// ---- Options ---------------------------------------------------------------

void MainWindow::SlotOptions()
{
    ReadingHub *hub = ReadingHub::of(m_mainObject);
    QList<VoiceCatalogue::Voice> voices;
    if (EngineSpeaker *speaker = hub->existingSpeaker())
        voices = speaker->voices();
    QStringList translations;
    for (const TranslationEntry &entry : std::as_const(m_mainObject->translations))
        translations << entry.name;
    if (const std::optional<ReaderOptions> edited = OptionsDialog::edit(this, hub->options(), voices, translations)) {
        if (hub->setOptions(*edited)) {
            statusBar()->showMessage(tr("Настройките са запазени."), StatusTimeoutMs);
        } else {
            statusBar()->showMessage(tr("Настройките не могат да бъдат записани във файла %1: важат само до "
                                        "затварянето на програмата.")
                                         .arg(QDir::toNativeSeparators(m_mainObject->settings.path())));
        }
    }
}

void MainWindow::applyReaderOptions(const ReaderOptions &options, const ReaderOptions &previous, bool reshowPage)
{
    if (options.fontFamily != previous.fontFamily || options.fontSize != previous.fontSize ||
        options.defaultZoom != previous.defaultZoom) {
        QFont font = QApplication::font();
        if (!options.fontFamily.isEmpty())
            font.setFamily(options.fontFamily);
        if (options.fontSize > 0)
            font.setPointSize(options.fontSize);
        // The new default zoom applies at once; zooming by hand goes on from it.
        m_textView->setFont(font);
        m_state.textZoom = options.defaultZoom;
        m_textView->zoomIn(m_state.textZoom);
    }

    // The application's colours follow the theme already (ReadingHub); the page
    // takes the theme's palette, and what is saved or printed is turned back to the
    // light one (PageColours).
    const ReaderPalette palette = ReaderPalette::forTheme(options.theme, AppTheme::systemIsDark());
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
    if (m_readAloud)
        m_readAloud->setContinueToNextChapter(options.continueToNextChapter &&
                                              m_state.readingMode == ReadingMode::Normal);
    if (reshowPage && m_state.pageKind == PageKind::Text)
        reshow();
}

// ---- Go to a reference -----------------------------------------------------

void MainWindow::goToReference()
{
    const QString text = m_referenceEdit->text().trimmed();
    if (text.isEmpty())
        return;
    const ReferenceParseResult result = ReferenceParser(m_mainObject->tables).parse(text, m_state.numbering);
    if (!result.ok) {
        // The window stays where it was and the text stays for correcting.
        const ReaderPalette palette =
            ReaderPalette::forTheme(ReadingHub::of(m_mainObject)->options().theme, AppTheme::systemIsDark());
        m_referenceEdit->setStyleSheet(QStringLiteral("QLineEdit { color: %1; }").arg(palette.fieldErrorText.css()));
        statusBar()->showMessage(result.error, StatusTimeoutMs);
        return;
    }
    m_referenceEdit->setStyleSheet(QString());
    m_plan->leave();
    const ParsedReference &place = result.place;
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

int MainWindow::rowOfVerse(int verse, const QTextTable *table) const
{
    // The chapter's verse rows follow its header rows in the page's numbering, one
    // row per verse, whatever the cells hold (a column may be empty: a file that
    // changed, one that ends early).
    if (m_state.pageKind != PageKind::Text || m_shownPage.kind != ChapterPage::Kind::Chapter || !table || verse < 1 ||
        verse > m_shownPage.rowLines.size() || table->rows() != m_shownPage.headerRows + m_shownPage.rowLines.size())
        return -1;
    return m_shownPage.headerRows + verse - 1;
}

void MainWindow::bringVerseToTop(int verse)
{
    QTextTable *table = firstTable(m_textView->document());
    const int row = rowOfVerse(verse, table);
    if (row < 0)
        return;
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
    QTextTable *table = firstTable(m_textView->document());
    CopiedVerses copied;
    if (selection.hasSelection() && table && shownChapter(book, chapter)) {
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
    std::unique_ptr<QMenu> menu(m_textView->createStandardContextMenu(position));
    menu->addSeparator();
    m_copyWithReferenceAct->setEnabled(m_textView->textCursor().hasSelection());
    menu->addAction(m_copyWithReferenceAct);
    menu->addSeparator();
    menu->addAction(m_listenAct);
    menu->addAction(m_pauseListenAct);
    menu->exec(m_textView->viewport()->mapToGlobal(position));
    m_copyWithReferenceAct->setEnabled(true);
}

void MainWindow::createListenAction()
{
    m_listenAct = makeAction("listenAct", QStringLiteral(":/images/listen.png"), tr("Слушане на главата"),
                             tr("Слушане на текущо отворената глава"));
    connect(m_listenAct, &QAction::triggered, this, &MainWindow::SlotListen);
    place(m_textMenu, Place::TextListen, m_listenAct);
    place(m_mainToolBar, Place::MainBarListen, m_listenAct);
}

void MainWindow::showListenPreparing(bool preparing)
{
    if (preparing && !m_listenPreparing) {
        m_listenPreparing = new QWidget(statusBar());
        m_listenPreparing->setObjectName(QStringLiteral("listenPreparing"));
        auto *layout = new QHBoxLayout(m_listenPreparing);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *note = new QLabel(tr("Подготвяне на гласа…"), m_listenPreparing);
        auto *bar = new QProgressBar(m_listenPreparing);
        bar->setRange(0, 0); // busy, no end known
        bar->setTextVisible(false);
        bar->setMaximumWidth(PreparingBarWidth);
        bar->setAccessibleName(tr("Подготвяне на гласа"));
        layout->addWidget(note);
        layout->addWidget(bar);
        // Permanent: a passing message (a hovered menu's empty tip) cannot hide it.
        statusBar()->addPermanentWidget(m_listenPreparing);
    }
    if (m_listenPreparing)
        m_listenPreparing->setVisible(preparing);
    if (preparing)
        m_listenAct->setToolTip(tr("Подготвяне на гласа… Щракнете, за да откажете четенето"));
}
