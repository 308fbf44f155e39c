// Display and navigation: what the text view shows for a chapter, the text size,
// selecting and copying, the translations and numbering shown, the slots that move
// through the canon, and the books tree with the bookmarks.

#include "mainwindow.h"

#include "core/chapterrenderer.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "engine/colours.h"
#include "panels/bookmarkpanel.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"
#include "window/plancontroller.h"
#include "window/searchcontroller.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

namespace {
// Inclusive bounds read only by numberingMatters. A numbering change re-renders the page only for
// a Psalms chapter from 9 to 147. Psalm 8 or 150 just stores the new choice.
constexpr quint8 kFirstMixedPsalm = 9;
constexpr quint8 kLastMixedPsalm = 147;
} // namespace

// Builds the text-size submenu, select-all and copy, the translations submenu with its numbering
// pair, the four navigation actions and the tree tool bar holding the books tree and the bookmark
// panel. It dereferences m_textView, m_booksTree, m_mainObject, the text menu and the tool bars,
// so all of these must exist before it runs.
void MainWindow::createDisplayActions()
{
    m_textSizeMenu = new QMenu(tr("Големина на текста"), m_textMenu);
    m_textSizeMenu->setObjectName(QStringLiteral("textSizeMenu"));
    place(m_textMenu, Place::TextSize, m_textSizeMenu->menuAction());
    m_zoomInAct = makeAction("zoomInAct", QStringLiteral(":/images/zoomin.png"), tr("Увеличи текста"),
                             tr("Увеличава размера на текста"));
    // The zoom slots stop at WindowState's limits, so at the maximum or minimum the action does
    // nothing.
    connect(m_zoomInAct, &QAction::triggered, this, &MainWindow::SlotZoomInText);
    m_textSizeMenu->addAction(m_zoomInAct);
    m_zoomOutAct = makeAction("zoomOutAct", QStringLiteral(":/images/zoomout.png"), tr("Намали текста"),
                              tr("Намалява размера на текста"));
    connect(m_zoomOutAct, &QAction::triggered, this, &MainWindow::SlotZoomOutText);
    m_textSizeMenu->addAction(m_zoomOutAct);

    m_selectAllAct =
        makeAction("selectAllAct", QString(), tr("Маркиране на всичко"), tr("Маркиране на целия текст (Ctrl+A)"));
    m_selectAllAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(m_selectAllAct, &QAction::triggered, m_textView, &QTextEdit::selectAll);
    place(m_textMenu, Place::TextEdit, m_selectAllAct);
    m_copyAct = makeAction("copyAct", QStringLiteral(":/images/copy.png"), tr("Копиране"),
                           tr("Копира селектирания текст в системния буфер (Ctrl+C)"));
    m_copyAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // No text is selected when the window is built. The view's copyAvailable signal then enables
    // and disables the action as a selection appears and goes.
    m_copyAct->setEnabled(false);
    connect(m_copyAct, &QAction::triggered, m_textView, &QTextEdit::copy);
    connect(m_textView, &QTextEdit::copyAvailable, m_copyAct, &QAction::setEnabled);
    place(m_textMenu, Place::TextEdit, m_copyAct);
    place(m_mainToolBar, Place::MainBarEdit, m_copyAct);

    m_translationsMenu = new QMenu(tr("Покажи превод"), m_textMenu);
    m_translationsMenu->setIcon(QIcon(QStringLiteral(":/images/versions.png")));
    m_translationsMenu->setObjectName(QStringLiteral("translationsMenu"));
    m_translationsMenu->menuAction()->setObjectName(QStringLiteral("showAct"));
    // The entry that opens the submenu, and the toolbar button made from it, show the text again.
    connect(m_translationsMenu->menuAction(), &QAction::triggered, this, &MainWindow::SlotShow);
    place(m_textMenu, Place::TextTranslations, m_translationsMenu->menuAction());
    place(m_mainToolBar, Place::MainBarTranslations, m_translationsMenu->menuAction());
    // The translation actions must exist before the loop below adds them to the submenu.
    createTranslationActs();
    for (QAction *action : std::as_const(m_translationActs))
        m_translationsMenu->addAction(action);
    m_translationsMenu->addSeparator();
    m_pravNumerationAct = makeAction("pravNumerationAct", QString(), tr("Православна номерация"),
                                     tr("Показва номерацията на стиховете и главите според православната номерация"));
    m_pravNumerationAct->setCheckable(true);
    connect(m_pravNumerationAct, &QAction::triggered, this, &MainWindow::SlotPravNumeration);
    m_translationsMenu->addAction(m_pravNumerationAct);
    m_protNumerationAct = makeAction("protNumerationAct", QString(), tr("Протестантска номерация"),
                                     tr("Показва номерацията на стиховете и главите според протестантската номерация"));
    m_protNumerationAct->setCheckable(true);
    // Protestant is ticked at start. The exclusive group made below keeps exactly one of the pair
    // ticked, and applyNumbering later sets it from the state.
    m_protNumerationAct->setChecked(true);
    connect(m_protNumerationAct, &QAction::triggered, this, &MainWindow::SlotProtNumeration);
    m_translationsMenu->addAction(m_protNumerationAct);
    m_numerationGroup = new QActionGroup(this);
    m_numerationGroup->setObjectName(QStringLiteral("numerationGroup"));
    m_numerationGroup->addAction(m_pravNumerationAct);
    m_numerationGroup->addAction(m_protNumerationAct);
    createTranslationManager();

    m_treeToolBarAct = makeAction("treeToolBarAct", QStringLiteral(":/images/treetoolbar.png"), tr("Дърво с книгите"),
                                  tr("Показва/скрива дървото с книгите"));
    m_treeToolBarAct->setCheckable(true);
    connect(m_treeToolBarAct, &QAction::triggered, this, &MainWindow::SlotTreeToolBar);
    place(m_navigationToolBar, Place::NavigationBar, m_treeToolBarAct);
    m_previousBookAct = makeAction("previousBookAct", QStringLiteral(":/images/previousbook.png"),
                                   tr("Предходна книга"), tr("Показва първата глава от предходната книга"));
    connect(m_previousBookAct, &QAction::triggered, this, &MainWindow::SlotPreviousBook);
    m_previousChapterAct = makeAction("previousChapterAct", QStringLiteral(":/images/previouschapter.png"),
                                      tr("Предходна глава"), tr("Показва предходната глава"));
    connect(m_previousChapterAct, &QAction::triggered, this, &MainWindow::SlotPreviousChapter);
    m_nextChapterAct = makeAction("nextChapterAct", QStringLiteral(":/images/nextchapter.png"), tr("Следваща глава"),
                                  tr("Показва следващата глава"));
    connect(m_nextChapterAct, &QAction::triggered, this, &MainWindow::SlotNextChapter);
    m_nextBookAct = makeAction("nextBookAct", QStringLiteral(":/images/nextbook.png"), tr("Следваща книга"),
                               tr("Показва първата глава от следващата книга"));
    connect(m_nextBookAct, &QAction::triggered, this, &MainWindow::SlotNextBook);
    // The same four actions go to both the text menu and the navigation bar. applyReadingMode
    // disables this same set outside normal reading.
    for (QAction *action : {m_previousBookAct, m_previousChapterAct, m_nextChapterAct, m_nextBookAct}) {
        place(m_textMenu, Place::TextNavigation, action);
        place(m_navigationToolBar, Place::NavigationBar, action);
    }

    place(m_treeToolBar, Place::TreeBar, m_booksTree);
    m_bookmarkPanel = new BookmarkPanel(m_mainObject->bookmarks);
    m_bookmarkPanel->setObjectName(QStringLiteral("bookmarkPanel"));
    // Each window connects its own panel to the one shared MainObject, so a bookmark added or
    // removed through any window reaches every window's panel. DirectConnection makes each panel's
    // slot run at once, in the emitting thread.
    connect(m_mainObject, &MainObject::addBookmark, m_bookmarkPanel, &BookmarkPanel::SlotAddBookmark,
            Qt::DirectConnection);
    connect(m_mainObject, &MainObject::removeBookmark, m_bookmarkPanel, &BookmarkPanel::SlotRemoveBookmark,
            Qt::DirectConnection);
    connect(m_bookmarkPanel, &BookmarkPanel::fillRequested, this, &MainWindow::fillBookmark);
    connect(m_bookmarkPanel, &BookmarkPanel::showRequested, this, &MainWindow::showBookmark);
    connect(m_bookmarkPanel, &BookmarkPanel::clearRequested, this, &MainWindow::clearBookmark);
    place(m_treeToolBar, Place::TreeBar, m_bookmarkPanel);
    // The tree bar starts hidden, matching its unchecked toggle action.
    m_treeToolBar->hide();
}

void MainWindow::showChapter(quint8 testament, quint8 book, quint8 chapter, quint8 verse)
{
    // The book decides the testament, so a passed testament that disagrees keeps
    // the place. A position the canon lacks must not reach the renderer: fall back
    // to the start place.
    if (CanonTables::isValidBook(book))
        testament = CanonTables::testamentOf(book);
    // A book the tables don't know, or a chapter the book lacks, sends the window to
    // WindowStateCodec's start book, chapter 1, verse 1.
    if (!isCanonChapter(testament, book, chapter)) {
        testament = WindowStateCodec::StartTestament;
        book = WindowStateCodec::StartBook;
        chapter = 1;
        verse = 1;
    }
    // Outside normal reading the stored reading position and the tree stay as they were, so reshow
    // can return to that place once the plan ends.
    if (m_state.readingMode == ReadingMode::Normal) {
        m_state.testament = testament;
        m_state.book = book;
        m_state.chapter = chapter;
        m_state.verse = verse;
        m_booksTree->showPosition(testament, book, chapter);
    }
    m_textView->setPageKind(PageKind::Text);
    // The view gets the testament and verse before resetPage, as syncViewPosition requires.
    syncViewPosition();
    m_textView->resetPage();
    m_textView->setToolTip(QString());

    QString title;
    QString html;
    // Cleared before rendering and again on failure, so a failed render never leaves an earlier
    // chapter's layout in m_shownPage.
    m_shownPage = ChapterPage();
    if (!m_mainObject->renderChapter(m_state.shownTranslations(int(m_mainObject->translations.size())),
                                     m_state.numbering, book, chapter, title, html, &m_shownPage)) {
        m_shownPage = ChapterPage();
        // Named in the page's colours ("{warning}": see engine/colours.h).
        m_textView->setPageHtml(QString::fromStdString(engine::colours::withColours(
            tr("<span style=\"color: {warning};\">Грешка при показване на текста!</span><br>"
               "Има нарушение в структурата на файла.")
                .toStdString())));
        // On failure the title drops the chapter name and keeps only the program name.
        setWindowTitle(tr("Lumaris"));
        return;
    }
    // An explanation is no verse text: the highlighter would colour its words.
    const bool explanation = m_shownPage.kind == ChapterPage::Kind::Explanation;
    // The highlighter is switched back on right after, so the next verse chapter is coloured
    // again.
    if (explanation)
        m_textView->highlighter->setEnabled(false);
    m_textView->setPageHtml(html);
    if (explanation)
        m_textView->highlighter->setEnabled(true);
    setWindowTitle(tr("%1 - Lumaris").arg(title));
}

// Chooses the testament and verse the text view should mark. Example: in systematic reading with
// sysReadChapter 3, the testament comes from the third plan entry's book and the verse is
// sysReadVerse. In normal reading it is the stored testament and verse.
void MainWindow::syncViewPosition()
{
    // The verse mark follows the verse of the reading mode; the colours follow the
    // testament of the chapter on screen, which in systematic reading is the plan's.
    const bool normal = m_state.readingMode == ReadingMode::Normal;
    quint8 shownTestament = m_state.testament;
    // sysReadChapter counts from 1. A value of 0 gives -1, and a value past the plan's end fails
    // the check too; either way the reading testament stays.
    const qsizetype planIndex = qsizetype(m_state.sysReadChapter) - 1;
    if (!normal && planIndex >= 0 && planIndex < m_state.sysReadChapters.size())
        shownTestament = CanonTables::testamentOf(m_state.sysReadChapters.at(planIndex).book);
    m_textView->setPosition(shownTestament, normal ? m_state.verse : m_state.sysReadVerse);
}

// True only when the testament is the book's own and MainObject's tables hold that chapter of the
// book.
bool MainWindow::isCanonChapter(quint8 testament, quint8 book, quint8 chapter) const
{
    return testament == CanonTables::testamentOf(book) && m_mainObject->tables.hasChapter(book, chapter);
}

void MainWindow::reshow()
{
    if (m_state.readingMode == ReadingMode::Normal)
        showChapter(m_state.testament, m_state.book, m_state.chapter, m_state.verse);
    else
        m_plan->showChapter();
}

// Asks about the chapter actually on screen. Example: a plan whose current entry is Psalm 23
// yields true even while the stored reading position is in Genesis. An empty plan or an
// out-of-range sysReadChapter falls back to the reading position.
bool MainWindow::numberingMatters() const
{
    quint8 shownBook = m_state.book;
    quint8 shownChapter = m_state.chapter;
    // In systematic reading the chapter on screen is the plan's.
    const QList<ChapterRef> &planChapters = m_state.sysReadChapters;
    const quint8 planChapter = m_state.sysReadChapter;
    if (m_state.readingMode != ReadingMode::Normal && planChapter >= 1 && planChapter <= planChapters.size()) {
        shownBook = planChapters.at(planChapter - 1).book;
        shownChapter = planChapters.at(planChapter - 1).chapter;
    }
    return shownBook == CanonTables::PsalmsBook && shownChapter >= kFirstMixedPsalm && shownChapter <= kLastMixedPsalm;
}

void MainWindow::SlotTreeToolBar_BookChanged(quint8 newTestamentCode, quint8 newBookCode, quint8 newChapterCode)
{
    // A book or chapter picked in the tree always opens at verse 1.
    showChapter(newTestamentCode, newBookCode, newChapterCode, 1);
}

void MainWindow::SlotNextChapter()
{
    // MainObject works on copies of the reading position. m_state changes only through
    // showChapter, which checks the place against the canon and opens it at verse 1.
    quint8 t = m_state.testament;
    quint8 b = m_state.book;
    quint8 c = m_state.chapter;
    m_mainObject->nextChapter(t, b, c);
    showChapter(t, b, c, 1);
}

void MainWindow::SlotPreviousChapter()
{
    quint8 t = m_state.testament;
    quint8 b = m_state.book;
    quint8 c = m_state.chapter;
    m_mainObject->previousChapter(t, b, c);
    showChapter(t, b, c, 1);
}

void MainWindow::SlotNextBook()
{
    quint8 t = m_state.testament;
    quint8 b = m_state.book;
    m_mainObject->nextBook(t, b);
    // Moving by book always opens the new book's first chapter at verse 1.
    showChapter(t, b, 1, 1);
}

void MainWindow::SlotPreviousBook()
{
    quint8 t = m_state.testament;
    quint8 b = m_state.book;
    m_mainObject->previousBook(t, b);
    showChapter(t, b, 1, 1);
}

void MainWindow::SlotTranslations()
{
    // The user's choice now: bits of entries that no longer exist stop standing
    // in for it (else unticking the first entry shown in their place would bring
    // it back).
    for (int i = 0; i < m_state.activeTrs.size(); ++i)
        m_state.activeTrs.setBit(i, i < m_translationActs.size() && m_translationActs.at(i)->isChecked());
    // The menu is then ticked again from what will really be shown, and the chapter is re-rendered
    // with that set.
    applyActiveTranslations();
    reshow();
}

void MainWindow::applyActiveTranslations()
{
    // Recounts from scratch. An action beyond the length of the shown-translation bits is unticked
    // and not counted.
    m_state.activeTrCount = 0;
    const QBitArray shown = m_state.shownTranslations(int(m_translationActs.size()));
    for (int i = 0; i < m_translationActs.size(); ++i) {
        const bool on = i < shown.size() && shown.testBit(i);
        m_translationActs.at(i)->setChecked(on);
        if (on)
            ++m_state.activeTrCount;
    }
}

// Sets the state and the matching tick without re-rendering. setChecked does not emit triggered,
// so the numbering slots do not run here.
void MainWindow::applyNumbering(Numbering numbering)
{
    m_state.numbering = numbering;
    if (numbering == Numbering::Protestant)
        m_protNumerationAct->setChecked(true);
    else
        m_pravNumerationAct->setChecked(true);
}

void MainWindow::SlotProtNumeration()
{
    m_state.numbering = Numbering::Protestant;
    // Only a chapter inside the mixed psalm range looks different after the change; any other
    // chapter keeps its page, and the choice is stored for later.
    if (numberingMatters())
        reshow();
}

void MainWindow::SlotPravNumeration()
{
    m_state.numbering = Numbering::Orthodox;
    if (numberingMatters())
        reshow();
}

void MainWindow::SlotShow()
{
    reshow();
}

void MainWindow::SlotZoomInText()
{
    if (m_state.textZoom >= WindowState::MaxTextZoom)
        return;
    // The state counts zoom steps alongside the view's own zoom, so a saved state can restore the
    // same text size.
    ++m_state.textZoom;
    m_textView->zoomIn(1);
}

void MainWindow::SlotZoomOutText()
{
    if (m_state.textZoom <= WindowState::MinTextZoom)
        return;
    --m_state.textZoom;
    m_textView->zoomOut(1);
}

void MainWindow::SlotTreeToolBar()
{
    m_treeToolBar->setVisible(m_treeToolBarAct->isChecked());
}

void MainWindow::applyReadingMode(ReadingMode mode)
{
    // Outside normal reading the tree, the search field and menu, and the navigation actions are
    // disabled, and their tool bars are hidden, so only the plan moves the chapter.
    const bool normal = mode == ReadingMode::Normal;
    m_booksTree->setEnabled(normal);
    m_search->edit()->setEnabled(normal);
    m_search->menu()->setEnabled(normal);
    for (QAction *action : {m_previousBookAct, m_previousChapterAct, m_nextChapterAct, m_nextBookAct})
        action->setEnabled(normal);
    m_navigationToolBar->setVisible(normal);
    m_searchToolBar->setVisible(normal);
    // Left hidden on the way back, until the reader asks for it again.
    if (!normal) {
        m_treeToolBarAct->setChecked(false);
        m_treeToolBar->hide();
    }
}
