/*
 * Builds the translation manager dialog around a new TranslationManager, reparents the manager to
 * the dialog so it is deleted with it, and forwards the dialog's translationsChanged signal to the
 * given callback.
 */
#include "swordmanagerplugin.h"

#include "translationmanagerdialog.h"

QDialog *SwordManagerPlugin::createDialog(const QStringList &sharedFolders, SettingsStore &settings,
                                          const std::function<void()> &translationsChanged, QWidget *parent)
{
    auto *manager = new TranslationManager();
    manager->setSharedFolders(sharedFolders);
    manager->setSettings(&settings);
    auto *dialog = new TranslationManagerDialog(manager, parent);
    manager->setParent(dialog);
    QObject::connect(dialog, &TranslationManagerDialog::translationsChanged, dialog, translationsChanged);
    return dialog;
}
