// The translation manager in the reader: its entry at the end of the translations
// menu, the link on the page shown when there are no translations, and the one
// dialog every window shares. Its changes reach every window through
// MainObject::rescanTranslations().
#include "window/mainobject.h"
#include "window/mainwindow.h"

#include "core/chapterrenderer.h"
#include "core/translationfolders.h"
#include "display/textview.h"
#include "manager/translationmanagerdialog.h"
#include "sword/translationmanager.h"

#include <QAction>
#include <QMenu>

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
    if (!m_mainObject)
        return;
    auto *dialog = m_mainObject->findChild<TranslationManagerDialog *>();
    if (!dialog) {
        auto *manager = new TranslationManager();
        // A new file takes a number that no folder of the reader uses yet.
        manager->setSharedFolders(TranslationFolders::folders(m_mainObject->appDir));
        dialog = new TranslationManagerDialog(manager, m_mainObject);
        manager->setParent(dialog);
        connect(dialog, &TranslationManagerDialog::translationsChanged, m_mainObject, &MainObject::rescanTranslations);
    }
    if (!dialog->isVisible())
        dialog->move(frameGeometry().center() - dialog->rect().center());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
