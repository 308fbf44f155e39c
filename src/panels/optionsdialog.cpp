#include "optionsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

OptionsDialog::Hook &hook()
{
    static OptionsDialog::Hook current;
    return current;
}

} // namespace

void OptionsDialog::setHook(Hook newHook)
{
    hook() = std::move(newHook);
}

std::optional<ReaderOptions> OptionsDialog::edit(QWidget *parent, const ReaderOptions &current,
                                                 const QStringList &voiceNames, const QStringList &translationNames)
{
    OptionsDialog dialog(current, voiceNames, translationNames, parent);
    const bool accepted = hook() ? hook()(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return std::nullopt;
    return dialog.options();
}

OptionsDialog::OptionsDialog(const ReaderOptions &current, const QStringList &voiceNames,
                             const QStringList &translationNames, QWidget *parent)
    : QDialog(parent)
    , voices(voiceNames)
    , translations(translationNames)
{
    setWindowTitle(tr("Настройки"));

    auto *text = new QGroupBox(tr("Текст"), this);
    auto *textForm = new QFormLayout(text);
    systemFont = new QCheckBox(tr("Шрифтът на системата"), text);
    systemFont->setObjectName(QStringLiteral("systemFont"));
    fontFamily = new QFontComboBox(text);
    fontFamily->setObjectName(QStringLiteral("fontFamily"));
    fontSize = new QSpinBox(text);
    fontSize->setObjectName(QStringLiteral("fontSize"));
    fontSize->setRange(ReaderOptions::MinFontSize - 1, ReaderOptions::MaxFontSize);
    fontSize->setSpecialValueText(tr("по подразбиране"));
    fontSize->setSuffix(tr(" т."));
    lineSpacing = new QSpinBox(text);
    lineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    lineSpacing->setRange(ReaderOptions::MinLineSpacing, ReaderOptions::MaxLineSpacing);
    lineSpacing->setSingleStep(10);
    lineSpacing->setSuffix(QStringLiteral(" %"));
    defaultZoom = new QSpinBox(text);
    defaultZoom->setObjectName(QStringLiteral("defaultZoom"));
    defaultZoom->setRange(ReaderOptions::MinZoom, ReaderOptions::MaxZoom);
    theme = new QComboBox(text);
    theme->setObjectName(QStringLiteral("theme"));
    theme->addItem(tr("Светла"), int(ColourTheme::Light));
    theme->addItem(tr("Тъмна"), int(ColourTheme::Dark));
    theme->addItem(tr("Като на системата"), int(ColourTheme::System));
    textForm->addRow(systemFont);
    textForm->addRow(tr("Шрифт:"), fontFamily);
    textForm->addRow(tr("Размер:"), fontSize);
    textForm->addRow(tr("Разстояние между редовете:"), lineSpacing);
    textForm->addRow(tr("Начално увеличение (стъпки):"), defaultZoom);
    textForm->addRow(tr("Цветове:"), theme);

    auto *listening = new QGroupBox(tr("Слушане"), this);
    auto *listeningForm = new QFormLayout(listening);
    voice = new QComboBox(listening);
    voice->setObjectName(QStringLiteral("voice"));
    // As wide as the longest voice name, which arrives with the voices.
    voice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    rate = new QSpinBox(listening);
    rate->setObjectName(QStringLiteral("rate"));
    rate->setRange(ReaderOptions::MinRate, ReaderOptions::MaxRate);
    continueToNextChapter = new QCheckBox(tr("След края на главата продължавай със следващата"), listening);
    continueToNextChapter->setObjectName(QStringLiteral("continueToNextChapter"));
    listeningForm->addRow(tr("Глас:"), voice);
    listeningForm->addRow(tr("Скорост (0 е обичайната):"), rate);
    for (const QString &name : translations) {
        auto *box = new QComboBox(listening);
        box->setObjectName(QStringLiteral("translationVoice"));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setToolTip(tr("Глас за превода „%1“").arg(name));
        translationVoices.append(box);
        listeningForm->addRow(tr("Глас за „%1“:").arg(name), box);
    }
    listeningForm->addRow(continueToNextChapter);

    auto *copying = new QGroupBox(tr("Копиране с препратка"), this);
    auto *copyingLayout = new QVBoxLayout(copying);
    keepVerseNumbers = new QCheckBox(tr("Запазвай номерата на стиховете"), copying);
    keepVerseNumbers->setObjectName(QStringLiteral("keepVerseNumbers"));
    copyingLayout->addWidget(keepVerseNumbers);

    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Добре"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отказ"));
    buttons->button(QDialogButtonBox::RestoreDefaults)->setText(tr("Подразбиращи се"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            [this] { setOptions(ReaderOptions()); });

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->addWidget(text);
    contentLayout->addWidget(listening);
    contentLayout->addWidget(copying);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);

    setOptions(current);

    // Large enough to show every field without scrolling, where the screen has room;
    // measured once the lists are filled, which sets their width.
    const QMargins margins = layout->contentsMargins();
    QSize wanted(content->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() + margins.left() +
                     margins.right(),
                 content->sizeHint().height() + layout->spacing() + buttons->sizeHint().height() + margins.top() +
                     margins.bottom());
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(wanted);

    const auto edited = [this] {
        fontFamily->setEnabled(!systemFont->isChecked());
        if (!filling)
            emit optionsEdited(options());
    };
    connect(systemFont, &QCheckBox::toggled, this, edited);
    connect(fontFamily, &QFontComboBox::currentFontChanged, this, edited);
    for (QSpinBox *box : {fontSize, lineSpacing, defaultZoom, rate})
        connect(box, &QSpinBox::valueChanged, this, edited);
    for (QComboBox *box : translationVoices)
        connect(box, &QComboBox::currentIndexChanged, this, edited);
    connect(voice, &QComboBox::currentIndexChanged, this, edited);
    connect(theme, &QComboBox::currentIndexChanged, this, edited);
    connect(continueToNextChapter, &QCheckBox::toggled, this, edited);
    connect(keepVerseNumbers, &QCheckBox::toggled, this, edited);

    // A reader scrolling the dialog with the wheel would otherwise turn whatever
    // field passes under the pointer (a voice, the speed). A field takes the wheel
    // once it has the focus, which a click or Tab gives it, never the wheel.
    QList<QWidget *> turned{fontFamily, fontSize, lineSpacing, defaultZoom, theme, voice, rate};
    turned += QList<QWidget *>(translationVoices.cbegin(), translationVoices.cend());
    for (QWidget *field : turned) {
        field->setFocusPolicy(Qt::StrongFocus);
        field->installEventFilter(this);
    }
}

bool OptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType() && !static_cast<QWidget *>(watched)->hasFocus()) {
        // Ignored, the wheel goes on to the scroll area around the fields.
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::fillVoices(QComboBox *box, const QString &automaticText)
{
    box->clear();
    box->addItem(automaticText, QString());
    for (const QString &name : std::as_const(voices))
        box->addItem(name, name);
}

void OptionsDialog::selectVoice(QComboBox *box, const QString &name)
{
    int index = box->findData(name);
    if (index < 0) {
        // A voice stored earlier that the engine does not offer now (or not yet):
        // kept, so saving the dialog does not lose it.
        box->addItem(name, name);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

QString OptionsDialog::voiceOf(const QComboBox *box)
{
    return box->currentData().toString();
}

void OptionsDialog::setVoiceNames(const QStringList &voiceNames)
{
    const ReaderOptions kept = options();
    voices = voiceNames;
    setOptions(kept);
}

void OptionsDialog::setOptions(const ReaderOptions &value)
{
    filling = true;
    systemFont->setChecked(value.fontFamily.isEmpty());
    fontFamily->setEnabled(!value.fontFamily.isEmpty());
    if (!value.fontFamily.isEmpty())
        fontFamily->setCurrentFont(QFont(value.fontFamily));
    fontSize->setValue(value.fontSize == 0 ? fontSize->minimum() : value.fontSize);
    lineSpacing->setValue(value.lineSpacing);
    defaultZoom->setValue(value.defaultZoom);
    theme->setCurrentIndex(theme->findData(int(value.theme)));
    fillVoices(voice, voices.isEmpty() ? tr("Според езика на текста (гласовете още се подготвят)")
                                       : tr("Според езика на текста"));
    selectVoice(voice, value.voice);
    for (int i = 0; i < translationVoices.size(); ++i) {
        fillVoices(translationVoices.at(i), tr("Като общия глас"));
        selectVoice(translationVoices.at(i), value.translationVoices.value(translations.at(i)));
    }
    otherTranslationVoices = value.translationVoices;
    for (const QString &name : std::as_const(translations))
        otherTranslationVoices.remove(name);
    rate->setValue(value.rate);
    continueToNextChapter->setChecked(value.continueToNextChapter);
    keepVerseNumbers->setChecked(value.keepVerseNumbers);
    filling = false;
    emit optionsEdited(options());
}

ReaderOptions OptionsDialog::options() const
{
    ReaderOptions value;
    value.fontFamily = systemFont->isChecked() ? QString() : fontFamily->currentFont().family();
    value.fontSize = fontSize->value() == fontSize->minimum() ? 0 : fontSize->value();
    value.lineSpacing = lineSpacing->value();
    value.defaultZoom = defaultZoom->value();
    value.theme = ColourTheme(theme->currentData().toInt());
    value.voice = voiceOf(voice);
    value.translationVoices = otherTranslationVoices;
    for (int i = 0; i < translationVoices.size(); ++i) {
        const QString name = voiceOf(translationVoices.at(i));
        if (!name.isEmpty())
            value.translationVoices.insert(translations.at(i), name);
    }
    value.rate = rate->value();
    value.continueToNextChapter = continueToNextChapter->isChecked();
    value.keepVerseNumbers = keepVerseNumbers->isChecked();
    return value;
}
