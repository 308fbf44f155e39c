#pragma once

#include "core/readeroptions.h"
#include "core/voicecatalogue.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QScrollArea;
class QSpinBox;

// The "Настройки" dialog: edits a ReaderOptions value. It knows nothing of the
// speech engine: the caller passes the voices it has (none while the engine is
// still being prepared; setVoices() fills them in later). The voice lists show a
// male and a female voice of each language, by its Bulgarian name, unless "Всички
// гласове" is ticked.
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
                                             const QList<VoiceCatalogue::Voice> &voices,
                                             const QStringList &translationNames);

    OptionsDialog(const ReaderOptions &current, const QList<VoiceCatalogue::Voice> &voices,
                  const QStringList &translationNames, QWidget *parent = nullptr);

    ReaderOptions options() const;
    void setOptions(const ReaderOptions &options);
    void setVoices(const QList<VoiceCatalogue::Voice> &voices);

signals:
    // Every change, for showing it at once; OK keeps it, Cancel goes back.
    void optionsEdited(const ReaderOptions &options);

protected:
    // The wheel scrolls the dialog; it turns a field only once the field is chosen.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillVoices(QComboBox *box, const QString &automaticText);
    void selectVoice(QComboBox *box, const QString &voice) const;
    static QString voiceOf(const QComboBox *box);
    // The label of a voice the lists do not show (a variant chosen earlier).
    QString labelOf(const QString &voice) const;
    void listVoices();
    void sizeVoiceBox(QComboBox *box);
    // Accessible names and descriptions, where a label is not enough.
    void nameControls();

    QList<VoiceCatalogue::Voice> voices;
    // What the lists show, with their labels; refilled when "Всички гласове" changes.
    struct ShownVoice {
        QString name;
        QString label;
        QLocale::Language language;
    };
    QList<ShownVoice> shownVoices;
    QStringList translations;
    QCheckBox *systemFont = nullptr;
    QFontComboBox *fontFamily = nullptr;
    QSpinBox *fontSize = nullptr;
    QSpinBox *lineSpacing = nullptr;
    QSpinBox *defaultZoom = nullptr;
    QComboBox *theme = nullptr;
    QComboBox *voice = nullptr;
    QCheckBox *allVoices = nullptr;
    QList<QComboBox *> translationVoices;
    // Voices of translations this dialog does not list (not installed now): kept.
    QMap<QString, QString> otherTranslationVoices;
    QSpinBox *rate = nullptr;
    QCheckBox *continueToNextChapter = nullptr;
    QCheckBox *keepVerseNumbers = nullptr;
    QScrollArea *scroll = nullptr;
    bool filling = false;
};
