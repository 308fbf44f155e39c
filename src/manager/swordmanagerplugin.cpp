#include "swordmanagerplugin.h"

#include "translationmanagerdialog.h"

QDialog *SwordManagerPlugin::createDialog(const QStringList &sharedFolders,
                                          const std::function<void()> &translationsChanged, QWidget *parent)
{
    auto *manager = new TranslationManager();
    manager->setSharedFolders(sharedFolders);
    auto *dialog = new TranslationManagerDialog(manager, parent);
    manager->setParent(dialog);
    QObject::connect(dialog, &TranslationManagerDialog::translationsChanged, dialog, translationsChanged);
    return dialog;
}
