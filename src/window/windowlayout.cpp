/*
 * Builds a main window's menu bar, tool bars, notes dock and text-view context menu from actions
 * the controllers already made, so one action can sit in several places. The navigation and plan
 * step actions each appear both in a menu and on a tool bar, and copy-with-reference appears in
 * the Text menu and the context menu. The translation entries are added to their submenu before
 * anything else, which keeps them the menu's first actions. fitReferenceToolBar runs at the end of
 * buildToolBars, once every top tool bar exists, and is public so it can run again.
 */
#include "windowlayout.h"

#include "display/textview.h"
#include "panels/bookmarkpanel.h"
#include "panels/bookstreewidget.h"
#include "search/searchbooksmenu.h"
#include "window/bookmarkscontroller.h"
#include "window/displaycontroller.h"
#include "window/helpcontroller.h"
#include "window/listencontroller.h"
#include "window/navigationcontroller.h"
#include "window/optionscontroller.h"
#include "window/outputcontroller.h"
#include "window/plancontroller.h"
#include "window/referencecontroller.h"
#include "window/searchcontroller.h"
#include "window/studycontroller.h"
#include "window/translationmanagercontroller.h"
#include "window/translationscontroller.h"
#include "window/windowcontext.h"
#include "window/windowscontroller.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <memory>

namespace {

// The object name lets the menu be found with findChild; the menu bar makes and owns the menu.
QMenu *addMenu(QMenuBar *bar, const char *objectName, const QString &title)
{
    QMenu *menu = bar->addMenu(title);
    menu->setObjectName(QString::fromLatin1(objectName));
    return menu;
}

QMenu *addSubmenu(QMenu *menu, const char *objectName, const QString &title)
{
    // Parented to the outer menu, so the submenu is deleted along with it.
    auto *submenu = new QMenu(title, menu);
    submenu->setObjectName(QString::fromLatin1(objectName));
    menu->addMenu(submenu);
    return submenu;
}

} // namespace

WindowLayout::WindowLayout(QMainWindow &window, TextView &view, const WindowControllers &controllers)
    : QObject(&window)
    , m_window(window)
    , m_view(view)
    , m_controllers(controllers)
{
    buildMenus();
    // buildToolBars ends by fitting the reference bar, which needs all top tool bars already in
    // place.
    buildToolBars();

    // F10 opens the menu bar, as on other desktops. Escape gives the keyboard back
    // to where it was: the menu bar remembers that only when it is not given the
    // focus itself.
    QAction *menuKey = WindowContext::makeAction(this, "menuBarAct", QString(), tr("Меню"), QString());
    // The action is added to the window below, so with Qt's default window shortcut context F10
    // works wherever the focus is in this window.
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    connect(menuKey, &QAction::triggered, this, [this] {
        QMenuBar *bar = m_window.menuBar();
        // An empty menu bar has nothing to activate; otherwise the first menu, File as built in
        // buildMenus, becomes active.
        if (!bar->actions().isEmpty()) {
            bar->setActiveAction(bar->actions().constFirst());
        }
    });
    m_window.addAction(menuKey);
    // CustomContextMenu makes the view emit customContextMenuRequested instead of showing its own
    // menu, so showContextMenu can build the extended one.
    m_view.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_view, &QWidget::customContextMenuRequested, this, &WindowLayout::showContextMenu);
}

void WindowLayout::buildMenus()
{
    const WindowControllers &c = m_controllers;
    QMenuBar *bar = m_window.menuBar();

    QMenu *file = addMenu(bar, "fileMenu", tr("&Файл"));
    file->addAction(c.windows->newWindowAction());
    file->addSeparator();
    file->addActions(c.output->saveActions());
    file->addSeparator();
    file->addActions(c.output->printActions());
    file->addSeparator();
    file->addActions(c.windows->closeActions());

    QMenu *text = addMenu(bar, "textMenu", tr("&Текст"));
    addSubmenu(text, "textSizeMenu", tr("Големина на текста"))->addActions(c.display->zoomActions());
    text->addSeparator();
    text->addActions(c.display->editActions());
    text->addAction(c.reference->copyAction());
    text->addAction(c.output->findAction());
    text->addSeparator();
    text->addAction(c.study->highlightAction());
    text->addMenu(c.study->colourMenu());
    text->addAction(c.study->noteAction());
    text->addAction(c.study->undoAction());
    text->addAction(c.study->notesPanelAction());
    text->addSeparator();
    // The catalogue entries go in first so they lead the submenu; TranslationsController::reload
    // relies on that when it inserts new entries before the first action after the old ones.
    QMenu *translations = c.translations->menu();
    translations->addActions(c.translations->actions());
    translations->addSeparator();
    translations->addActions(c.display->numberingActions());
    // When action() returns null, neither the separator nor the entry is added.
    if (QAction *manager = c.translationManager->action()) {
        translations->addSeparator();
        translations->addAction(manager);
    }
    text->addMenu(translations);
    text->addSeparator();
    text->addAction(c.reference->goToAction());
    text->addAction(c.search->focusAction());
    text->addMenu(c.search->menu());
    text->addSeparator();
    text->addAction(c.navigation->treeAction());
    text->addActions(c.navigation->stepActions());
    text->addSeparator();
    text->addActions({c.listen->listenAction(), c.listen->pauseAction()});

    QMenu *reading = addMenu(bar, "readingMenu", tr("&Четене"));
    reading->addActions(c.plan->modeActions());
    reading->addSeparator();
    reading->addActions(c.plan->stepActions());

    QMenu *bookmarks = addMenu(bar, "bookmarksMenu", tr("&Отметки"));
    bookmarks->addActions(c.bookmarks->showActions());
    bookmarks->addSeparator();
    addSubmenu(bookmarks, "fillBookmarkMenu", tr("&Запомни показаното място в"))
        ->addActions(c.bookmarks->fillActions());
    addSubmenu(bookmarks, "clearBookmarkMenu", tr("&Изтрий"))->addActions(c.bookmarks->clearActions());

    QMenu *misc = addMenu(bar, "miscMenu", tr("&Разни"));
    addSubmenu(misc, "mapsMenu", tr("Карти"));
    misc->addSeparator();
    misc->addAction(c.options->action());

    QMenu *help = addMenu(bar, "helpMenu", tr("&Помощ"));
    help->addActions(c.help->pageActions());
    help->addSeparator();
    help->addActions(c.help->aboutActions());
}

QToolBar *WindowLayout::addToolBar(const char *objectName, const QString &title)
{
    QToolBar *bar = m_window.addToolBar(title);
    bar->setObjectName(QString::fromLatin1(objectName));
    return bar;
}

void WindowLayout::buildToolBars()
{
    const WindowControllers &c = m_controllers;

    QToolBar *main = addToolBar("mainToolBar", tr("Главна"));
    main->addAction(c.windows->newWindowAction());
    main->addAction(c.display->copyAction());
    main->addActions({c.listen->listenAction(), c.listen->pauseAction()});
    // The submenu's own action becomes a tool bar button; triggering it shows the text again, as
    // TranslationsController connects it.
    main->addAction(c.translations->menu()->menuAction());
    main->addAction(c.plan->barAction());

    QToolBar *plan = addToolBar("sysReadToolBar", tr("Систематично четене"));
    plan->addActions(c.plan->stepActions());
    plan->addWidget(c.plan->label());
    // The plan tool bar starts hidden, and PlanController receives it through setBar.
    plan->hide();
    c.plan->setBar(plan);

    QToolBar *steps = addToolBar("navigationToolBar", tr("Навигация"));
    steps->addAction(c.navigation->treeAction());
    steps->addActions(c.navigation->stepActions());

    // Kept as a member because fitReferenceToolBar inserts or removes a break before it.
    m_referenceBar = addToolBar("referenceToolBar", tr("Отиди на препратка"));
    m_referenceBar->addWidget(c.reference->edit());
    c.reference->setBar(m_referenceBar);

    QToolBar *search = addToolBar("searchToolBar", tr("Търсене в Библията"));
    search->addWidget(c.search->edit());
    // The search menu lives on the search tool bar only; its button follows the search box.
    search->addAction(c.search->menu()->menuAction());
    c.search->setBar(search);

    // Made without a parent; adding it to the left area makes the window its parent.
    auto *tree = new QToolBar(tr("Дърво с книгите"));
    tree->setObjectName(QStringLiteral("treeToolBar"));
    m_window.addToolBar(Qt::LeftToolBarArea, tree);
    tree->addWidget(c.navigation->booksTree());
    tree->addWidget(c.bookmarks->panel());
    c.navigation->setBars(steps, tree);

    m_window.addDockWidget(Qt::RightDockWidgetArea, c.study->notesDock());
    fitReferenceToolBar();
}

void WindowLayout::fitReferenceToolBar()
{
    if (!m_referenceBar)
        return;
    // Squeezed into one row, the last toolbar gives up its room first: the search
    // field shrank to a sliver and its menu went behind the overflow arrow.
    int needed = 0;
    // Only direct children in the top area that are not hidden count, so the hidden plan bar adds
    // nothing. isHidden is used rather than isVisible so the sum is right before the window is
    // first shown. Example: top bars of 300, 200, 350 and 250 pixels need 1100, so at width 1000
    // the reference bar gets its own row.
    for (const QToolBar *bar : m_window.findChildren<QToolBar *>(Qt::FindDirectChildrenOnly)) {
        if (m_window.toolBarArea(bar) == Qt::TopToolBarArea && !bar->isHidden())
            needed += bar->sizeHint().width();
    }
    const bool ownRow = m_window.width() < needed;
    // When the break already matches, nothing changes, so repeated calls never add a second break.
    if (ownRow == m_window.toolBarBreak(m_referenceBar))
        return;
    if (ownRow)
        m_window.insertToolBarBreak(m_referenceBar);
    else
        m_window.removeToolBarBreak(m_referenceBar);
}

void WindowLayout::showContextMenu(const QPoint &position)
{
    TextView *view = &m_view;
    QAction *copyWithReference = m_controllers.reference->copyAction();
    // createStandardContextMenu hands ownership of the menu to the caller, and the unique_ptr
    // deletes it when this function returns.
    std::unique_ptr<QMenu> menu(view->createStandardContextMenu(position));
    menu->addSeparator();
    // The shared action is enabled only while text is selected for this menu, and it is enabled
    // again once exec returns, so the Text menu entry is not left disabled.
    copyWithReference->setEnabled(view->textCursor().hasSelection());
    menu->addAction(copyWithReference);
    menu->addSeparator();
    const StudyController *study = m_controllers.study;
    menu->addAction(study->highlightAction());
    menu->addMenu(study->colourMenu());
    menu->addAction(study->noteAction());
    menu->addSeparator();
    menu->addActions({m_controllers.listen->listenAction(), m_controllers.listen->pauseAction()});
    // exec blocks until the menu closes; the position arrives in viewport coordinates, hence the
    // mapping to global ones.
    menu->exec(view->viewport()->mapToGlobal(position));
    copyWithReference->setEnabled(true);
}
