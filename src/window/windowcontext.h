#pragma once

#include <QString>

#include <functional>

class MainObject;
class QAction;
class QObject;
class QStatusBar;
class QTextTable;
class QWidget;
class TextView;
struct ChapterPage;
struct WindowState;

// What a window's controllers may use of it: the run's model, the window's state
// (read and changed in place), its text view and status bar, and the one way to
// show a chapter or an information page. The window owns all of it and outlives
// its controllers.
struct WindowContext {
    // How long a passing message stays in the status bar.
    static constexpr int StatusTimeoutMs = 8000;

    // The window, as the parent of the dialogs its controllers open.
    QWidget *window = nullptr;
    MainObject *model = nullptr;
    WindowState *state = nullptr;
    TextView *textView = nullptr;
    QStatusBar *statusBar = nullptr;
    // MainWindow::showChapter(testament, book, chapter, verse).
    std::function<void(quint8, quint8, quint8, quint8)> showChapter;
    // The layout of the chapter last rendered (kind Explanation for pages without a table).
    const ChapterPage *shownPage = nullptr;
    // Shows an information page in place of the chapter, unformatted by the highlighter.
    std::function<void(const QString &html)> showPage;
    // Shows the chapter on screen again: the reading position, or the plan chapter
    // in systematic reading.
    std::function<void()> reshow;
    // Back to normal reading, as the plan's menu entry does; nothing in normal reading.
    std::function<void()> leavePlan;

    // The chapter the reading mode puts on screen: the plan's in systematic
    // reading, else the reading position. False in systematic reading without a
    // plan chapter, with the reading position given.
    bool modeChapter(quint8 &book, quint8 &chapter) const;
    // The chapter on screen (the plan's in systematic reading); false on other pages.
    bool shownChapter(quint8 &book, quint8 &chapter) const;
    // Catalogue index of the first shown translation, or -1.
    int firstShownTranslation() const;
    // The table of the page on show; null on pages without one.
    QTextTable *shownTable() const;
    // The row of `table` (the shown page's) holding the chapter's verse, known from
    // the page as it was rendered; -1 when no chapter is shown or it has no such verse.
    int rowOfVerse(int verse, const QTextTable *table) const;
    // Puts the text cursor on the verse's row of the chapter shown and scrolls the
    // row near the top: where a reader asked to go, he sees the verse first.
    void bringVerseToTop(int verse) const;

    // An action of a controller, found by tests through its object name.
    static QAction *makeAction(QObject *parent, const char *objectName, const QString &icon, const QString &text,
                               const QString &toolTip);
};
