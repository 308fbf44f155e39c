#pragma once

#include "core/canontables.h"

#include <QBitArray>
#include <QList>
#include <QMainWindow>
#include <QString>

class BookmarkPanel;
class BooksTreeWidget;
class MainObject;
class QAction;
class QActionGroup;
class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class SearchBooksMenu;
class TextView;

// A reading window. Every window shares the one MainObject; the last shown window
// to be destroyed deletes it. The fields are public on purpose: the text view, the
// highlighter, the panels and the menus of a window read and write its state.
//
// Construction lives in mainwindow.cpp, the display controller in
// mainwindowdisplay.cpp, persistence in mainwindowsettings.cpp.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(MainObject *mainObject);
    ~MainWindow() override;

    // The one way to show a chapter: stores the position (normal reading), moves the
    // books tree, renders the chapter into the text view and sets the title.
    void showChapter(quint8 testament, quint8 book, quint8 chapter, quint8 verse);
    // Turns the spare window into a copy of this one showing the given place; from a
    // results page (fromSearch) it shows only the searched translation, search words marked.
    void openInNewWindow(quint8 testament, quint8 book, quint8 chapter, quint8 verse, bool fromSearch);

    // Persistence: only the first window of a run reads the store; every window
    // writes it when closed, so the last one closed wins.
    void readSettings();
    void readSettingsAndShow();
    void writeSettings();
    // Export (mainwindowoutput.cpp): the view's document as HTML or plain text, UTF-8;
    // false after a failure was reported.
    bool writeViewToFile(const QString &fileName, bool asHtml);

    // No toolbar-visibility menu on a right click.
    QMenu *createPopupMenu() override;

    MainObject *mainObject = nullptr;
    TextView *textView = nullptr;
    QLineEdit *searchEdit = nullptr;
    QLabel *sysReadLabel = nullptr;
    SearchBooksMenu *searchMenu = nullptr;
    BooksTreeWidget *booksTree = nullptr;

    // Net zoom steps applied to the text view; persisted as is.
    int textZoom = 0;
    // Bit i set: catalogue entry i is shown. Always 99 bits.
    QBitArray activeTrs;
    quint8 activeTrCount = 0;
    quint8 testament = 1;
    quint8 book = 1;
    quint8 chapter = 1;
    quint8 verse = 1;
    quint8 numeration = Protestant;
    quint8 searchInTr = 0;
    // 1: chapter or information page; 2: search results page.
    quint8 pageKind = 1;
    // 1: normal reading; 2: systematic reading.
    quint8 readingMode = 1;
    quint16 sysReadGroup = 1;
    quint8 sysReadChapter = 1;
    quint8 sysReadVerse = 1;
    QList<ChapterRef> sysReadChapters;

    QMenu *fileMenu = nullptr;
    QMenu *textMenu = nullptr;
    QMenu *textSizeMenu = nullptr;
    QMenu *translationsMenu = nullptr;
    QMenu *readingMenu = nullptr;
    QMenu *miscMenu = nullptr;
    QMenu *mapsMenu = nullptr;
    QMenu *helpMenu = nullptr;

    QAction *newWindowAct = nullptr;
    QAction *saveAsAct = nullptr;
    QAction *exportHtmlAct = nullptr;
    QAction *exportPdfAct = nullptr;
    QAction *printPreviewAct = nullptr;
    QAction *printAct = nullptr;
    QAction *closeAct = nullptr;
    QAction *closeAllAct = nullptr;
    QAction *zoomInAct = nullptr;
    QAction *zoomOutAct = nullptr;
    QAction *selectAllAct = nullptr;
    QAction *copyAct = nullptr;
    QAction *findAct = nullptr;
    QAction *protNumerationAct = nullptr;
    QAction *pravNumerationAct = nullptr;
    QAction *previousBookAct = nullptr;
    QAction *previousChapterAct = nullptr;
    QAction *nextChapterAct = nullptr;
    QAction *nextBookAct = nullptr;
    QAction *listenAct = nullptr;
    QAction *normallyReadAct = nullptr;
    QAction *systematicallyReadAct = nullptr;
    QAction *previousChaptersSysReadAct = nullptr;
    QAction *previousChapterSysReadAct = nullptr;
    QAction *nextChapterSysReadAct = nullptr;
    QAction *nextChaptersSysReadAct = nullptr;
    QAction *treeToolBarAct = nullptr;
    QAction *sysReadToolBarAct = nullptr;
    QAction *optionsAct = nullptr;
    QAction *helpAct = nullptr;
    QAction *translationsInfoAct = nullptr;
    QAction *aboutAct = nullptr;
    QAction *aboutQtAct = nullptr;
    // One checkable action per catalogue entry, in catalogue order.
    QList<QAction *> translationActs;

    QActionGroup *numerationGroup = nullptr;
    QActionGroup *readingModeGroup = nullptr;
    BookmarkPanel *bookmarkPanel = nullptr;

    QToolBar *mainToolBar = nullptr;
    QToolBar *sysReadToolBar = nullptr;
    QToolBar *navigationToolBar = nullptr;
    QToolBar *searchToolBar = nullptr;
    QToolBar *treeToolBar = nullptr;

    QString lastFindString;

public slots:
    void SlotZoomInText();
    void SlotZoomOutText();
    void SlotShow();
    void SlotTranslations();
    void SlotProtNumeration();
    void SlotPravNumeration();
    void SlotPreviousBook();
    void SlotPreviousChapter();
    void SlotNextChapter();
    void SlotNextBook();
    void SlotTreeToolBar();
    void SlotTreeToolBar_BookChanged(quint8 newTestamentCode, quint8 newBookCode, quint8 newChapterCode);
    void SlotNewWindow();
    void SlotNormallyRead();
    void SlotSystematicallyRead();
    void SlotPreviousChaptersSysRead();
    void SlotPreviousChapterSysRead();
    void SlotNextChapterSysRead();
    void SlotNextChaptersSysRead();
    void SlotSysReadToolBar();
    // Find, export, printing and information pages (mainwindowoutput.cpp).
    void SlotSaveAs();
    void SlotExportHTML();
    void SlotExportPDF();
    void SlotPrintPreview();
    void SlotPrint();
    void SlotFind();
    void SlotFindGo(QString findString, Qt::CaseSensitivity caseSensitivityFind);
    void SlotListen();
    void SlotOptions();
    void SlotHelp();
    void SlotTranslationsInfo();
    void SlotAbout();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fitPlanLabelFont();
    void createActions();
    void createMenus();
    void createToolBars();
    void connectOutputActions();
    // Shows an information page in place of the chapter, unformatted by the highlighter.
    void showInfoPage(const QString &html);
    // Reading plan (mainwindowplan.cpp): the step actions and the status label set from
    // the plan position, then the plan chapter on screen.
    void showSysReadPosition();
    void showSysReadChapter();
    // Shows the chapter on screen again: the reading position, or the plan chapter
    // in systematic reading.
    void reshow();
    // A testament, book and chapter that the canon has (the testament matching the book).
    bool isCanonChapter(quint8 testament, quint8 book, quint8 chapter) const;
    // True when the chapter on screen is a Psalm whose text depends on the numbering.
    bool numberingMatters() const;
};
