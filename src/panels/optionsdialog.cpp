/*
 * Edits ReaderOptions in a scrolling dialog. setOptions fills every control with `filling` raised,
 * so the per-field edit handler stays silent, and then emits optionsEdited once; options() reads
 * the controls back into a new ReaderOptions. Each later edit emits optionsEdited with the whole
 * result. The voice boxes are rebuilt from the voice list by listVoices, fillVoices and
 * selectVoice, and setVoices rebuilds them while keeping the current choices. edit() returns
 * options only when the dialog is accepted.
 */
#include "optionsdialog.h"

#include "display/languagename.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCollator>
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

// Wide enough for "Български — женски глас" and "Според езика на текста".
constexpr int VoiceBoxCharacters = 26;

// A function-local static, made on first use; while it is empty, edit() runs exec().
OptionsDialog::Hook &hook()
{
    static OptionsDialog::Hook current;
    return current;
}

} // namespace

// Replaces the hook for every later edit(); an empty hook restores exec().
void OptionsDialog::setHook(Hook newHook)
{
    hook() = std::move(newHook);
}

std::optional<ReaderOptions> OptionsDialog::edit(QWidget *parent, const ReaderOptions &current,
                                                 const QList<VoiceCatalogue::Voice> &voiceList,
                                                 const QStringList &translationNames)
{
    OptionsDialog dialog(current, voiceList, translationNames, parent);
    // A set hook is given the dialog and returns whether it counts as accepted, in place of
    // exec().
    const bool accepted = hook() ? hook()(dialog) : dialog.exec() == QDialog::Accepted;
    if (!accepted)
        return std::nullopt;
    // Read after the dialog has finished, while it still exists on the stack.
    return dialog.options();
}

OptionsDialog::OptionsDialog(const ReaderOptions &current, const QList<VoiceCatalogue::Voice> &voiceList,
                             const QStringList &translationNames, QWidget *parent)
    : QDialog(parent)
    , voices(voiceList)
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
    // One below MinFontSize is the special "default" value: options() turns it into 0, and
    // setOptions turns 0 back into it.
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
    sizeVoiceBox(voice);
    allVoices = new QCheckBox(tr("&Всички гласове"), listening);
    allVoices->setObjectName(QStringLiteral("allVoices"));
    allVoices->setToolTip(tr("Показва всеки глас на гласовия модул, а не само по един мъжки и един женски за език"));
    rate = new QSpinBox(listening);
    rate->setObjectName(QStringLiteral("rate"));
    rate->setRange(ReaderOptions::MinRate, ReaderOptions::MaxRate);
    listeningForm->addRow(tr("Глас:"), voice);
    listeningForm->addRow(allVoices);
    listeningForm->addRow(tr("Скорост (0 е обичайната):"), rate);
    // One voice box per translation, appended in the same order as `translations`; setOptions and
    // options() pair them by index.
    for (const QString &name : translations) {
        auto *box = new QComboBox(listening);
        box->setObjectName(QStringLiteral("translationVoice"));
        sizeVoiceBox(box);
        box->setToolTip(tr("Глас за превода „%1“").arg(name));
        translationVoices.append(box);
        listeningForm->addRow(tr("Глас за „%1“:").arg(name), box);
    }
    // Made after the translations' boxes, so Tab meets it where it stands.
    continueToNextChapter = new QCheckBox(tr("След края на главата продължавай със следващата"), listening);
    continueToNextChapter->setObjectName(QStringLiteral("continueToNextChapter"));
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
    // Fills the controls from a default-constructed ReaderOptions and emits optionsEdited; the
    // dialog stays open, and Cancel still returns nothing.
    connect(buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            [this] { setOptions(ReaderOptions()); });

    // Made without a parent; the scroll area owns it after setWidget.
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->addWidget(text);
    contentLayout->addWidget(listening);
    contentLayout->addWidget(copying);
    scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes through the fields and the area scrolls to each; as a stop of its
    // own it would take the focus without showing it.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);

    // Filled before measuring, because the filled voice lists set the boxes' widths.
    setOptions(current);
    nameControls();
    // In a window narrower than this the fields scroll sideways rather than being
    // cut: the width is that of the labels and of the boxes' shortest useful
    // content, in the dialog's font, at any scale.
    content->setMinimumWidth(content->sizeHint().width());

    // Large enough to show every field without scrolling, where the screen has room;
    // measured once the lists are filled, which sets their width.
    const QMargins margins = layout->contentsMargins();
    // The width is the content's, plus the vertical scroll bar's and the side margins; the height
    // is the content's, plus the spacing, the button row and the top and bottom margins.
    QSize wanted(content->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() + margins.left() +
                     margins.right(),
                 content->sizeHint().height() + layout->spacing() + buttons->sizeHint().height() + margins.top() +
                     margins.bottom());
    // Without a parent the primary screen is used; with no screen at all the size is left
    // unbounded.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(wanted);

    // The font list is usable only while the system font is off; `filling` keeps setOptions from
    // emitting once per field.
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
    // Rebuilds the voice lists from the same voices, with the all-voices box now deciding what is
    // listed, and keeps every current choice.
    connect(allVoices, &QCheckBox::toggled, this, [this] { setVoices(voices); });

    // A reader scrolling the dialog with the wheel would otherwise turn whatever
    // field passes under the pointer (a voice, the speed). A field takes the wheel
    // once it has the focus, which a click or Tab gives it, never the wheel.
    QList<QWidget *> turned{fontFamily, fontSize, lineSpacing, defaultZoom, theme, voice, rate};
    // The translations' voice boxes are guarded against the wheel as well.
    turned += QList<QWidget *>(translationVoices.cbegin(), translationVoices.cend());
    for (QWidget *field : turned) {
        // StrongFocus gives focus on click and Tab but not on the wheel, so the wheel alone never
        // makes a field take it.
        field->setFocusPolicy(Qt::StrongFocus);
        field->installEventFilter(this);
    }
}

void OptionsDialog::sizeVoiceBox(QComboBox *box)
{
    // Voice names run long ("Bulgarian (Bulgaria)+Half-LifeAnnouncementSystem"): the
    // box is as wide as a language and a gender, the list opens as wide as its
    // entries, and a screen reader is told the whole choice.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(VoiceBoxCharacters);
    // The box's accessible description follows its current text, so the whole voice label is read
    // even when the box shows only part of it.
    connect(box, &QComboBox::currentTextChanged, box, &QComboBox::setAccessibleDescription);
}

void OptionsDialog::nameControls()
{
    // The labels of the form are their fields' buddies, so a screen reader says
    // them; these controls need more than their label or have none.
    scroll->setAccessibleName(tr("Настройки"));
    allVoices->setAccessibleName(tr("Всички гласове на гласовия модул"));
    fontSize->setAccessibleDescription(tr("Най-малката стойност е размерът по подразбиране"));
    defaultZoom->setAccessibleDescription(
        tr("Стъпки на „Увеличи текста“ при отваряне на прозорец, от %1 до %2; 0 е обичайният размер")
            .arg(ReaderOptions::MinZoom)
            .arg(ReaderOptions::MaxZoom));
    rate->setAccessibleDescription(
        tr("От %1 до %2; 0 е обичайната скорост").arg(ReaderOptions::MinRate).arg(ReaderOptions::MaxRate));
    keepVerseNumbers->setAccessibleDescription(tr("При копиране с препратка"));
}

bool OptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only a field without the focus passes the wheel on; a focused field turns as usual.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() && !static_cast<QWidget *>(watched)->hasFocus()) {
        // Ignored, the wheel goes on to the scroll area around the fields.
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::listVoices()
{
    // Grouped by language, the languages in Bulgarian alphabetical order.
    const bool folded = !allVoices->isChecked();
    // Folded whenever the all-voices box is off; `voices` itself stays whole.
    QList<VoiceCatalogue::Entry> entries = VoiceCatalogue::offered(voices, folded);
    QHash<QLocale::Language, QString> languageNames;
    QHash<int, int> perLanguageAndGender;
    for (const VoiceCatalogue::Entry &entry : std::as_const(entries)) {
        if (!languageNames.contains(entry.language))
            languageNames.insert(entry.language, LanguageName::bulgarian(entry.language));
        // Counts the voices of each language and gender pair, so that a gender with a single voice
        // in a language can be named by its gender.
        ++perLanguageAndGender[int(entry.language) * 4 + int(entry.gender)];
    }
    QCollator collator{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
    // Only the language names are compared, with Bulgarian collation; stable_sort keeps the
    // catalogue's order among the voices of one language.
    std::stable_sort(entries.begin(), entries.end(), [&](const auto &a, const auto &b) {
        return collator.compare(languageNames.value(a.language), languageNames.value(b.language)) < 0;
    });
    shownVoices.clear();
    for (const VoiceCatalogue::Entry &entry : std::as_const(entries)) {
        // A language's one male and one female voice go by their gender; others by name.
        QString which = entry.name;
        // Only while folded: a language with one male voice lists it as "мъжки глас", and two
        // female voices in one language both keep their names.
        if (folded && perLanguageAndGender.value(int(entry.language) * 4 + int(entry.gender)) == 1) {
            if (entry.gender == VoiceCatalogue::Gender::Male)
                which = tr("мъжки глас");
            else if (entry.gender == VoiceCatalogue::Gender::Female)
                which = tr("женски глас");
        }
        shownVoices.append(
            {entry.name, languageNames.value(entry.language) + QStringLiteral(" — ") + which, entry.language});
    }
}

void OptionsDialog::fillVoices(QComboBox *box, const QString &automaticText)
{
    box->clear();
    // The automatic choice comes first, with empty data; options() reads empty as no particular
    // voice.
    box->addItem(automaticText, QString());
    for (qsizetype i = 0; i < shownVoices.size(); ++i) {
        const ShownVoice &shown = shownVoices.at(i);
        // The list is sorted by language, so a separator falls only where the language changes;
        // separators are items too, which is why voices are found by data and not by index.
        if (i > 0 && shownVoices.at(i - 1).language != shown.language)
            box->insertSeparator(box->count());
        box->addItem(shown.label, shown.name);
    }
    // The popup opens as wide as its widest entry even when the box itself is narrower.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0));
}

QString OptionsDialog::labelOf(const QString &name) const
{
    for (const VoiceCatalogue::Voice &known : voices) {
        if (known.name == name)
            return LanguageName::bulgarian(known.locale.language()) + QStringLiteral(" — ") + name;
    }
    return name;
}

void OptionsDialog::selectVoice(QComboBox *box, const QString &name) const
{
    // An empty name matches the automatic first item, whose data is an empty string.
    int index = box->findData(name);
    if (index < 0) {
        // A voice stored earlier that the list does not show (a variant), or that the
        // engine does not offer now (or not yet): kept, so saving the dialog does not
        // lose it.
        box->addItem(labelOf(name), name);
        // The added item is last, after any separators, and is found by findData the next time.
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

QString OptionsDialog::voiceOf(const QComboBox *box)
{
    // An empty string means the box is on its automatic first item.
    return box->currentData().toString();
}

void OptionsDialog::setVoices(const QList<VoiceCatalogue::Voice> &voiceList)
{
    // Read before the list is replaced, so the rebuild keeps the current choices, even a voice the
    // new list lacks.
    const ReaderOptions kept = options();
    voices = voiceList;
    setOptions(kept);
}

void OptionsDialog::setOptions(const ReaderOptions &value)
{
    filling = true;
    systemFont->setChecked(value.fontFamily.isEmpty());
    fontFamily->setEnabled(!value.fontFamily.isEmpty());
    if (!value.fontFamily.isEmpty())
        fontFamily->setCurrentFont(QFont(value.fontFamily));
    // A stored size of 0 shows as the special "default" value at the minimum.
    fontSize->setValue(value.fontSize == 0 ? fontSize->minimum() : value.fontSize);
    lineSpacing->setValue(value.lineSpacing);
    defaultZoom->setValue(value.defaultZoom);
    theme->setCurrentIndex(theme->findData(int(value.theme)));
    listVoices();
    fillVoices(voice, voices.isEmpty() ? tr("Според езика на текста (гласовете още се подготвят)")
                                       : tr("Според езика на текста"));
    selectVoice(voice, value.voice);
    for (int i = 0; i < translationVoices.size(); ++i) {
        fillVoices(translationVoices.at(i), tr("Като общия глас"));
        // A translation missing from the map gives an empty name, which selects "Като общия глас".
        selectVoice(translationVoices.at(i), value.translationVoices.value(translations.at(i)));
    }
    // Keeps the voices of translations that have no box here, so options() hands them back
    // unchanged.
    otherTranslationVoices = value.translationVoices;
    for (const QString &name : std::as_const(translations))
        otherTranslationVoices.remove(name);
    rate->setValue(value.rate);
    continueToNextChapter->setChecked(value.continueToNextChapter);
    keepVerseNumbers->setChecked(value.keepVerseNumbers);
    filling = false;
    // One emission after every field is set, since the edit handler stayed silent while `filling`
    // was true.
    emit optionsEdited(options());
}

ReaderOptions OptionsDialog::options() const
{
    ReaderOptions value;
    value.fontFamily = systemFont->isChecked() ? QString() : fontFamily->currentFont().family();
    // The minimum is the "default" special value and is stored as 0.
    value.fontSize = fontSize->value() == fontSize->minimum() ? 0 : fontSize->value();
    value.lineSpacing = lineSpacing->value();
    value.defaultZoom = defaultZoom->value();
    // The theme is read from the current item's data, set from ColourTheme when the items were
    // added.
    value.theme = ColourTheme(theme->currentData().toInt());
    value.voice = voiceOf(voice);
    // Starts from the translations without a box, then adds each box's choice; a box left on its
    // automatic item leaves that translation out of the map.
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
