/*
 * Opens the translation manager dialog, either from a menu action or from the manager link on the
 * page. The dialog is a direct child of the model, found by object name, so all windows share one.
 * The plugin is loaded and asked for the dialog only when no such child exists, and any failure is
 * shown in a warning box.
 */
#include "translationmanagercontroller.h"

#include "window/mainobject.h"

#include "core/chapterrenderer.h"
#include "core/translationfolders.h"
#include "display/dialogs.h"
#include "display/textview.h"
#include "manager/translationmanagerplugin.h"
#include "window/translationmanagerplugins.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

namespace {
// The object name the shared dialog is found by.
const QString DialogName = QStringLiteral("translationManagerDialog");
} // namespace

TranslationManagerController::TranslationManagerController(const WindowContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    m_action = WindowContext::makeAction(
        this, "translationManagerAct", QString(), tr("Управление на преводите..."),
        tr("Инсталиране, обновяване и изтриване на преводи от хранилищата на SWORD в интернет"));
    connect(m_action, &QAction::triggered, this, &TranslationManagerController::SlotTranslationManager);
    connect(m_context.textView, &TextView::linkActivated, this, [this](const QString &link) {
        // Only the manager link opens the dialog; other links are ignored here.
        if (link == ChapterRenderer::translationManagerLink())
            SlotTranslationManager();
    });
}

void TranslationManagerController::SlotTranslationManager()
{
    // Searching the model's direct children finds the dialog whichever window first opened it.
    auto *dialog = m_context.model->findChild<QDialog *>(DialogName, Qt::FindDirectChildrenOnly);
    if (!dialog) {
        QString error;
        TranslationManagerPlugin *plugin = TranslationManagerPlugins::load(&error);
        MainObject *mainObject = m_context.model;
        if (plugin) {
            dialog = plugin->createDialog(
                TranslationFolders::folders(mainObject->appDir), mainObject->settings,
                [mainObject] { mainObject->rescanTranslations(); }, mainObject);
        }
        if (!dialog) {
            Dialogs::warning(m_context.window, tr("Управление на преводите"),
                             tr("Управлението на преводите не може да се зареди:\n%1")
                                 .arg(plugin ? tr("приставката не създаде прозореца си.") : error));
            return;
        }
        dialog->setObjectName(DialogName);
    }
    // Only a hidden dialog is centred on this window; one already open keeps its place and is just
    // brought forward.
    if (!dialog->isVisible())
        dialog->move(m_context.window->frameGeometry().center() - dialog->rect().center());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
