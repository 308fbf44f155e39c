// The translation manager in the reader: its entry at the end of the translations
// menu, the link on the page shown when there are no translations, and the one
// dialog every window shares. The dialog comes from the manager's plugin, loaded
// the first time it is opened. Its changes reach every window through
// MainObject::rescanTranslations().
#include "window/mainobject.h"
#include "window/mainwindow.h"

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
const QString DialogName = QStringLiteral("translationManagerDialog");
} // namespace

void MainWindow::createTranslationManagerAction()
{
    m_translationManagerAct = new QAction(tr("Управление на преводите..."), this);
    m_translationManagerAct->setObjectName(QStringLiteral("translationManagerAct"));
    m_translationManagerAct->setToolTip(
        tr("Инсталиране, обновяване и изтриване на преводи от хранилищата на SWORD в интернет"));
    connect(m_translationManagerAct, &QAction::triggered, this, &MainWindow::SlotTranslationManager);
    connect(m_textView, &TextView::linkActivated, this, [this](const QString &link) {
        if (link == ChapterRenderer::translationManagerLink())
            SlotTranslationManager();
    });
}

void MainWindow::placeTranslationManagerAction()
{
    m_translationsMenu->addSeparator();
    m_translationsMenu->addAction(m_translationManagerAct);
}

void MainWindow::SlotTranslationManager()
{
    auto *dialog = m_mainObject->findChild<QDialog *>(DialogName, Qt::FindDirectChildrenOnly);
    if (!dialog) {
        QString error;
        TranslationManagerPlugin *plugin = TranslationManagerPlugins::load(&error);
        MainObject *mainObject = m_mainObject;
        if (plugin) {
            dialog = plugin->createDialog(
                TranslationFolders::folders(mainObject->appDir), mainObject->settings,
                [mainObject] { mainObject->rescanTranslations(); }, mainObject);
        }
        if (!dialog) {
            Dialogs::warning(this, tr("Управление на преводите"),
                             tr("Управлението на преводите не може да се зареди:\n%1")
                                 .arg(plugin ? tr("приставката не създаде прозореца си.") : error));
            return;
        }
        dialog->setObjectName(DialogName);
    }
    if (!dialog->isVisible())
        dialog->move(frameGeometry().center() - dialog->rect().center());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
