#include "mainwindow.h"

#include "core/mainobject.h"
#include "display/textview.h"
#include "panels/bookmarkpanel.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"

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

MainWindow::MainWindow(MainObject *mainObject)
    : QMainWindow(nullptr)
    , mainObject(mainObject)
{
    setAttribute(Qt::WA_DeleteOnClose);
    activeTrs.resize(TranslationCatalogue::MaxFiles);

    sysReadLabel = new QLabel;
    sysReadLabel->setObjectName(QStringLiteral("sysReadLabel"));
    sysReadLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    sysReadLabel->setMinimumSize(120, 10);
    sysReadLabel->setMaximumSize(120, 33);
    sysReadLabel->setFrameShape(QFrame::StyledPanel);
    QPalette labelPalette = sysReadLabel->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        labelPalette.setColor(group, QPalette::WindowText, kPlanLabelGrey);
        labelPalette.setColor(group, QPalette::ButtonText, kPlanLabelGrey);
    }
    sysReadLabel->setPalette(labelPalette);
    fitPlanLabelFont();

    searchEdit = new QLineEdit;
    searchEdit->setObjectName(QStringLiteral("searchEdit"));

    booksTree = new BooksTreeWidget;
    booksTree->setObjectName(QStringLiteral("booksTree"));
    booksTree->header()->setSectionResizeMode(QHeaderView::Stretch);
    // Wide enough for the longest book name in the current font, never narrower than before.
    const int treeWidth = std::max(kTreeWidth, booksTree->contentWidth());
    booksTree->setMinimumSize(treeWidth, 0);
    booksTree->setMaximumSize(treeWidth, QWIDGETSIZE_MAX);
    connect(booksTree, &BooksTreeWidget::bookChanged, this, &MainWindow::SlotTreeToolBar_BookChanged);

    textView = new TextView;
    textView->setObjectName(QStringLiteral("textView"));
    textView->setOwnerWindow(this);
    setCentralWidget(textView);
    setWindowTitle(tr("Lumaris"));

    createActions();
    createMenus();
    createToolBars();
}

MainWindow::~MainWindow()
{
    if (!mainObject)
        return;
    if (mainObject->closing) {
        mainObject->decrementWindowCount();
    } else if (mainObject->windowCount <= 1) {
        // The last shown window takes the model (and with it the spare window) along.
        mainObject->closing = true;
        MainObject *model = mainObject;
        mainObject = nullptr;
        delete model;
    } else {
        mainObject->decrementWindowCount();
    }
}

void MainWindow::createActions()
{
    newWindowAct = makeAction(this, "newWindowAct", QStringLiteral(":/images/new.png"), tr("&Нов прозорец"),
                              tr("Отваря нов прозорец (Ctrl+N)"));
    newWindowAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newWindowAct, &QAction::triggered, this, &MainWindow::SlotNewWindow);

    saveAsAct = makeAction(this, "saveAsAct", QStringLiteral(":/images/save.png"), tr("Запис като текст..."),
                           tr("Записва показания текст във файл"));
    exportHtmlAct = makeAction(this, "exportHtmlAct", QString(), tr("Запис като HTML..."),
                               tr("Записва показания текст в HTML файл"));
    exportPdfAct =
        makeAction(this, "exportPdfAct", QString(), tr("Запис като PDF..."), tr("Записва показания текст в PDF файл"));
    printPreviewAct = makeAction(this, "printPreviewAct", QString(), tr("Преглед преди отпечатване"),
                                 tr("Преглед преди отпечатване"));
    printAct = makeAction(this, "printAct", QString(), tr("Отпечатване..."), tr("Отпечатване... (Ctrl+P)"));
    printAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

    closeAct = makeAction(this, "closeAct", QString(), tr("Затваряне"), tr("Затваря този прозорец (Ctrl+W)"));
    closeAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(closeAct, &QAction::triggered, this, &QWidget::close);

    closeAllAct =
        makeAction(this, "closeAllAct", QString(), tr("Затваряне на всички"), tr("Затваря всички прозорци (Ctrl+Q)"));
    closeAllAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(closeAllAct, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    zoomInAct = makeAction(this, "zoomInAct", QStringLiteral(":/images/zoomin.png"), tr("Увеличи текста"),
                           tr("Увеличава размера на текста"));
    connect(zoomInAct, &QAction::triggered, this, &MainWindow::SlotZoomInText);
    zoomOutAct = makeAction(this, "zoomOutAct", QStringLiteral(":/images/zoomout.png"), tr("Намали текста"),
                            tr("Намалява размера на текста"));
    connect(zoomOutAct, &QAction::triggered, this, &MainWindow::SlotZoomOutText);

    selectAllAct =
        makeAction(this, "selectAllAct", QString(), tr("Маркиране на всичко"), tr("Маркиране на целия текст (Ctrl+A)"));
    selectAllAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(selectAllAct, &QAction::triggered, textView, &QTextEdit::selectAll);

    copyAct = makeAction(this, "copyAct", QStringLiteral(":/images/copy.png"), tr("Копиране"),
                         tr("Копира селектирания текст в системния буфер (Ctrl+C)"));
    copyAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    copyAct->setEnabled(false);
    connect(copyAct, &QAction::triggered, textView, &QTextEdit::copy);
    connect(textView, &QTextEdit::copyAvailable, copyAct, &QAction::setEnabled);

    findAct = makeAction(this, "findAct", QStringLiteral(":/images/emptyicon.png"), tr("Търсене в текста"),
                         tr("Търсене в показания текст (Ctrl+F)"));
    findAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

    if (mainObject) {
        for (const TranslationEntry &entry : std::as_const(mainObject->translations)) {
            auto *action = new QAction(entry.name, this);
            action->setObjectName(QStringLiteral("translationAct%1").arg(translationActs.size()));
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, &MainWindow::SlotTranslations);
            translationActs.append(action);
        }
    }

    protNumerationAct = makeAction(this, "protNumerationAct", QString(), tr("Протестантска номерация"),
                                   tr("Показва номерацията на стиховете и главите според протестантската номерация"));
    protNumerationAct->setCheckable(true);
    protNumerationAct->setChecked(true);
    connect(protNumerationAct, &QAction::triggered, this, &MainWindow::SlotProtNumeration);
    pravNumerationAct = makeAction(this, "pravNumerationAct", QString(), tr("Православна номерация"),
                                   tr("Показва номерацията на стиховете и главите според православната номерация"));
    pravNumerationAct->setCheckable(true);
    connect(pravNumerationAct, &QAction::triggered, this, &MainWindow::SlotPravNumeration);

    previousBookAct = makeAction(this, "previousBookAct", QStringLiteral(":/images/previousbook.png"),
                                 tr("Предходна книга"), tr("Показва първата глава от предходната книга"));
    connect(previousBookAct, &QAction::triggered, this, &MainWindow::SlotPreviousBook);
    previousChapterAct = makeAction(this, "previousChapterAct", QStringLiteral(":/images/previouschapter.png"),
                                    tr("Предходна глава"), tr("Показва предходната глава"));
    connect(previousChapterAct, &QAction::triggered, this, &MainWindow::SlotPreviousChapter);
    nextChapterAct = makeAction(this, "nextChapterAct", QStringLiteral(":/images/nextchapter.png"),
                                tr("Следваща глава"), tr("Показва следващата глава"));
    connect(nextChapterAct, &QAction::triggered, this, &MainWindow::SlotNextChapter);
    nextBookAct = makeAction(this, "nextBookAct", QStringLiteral(":/images/nextbook.png"), tr("Следваща книга"),
                             tr("Показва първата глава от следващата книга"));
    connect(nextBookAct, &QAction::triggered, this, &MainWindow::SlotNextBook);

    listenAct = makeAction(this, "listenAct", QStringLiteral(":/images/listen.png"), tr("Слушане на главата"),
                           tr("Слушане на текущо отворената глава"));

    normallyReadAct =
        makeAction(this, "normallyReadAct", QString(), tr("Нормално четене"), tr("Режим на нормално четене"));
    normallyReadAct->setCheckable(true);
    normallyReadAct->setChecked(true);
    systematicallyReadAct = makeAction(this, "systematicallyReadAct", QString(), tr("Систематично четене"),
                                       tr("Режим на систематично четене"));
    systematicallyReadAct->setCheckable(true);

    previousChaptersSysReadAct = makeAction(
        this, "previousChaptersSysReadAct", QStringLiteral(":/images/previousdailygroup.png"),
        tr("Предходна група глави"), tr("Режим на ежедневно четене.\nПоказва предходната група (прочетени) глави"));
    previousChapterSysReadAct = makeAction(
        this, "previousChapterSysReadAct", QStringLiteral(":/images/previouschapter.png"),
        tr("Предходна глава от групата"), tr("Режим на ежедневно четене.\nПоказва предходната глава от групата"));
    nextChapterSysReadAct = makeAction(this, "nextChapterSysReadAct", QStringLiteral(":/images/nextchapter.png"),
                                       tr("Следваща глава от групата"),
                                       tr("Режим на ежедневно четене.\nПоказва следващата глава от групата."));
    nextChaptersSysReadAct = makeAction(this, "nextChaptersSysReadAct", QStringLiteral(":/images/nextdailygroup.png"),
                                        tr("Следваща група глави"),
                                        tr("Режим на ежедневно четене.\nПоказва следващата група глави за четене."));
    for (QAction *action :
         {previousChaptersSysReadAct, previousChapterSysReadAct, nextChapterSysReadAct, nextChaptersSysReadAct})
        action->setEnabled(false);
    connect(normallyReadAct, &QAction::triggered, this, &MainWindow::SlotNormallyRead);
    connect(systematicallyReadAct, &QAction::triggered, this, &MainWindow::SlotSystematicallyRead);
    connect(previousChaptersSysReadAct, &QAction::triggered, this, &MainWindow::SlotPreviousChaptersSysRead);
    connect(previousChapterSysReadAct, &QAction::triggered, this, &MainWindow::SlotPreviousChapterSysRead);
    connect(nextChapterSysReadAct, &QAction::triggered, this, &MainWindow::SlotNextChapterSysRead);
    connect(nextChaptersSysReadAct, &QAction::triggered, this, &MainWindow::SlotNextChaptersSysRead);

    treeToolBarAct = makeAction(this, "treeToolBarAct", QStringLiteral(":/images/treetoolbar.png"),
                                tr("Дърво с книгите"), tr("Показва/скрива дървото с книгите"));
    treeToolBarAct->setCheckable(true);
    connect(treeToolBarAct, &QAction::triggered, this, &MainWindow::SlotTreeToolBar);
    sysReadToolBarAct = makeAction(this, "sysReadToolBarAct", QStringLiteral(":/images/systematicallyread.png"),
                                   tr("Систематично четене"),
                                   tr("Показва/скрива лентата с инструменти за систематично (ежедневно) четене"));
    sysReadToolBarAct->setCheckable(true);
    connect(sysReadToolBarAct, &QAction::triggered, this, &MainWindow::SlotSysReadToolBar);

    optionsAct = makeAction(this, "optionsAct", QString(), tr("Настройки..."), tr("Системни настройки"));
    helpAct =
        makeAction(this, "helpAct", QString(), tr("Помощ"), tr("Подробна информация за възможностите на програмата"));
    helpAct->setShortcut(QKeySequence(Qt::Key_F1));
    translationsInfoAct = makeAction(this, "translationsInfoAct", QString(), tr("Информация за наличните преводи"),
                                     tr("Информация за наличните преводи"));
    aboutAct = makeAction(this, "aboutAct", QString(), tr("За програмата"), tr("Информация за Lumaris"));
    aboutQtAct = makeAction(this, "aboutQtAct", QString(), tr("About &Qt"), tr("Show the Qt library's About box"));
    connect(aboutQtAct, &QAction::triggered, qApp, &QApplication::aboutQt);
    connectOutputActions();
}

void MainWindow::createMenus()
{
    fileMenu = menuBar()->addMenu(tr("Файл"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    fileMenu->addAction(newWindowAct);
    fileMenu->addSeparator();
    fileMenu->addAction(saveAsAct);
    fileMenu->addAction(exportHtmlAct);
    fileMenu->addAction(exportPdfAct);
    fileMenu->addSeparator();
    fileMenu->addAction(printPreviewAct);
    fileMenu->addAction(printAct);
    fileMenu->addSeparator();
    fileMenu->addAction(closeAct);
    fileMenu->addAction(closeAllAct);

    textMenu = menuBar()->addMenu(tr("Текст"));
    textMenu->setObjectName(QStringLiteral("textMenu"));
    textSizeMenu = textMenu->addMenu(tr("Големина на текста"));
    textSizeMenu->setObjectName(QStringLiteral("textSizeMenu"));
    textSizeMenu->addAction(zoomInAct);
    textSizeMenu->addAction(zoomOutAct);
    textMenu->addSeparator();
    textMenu->addAction(selectAllAct);
    textMenu->addAction(copyAct);
    textMenu->addAction(findAct);
    textMenu->addSeparator();
    translationsMenu = textMenu->addMenu(QIcon(QStringLiteral(":/images/versions.png")), tr("Покажи превод"));
    translationsMenu->setObjectName(QStringLiteral("translationsMenu"));
    translationsMenu->menuAction()->setObjectName(QStringLiteral("showAct"));
    for (QAction *action : std::as_const(translationActs))
        translationsMenu->addAction(action);
    translationsMenu->addSeparator();
    translationsMenu->addAction(pravNumerationAct);
    translationsMenu->addAction(protNumerationAct);
    // The entry that opens the submenu, and the toolbar button made from it, show the text again.
    connect(translationsMenu->menuAction(), &QAction::triggered, this, &MainWindow::SlotShow);
    numerationGroup = new QActionGroup(this);
    numerationGroup->addAction(pravNumerationAct);
    numerationGroup->addAction(protNumerationAct);
    textMenu->addSeparator();
    textMenu->addAction(previousBookAct);
    textMenu->addAction(previousChapterAct);
    textMenu->addAction(nextChapterAct);
    textMenu->addAction(nextBookAct);
    textMenu->addSeparator();
    textMenu->addAction(listenAct);

    readingMenu = menuBar()->addMenu(tr("Четене"));
    readingMenu->setObjectName(QStringLiteral("readingMenu"));
    readingMenu->addAction(normallyReadAct);
    readingMenu->addAction(systematicallyReadAct);
    readingModeGroup = new QActionGroup(this);
    readingModeGroup->addAction(normallyReadAct);
    readingModeGroup->addAction(systematicallyReadAct);
    readingMenu->addSeparator();
    readingMenu->addAction(previousChaptersSysReadAct);
    readingMenu->addAction(previousChapterSysReadAct);
    readingMenu->addAction(nextChapterSysReadAct);
    readingMenu->addAction(nextChaptersSysReadAct);

    miscMenu = menuBar()->addMenu(tr("Разни"));
    miscMenu->setObjectName(QStringLiteral("miscMenu"));
    mapsMenu = miscMenu->addMenu(tr("Карти"));
    mapsMenu->setObjectName(QStringLiteral("mapsMenu"));
    miscMenu->addSeparator();
    miscMenu->addAction(optionsAct);

    helpMenu = menuBar()->addMenu(tr("Помощ"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpMenu->addAction(helpAct);
    helpMenu->addAction(translationsInfoAct);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAct);
    helpMenu->addAction(aboutQtAct);

    // The search menu is created here, after the menu bar; it lives on the search toolbar only.
    searchMenu = new SearchBooksMenu(tr("Търси"), this);
    searchMenu->setObjectName(QStringLiteral("searchMenu"));
}

void MainWindow::createToolBars()
{
    mainToolBar = addToolBar(tr("Главна"));
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    mainToolBar->addAction(newWindowAct);
    mainToolBar->addAction(copyAct);
    mainToolBar->addAction(listenAct);
    mainToolBar->addAction(translationsMenu->menuAction());
    mainToolBar->addAction(sysReadToolBarAct);

    sysReadToolBar = addToolBar(tr("Систематично четене"));
    sysReadToolBar->setObjectName(QStringLiteral("sysReadToolBar"));
    sysReadToolBar->addAction(previousChaptersSysReadAct);
    sysReadToolBar->addAction(previousChapterSysReadAct);
    sysReadToolBar->addAction(nextChapterSysReadAct);
    sysReadToolBar->addAction(nextChaptersSysReadAct);
    sysReadToolBar->addWidget(sysReadLabel);
    sysReadToolBar->hide();

    navigationToolBar = addToolBar(tr("Навигация"));
    navigationToolBar->setObjectName(QStringLiteral("navigationToolBar"));
    navigationToolBar->addAction(treeToolBarAct);
    navigationToolBar->addAction(previousBookAct);
    navigationToolBar->addAction(previousChapterAct);
    navigationToolBar->addAction(nextChapterAct);
    navigationToolBar->addAction(nextBookAct);

    searchToolBar = addToolBar(tr("Търсене в Библията"));
    searchToolBar->setObjectName(QStringLiteral("searchToolBar"));
    searchToolBar->addWidget(searchEdit);
    // The search menu's button follows the search box.
    searchToolBar->addAction(searchMenu->menuAction());

    treeToolBar = new QToolBar(tr("Дърво с книгите"));
    treeToolBar->setObjectName(QStringLiteral("treeToolBar"));
    treeToolBar->addWidget(booksTree);
    bookmarkPanel = new BookmarkPanel(this);
    bookmarkPanel->setObjectName(QStringLiteral("bookmarkPanel"));
    treeToolBar->addWidget(bookmarkPanel);
    addToolBar(Qt::LeftToolBarArea, treeToolBar);
    treeToolBar->hide();
}

QMenu *MainWindow::createPopupMenu()
{
    return nullptr;
}

void MainWindow::SlotZoomInText()
{
    ++textZoom;
    textView->zoomIn(1);
}

void MainWindow::SlotZoomOutText()
{
    --textZoom;
    textView->zoomOut(1);
}

void MainWindow::SlotTreeToolBar()
{
    treeToolBar->setVisible(treeToolBarAct->isChecked());
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    QMainWindow::keyPressEvent(event);
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!returnKey || !searchEdit->hasFocus())
        return;
    // Return in the search box starts the search menu's search.
    searchMenu->SlotSearchGo();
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
    const int room = sysReadLabel->maximumWidth() - 2 * sysReadLabel->frameWidth() - 4;
    QFont font = sysReadLabel->font();
    qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    auto fits = [&] {
        const QFontMetrics metrics(font);
        for (const QString &text : widest) {
            if (metrics.horizontalAdvance(text) > room)
                return false;
        }
        return 2 * metrics.height() <= sysReadLabel->maximumHeight();
    };
    while (size > 6.0 && !fits()) {
        size -= 0.5;
        font.setPointSizeF(size);
    }
    sysReadLabel->setFont(font);
}
