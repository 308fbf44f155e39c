#pragma once

#include "translationmanagerplugin.h"

#include <QObject>

// The plugin that carries the translation manager's dialog over libsword.
class SwordManagerPlugin : public QObject, public TranslationManagerPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TranslationManagerPlugin_iid)
    Q_INTERFACES(TranslationManagerPlugin)

public:
    QDialog *createDialog(const QStringList &sharedFolders, SettingsStore &settings,
                          const std::function<void()> &translationsChanged, QWidget *parent) override;
};
