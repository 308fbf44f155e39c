#pragma once

#include "core/readeroptions.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QSpinBox;

// The "Настройки" dialog: edits a ReaderOptions value. It knows nothing of the
// speech engine: the caller passes the voice names it has (none while the engine
// is still being prepared; setVoiceNames() fills them in later).
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // A hook answers instead of exec(): it may change the dialog's fields and
    // returns true for OK. For tests, which never wait on a modal dialog.
    using Hook = std::function<bool(OptionsDialog &dialog)>;
    static void setHook(Hook hook);

    // Shows the dialog; the edited options on OK, nothing on Cancel.
    static std::optional<ReaderOptions> edit(QWidget *parent, const ReaderOptions &current,
                                             const QStringList &voiceNames, const QStringList &translationNames);

    OptionsDialog(const ReaderOptions &current, const QStringList &voiceNames, const QStringList &translationNames,
                  QWidget *parent = nullptr);

    ReaderOptions options() const;
    void setOptions(const ReaderOptions &options);
    void setVoiceNames(const QStringList &voiceNames);

signals:
    // Every change, for showing it at once; OK keeps it, Cancel goes back.
    void optionsEdited(const ReaderOptions &options);

protected:
    // The wheel scrolls the dialog; it turns a field only once the field is chosen.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillVoices(QComboBox *box, const QString &automaticText);
    static void selectVoice(QComboBox *box, const QString &voice);
    static QString voiceOf(const QComboBox *box);

    QStringList voices;
    QStringList translations;
    QCheckBox *systemFont = nullptr;
    QFontComboBox *fontFamily = nullptr;
    QSpinBox *fontSize = nullptr;
    QSpinBox *lineSpacing = nullptr;
    QSpinBox *defaultZoom = nullptr;
    QComboBox *theme = nullptr;
    QComboBox *voice = nullptr;
    QList<QComboBox *> translationVoices;
    // Voices of translations this dialog does not list (not installed now): kept.
    QMap<QString, QString> otherTranslationVoices;
    QSpinBox *rate = nullptr;
    QCheckBox *continueToNextChapter = nullptr;
    QCheckBox *keepVerseNumbers = nullptr;
    bool filling = false;
};
