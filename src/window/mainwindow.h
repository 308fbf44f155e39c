#pragma once

#include "core/chapterrenderer.h"
#include "core/windowstate.h"
#include "display/textview.h"
#include "window/windowcontext.h"
#include "window/windowlayout.h"

#include <QList>
#include <QMainWindow>

class BookmarkPanel;
class BooksTreeWidget;
class MainObject;
class QLabel;
class QLineEdit;
class ReadAloud;
class SearchBooksMenu;
class TextView;

// A reading window: a frame around the text view that shows chapters and pages,
// holds the window's one WindowState, and makes the controllers (one per concern,
// each owning its actions; see WindowControllers) that see it only through a
// WindowContext. WindowLayout puts their actions into the menus and tool bars.
// Every window shares the one MainObject; the last shown window to be destroyed
// deletes it.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // `model` is the run's one MainObject; never null.
    explicit MainWindow(MainObject *model);
    ~MainWindow() override;

    // The one way to show a chapter: stores the position (normal reading), moves the
    // books tree, renders the chapter into the text view and sets the title.
    void showChapter(quint8 testament, quint8 book, quint8 chapter, quint8 verse);
    // Turns the spare window into a copy of this one showing the given place; from a
    // results page (fromSearch) it shows only the searched translation, search words marked.
    void openInNewWindow(quint8 testament, quint8 book, quint8 chapter, quint8 verse, bool fromSearch);

    // The window's state now, with its geometry and the search menu's options.
    WindowState state() const;
    // The one way to give the window a whole state (a stored one, an opener's
    // copy): geometry fitted to the screen, zoom, numbering, search, translations
    // shown, reading mode and positions. The widgets follow; nothing is shown.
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
    const WindowControllers &controllers() const { return m_controllers; }
    QLineEdit *searchEdit() const;
    SearchBooksMenu *searchMenu() const;
    // The reading plan's position label.
    QLabel *sysReadLabel() const;
    BooksTreeWidget *booksTree() const;
    BookmarkPanel *bookmarkPanel() const;
    // One checkable action per catalogue entry, in catalogue order.
    const QList<QAction *> &translationActs() const;
    QLineEdit *referenceEdit() const;
    OutputController *output() const { return m_controllers.output; }
    // Reading aloud; null until the window first reads.
    ReadAloud *readAloud() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControllers();
    // Navigation, search and the tree are offered in normal reading only.
    void followReadingMode(ReadingMode mode);
    void verseClicked(quint8 clickedVerse);
    void resultLineActivated(const QString &line, TextView::LineTarget target);
    // Shows an information page in place of the chapter, unformatted by the highlighter.
    void showInfoPage(const QString &html);
    // Shows the chapter on screen again: the reading position, or the plan chapter
    // in systematic reading.
    void reshow();
    // Tells the text view the place on show, before a page is reset.
    void syncViewPosition();

    MainObject *m_mainObject = nullptr;
    WindowState m_state;
    // What the controllers see of the window; set before they are made.
    WindowContext m_context;
    WindowControllers m_controllers;
    WindowLayout *m_layout = nullptr;
    // The layout of the chapter last rendered (kind Explanation for the pages
    // without a table).
    ChapterPage m_shownPage;
    TextView *m_textView = nullptr;
};
