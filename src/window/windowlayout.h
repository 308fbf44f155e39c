#pragma once

#include <QObject>

class BookmarksController;
class DisplayController;
class HelpController;
class ListenController;
class NavigationController;
class OptionsController;
class OutputController;
class PlanController;
class QMainWindow;
class QPoint;
class QToolBar;
class ReferenceController;
class SearchController;
class TextView;
class StudyController;
class TranslationManagerController;
class TranslationsController;
class WindowsController;

// The concerns of a window, each an object that owns its actions.
struct WindowControllers {
    WindowsController *windows = nullptr;
    DisplayController *display = nullptr;
    TranslationsController *translations = nullptr;
    TranslationManagerController *translationManager = nullptr;
    NavigationController *navigation = nullptr;
    BookmarksController *bookmarks = nullptr;
    ReferenceController *reference = nullptr;
    OutputController *output = nullptr;
    ListenController *listen = nullptr;
    PlanController *plan = nullptr;
    SearchController *search = nullptr;
    StudyController *study = nullptr;
    OptionsController *options = nullptr;
    HelpController *help = nullptr;
};

// The menus, the tool bars and the text view's context menu of a window, made
// from the controllers' actions in their order on screen. This is the one place
// that says where an entry goes; a controller only makes and connects it.
class WindowLayout : public QObject
{
    Q_OBJECT

public:
    // `view` is the window's text view, whose context menu this makes.
    WindowLayout(QMainWindow &window, TextView &view, const WindowControllers &controllers);

    // Gives the reference field a tool bar row of its own while the window is too
    // narrow for every top tool bar at its natural width.
    void fitReferenceToolBar();

private:
    void buildMenus();
    void buildToolBars();
    QToolBar *addToolBar(const char *objectName, const QString &title);
    void showContextMenu(const QPoint &position);

    QMainWindow &m_window;
    TextView &m_view;
    const WindowControllers m_controllers;
    QToolBar *m_referenceBar = nullptr;
};
