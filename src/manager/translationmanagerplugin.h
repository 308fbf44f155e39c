#pragma once

#include <QStringList>
#include <QtPlugin>

#include <functional>

class QDialog;
class QWidget;
class SettingsStore;

// The translation manager as the reader loads it: a plugin of its own, so that
// libsword and the thirty-odd libraries under it (curl, GnuTLS, Kerberos, LDAP,
// CLucene) are loaded when the user first opens the manager, not every time the
// reader starts. The reader sees only this interface.
class TranslationManagerPlugin
{
public:
    virtual ~TranslationManagerPlugin() = default;

    // A new manager's dialog, a child of `parent` (the reader names it to find it
    // again). New translation files take numbers that none of `sharedFolders` uses yet;
    // `translationsChanged` is called each time a file was written or deleted. The
    // agreement to downloading and the source last looked at are kept in `settings`,
    // the reader's one store, which outlives the dialog.
    virtual QDialog *createDialog(const QStringList &sharedFolders, SettingsStore &settings,
                                  const std::function<void()> &translationsChanged, QWidget *parent) = 0;
};

#define TranslationManagerPlugin_iid "io.github.lumaris.TranslationManagerPlugin/2.0"
Q_DECLARE_INTERFACE(TranslationManagerPlugin, TranslationManagerPlugin_iid)
