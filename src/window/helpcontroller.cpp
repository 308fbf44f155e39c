/*
 * Builds four actions. F1 help and the list of translations replace the chapter with a page
 * through WindowContext::showPage. The other two are About and Qt's About box. The help page is
 * built anew on each request. It draws on the window's menus and shortcuts at that moment, leaves
 * out the actions the stored callback returns, and lists the translation folders found from the
 * model's appDir.
 */
#include "helpcontroller.h"

#include "core/translationfolders.h"
#include "window/infopages.h"
#include "window/mainobject.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

HelpController::HelpController(const WindowContext &context, const QMainWindow &window,
                               std::function<QList<QAction *>()> perTranslation, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_window(window)
    , m_perTranslation(std::move(perTranslation))
{
    m_helpAct = WindowContext::makeAction(this, "helpAct", QString(), tr("Помощ"),
                                          tr("Подробна информация за възможностите на програмата"));
    m_helpAct->setShortcut(QKeySequence(Qt::Key_F1));
    connect(m_helpAct, &QAction::triggered, this, &HelpController::SlotHelp);
    m_translationsInfoAct =
        WindowContext::makeAction(this, "translationsInfoAct", QString(), tr("Информация за наличните преводи"),
                                  tr("Информация за наличните преводи"));
    connect(m_translationsInfoAct, &QAction::triggered, this, &HelpController::SlotTranslationsInfo);

    m_aboutAct =
        WindowContext::makeAction(this, "aboutAct", QString(), tr("За програмата"), tr("Информация за Lumaris"));
    connect(m_aboutAct, &QAction::triggered, this, &HelpController::SlotAbout);
    m_aboutQtAct = WindowContext::makeAction(this, "aboutQtAct", QString(), tr("About &Qt"),
                                             tr("Show the Qt library's About box"));
    // Qt's own dialog, not a page: it goes through qApp rather than showPage.
    connect(m_aboutQtAct, &QAction::triggered, qApp, &QApplication::aboutQt);
}

QList<QAction *> HelpController::pageActions() const
{
    return {m_helpAct, m_translationsInfoAct};
}

QList<QAction *> HelpController::aboutActions() const
{
    return {m_aboutAct, m_aboutQtAct};
}

// m_perTranslation is called on each request, so per-translation actions added after construction
// are left out too.
void HelpController::SlotHelp()
{
    m_context.showPage(InfoPages::helpPageHtml(InfoPages::menus(m_window, m_perTranslation()),
                                               InfoPages::shortcutRows(m_window),
                                               TranslationFolders::folders(m_context.model->appDir)));
}

void HelpController::SlotAbout()
{
    m_context.showPage(InfoPages::aboutPageHtml());
}

void HelpController::SlotTranslationsInfo()
{
    // With no translations loaded, nothing is shown and the current page stays.
    if (m_context.model->translations.isEmpty())
        return;
    m_context.showPage(InfoPages::translationsPageHtml(m_context.model->translations));
}
