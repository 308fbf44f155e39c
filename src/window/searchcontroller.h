#pragma once

#include "core/translationcatalogue.h"
#include "core/windowstate.h"
#include "window/windowcontext.h"

#include <QObject>

class QAction;
class QLineEdit;
class QToolBar;
class SearchBooksMenu;

// Search in the Bible: the search box and the "Търси" menu on the search tool
// bar. The translation searched is kept in the window state, the search options
// in the menu.
class SearchController : public QObject
{
    Q_OBJECT

public:
    SearchController(const WindowContext &context, QObject *parent);

    QLineEdit *edit() const { return m_edit; }
    SearchBooksMenu *menu() const { return m_menu; }
    // Puts the keyboard into the search box.
    QAction *focusAction() const { return m_focusAct; }
    // The search tool bar; set once the bars exist.
    void setBar(QToolBar *bar) { m_bar = bar; }

    // The translation searched and the options, as stored.
    void setSearch(quint8 translation, const SearchOptions &options);
    // Search is offered in normal reading only.
    void setReadingMode(ReadingMode mode);
    // The catalogue was read again: the menu's translations are made anew, the one
    // searched followed to its new place.
    void reload(const QList<TranslationEntry> &previous, const QList<int> &newIndexOfOld);

private:
    const WindowContext &m_context;
    QLineEdit *m_edit = nullptr;
    SearchBooksMenu *m_menu = nullptr;
    QToolBar *m_bar = nullptr;
    QAction *m_focusAct = nullptr;
};
