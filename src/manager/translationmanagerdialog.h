#pragma once

#include "sword/modulelist.h"
#include "sword/swordsource.h"
#include "sword/translationmanager.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// The translation manager as the reader shows it: a source picker with its own
// add/edit/remove, the source's Bibles with language and text filters, install,
// update and remove, and a progress bar with cancel. The work itself is the
// TranslationManager's; this dialog draws it and asks the user.
//
// One dialog serves every window. Tests drive it through the accessors, answer
// its questions with the Dialogs hook and its source editor with setSourceHook().
// The plugin the reader loads and such a test link the same shared libraries, so
// they set and read the same hooks.
class TranslationManagerDialog : public QDialog
{
    Q_OBJECT

public:
    // The manager is the caller's and outlives the dialog.
    explicit TranslationManagerDialog(TranslationManager *manager, QWidget *parent = nullptr);

    TranslationManager *manager() const { return m_manager; }

    // Asks for a source's name and URL (with `initial` filled in); nullopt when the
    // user cancels. A hook answers instead of the editor.
    using SourceHook = std::function<std::optional<SwordSource>(const SwordSource &initial)>;
    static void setSourceHook(SourceHook hook);

    // Selects the source by name and shows the modules listed for it before.
    void selectSource(const QString &name);
    QString currentSource() const;
    // Selects the module's row; false when the filtered list has no such module.
    bool selectModule(const QString &name);
    QString currentModule() const;

    // The parts, for tests.
    QComboBox *sourceBox() const { return m_sourceBox; }
    QComboBox *languageBox() const { return m_languageBox; }
    QLineEdit *filterEdit() const { return m_filterEdit; }
    QTreeWidget *moduleTree() const { return m_moduleTree; }
    QPushButton *refreshButton() const { return m_refreshButton; }
    QPushButton *installButton() const { return m_installButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QProgressBar *progressBar() const { return m_progressBar; }
    QLabel *progressLabel() const { return m_progressLabel; }
    QLabel *statusLabel() const { return m_statusLabel; }

    enum Column { LanguageColumn, NameColumn, DescriptionColumn, VersionColumn, SizeColumn, StateColumn };

public slots:
    void refreshSource();
    void installModule();
    void removeModule();
    void addSource();
    void editSource();
    void deleteSource();

signals:
    // A translation file was written or deleted: the catalogue must be read again.
    void translationsChanged();

private:
    // Accessible names and descriptions, where a label or a text is not enough.
    void nameControls();
    void fillSources(const QString &select);
    void fillLanguages();
    void fillModules();
    void updateButtons();
    void showStatus(const QString &text, bool error);
    void showProgress(qint64 bytes, qint64 total, int percent, const QString &message);
    void stateChanged(TranslationManager::State state);
    // The user's once-given agreement to downloading; asked the first time.
    bool confirmDownloads();
    std::optional<SwordSource> editSourceDialog(const SwordSource &initial, const QString &title);
    const RemoteModule *module(const QString &name) const;

    TranslationManager *m_manager;
    QList<RemoteModule> m_modules;

    QComboBox *m_sourceBox = nullptr;
    QPushButton *m_addSourceButton = nullptr;
    QPushButton *m_editSourceButton = nullptr;
    QPushButton *m_deleteSourceButton = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QComboBox *m_languageBox = nullptr;
    QLineEdit *m_filterEdit = nullptr;
    QTreeWidget *m_moduleTree = nullptr;
    QPushButton *m_installButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_progressLabel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    // A refresh the user asked for: its end is said on the message line.
    bool m_announceRefresh = false;
};

// How the dialog names things; kept apart so they can be checked without a dialog.
namespace ManagerTexts {
// "български (bg)": the language's own name and its code; the code alone when unknown.
QString languageName(const QString &code);
// "4,0 МБ", "512 КБ"; empty for 0 (not known).
QString size(qint64 bytes);
// "Име — адрес" for the source picker, with "(без шифроване)" after a source
// that is not https://, where anyone on the network may answer in its place.
QString sourceLabel(const SwordSource &source);
// "Внесен", "Има обновление", "Инсталиран в SWORD", or empty.
QString state(const RemoteModule &module);
} // namespace ManagerTexts
