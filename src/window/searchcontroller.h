#pragma once

#include "window/windowcontext.h"

#include <QObject>

class QLineEdit;
class SearchBooksMenu;

// Search in the Bible: the search box and the "Търси" menu on the search tool
// bar; the translation searched is kept in the window state.
class SearchController : public QObject
{
    Q_OBJECT

public:
    SearchController(const WindowContext &context, QObject *parent);

    QLineEdit *edit() const { return m_edit; }
    SearchBooksMenu *menu() const { return m_menu; }

private:
    const WindowContext &m_context;
    QLineEdit *m_edit = nullptr;
    SearchBooksMenu *m_menu = nullptr;
};
