#include "mainwindow.h"

#include "core/resultreference.h"
#include "core/versetext.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "engine/colours.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"
#include "window/bookmarkscontroller.h"
#include "window/displaycontroller.h"
#include "window/helpcontroller.h"
#include "window/listencontroller.h"
#include "window/mainobject.h"
#include "window/navigationcontroller.h"
#include "window/optionscontroller.h"
#include "window/outputcontroller.h"
#include "window/plancontroller.h"
#include "window/referencecontroller.h"
#include "window/searchcontroller.h"
#include "window/studycontroller.h"
#include "window/translationmanagercontroller.h"
#include "window/translationscontroller.h"
#include "window/windowscontroller.h"

#include <QCloseEvent>
#include <QStatusBar>

MainWindow::MainWindow(MainObject *model)
    : QMainWindow(nullptr)
    , m_mainObject(model)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_state.activeTrs.resize(TranslationCatalogue::MaxFiles);

    m_textView = new TextView;
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setAccessibleName(tr("Текст на Библията"));
    m_textView->setColours(m_mainObject->otColor, m_mainObject->ntColor, m_mainObject->otRowColor,
                           m_mainObject->ntRowColor);
    connect(m_textView, &TextView::pageKindChanged, this, [this](PageKind kind) { m_state.pageKind = kind; });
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
    m_context.reshow = [this] { reshow(); };
    m_context.leavePlan = [this] { m_controllers.plan->leave(); };
    createControllers();
    m_layout = new WindowLayout(*this, *m_textView, m_controllers);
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

void MainWindow::createControllers()
{
    WindowControllers &c = m_controllers;
    c.windows = new WindowsController(m_context, this);
    connect(c.windows, &WindowsController::newWindowRequested, this,
            [this] { openInNewWindow(m_state.testament, m_state.book, m_state.chapter, m_state.verse, false); });
    c.display = new DisplayController(m_context, this);
    c.translations = new TranslationsController(m_context, this);
    c.translationManager = new TranslationManagerController(m_context, this);
    c.navigation = new NavigationController(m_context, this);
    c.bookmarks = new BookmarksController(m_context, this);
    c.reference = new ReferenceController(m_context, this);
    c.output = new OutputController(m_context, this);
    c.listen = new ListenController(m_context, this);
    c.plan = new PlanController(m_context, this);
    connect(c.plan, &PlanController::modeChanged, this, &MainWindow::followReadingMode);
    // A translation installed or removed: the entries, then the search, then the page.
    connect(m_mainObject, &MainObject::translationsRescanned, this,
            [this](const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld) {
                m_controllers.translations->reload(previous, newIndexOfOld);
                m_controllers.search->reload(previous, newIndexOfOld);
                if (m_state.pageKind == PageKind::Text)
                    reshow();
            });
    c.search = new SearchController(m_context, this);
    c.study = new StudyController(m_context, this);
    c.options = new OptionsController(m_context, this);
    // The translations' entries of the translations and search menus.
    c.help = new HelpController(
        m_context, *this, [this] { return translationActs() + searchMenu()->searchTrActs; }, this);
}

void MainWindow::showChapter(quint8 testament, quint8 book, quint8 chapter, quint8 verse)
{
    // The book decides the testament, so a passed testament that disagrees keeps
    // the place. A position the canon lacks must not reach the renderer: fall back
    // to the start place.
    if (CanonTables::isValidBook(book))
        testament = CanonTables::testamentOf(book);
    if (!m_mainObject->tables.hasChapter(book, chapter) || testament != CanonTables::testamentOf(book)) {
        testament = WindowStateCodec::StartTestament;
        book = WindowStateCodec::StartBook;
        chapter = 1;
        verse = 1;
    }
    if (m_state.readingMode == ReadingMode::Normal) {
        m_state.testament = testament;
        m_state.book = book;
        m_state.chapter = chapter;
        m_state.verse = verse;
        m_controllers.navigation->booksTree()->showPosition(testament, book, chapter);
    }
    m_textView->setPageKind(PageKind::Text);
    syncViewPosition();
    m_textView->resetPage();
    m_textView->setToolTip(QString());

    QString title;
    QString html;
    m_shownPage = ChapterPage();
    if (!m_mainObject->renderChapter(m_state.shownTranslations(int(m_mainObject->translations.size())),
                                     m_state.numbering, book, chapter, title, html, &m_shownPage)) {
        m_shownPage = ChapterPage();
        // Named in the page's colours ("{warning}": see engine/colours.h).
        m_textView->setPageHtml(QString::fromStdString(engine::colours::withColours(
            tr("<span style=\"color: {warning};\">Грешка при показване на текста!</span><br>"
               "Има нарушение в структурата на файла.")
                .toStdString())));
        setWindowTitle(tr("Lumaris"));
        return;
    }
    // An explanation is no verse text: the highlighter would colour its words.
    const bool explanation = m_shownPage.kind == ChapterPage::Kind::Explanation;
    if (explanation)
        m_textView->highlighter->setEnabled(false);
    m_textView->setPageHtml(html);
    if (explanation)
        m_textView->highlighter->setEnabled(true);
    else
        m_controllers.study->decoratePage();
    setWindowTitle(tr("%1 - Lumaris").arg(title));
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

void MainWindow::reshow()
{
    if (m_state.readingMode == ReadingMode::Normal)
        showChapter(m_state.testament, m_state.book, m_state.chapter, m_state.verse);
    else
        m_controllers.plan->showChapter();
}

void MainWindow::syncViewPosition()
{
    // The verse mark follows the verse of the reading mode; the colours follow the
    // testament of the chapter on screen, which in systematic reading is the plan's.
    const bool normal = m_state.readingMode == ReadingMode::Normal;
    quint8 book = 0;
    quint8 chapter = 0;
    const bool planChapter = !normal && m_context.modeChapter(book, chapter);
    const quint8 shownTestament = planChapter ? CanonTables::testamentOf(book) : m_state.testament;
    m_textView->setPosition(shownTestament, normal ? m_state.verse : m_state.sysReadVerse);
}

void MainWindow::followReadingMode(ReadingMode mode)
{
    m_controllers.navigation->setReadingMode(mode);
    m_controllers.search->setReadingMode(mode);
}

void MainWindow::verseClicked(quint8 clickedVerse)
{
    if (m_state.readingMode == ReadingMode::Normal)
        m_state.verse = clickedVerse;
    else
        m_state.sysReadVerse = clickedVerse;
    // A verse row starts with its number alone: a screen reader is told the reference.
    quint8 book = 0;
    quint8 chapter = 0;
    if (m_context.shownChapter(book, chapter))
        m_textView->setVerseReference(
            VerseText::reference(m_mainObject->tables, book, chapter, clickedVerse, clickedVerse));
}

void MainWindow::resultLineActivated(const QString &line, TextView::LineTarget target)
{
    VerseRef ref;
    if (!ResultReference::parse(line, m_mainObject->tables, ref))
        return;
    if (target == TextView::LineTarget::NewWindow) {
        openInNewWindow(ref.testament, ref.book, ref.chapter, ref.verse, true);
        return;
    }
    // As going to a typed reference: normal reading, the verse at the top, and the
    // searched words still marked, as in a window opened from the results.
    m_context.leavePlan();
    showChapter(ref.testament, ref.book, ref.chapter, ref.verse);
    const SearchRequest &searched = m_controllers.search->menu()->searched;
    m_textView->highlighter->addSearchPatterns(searched.highlightPatterns(), searched.caseSensitivity());
    m_context.bringVerseToTop(ref.verse);
}

QMenu *MainWindow::createPopupMenu()
{
    return nullptr;
}

QLineEdit *MainWindow::searchEdit() const
{
    return m_controllers.search->edit();
}

SearchBooksMenu *MainWindow::searchMenu() const
{
    return m_controllers.search->menu();
}

QLabel *MainWindow::sysReadLabel() const
{
    return m_controllers.plan->label();
}

BooksTreeWidget *MainWindow::booksTree() const
{
    return m_controllers.navigation->booksTree();
}

BookmarkPanel *MainWindow::bookmarkPanel() const
{
    return m_controllers.bookmarks->panel();
}

const QList<QAction *> &MainWindow::translationActs() const
{
    return m_controllers.translations->actions();
}

QLineEdit *MainWindow::referenceEdit() const
{
    return m_controllers.reference->edit();
}

ReadAloud *MainWindow::readAloud() const
{
    return m_controllers.listen->readAloud();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    writeSettings();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Called while the window is made, before its layout exists.
    if (m_layout)
        m_layout->fitReferenceToolBar();
}
