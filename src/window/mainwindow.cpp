#include "mainwindow.h"

#include "core/resultreference.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "panels/bookmarkpanel.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"
#include "window/helpcontroller.h"
#include "window/listencontroller.h"
#include "window/mainobject.h"
#include "window/optionscontroller.h"
#include "window/outputcontroller.h"
#include "window/plancontroller.h"
#include "window/searchcontroller.h"
#include "window/translationmanagercontroller.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {
constexpr int kTreeWidth = 151;
} // namespace

MainWindow::MainWindow(MainObject *model)
    : QMainWindow(nullptr)
    , m_mainObject(model)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_state.activeTrs.resize(TranslationCatalogue::MaxFiles);

    m_booksTree = new BooksTreeWidget;
    m_booksTree->setObjectName(QStringLiteral("booksTree"));
    m_booksTree->header()->setSectionResizeMode(QHeaderView::Stretch);
    // Wide enough for the longest book name in the current font, never narrower than before.
    const int treeWidth = std::max(kTreeWidth, m_booksTree->contentWidth());
    m_booksTree->setMinimumSize(treeWidth, 0);
    m_booksTree->setMaximumSize(treeWidth, QWIDGETSIZE_MAX);
    connect(m_booksTree, &BooksTreeWidget::bookChanged, this, &MainWindow::SlotTreeToolBar_BookChanged);

    m_textView = new TextView;
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setColours(m_mainObject->otColor, m_mainObject->ntColor, m_mainObject->otRowColor,
                           m_mainObject->ntRowColor);
    connect(m_textView, &TextView::pageKindChanged, this, &MainWindow::pageKindChanged);
    connect(m_textView, &TextView::verseClicked, this, &MainWindow::verseClicked);
    connect(m_textView, &TextView::resultLineActivated, this, &MainWindow::resultLineActivated);
    setCentralWidget(m_textView);
    // Made at once: made by the first message, it would shrink the page under the
    // reader's eyes and push a verse just brought into view below the edge.
    statusBar();
    setWindowTitle(tr("Lumaris"));

    m_context.window = this;
    m_context.model = m_mainObject;
    m_context.state = &m_state;
    m_context.textView = m_textView;
    m_context.statusBar = statusBar();
    m_context.showChapter = [this](quint8 testament, quint8 book, quint8 chapter, quint8 verse) {
        showChapter(testament, book, chapter, verse);
    };
    m_context.shownPage = &m_shownPage;
    m_context.showPage = [this](const QString &html) { showInfoPage(html); };

    createMenuBar();
    createWindowActions();
    createDisplayActions();
    createOutput();
    createListen();
    createPlan();
    createSearch();
    createOptions();
    createHelp();
    createReadingActions();
    placeReadingActions();
}

MainWindow::~MainWindow()
{
    if (m_mainObject->closing) {
        m_mainObject->decrementWindowCount();
    } else if (m_mainObject->windowCount <= 1) {
        // The last shown window takes the model (and with it the spare window) along.
        m_mainObject->closing = true;
        MainObject *model = m_mainObject;
        m_mainObject = nullptr;
        delete model;
    } else {
        m_mainObject->decrementWindowCount();
    }
}

void MainWindow::createMenuBar()
{
    m_fileMenu = menuBar()->addMenu(tr("Файл"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    for (Place group : {Place::FileSave, Place::FilePrint, Place::FileClose})
        placeSeparator(m_fileMenu, group);

    m_textMenu = menuBar()->addMenu(tr("Текст"));
    m_textMenu->setObjectName(QStringLiteral("textMenu"));
    for (Place group :
         {Place::TextEdit, Place::TextTranslations, Place::TextGoTo, Place::TextNavigation, Place::TextListen})
        placeSeparator(m_textMenu, group);

    m_readingMenu = menuBar()->addMenu(tr("Четене"));
    m_readingMenu->setObjectName(QStringLiteral("readingMenu"));
    placeSeparator(m_readingMenu, Place::ReadingSteps);

    m_miscMenu = menuBar()->addMenu(tr("Разни"));
    m_miscMenu->setObjectName(QStringLiteral("miscMenu"));
    m_mapsMenu = new QMenu(tr("Карти"), m_miscMenu);
    m_mapsMenu->setObjectName(QStringLiteral("mapsMenu"));
    place(m_miscMenu, Place::MiscMaps, m_mapsMenu->menuAction());
    placeSeparator(m_miscMenu, Place::MiscSettings);

    m_helpMenu = menuBar()->addMenu(tr("Помощ"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    placeSeparator(m_helpMenu, Place::HelpAbout);

    m_mainToolBar = addToolBar(tr("Главна"));
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_sysReadToolBar = addToolBar(tr("Систематично четене"));
    m_sysReadToolBar->setObjectName(QStringLiteral("sysReadToolBar"));
    m_navigationToolBar = addToolBar(tr("Навигация"));
    m_navigationToolBar->setObjectName(QStringLiteral("navigationToolBar"));
    m_searchToolBar = addToolBar(tr("Търсене в Библията"));
    m_searchToolBar->setObjectName(QStringLiteral("searchToolBar"));
    m_treeToolBar = new QToolBar(tr("Дърво с книгите"));
    m_treeToolBar->setObjectName(QStringLiteral("treeToolBar"));
    addToolBar(Qt::LeftToolBarArea, m_treeToolBar);
}

QAction *MainWindow::makeAction(const char *objectName, const QString &icon, const QString &text,
                                const QString &toolTip)
{
    return WindowContext::makeAction(this, objectName, icon, text, toolTip);
}

void MainWindow::place(QWidget *bar, Place where, QAction *action)
{
    QList<QPair<Place, QAction *>> &entries = m_placed[bar];
    const auto later = std::find_if(entries.begin(), entries.end(),
                                    [where](const QPair<Place, QAction *> &entry) { return entry.first > where; });
    bar->insertAction(later == entries.end() ? nullptr : later->second, action);
    entries.insert(later, qMakePair(where, action));
}

void MainWindow::place(QToolBar *bar, Place where, QWidget *widget)
{
    QList<QPair<Place, QAction *>> &entries = m_placed[bar];
    const auto later = std::find_if(entries.begin(), entries.end(),
                                    [where](const QPair<Place, QAction *> &entry) { return entry.first > where; });
    QAction *action = bar->insertWidget(later == entries.end() ? nullptr : later->second, widget);
    entries.insert(later, qMakePair(where, action));
}

void MainWindow::placeSeparator(QMenu *menu, Place where)
{
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    place(menu, where, separator);
}

void MainWindow::createPlan()
{
    m_plan = new PlanController(m_context, this);
    connect(m_plan, &PlanController::modeChanged, this, &MainWindow::applyReadingMode);
    for (QAction *action : m_plan->modeActions())
        place(m_readingMenu, Place::ReadingMode, action);
    for (QAction *action : m_plan->stepActions()) {
        place(m_readingMenu, Place::ReadingSteps, action);
        place(m_sysReadToolBar, Place::PlanBar, action);
    }
    place(m_sysReadToolBar, Place::PlanBar, m_plan->label());
    m_sysReadToolBar->hide();
    m_plan->setBar(m_sysReadToolBar);
    place(m_mainToolBar, Place::MainBarPlan, m_plan->barAction());
}

void MainWindow::createHelp()
{
    m_help = new HelpController(m_context, *this, m_translationActs, this);
    for (QAction *action : m_help->pageActions())
        place(m_helpMenu, Place::HelpPages, action);
    for (QAction *action : m_help->aboutActions())
        place(m_helpMenu, Place::HelpAbout, action);
}

void MainWindow::createOutput()
{
    m_output = new OutputController(m_context, this);
    for (QAction *action : m_output->saveActions())
        place(m_fileMenu, Place::FileSave, action);
    for (QAction *action : m_output->printActions())
        place(m_fileMenu, Place::FilePrint, action);
    place(m_textMenu, Place::TextFind, m_output->findAction());
}

void MainWindow::createListen()
{
    m_listen = new ListenController(m_context, this);
    for (QAction *action : {m_listen->listenAction(), m_listen->pauseAction()}) {
        place(m_textMenu, Place::TextListen, action);
        place(m_mainToolBar, Place::MainBarListen, action);
    }
}

ReadAloud *MainWindow::readAloud() const
{
    return m_listen->readAloud();
}

void MainWindow::createSearch()
{
    m_search = new SearchController(m_context, this);
    place(m_searchToolBar, Place::SearchBar, m_search->edit());
    // The search menu lives on the search toolbar only; its button follows the search box.
    place(m_searchToolBar, Place::SearchBar, m_search->menu()->menuAction());
}

void MainWindow::createTranslationManager()
{
    m_translationManager = new TranslationManagerController(m_context, this);
    if (!m_translationManager->action())
        return;
    m_translationsMenu->addSeparator();
    m_translationsMenu->addAction(m_translationManager->action());
}

void MainWindow::createOptions()
{
    m_options = new OptionsController(m_context, this);
    place(m_miscMenu, Place::MiscSettings, m_options->action());
}

QLineEdit *MainWindow::searchEdit() const
{
    return m_search->edit();
}

SearchBooksMenu *MainWindow::searchMenu() const
{
    return m_search->menu();
}

void MainWindow::showInfoPage(const QString &html)
{
    // No chapter on screen: no verse row to find.
    m_shownPage = ChapterPage();
    m_shownPage.kind = ChapterPage::Kind::Explanation;
    m_textView->setPageKind(PageKind::Text);
    syncViewPosition();
    m_textView->resetPage();
    m_textView->setToolTip(QString());
    // No verse, reference or search formatting on these pages.
    m_textView->highlighter->setEnabled(false);
    m_textView->insertPageHtml(html);
    m_textView->highlighter->setEnabled(true);
}

QLabel *MainWindow::sysReadLabel() const
{
    return m_plan->label();
}

QMenu *MainWindow::createPopupMenu()
{
    return nullptr;
}

void MainWindow::pageKindChanged(PageKind kind)
{
    m_state.pageKind = kind;
}

void MainWindow::verseClicked(quint8 clickedVerse)
{
    if (m_state.readingMode == ReadingMode::Normal)
        m_state.verse = clickedVerse;
    else
        m_state.sysReadVerse = clickedVerse;
}

void MainWindow::resultLineActivated(const QString &line)
{
    VerseRef ref;
    if (!ResultReference::parse(line, m_mainObject->tables, ref))
        return;
    openInNewWindow(ref.testament, ref.book, ref.chapter, ref.verse, true);
}

void MainWindow::fillBookmark(quint8 slot)
{
    m_mainObject->setBookmark(slot, m_state.book, m_state.chapter, m_state.verse);
}

void MainWindow::showBookmark(quint8 slot)
{
    if (slot >= m_mainObject->bookmarks.size())
        return;
    const Bookmark mark = m_mainObject->bookmarks[slot];
    // A bookmark is a place of its own, as a typed reference is: the plan is left.
    m_plan->leave();
    showChapter(CanonTables::testamentOf(mark.book), mark.book, mark.chapter, mark.verse);
    // The verse shown: a damaged bookmark falls back to the start of the Bible.
    if (m_state.verse > 1)
        bringVerseToTop(m_state.verse);
}

void MainWindow::clearBookmark(quint8 slot)
{
    m_mainObject->clearBookmark(slot);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    writeSettings();
    event->accept();
}
