#pragma once

#include <QString>

#include <functional>

class MainObject;
class QAction;
class QObject;
class QStatusBar;
class QWidget;
class TextView;
struct WindowState;

// What a window's controllers may use of it: the run's model, the window's state
// (read and changed in place, as the window's own code does), its text view and
// status bar, and the one way to show a chapter or an information page. The window owns all of it and
// outlives its controllers.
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
    // Shows an information page in place of the chapter, unformatted by the highlighter.
    std::function<void(const QString &html)> showPage;

    // An action of a controller, found by tests through its object name.
    static QAction *makeAction(QObject *parent, const char *objectName, const QString &icon, const QString &text,
                               const QString &toolTip);
};
