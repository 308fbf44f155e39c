#pragma once

#include "core/chapterrenderer.h"
#include "core/readingplan.h"
#include "core/translationcatalogue.h"
#include "core/windowstate.h"
#include "window/windowcontext.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QString>

class BookmarkPanel;
class BooksTreeWidget;
class HelpController;
class ListenController;
class MainObject;
class OptionsController;
class OutputController;
class PlanController;
class QAction;
class QActionGroup;
class QCloseEvent;
class QResizeEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class ReadAloud;
class SearchBooksMenu;
class SearchController;
struct ReaderOptions;
class TextView;
class TranslationManagerController;

// A reading window. Every window shares the one MainObject; the last shown window
// to be destroyed deletes it. Its state is one WindowState value; its parts (text
// view, search menu, panels) know nothing of it and report upward with signals.
//
// Most concerns are controllers that create and connect their own actions and
// see the window only through a WindowContext: PlanController (the reading
// plan), HelpController, OutputController (find, export, printing),
// ListenController, SearchController, TranslationManagerController and
// OptionsController. mainwindow.cpp builds the window, makes the controllers and
// puts their actions into the menus and tool bars. Still the window's own:
// mainwindowdisplay.cpp (display, navigation, the translations shown),
// mainwindowreading.cpp (the reader's options applied, going to a reference,
// copying with it), mainwindownewwindow.cpp (new windows, closing) and
// mainwindowsettings.cpp (the saved state).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // How long a passing message stays in the status bar.
    static constexpr int StatusTimeoutMs = WindowContext::StatusTimeoutMs;

    // `model` is the run's one MainObject; never null.
    explicit MainWindow(MainObject *model);
    ~MainWindow() override;

    // The one way to show a chapter: stores the position (normal reading), moves the
    // books tree, renders the chapter into the text view and sets the title.
    void showChapter(quint8 testament, quint8 book, quint8 chapter, quint8 verse);
    // Turns the spare window into a copy of this one showing the given place; from a
    // results page (fromSearch) it shows only the searched translation, search words marked.
    void openInNewWindow(quint8 testament, quint8 book, quint8 chapter, quint8 verse, bool fromSearch);

    // The window's state now: the stored fields with the window's geometry and the
    // search menu's options.
    WindowState state() const;
    // Replaces the state as it is, without showing it or touching geometry, zoom
    // and search options (those follow their widgets): the next page shown uses it.
    void setState(const WindowState &state);

    // Persistence: only the first window of a run reads the store; every window
    // writes it when closed, so the last one closed wins.
    void readSettings();
    void readSettingsAndShow();
    void writeSettings();

    // No toolbar-visibility menu on a right click.
    QMenu *createPopupMenu() override;

    MainObject *mainObject() const { return m_mainObject; }
    TextView *textView() const { return m_textView; }
    QLineEdit *searchEdit() const;
    // The reading plan's position label.
    QLabel *sysReadLabel() const;
    SearchBooksMenu *searchMenu() const;
    BooksTreeWidget *booksTree() const { return m_booksTree; }
    BookmarkPanel *bookmarkPanel() const { return m_bookmarkPanel; }
    // One checkable action per catalogue entry, in catalogue order.
    const QList<QAction *> &translationActs() const { return m_translationActs; }
    // Go-to-reference field of the toolbar (mainwindowreading.cpp).
    QLineEdit *referenceEdit() const { return m_referenceEdit; }
    // Find, export and printing.
    OutputController *output() const { return m_output; }
    // Reading aloud; null until the window first reads.
    ReadAloud *readAloud() const;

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

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // What the parts of the window report upward.
    void pageKindChanged(PageKind kind);
    void verseClicked(quint8 clickedVerse);
    void resultLineActivated(const QString &line);
    void fillBookmark(quint8 slot);
    void showBookmark(quint8 slot);
    void clearBookmark(quint8 slot);

    // Sets the widgets from a state read from the store or copied from an opener:
    // geometry, zoom, numbering, search translation and options, shown translations
    // and the plan position. The position is shown by the caller.
    void applyState(const WindowState &state);
    // Check marks of the translation entries from the active translations, and
    // their count.
    void applyActiveTranslations();
    void applyNumbering(Numbering numbering);
    // Navigation, search and the tree are offered in normal reading only.
    void applyReadingMode(ReadingMode mode);
    // The reading plan's controller, its actions put at their places.
    void createPlan();
    void createHelp();
    void createOutput();
    void createListen();
    void createSearch();
    void createOptions();
    // Tells the text view the place on show, before a page is reset.
    void syncViewPosition();

    // Translation entries (mainwindowtranslations.cpp): one checkable action per
    // catalogue entry, and their rebuild when the catalogue is read again.
    void createTranslationActs();
    void reloadTranslations(const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld);
    // The translation manager's controller, its entry at the end of the translations menu.
    void createTranslationManager();

    // The menus and toolbars, empty, in their order on screen, with the separators
    // between the places of each menu.
    void createMenuBar();
    // Each concern creates its actions, connects them and puts them at their places
    // (mainwindow<concern>.cpp). A new concern adds one such function and one call.
    void createWindowActions();
    void createDisplayActions();
    // Reading (mainwindowreading.cpp): listening, the options, going to a typed
    // reference and copying with the reference.
    void createReadingActions();
    void placeReadingActions();
    // Gives the reference and search fields a toolbar row of their own while the
    // window is too narrow for every top toolbar at its natural width.
    void fitReferenceToolBar();
    QAction *makeAction(const char *objectName, const QString &icon, const QString &text, const QString &toolTip);

    // The places of entries in the menus and toolbars, in their order on screen;
    // the places of one menu or toolbar are its groups. Entries keep this order
    // whatever order the concerns put them in.
    enum class Place {
        FileWindow,
        FileSave,
        FilePrint,
        FileClose,
        TextSize,
        TextEdit,
        TextCopyWithReference,
        TextFind,
        TextTranslations,
        TextGoTo,
        TextNavigation,
        TextListen,
        ReadingMode,
        ReadingSteps,
        MiscMaps,
        MiscSettings,
        HelpPages,
        HelpAbout,
        MainBarWindow,
        MainBarEdit,
        MainBarListen,
        MainBarTranslations,
        MainBarPlan,
        PlanBar,
        NavigationBar,
        SearchBar,
        TreeBar,
    };
    // Puts the action (or the widget) into the menu or toolbar after the entries at
    // the same or earlier places and before those at later places: entries at one
    // place keep the order they are put in.
    void place(QWidget *bar, Place where, QAction *action);
    void place(QToolBar *bar, Place where, QWidget *widget);
    void placeSeparator(QMenu *menu, Place where);

    // Only what differs from previous changes; reshowPage renders the page again.
    void applyReaderOptions(const ReaderOptions &options, const ReaderOptions &previous, bool reshowPage);
    void goToReference();
    void copyWithReference();
    // Puts the text cursor on the verse's row of the chapter shown and scrolls the
    // row near the top: where a reader asked to go, he sees the verse first.
    void bringVerseToTop(int verse);
    void showReadingContextMenu(const QPoint &position);
    // Shows an information page in place of the chapter, unformatted by the highlighter.
    void showInfoPage(const QString &html);
    // Shows the chapter on screen again: the reading position, or the plan chapter
    // in systematic reading.
    void reshow();
    // A testament, book and chapter that the canon has (the testament matching the book).
    bool isCanonChapter(quint8 testament, quint8 book, quint8 chapter) const;
    // True when the chapter on screen is a Psalm whose text depends on the numbering.
    bool numberingMatters() const;

    MainObject *m_mainObject = nullptr;
    WindowState m_state;
    // What the controllers see of the window; set before they are made.
    WindowContext m_context;
    PlanController *m_plan = nullptr;
    HelpController *m_help = nullptr;
    OutputController *m_output = nullptr;
    ListenController *m_listen = nullptr;
    SearchController *m_search = nullptr;
    TranslationManagerController *m_translationManager = nullptr;
    OptionsController *m_options = nullptr;
    // The layout of the chapter last rendered (kind Explanation for the pages
    // without a table).
    ChapterPage m_shownPage;

    TextView *m_textView = nullptr;
    BooksTreeWidget *m_booksTree = nullptr;
    BookmarkPanel *m_bookmarkPanel = nullptr;

    QMenu *m_fileMenu = nullptr;
    QMenu *m_textMenu = nullptr;
    QMenu *m_textSizeMenu = nullptr;
    QMenu *m_translationsMenu = nullptr;
    QMenu *m_readingMenu = nullptr;
    QMenu *m_miscMenu = nullptr;
    QMenu *m_mapsMenu = nullptr;
    QMenu *m_helpMenu = nullptr;

    QAction *m_newWindowAct = nullptr;
    QAction *m_closeAct = nullptr;
    QAction *m_closeAllAct = nullptr;
    QAction *m_zoomInAct = nullptr;
    QAction *m_zoomOutAct = nullptr;
    QAction *m_selectAllAct = nullptr;
    QAction *m_copyAct = nullptr;
    QAction *m_protNumerationAct = nullptr;
    QAction *m_pravNumerationAct = nullptr;
    QAction *m_previousBookAct = nullptr;
    QAction *m_previousChapterAct = nullptr;
    QAction *m_nextChapterAct = nullptr;
    QAction *m_nextBookAct = nullptr;
    QAction *m_treeToolBarAct = nullptr;
    QList<QAction *> m_translationActs;

    QActionGroup *m_numerationGroup = nullptr;

    QToolBar *m_mainToolBar = nullptr;
    QToolBar *m_sysReadToolBar = nullptr;
    QToolBar *m_navigationToolBar = nullptr;
    QToolBar *m_searchToolBar = nullptr;
    QToolBar *m_treeToolBar = nullptr;

    // What place() has put into each menu and toolbar, in order.
    QHash<QWidget *, QList<QPair<Place, QAction *>>> m_placed;

    QAction *m_copyWithReferenceAct = nullptr;
    QAction *m_goToReferenceAct = nullptr;
    QLineEdit *m_referenceEdit = nullptr;
    QToolBar *m_referenceToolBar = nullptr;
};
