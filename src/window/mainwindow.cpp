#include "mainwindow.h"

#include "core/resultreference.h"
#include "display/textview.h"
#include "panels/bookmarkpanel.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"
#include "window/mainobject.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <algorithm>

namespace {
constexpr int kTreeWidth = 151;
const QColor kPlanLabelGrey(128, 128, 128);

QAction *makeAction(QObject *parent, const char *objectName, const QString &icon, const QString &text,
                    const QString &toolTip)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(objectName));
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    action->setToolTip(toolTip);
    return action;
}
} // namespace

MainWindow::MainWindow(MainObject *model)
    : QMainWindow(nullptr)
    , m_mainObject(model)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_state.activeTrs.resize(TranslationCatalogue::MaxFiles);

    m_sysReadLabel = new QLabel;
    m_sysReadLabel->setObjectName(QStringLiteral("sysReadLabel"));
    m_sysReadLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_sysReadLabel->setMinimumSize(120, 10);
    m_sysReadLabel->setMaximumSize(120, 33);
    m_sysReadLabel->setFrameShape(QFrame::StyledPanel);
    QPalette labelPalette = m_sysReadLabel->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        labelPalette.setColor(group, QPalette::WindowText, kPlanLabelGrey);
        labelPalette.setColor(group, QPalette::ButtonText, kPlanLabelGrey);
    }
    m_sysReadLabel->setPalette(labelPalette);
    fitPlanLabelFont();

    m_searchEdit = new QLineEdit;
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));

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
    if (m_mainObject)
        m_textView->setColours(m_mainObject->otColor, m_mainObject->ntColor, m_mainObject->otRowColor,
                               m_mainObject->ntRowColor);
    connect(m_textView, &TextView::pageKindChanged, this, &MainWindow::pageKindChanged);
    connect(m_textView, &TextView::verseClicked, this, &MainWindow::verseClicked);
    connect(m_textView, &TextView::resultLineActivated, this, &MainWindow::resultLineActivated);
    setCentralWidget(m_textView);
    setWindowTitle(tr("Lumaris"));

    createActions();
    createMenus();
    createToolBars();
}

MainWindow::~MainWindow()
{
    if (!m_mainObject)
        return;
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

void MainWindow::createActions()
{
    m_newWindowAct = makeAction(this, "newWindowAct", QStringLiteral(":/images/new.png"), tr("&Нов прозорец"),
                                tr("Отваря нов прозорец (Ctrl+N)"));
    m_newWindowAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(m_newWindowAct, &QAction::triggered, this, &MainWindow::SlotNewWindow);

    m_saveAsAct = makeAction(this, "saveAsAct", QStringLiteral(":/images/save.png"), tr("Запис като текст..."),
                             tr("Записва показания текст във файл"));
    m_exportHtmlAct = makeAction(this, "exportHtmlAct", QString(), tr("Запис като HTML..."),
                                 tr("Записва показания текст в HTML файл"));
    m_exportPdfAct =
        makeAction(this, "exportPdfAct", QString(), tr("Запис като PDF..."), tr("Записва показания текст в PDF файл"));
    m_printPreviewAct = makeAction(this, "printPreviewAct", QString(), tr("Преглед преди отпечатване"),
                                   tr("Преглед преди отпечатване"));
    m_printAct = makeAction(this, "printAct", QString(), tr("Отпечатване..."), tr("Отпечатване... (Ctrl+P)"));
    m_printAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    m_closeAct = makeAction(this, "closeAct", QString(), tr("Затваряне"), tr("Затваря този прозорец (Ctrl+W)"));
    m_closeAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(m_closeAct, &QAction::triggered, this, &QWidget::close);

    m_closeAllAct =
        makeAction(this, "closeAllAct", QString(), tr("Затваряне на всички"), tr("Затваря всички прозорци (Ctrl+Q)"));
    m_closeAllAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(m_closeAllAct, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    m_zoomInAct = makeAction(this, "zoomInAct", QStringLiteral(":/images/zoomin.png"), tr("Увеличи текста"),
                             tr("Увеличава размера на текста"));
    connect(m_zoomInAct, &QAction::triggered, this, &MainWindow::SlotZoomInText);
    m_zoomOutAct = makeAction(this, "zoomOutAct", QStringLiteral(":/images/zoomout.png"), tr("Намали текста"),
                              tr("Намалява размера на текста"));
    connect(m_zoomOutAct, &QAction::triggered, this, &MainWindow::SlotZoomOutText);

    m_selectAllAct =
        makeAction(this, "selectAllAct", QString(), tr("Маркиране на всичко"), tr("Маркиране на целия текст (Ctrl+A)"));
    m_selectAllAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(m_selectAllAct, &QAction::triggered, m_textView, &QTextEdit::selectAll);

    m_copyAct = makeAction(this, "copyAct", QStringLiteral(":/images/copy.png"), tr("Копиране"),
                           tr("Копира селектирания текст в системния буфер (Ctrl+C)"));
    m_copyAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    m_copyAct->setEnabled(false);
    connect(m_copyAct, &QAction::triggered, m_textView, &QTextEdit::copy);
    connect(m_textView, &QTextEdit::copyAvailable, m_copyAct, &QAction::setEnabled);

    m_findAct = makeAction(this, "findAct", QStringLiteral(":/images/emptyicon.png"), tr("Търсене в текста"),
                           tr("Търсене в показания текст (Ctrl+F)"));
    m_findAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    createTranslationActs();
    createTranslationManagerAction();

    m_protNumerationAct = makeAction(this, "protNumerationAct", QString(), tr("Протестантска номерация"),
                                     tr("Показва номерацията на стиховете и главите според протестантската номерация"));
    m_protNumerationAct->setCheckable(true);
    m_protNumerationAct->setChecked(true);
    connect(m_protNumerationAct, &QAction::triggered, this, &MainWindow::SlotProtNumeration);
    m_pravNumerationAct = makeAction(this, "pravNumerationAct", QString(), tr("Православна номерация"),
                                     tr("Показва номерацията на стиховете и главите според православната номерация"));
    m_pravNumerationAct->setCheckable(true);
    connect(m_pravNumerationAct, &QAction::triggered, this, &MainWindow::SlotPravNumeration);

    m_previousBookAct = makeAction(this, "previousBookAct", QStringLiteral(":/images/previousbook.png"),
                                   tr("Предходна книга"), tr("Показва първата глава от предходната книга"));
    connect(m_previousBookAct, &QAction::triggered, this, &MainWindow::SlotPreviousBook);
    m_previousChapterAct = makeAction(this, "previousChapterAct", QStringLiteral(":/images/previouschapter.png"),
                                      tr("Предходна глава"), tr("Показва предходната глава"));
    connect(m_previousChapterAct, &QAction::triggered, this, &MainWindow::SlotPreviousChapter);
    m_nextChapterAct = makeAction(this, "nextChapterAct", QStringLiteral(":/images/nextchapter.png"),
                                  tr("Следваща глава"), tr("Показва следващата глава"));
    connect(m_nextChapterAct, &QAction::triggered, this, &MainWindow::SlotNextChapter);
    m_nextBookAct = makeAction(this, "nextBookAct", QStringLiteral(":/images/nextbook.png"), tr("Следваща книга"),
                               tr("Показва първата глава от следващата книга"));
    connect(m_nextBookAct, &QAction::triggered, this, &MainWindow::SlotNextBook);

    m_listenAct = makeAction(this, "listenAct", QStringLiteral(":/images/listen.png"), tr("Слушане на главата"),
                             tr("Слушане на текущо отворената глава"));

    m_normallyReadAct =
        makeAction(this, "normallyReadAct", QString(), tr("Нормално четене"), tr("Режим на нормално четене"));
    m_normallyReadAct->setCheckable(true);
    m_normallyReadAct->setChecked(true);
    m_systematicallyReadAct = makeAction(this, "systematicallyReadAct", QString(), tr("Систематично четене"),
                                         tr("Режим на систематично четене"));
    m_systematicallyReadAct->setCheckable(true);

    m_previousChaptersSysReadAct = makeAction(
        this, "previousChaptersSysReadAct", QStringLiteral(":/images/previousdailygroup.png"),
        tr("Предходна група глави"), tr("Режим на ежедневно четене.\nПоказва предходната група (прочетени) глави"));
    m_previousChapterSysReadAct = makeAction(
        this, "previousChapterSysReadAct", QStringLiteral(":/images/previouschapter.png"),
        tr("Предходна глава от групата"), tr("Режим на ежедневно четене.\nПоказва предходната глава от групата"));
    m_nextChapterSysReadAct = makeAction(this, "nextChapterSysReadAct", QStringLiteral(":/images/nextchapter.png"),
                                         tr("Следваща глава от групата"),
                                         tr("Режим на ежедневно четене.\nПоказва следващата глава от групата."));
    m_nextChaptersSysReadAct = makeAction(this, "nextChaptersSysReadAct", QStringLiteral(":/images/nextdailygroup.png"),
                                          tr("Следваща група глави"),
                                          tr("Режим на ежедневно четене.\nПоказва следващата група глави за четене."));
    for (QAction *action :
         {m_previousChaptersSysReadAct, m_previousChapterSysReadAct, m_nextChapterSysReadAct, m_nextChaptersSysReadAct})
        action->setEnabled(false);
    connect(m_normallyReadAct, &QAction::triggered, this, &MainWindow::SlotNormallyRead);
    connect(m_systematicallyReadAct, &QAction::triggered, this, &MainWindow::SlotSystematicallyRead);
    connect(m_previousChaptersSysReadAct, &QAction::triggered, this, &MainWindow::SlotPreviousChaptersSysRead);
    connect(m_previousChapterSysReadAct, &QAction::triggered, this, &MainWindow::SlotPreviousChapterSysRead);
    connect(m_nextChapterSysReadAct, &QAction::triggered, this, &MainWindow::SlotNextChapterSysRead);
    connect(m_nextChaptersSysReadAct, &QAction::triggered, this, &MainWindow::SlotNextChaptersSysRead);

    m_treeToolBarAct = makeAction(this, "treeToolBarAct", QStringLiteral(":/images/treetoolbar.png"),
                                  tr("Дърво с книгите"), tr("Показва/скрива дървото с книгите"));
    m_treeToolBarAct->setCheckable(true);
    connect(m_treeToolBarAct, &QAction::triggered, this, &MainWindow::SlotTreeToolBar);
    m_sysReadToolBarAct = makeAction(this, "sysReadToolBarAct", QStringLiteral(":/images/systematicallyread.png"),
                                     tr("Систематично четене"),
                                     tr("Показва/скрива лентата с инструменти за систематично (ежедневно) четене"));
    m_sysReadToolBarAct->setCheckable(true);
    connect(m_sysReadToolBarAct, &QAction::triggered, this, &MainWindow::SlotSysReadToolBar);

    m_optionsAct = makeAction(this, "optionsAct", QString(), tr("Настройки..."), tr("Системни настройки"));
    m_helpAct =
        makeAction(this, "helpAct", QString(), tr("Помощ"), tr("Подробна информация за възможностите на програмата"));
    m_helpAct->setShortcut(QKeySequence(Qt::Key_F1));
    m_translationsInfoAct = makeAction(this, "translationsInfoAct", QString(), tr("Информация за наличните преводи"),
                                       tr("Информация за наличните преводи"));
    m_aboutAct = makeAction(this, "aboutAct", QString(), tr("За програмата"), tr("Информация за Lumaris"));
    m_aboutQtAct = makeAction(this, "aboutQtAct", QString(), tr("About &Qt"), tr("Show the Qt library's About box"));
    connect(m_aboutQtAct, &QAction::triggered, qApp, &QApplication::aboutQt);
    connectOutputActions();
}

void MainWindow::createMenus()
{
    m_fileMenu = menuBar()->addMenu(tr("Файл"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));
    m_fileMenu->addAction(m_newWindowAct);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_saveAsAct);
    m_fileMenu->addAction(m_exportHtmlAct);
    m_fileMenu->addAction(m_exportPdfAct);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_printPreviewAct);
    m_fileMenu->addAction(m_printAct);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_closeAct);
    m_fileMenu->addAction(m_closeAllAct);

    m_textMenu = menuBar()->addMenu(tr("Текст"));
    m_textMenu->setObjectName(QStringLiteral("textMenu"));
    m_textSizeMenu = m_textMenu->addMenu(tr("Големина на текста"));
    m_textSizeMenu->setObjectName(QStringLiteral("textSizeMenu"));
    m_textSizeMenu->addAction(m_zoomInAct);
    m_textSizeMenu->addAction(m_zoomOutAct);
    m_textMenu->addSeparator();
    m_textMenu->addAction(m_selectAllAct);
    m_textMenu->addAction(m_copyAct);
    m_textMenu->addAction(m_findAct);
    m_textMenu->addSeparator();
    m_translationsMenu = m_textMenu->addMenu(QIcon(QStringLiteral(":/images/versions.png")), tr("Покажи превод"));
    m_translationsMenu->setObjectName(QStringLiteral("translationsMenu"));
    m_translationsMenu->menuAction()->setObjectName(QStringLiteral("showAct"));
    for (QAction *action : std::as_const(m_translationActs))
        m_translationsMenu->addAction(action);
    m_translationsMenu->addSeparator();
    m_translationsMenu->addAction(m_pravNumerationAct);
    m_translationsMenu->addAction(m_protNumerationAct);
    placeTranslationManagerAction();
    // The entry that opens the submenu, and the toolbar button made from it, show the text again.
    connect(m_translationsMenu->menuAction(), &QAction::triggered, this, &MainWindow::SlotShow);
    m_numerationGroup = new QActionGroup(this);
    m_numerationGroup->setObjectName(QStringLiteral("numerationGroup"));
    m_numerationGroup->addAction(m_pravNumerationAct);
    m_numerationGroup->addAction(m_protNumerationAct);
    m_textMenu->addSeparator();
    m_textMenu->addAction(m_previousBookAct);
    m_textMenu->addAction(m_previousChapterAct);
    m_textMenu->addAction(m_nextChapterAct);
    m_textMenu->addAction(m_nextBookAct);
    m_textMenu->addSeparator();
    m_textMenu->addAction(m_listenAct);

    m_readingMenu = menuBar()->addMenu(tr("Четене"));
    m_readingMenu->setObjectName(QStringLiteral("readingMenu"));
    m_readingMenu->addAction(m_normallyReadAct);
    m_readingMenu->addAction(m_systematicallyReadAct);
    m_readingModeGroup = new QActionGroup(this);
    m_readingModeGroup->setObjectName(QStringLiteral("readingModeGroup"));
    m_readingModeGroup->addAction(m_normallyReadAct);
    m_readingModeGroup->addAction(m_systematicallyReadAct);
    m_readingMenu->addSeparator();
    m_readingMenu->addAction(m_previousChaptersSysReadAct);
    m_readingMenu->addAction(m_previousChapterSysReadAct);
    m_readingMenu->addAction(m_nextChapterSysReadAct);
    m_readingMenu->addAction(m_nextChaptersSysReadAct);

    m_miscMenu = menuBar()->addMenu(tr("Разни"));
    m_miscMenu->setObjectName(QStringLiteral("miscMenu"));
    m_mapsMenu = m_miscMenu->addMenu(tr("Карти"));
    m_mapsMenu->setObjectName(QStringLiteral("mapsMenu"));
    m_miscMenu->addSeparator();
    m_miscMenu->addAction(m_optionsAct);

    m_helpMenu = menuBar()->addMenu(tr("Помощ"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    m_helpMenu->addAction(m_helpAct);
    m_helpMenu->addAction(m_translationsInfoAct);
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(m_aboutAct);
    m_helpMenu->addAction(m_aboutQtAct);

    // The search menu is created here, after the menu bar; it lives on the search toolbar only.
    static const CanonTables noCanon;
    static const QList<TranslationEntry> noTranslations;
    m_searchMenu =
        new SearchBooksMenu(tr("Търси"), this, m_mainObject ? m_mainObject->tables : noCanon,
                            m_mainObject ? m_mainObject->translations : noTranslations, m_textView, m_searchEdit);
    m_searchMenu->setObjectName(QStringLiteral("searchMenu"));
    connect(m_searchMenu, &SearchBooksMenu::searchTranslationChosen, this,
            [this](int index) { m_state.searchInTr = quint8(index); });
    connect(m_searchMenu, &SearchBooksMenu::titleChanged, this, &QWidget::setWindowTitle);
}

void MainWindow::createToolBars()
{
    m_mainToolBar = addToolBar(tr("Главна"));
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_mainToolBar->addAction(m_newWindowAct);
    m_mainToolBar->addAction(m_copyAct);
    m_mainToolBar->addAction(m_listenAct);
    m_mainToolBar->addAction(m_translationsMenu->menuAction());
    m_mainToolBar->addAction(m_sysReadToolBarAct);

    m_sysReadToolBar = addToolBar(tr("Систематично четене"));
    m_sysReadToolBar->setObjectName(QStringLiteral("sysReadToolBar"));
    m_sysReadToolBar->addAction(m_previousChaptersSysReadAct);
    m_sysReadToolBar->addAction(m_previousChapterSysReadAct);
    m_sysReadToolBar->addAction(m_nextChapterSysReadAct);
    m_sysReadToolBar->addAction(m_nextChaptersSysReadAct);
    m_sysReadToolBar->addWidget(m_sysReadLabel);
    m_sysReadToolBar->hide();

    m_navigationToolBar = addToolBar(tr("Навигация"));
    m_navigationToolBar->setObjectName(QStringLiteral("navigationToolBar"));
    m_navigationToolBar->addAction(m_treeToolBarAct);
    m_navigationToolBar->addAction(m_previousBookAct);
    m_navigationToolBar->addAction(m_previousChapterAct);
    m_navigationToolBar->addAction(m_nextChapterAct);
    m_navigationToolBar->addAction(m_nextBookAct);

    m_searchToolBar = addToolBar(tr("Търсене в Библията"));
    m_searchToolBar->setObjectName(QStringLiteral("searchToolBar"));
    m_searchToolBar->addWidget(m_searchEdit);
    // The search menu's button follows the search box.
    m_searchToolBar->addAction(m_searchMenu->menuAction());

    m_treeToolBar = new QToolBar(tr("Дърво с книгите"));
    m_treeToolBar->setObjectName(QStringLiteral("treeToolBar"));
    m_treeToolBar->addWidget(m_booksTree);
    m_bookmarkPanel = new BookmarkPanel(m_mainObject ? m_mainObject->bookmarks : BookmarkSlots{});
    m_bookmarkPanel->setObjectName(QStringLiteral("bookmarkPanel"));
    if (m_mainObject) {
        connect(m_mainObject, &MainObject::addBookmark, m_bookmarkPanel, &BookmarkPanel::SlotAddBookmark,
                Qt::DirectConnection);
        connect(m_mainObject, &MainObject::removeBookmark, m_bookmarkPanel, &BookmarkPanel::SlotRemoveBookmark,
                Qt::DirectConnection);
    }
    connect(m_bookmarkPanel, &BookmarkPanel::fillRequested, this, &MainWindow::fillBookmark);
    connect(m_bookmarkPanel, &BookmarkPanel::showRequested, this, &MainWindow::showBookmark);
    connect(m_bookmarkPanel, &BookmarkPanel::clearRequested, this, &MainWindow::clearBookmark);
    m_treeToolBar->addWidget(m_bookmarkPanel);
    addToolBar(Qt::LeftToolBarArea, m_treeToolBar);
    m_treeToolBar->hide();
}

QMenu *MainWindow::createPopupMenu()
{
    return nullptr;
}

void MainWindow::SlotZoomInText()
{
    ++m_state.textZoom;
    m_textView->zoomIn(1);
}

void MainWindow::SlotZoomOutText()
{
    --m_state.textZoom;
    m_textView->zoomOut(1);
}

void MainWindow::SlotTreeToolBar()
{
    m_treeToolBar->setVisible(m_treeToolBarAct->isChecked());
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    QMainWindow::keyPressEvent(event);
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!returnKey || !m_searchEdit->hasFocus())
        return;
    // Return in the search box starts the search menu's search.
    m_searchMenu->SlotSearchGo();
}

void MainWindow::pageKindChanged(quint8 kind)
{
    m_state.pageKind = PageKind(kind);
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
    if (!m_mainObject || !ResultReference::parse(line, m_mainObject->tables, ref))
        return;
    openInNewWindow(ref.testament, ref.book, ref.chapter, ref.verse, true);
}

void MainWindow::fillBookmark(quint8 slot)
{
    if (m_mainObject)
        m_mainObject->setBookmark(slot, m_state.book, m_state.chapter, m_state.verse);
}

void MainWindow::showBookmark(quint8 slot)
{
    if (!m_mainObject || slot >= m_mainObject->bookmarks.size())
        return;
    const Bookmark mark = m_mainObject->bookmarks[slot];
    showChapter(CanonTables::testamentOf(mark.book), mark.book, mark.chapter, mark.verse);
}

void MainWindow::clearBookmark(quint8 slot)
{
    if (m_mainObject)
        m_mainObject->clearBookmark(slot);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    writeSettings();
    event->accept();
}

void MainWindow::fitPlanLabelFont()
{
    // The plan label is 120 pixels wide; with the desktop's default font its two
    // lines may not fit, so the font shrinks (down to 6 points) until the widest
    // texts the plan can show do.
    const QStringList widest = {tr("Ден (група): %1/%2").arg(308).arg(308), tr("Глава в групата: %1/%2").arg(9).arg(9)};
    const int room = m_sysReadLabel->maximumWidth() - 2 * m_sysReadLabel->frameWidth() - 4;
    QFont font = m_sysReadLabel->font();
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    auto fits = [&] {
        const QFontMetrics metrics(font);
        for (const QString &text : widest) {
            if (metrics.horizontalAdvance(text) > room)
                return false;
        }
        return 2 * metrics.height() <= m_sysReadLabel->maximumHeight();
    };
    while (size > 6.0 && !fits()) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    m_sysReadLabel->setFont(font);
}
