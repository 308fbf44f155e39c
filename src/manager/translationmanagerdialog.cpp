/*
 * Shows and drives the translation manager: choosing a module source, filtering its modules by
 * language and text, installing, updating or removing the translations imported from them, and
 * adding, editing or removing sources. The dialog keeps the current source's module list in
 * m_modules and rebuilds the language box and the module tree from that copy. All work is asked of
 * the TranslationManager, whose stateChanged, progress, failed, modulesChanged, finished and
 * installed signals become progress text, status messages and button states. updateButtons is the
 * only place that enables controls, so each refill and state change ends in it. Downloads wait for
 * a one-time disclaimer consent, and a static hook can stand in for the source editor.
 */
#include "translationmanagerdialog.h"

#include "core/readeroptions.h"
#include "display/clearbutton.h"
#include "display/dialogs.h"
#include "display/languagename.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFont>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Wide enough for a source's name and the start of its address.
constexpr int SourceBoxCharacters = 24;
// Most languages' names ("английски (en)"); the list opens as wide as the longest.
constexpr int LanguageBoxCharacters = 18;
// A word or two of a name or a description, at the dialog's smallest.
constexpr int FilterCharacters = 16;
// The module tree's minimum height, in lines of its font.
constexpr int ModuleTreeLines = 10;
// A source's address in its editor, "https://…/pub/sword/raw" whole.
constexpr int AddressCharacters = 50;
// The size the dialog opens at, in the dialog's font, where the screen has room.
constexpr int RoomyWidthCharacters = 120;
constexpr int RoomyHeightLines = 32;

// A single hook shared by every dialog, built on first use. While it holds a function,
// editSourceDialog returns that function's answer instead of opening an editor.
TranslationManagerDialog::SourceHook &sourceHook()
{
    static TranslationManagerDialog::SourceHook hook;
    return hook;
}

// With auto-default off, none of these buttons becomes the dialog's default on focus and takes
// Enter. Enter in the module tree then reaches itemActivated.
QPushButton *makeButton(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

// Red that reads on the window's own colours: the dark theme's warning red on a
// dark window, the light one's on a light window.
QString errorStyle(const QWidget *widget)
{
    // Lightness runs from 0 to 255, so any window colour below the midpoint counts as dark.
    const bool dark = widget->palette().color(QPalette::Window).lightness() < 128;
    const RgbColour red = dark ? ReaderPalette::dark().warningText : RgbColour{180, 0, 0};
    return QStringLiteral("color: %1;").arg(red.css());
}

} // namespace

namespace ManagerTexts {

// A code that LanguageName has no name for is shown bare, so the cell is never empty for a known
// code.
QString languageName(const QString &code)
{
    const QString name = LanguageName::ofCode(code);
    return name.isEmpty() ? code : QStringLiteral("%1 (%2)").arg(name, code);
}

// Zero or negative sizes show nothing. Below 1 MiB the size is whole KiB rounded up: 1 byte shows
// 1 and 1025 bytes show 2. From 1 MiB on it is MiB with one decimal, so 1572864 bytes show 1,5
// with the Bulgarian comma.
QString size(qint64 bytes)
{
    if (bytes <= 0)
        return {};
    // A fixed locale keeps the digits' separators matching the Bulgarian units, whatever the
    // system locale is.
    const QLocale bulgarian(QLocale::Bulgarian, QLocale::Bulgaria);
    constexpr qint64 kib = 1024;
    if (bytes < kib * kib)
        return QStringLiteral("%1 КБ").arg(bulgarian.toString((bytes + kib - 1) / kib));
    return QStringLiteral("%1 МБ").arg(bulgarian.toString(double(bytes) / double(kib * kib), 'f', 1));
}

// Name and address, with a marker added when isSecure rejects the address, so plain connections
// stand out in the box.
QString sourceLabel(const SwordSource &source)
{
    const QString label = QStringLiteral("%1 — %2").arg(source.name, source.url);
    return source.isSecure() ? label : QStringLiteral("%1 (без шифроване)").arg(label);
}

// The checks run from most to least specific: an imported module never falls through to the texts
// for modules only present in SWORD. A module none of the flags marks gets an empty cell.
QString state(const RemoteModule &module)
{
    if (module.imported && module.updateAvailable)
        return QStringLiteral("Внесен, има по-нова версия");
    if (module.imported)
        return QStringLiteral("Внесен");
    if (module.updateAvailable)
        return QStringLiteral("В системата на SWORD в по-стара версия — може да се добави в Lumaris");
    if (module.installed)
        return QStringLiteral("Налично в системата на SWORD — може да се добави в Lumaris");
    return {};
}

} // namespace ManagerTexts

// Replaces the hook for every dialog, present and future; an empty hook brings the real editor
// back.
void TranslationManagerDialog::setSourceHook(SourceHook hook)
{
    sourceHook() = std::move(hook);
}

// Builds the controls and lays them out top to bottom, then sizes the dialog and wires the
// controls and the manager's signals. It ends by filling the sources and applying the manager's
// current state.
TranslationManagerDialog::TranslationManagerDialog(TranslationManager *manager, QWidget *parent)
    : QDialog(parent)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("translationManagerDialog"));
    setWindowTitle(tr("Управление на преводите"));

    m_sourceBox = new QComboBox(this);
    m_sourceBox->setObjectName(QStringLiteral("sourceBox"));
    // A source's label holds its whole address ("CrossWire — https://…/pub/sword/raw"):
    // sized to it, the box pushed the dialog past the screen at 150 % and 200 %.
    // The box is as wide as a short name, grows with the dialog, and its list
    // opens as wide as its entries.
    m_sourceBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // At least 24 average characters; the box then grows with the dialog's width.
    m_sourceBox->setMinimumContentsLength(SourceBoxCharacters);
    m_addSourceButton = makeButton(QStringLiteral("addSourceButton"), tr("Добави…"), this);
    m_addSourceButton->setToolTip(tr("Добавя хранилище с модули по име и адрес"));
    m_editSourceButton = makeButton(QStringLiteral("editSourceButton"), tr("Промени…"), this);
    m_editSourceButton->setToolTip(tr("Променя името или адреса на избраното хранилище"));
    m_deleteSourceButton = makeButton(QStringLiteral("deleteSourceButton"), tr("Премахни"), this);
    m_deleteSourceButton->setToolTip(tr("Премахва избраното хранилище от списъка"));
    m_refreshButton = makeButton(QStringLiteral("refreshButton"), tr("Обнови списъка"), this);
    m_refreshButton->setToolTip(tr("Изтегля наново списъка с модули на хранилището"));

    // The source's buttons under its box, so the dialog fits a screen at 200 %
    // (1280 x 1024 is then 640 x 512).
    auto *sourceRow = new QHBoxLayout;
    auto *sourceLabel = new QLabel(tr("&Хранилище:"), this);
    sourceLabel->setBuddy(m_sourceBox);
    sourceRow->addWidget(sourceLabel);
    sourceRow->addWidget(m_sourceBox, 1);
    auto *sourceButtonRow = new QHBoxLayout;
    sourceButtonRow->addWidget(m_addSourceButton);
    sourceButtonRow->addWidget(m_editSourceButton);
    sourceButtonRow->addWidget(m_deleteSourceButton);
    // The stretch pushes the refresh button to the right edge, apart from the three editing
    // buttons.
    sourceButtonRow->addStretch(1);
    sourceButtonRow->addWidget(m_refreshButton);

    m_languageBox = new QComboBox(this);
    m_languageBox->setObjectName(QStringLiteral("languageBox"));
    m_languageBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_languageBox->setMinimumContentsLength(LanguageBoxCharacters);
    m_filterEdit = new QLineEdit(this);
    m_filterEdit->setObjectName(QStringLiteral("filterEdit"));
    m_filterEdit->setPlaceholderText(tr("част от името или описанието"));
    enableClearButton(m_filterEdit);
    // Sixteen average characters of the edit's own font, so the field never shrinks below a word
    // or two.
    m_filterEdit->setMinimumWidth(m_filterEdit->fontMetrics().averageCharWidth() * FilterCharacters);
    auto *filterRow = new QHBoxLayout;
    auto *languageLabel = new QLabel(tr("&Език:"), this);
    languageLabel->setBuddy(m_languageBox);
    auto *filterLabel = new QLabel(tr("&Търсене:"), this);
    filterLabel->setBuddy(m_filterEdit);
    filterRow->addWidget(languageLabel);
    filterRow->addWidget(m_languageBox);
    // A 12-pixel gap keeps the language pair and the search pair visibly apart.
    filterRow->addSpacing(12);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filterEdit, 1);

    m_moduleTree = new QTreeWidget(this);
    m_moduleTree->setObjectName(QStringLiteral("moduleTree"));
    m_moduleTree->setRootIsDecorated(false);
    m_moduleTree->setUniformRowHeights(true);
    m_moduleTree->setAlternatingRowColors(true);
    m_moduleTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_moduleTree->setHeaderLabels(
        {tr("Език"), tr("Модул"), tr("Описание"), tr("Версия"), tr("Размер"), tr("Състояние")});
    // Only the description column takes spare width. With stretchLastSection off, the state column
    // keeps its content width instead of stretching too.
    m_moduleTree->header()->setSectionResizeMode(DescriptionColumn, QHeaderView::Stretch);
    m_moduleTree->header()->setStretchLastSection(false);
    // At least ten lines of text tall, even when the dialog is made small.
    m_moduleTree->setMinimumHeight(m_moduleTree->fontMetrics().height() * ModuleTreeLines);

    m_installButton = makeButton(QStringLiteral("installButton"), tr("Инсталирай"), this);
    m_installButton->setToolTip(tr("Изтегля модула и го внася като превод, който веднага се появява в менюто "
                                   "„Покажи превод“"));
    m_removeButton = makeButton(QStringLiteral("removeButton"), tr("Изтрий превода"), this);
    m_removeButton->setToolTip(tr("Изтрива файла на превода, внесен от модула"));
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(m_installButton);
    actionRow->addWidget(m_removeButton);
    actionRow->addStretch(1);

    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 100 shows a determinate bar; stateChanged and showProgress switch to 0 to 0
    // for the busy animation.
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_cancelButton = makeButton(QStringLiteral("cancelButton"), tr("Прекъсни"), this);
    m_cancelButton->setToolTip(tr("Прекъсва изтеглянето; вече внесените преводи остават непроменени"));
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progressBar, 1);
    progressRow->addWidget(m_cancelButton);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Затвори"));
    // The Close button rejects, so Close, Escape and the title bar's close all end the dialog the
    // same way.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sourceRow);
    layout->addLayout(sourceButtonRow);
    layout->addLayout(filterRow);
    layout->addWidget(m_moduleTree, 1);
    layout->addLayout(actionRow);
    layout->addWidget(m_progressLabel);
    layout->addLayout(progressRow);
    layout->addWidget(m_statusLabel);
    layout->addWidget(buttons);
    // Runs after every control exists, since it sets names and descriptions on them.
    nameControls();
    // Roomy where the screen has it; never more than the screen, at any scale.
    const QSize roomy =
        QSize(fontMetrics().averageCharWidth() * RoomyWidthCharacters, fontMetrics().height() * RoomyHeightLines)
            .expandedTo(minimumSizeHint());
    // The parent's screen sizes the dialog for where it opens. Without a parent the primary screen
    // is used, and with no screen at all the roomy size stands unbounded.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Nine tenths of the screen leave room for the frame and the title bar.
    resize(screen ? roomy.boundedTo(screen->availableGeometry().size() * 9 / 10) : roomy);

    // A source change saves the choice, refreshes the cached list, and rebuilds both the language
    // box and the tree from it.
    connect(m_sourceBox, &QComboBox::currentIndexChanged, this, [this] {
        // The whole address, which the box may be too narrow to show.
        m_sourceBox->setToolTip(m_sourceBox->currentText());
        // What was said of the source before is not said of this one.
        showStatus(QString(), false);
        // An empty box, where no source exists, is never remembered.
        if (!currentSource().isEmpty())
            m_manager->rememberSource(currentSource());
        m_modules = m_manager->modules(currentSource());
        fillLanguages();
        fillModules();
        // A source with no list yet is loaded at once, but only while the manager is idle.
        if (m_modules.isEmpty() && !currentSource().isEmpty() && m_manager->state() == TranslationManager::State::Idle)
            m_manager->loadModules(currentSource());
    });
    connect(m_addSourceButton, &QPushButton::clicked, this, &TranslationManagerDialog::addSource);
    connect(m_editSourceButton, &QPushButton::clicked, this, &TranslationManagerDialog::editSource);
    connect(m_deleteSourceButton, &QPushButton::clicked, this, &TranslationManagerDialog::deleteSource);
    connect(m_refreshButton, &QPushButton::clicked, this, &TranslationManagerDialog::refreshSource);
    connect(m_languageBox, &QComboBox::currentIndexChanged, this, &TranslationManagerDialog::fillModules);
    connect(m_filterEdit, &QLineEdit::textChanged, this, &TranslationManagerDialog::fillModules);
    connect(m_moduleTree, &QTreeWidget::currentItemChanged, this, &TranslationManagerDialog::updateButtons);
    // Activation (Enter or a double-click) goes through the install button's enabled state, so the
    // tree cannot start an install the button would refuse.
    connect(m_moduleTree, &QTreeWidget::itemActivated, this, [this] {
        if (m_installButton->isEnabled())
            installModule();
    });
    connect(m_installButton, &QPushButton::clicked, this, &TranslationManagerDialog::installModule);
    connect(m_removeButton, &QPushButton::clicked, this, &TranslationManagerDialog::removeModule);
    // Cancel goes straight to the manager; the dialog learns the result only through stateChanged.
    connect(m_cancelButton, &QPushButton::clicked, m_manager, &TranslationManager::cancel);

    connect(m_manager, &TranslationManager::stateChanged, this, &TranslationManagerDialog::stateChanged);
    connect(m_manager, &TranslationManager::progress, this, &TranslationManagerDialog::showProgress);
    connect(m_manager, &TranslationManager::failed, this,
            [this](const QString &message) { showStatus(message, true); });
    // The signal names the source it concerns, and lists for any other source are ignored. The
    // hint for an empty list appears only when no other status is shown, so it never hides a
    // failure message.
    connect(m_manager, &TranslationManager::modulesChanged, this, [this](const QString &source) {
        if (source != currentSource())
            return;
        m_modules = m_manager->modules(source);
        fillLanguages();
        fillModules();
        if (m_modules.isEmpty() && m_statusLabel->text().isEmpty())
            showStatus(tr("Списъкът с модули на това хранилище още не е изтеглен. Натиснете „Обнови списъка“."), false);
    });
    connect(m_manager, &TranslationManager::finished, this, [this](bool success) {
        // std::exchange reads and clears the flag in one step. Only the first finished signal
        // after a refresh started from idle is announced, and only when it succeeded.
        if (!std::exchange(m_announceRefresh, false) || !success)
            return;
        const qsizetype count = m_manager->modules(currentSource()).size();
        // One module takes the singular sentence; any other count, zero included, takes the
        // plural.
        showStatus(count == 1
                       ? tr("Списъкът на хранилището „%1“ е обновен: 1 Библия.").arg(currentSource())
                       : tr("Списъкът на хранилището „%1“ е обновен: %2 Библии.").arg(currentSource()).arg(count),
                   false);
    });
    connect(m_manager, &TranslationManager::installed, this, [this](const QString &name, const QString &path) {
        showStatus(tr("Модулът „%1“ е внесен като %2. Вече е в менюто „Покажи превод“ на всеки прозорец.")
                       .arg(name, QDir::toNativeSeparators(path)),
                   false);
        emit translationsChanged();
        // The list learns that the module is imported now.
        m_manager->loadModules(currentSource());
    });

    // fillSources emits the source change, which loads the list. stateChanged then sets the bar
    // and buttons for whatever state the manager is already in.
    fillSources(m_manager->rememberedSource());
    stateChanged(m_manager->state());
}

// Gives screen readers the names and descriptions that labels and button texts do not already
// provide.
void TranslationManagerDialog::nameControls()
{
    // The source, language and search fields are named by their labels (buddies),
    // the buttons by their texts.
    m_sourceBox->setAccessibleDescription(tr("Хранилището, от което се изтеглят модулите"));
    m_moduleTree->setAccessibleName(tr("Модули на хранилището"));
    m_moduleTree->setAccessibleDescription(
        tr("Библиите на избраното хранилище с език, описание, версия, размер и състояние; Enter инсталира"));
    m_progressBar->setAccessibleName(tr("Напредък на изтеглянето"));
    m_statusLabel->setAccessibleName(tr("Съобщение"));
    // The cancel button's description reuses its tooltip, so both say the same.
    m_cancelButton->setAccessibleDescription(m_cancelButton->toolTip());
}

void TranslationManagerDialog::selectSource(const QString &name)
{
    // Looks a source up by its name, stored as item data, not by the shown label; an unknown name
    // leaves the selection as it is.
    const int index = m_sourceBox->findData(name);
    if (index >= 0)
        m_sourceBox->setCurrentIndex(index);
}

QString TranslationManagerDialog::currentSource() const
{
    // Empty when the box has no sources.
    return m_sourceBox->currentData().toString();
}

// Searches only the rows currently shown, so a module hidden by the filters is reported as not
// found.
bool TranslationManagerDialog::selectModule(const QString &name)
{
    for (int i = 0; i < m_moduleTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_moduleTree->topLevelItem(i);
        // Matches the name stored under UserRole, not the column's text.
        if (item->data(NameColumn, Qt::UserRole).toString() == name) {
            m_moduleTree->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

QString TranslationManagerDialog::currentModule() const
{
    const QTreeWidgetItem *item = m_moduleTree->currentItem();
    return item ? item->data(NameColumn, Qt::UserRole).toString() : QString();
}

// The pointer points into m_modules and stays valid only until m_modules is next replaced.
const RemoteModule *TranslationManagerDialog::module(const QString &name) const
{
    for (const RemoteModule &entry : m_modules) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

void TranslationManagerDialog::fillSources(const QString &select)
{
    // An empty select keeps the source currently chosen.
    const QString keep = select.isEmpty() ? currentSource() : select;
    {
        // Signals are blocked while the box is cleared and refilled, so the passing indices start
        // no reloads. The single emission after the block stands for all of them.
        const QSignalBlocker blocker(m_sourceBox);
        m_sourceBox->clear();
        for (const SwordSource &source : m_manager->sources())
            m_sourceBox->addItem(ManagerTexts::sourceLabel(source), source.name);
        // findData gives -1 for a source that is gone, and max turns that into the first entry.
        m_sourceBox->setCurrentIndex(std::max(0, m_sourceBox->findData(keep)));
        // The drop-down list opens as wide as the longest label, even though the box itself is
        // narrow.
        m_sourceBox->view()->setMinimumWidth(m_sourceBox->view()->sizeHintForColumn(0));
    }
    // The handler runs here even when the index stays the same, as after an edit that keeps the
    // source's place. That way the tooltip, the module list and the remembered source follow the
    // new entries.
    emit m_sourceBox->currentIndexChanged(m_sourceBox->currentIndex());
    updateButtons();
}

void TranslationManagerDialog::fillLanguages()
{
    // The language chosen before is kept by its code; a code no longer offered falls back to the
    // first entry.
    const QString keep = m_languageBox->currentData().toString();
    const QSignalBlocker blocker(m_languageBox);
    m_languageBox->clear();
    // The first entry carries an empty code, which findData falls back to.
    m_languageBox->addItem(tr("Всички езици"), QString());
    for (const QString &code : ModuleList::languages(m_modules))
        m_languageBox->addItem(ManagerTexts::languageName(code), code);
    m_languageBox->setCurrentIndex(std::max(0, m_languageBox->findData(keep)));
    m_languageBox->view()->setMinimumWidth(m_languageBox->view()->sizeHintForColumn(0));
}

// Rebuilds the rows from m_modules under the chosen language and the trimmed search text, keeping
// the current module when it is still shown. With signals blocked, updateButtons runs once at the
// end instead of once per row.
void TranslationManagerDialog::fillModules()
{
    const QString keep = currentModule();
    const QSignalBlocker blocker(m_moduleTree);
    m_moduleTree->clear();
    const QList<RemoteModule> shown =
        ModuleList::filter(m_modules, m_languageBox->currentData().toString(), m_filterEdit->text().trimmed());
    for (const RemoteModule &entry : shown) {
        auto *item = new QTreeWidgetItem(m_moduleTree);
        item->setText(LanguageColumn, ManagerTexts::languageName(entry.language));
        item->setText(NameColumn, entry.name);
        // The name is stored under UserRole as well, so lookups do not depend on the displayed
        // text.
        item->setData(NameColumn, Qt::UserRole, entry.name);
        item->setText(DescriptionColumn, entry.description);
        item->setToolTip(DescriptionColumn, entry.description);
        item->setText(VersionColumn, entry.version);
        item->setText(SizeColumn, ManagerTexts::size(entry.size));
        item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(StateColumn, ManagerTexts::state(entry));
        // Imported modules show their name in bold.
        if (entry.imported) {
            QFont font = item->font(NameColumn);
            font.setBold(true);
            item->setFont(NameColumn, font);
        }
        if (!entry.importedPath.isEmpty())
            item->setToolTip(StateColumn, QDir::toNativeSeparators(entry.importedPath));
        if (entry.name == keep)
            m_moduleTree->setCurrentItem(item);
    }
    // The description column is left out because it stretches to fill the rest.
    for (int column : {LanguageColumn, NameColumn, VersionColumn, SizeColumn, StateColumn})
        m_moduleTree->resizeColumnToContents(column);
    updateButtons();
}

void TranslationManagerDialog::updateButtons()
{
    // While the manager is busy, every control here is disabled except cancel.
    const bool idle = m_manager->state() == TranslationManager::State::Idle;
    const bool haveSource = !currentSource().isEmpty();
    m_sourceBox->setEnabled(idle);
    m_addSourceButton->setEnabled(idle);
    m_editSourceButton->setEnabled(idle && haveSource);
    m_deleteSourceButton->setEnabled(idle && haveSource);
    m_refreshButton->setEnabled(idle && haveSource);
    const RemoteModule *chosen = module(currentModule());
    const bool update = chosen && chosen->imported && chosen->updateAvailable;
    m_installButton->setText(update ? tr("Обнови превода") : tr("Инсталирай"));
    // Install needs a module that is not imported, or an imported one with an update. For example,
    // an imported, up-to-date module leaves install disabled and remove enabled.
    m_installButton->setEnabled(idle && chosen && (!chosen->imported || update));
    m_removeButton->setEnabled(idle && chosen && chosen->imported);
    // Cancel is offered only while refreshing or installing; during Cancelling it is off, so it
    // cannot be pressed twice.
    m_cancelButton->setEnabled(m_manager->state() == TranslationManager::State::Refreshing ||
                               m_manager->state() == TranslationManager::State::Installing);
}

void TranslationManagerDialog::showStatus(const QString &text, bool error)
{
    // An empty style sheet brings back the label's normal colour.
    m_statusLabel->setStyleSheet(error ? errorStyle(this) : QString());
    m_statusLabel->setText(text);
}

void TranslationManagerDialog::showProgress(qint64 bytes, qint64 total, int percent, const QString &message)
{
    // A negative percent means the total is unknown, so the bar switches to its busy animation.
    if (percent >= 0) {
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(percent);
    } else {
        m_progressBar->setRange(0, 0);
    }
    QString text = message;
    // Sizes are added only once bytes are known. For example, 512000 of 2097152 bytes reads as 500
    // КБ от 2,0 МБ after the message.
    if (bytes > 0) {
        text +=
            QStringLiteral(" ") + (total > 0 ? tr("%1 от %2").arg(ManagerTexts::size(bytes), ManagerTexts::size(total))
                                             : ManagerTexts::size(bytes));
    }
    m_progressLabel->setText(text);
}

void TranslationManagerDialog::stateChanged(TranslationManager::State state)
{
    switch (state) {
    case TranslationManager::State::Idle:
        // Idle resets the bar to empty and clears the progress text.
        m_progressBar->setRange(0, 100);
        m_progressBar->setValue(0);
        m_progressLabel->clear();
        break;
    case TranslationManager::State::Refreshing:
    case TranslationManager::State::Installing:
        m_progressBar->setRange(0, 0);
        break;
    // Cancelling leaves the bar as it was and only changes the text.
    case TranslationManager::State::Cancelling:
        m_progressLabel->setText(tr("Прекъсване…"));
        break;
    }
    updateButtons();
}

bool TranslationManagerDialog::confirmDownloads()
{
    // True once consent was given, whether now or earlier. No is the default button, so Enter
    // declines.
    if (m_manager->isDisclaimerConfirmed())
        return true;
    if (Dialogs::question(this, tr("Изтегляне на модули"), TranslationManager::disclaimerText(),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        showStatus(tr("Без вашето съгласие модули не се изтеглят."), false);
        return false;
    }
    // Not saved, the answer still holds until the program ends.
    if (!m_manager->confirmDisclaimer(true))
        showStatus(tr("Съгласието не може да бъде записано в настройките: ще бъде поискано отново при следващото "
                      "пускане на програмата."),
                   true);
    return true;
}

void TranslationManagerDialog::refreshSource()
{
    if (currentSource().isEmpty() || !confirmDownloads())
        return;
    showStatus(QString(), false);
    // The success message is only announced for a refresh that starts from idle.
    m_announceRefresh = m_manager->state() == TranslationManager::State::Idle;
    m_manager->refresh(currentSource());
}

void TranslationManagerDialog::installModule()
{
    const QString name = currentModule();
    if (name.isEmpty() || !confirmDownloads())
        return;
    showStatus(QString(), false);
    // The outcome arrives later, through the installed or failed signal.
    m_manager->install(currentSource(), name);
}

void TranslationManagerDialog::removeModule()
{
    const RemoteModule *chosen = module(currentModule());
    // Does nothing unless the chosen module is imported.
    if (!chosen || !chosen->imported)
        return;
    // The name is copied because chosen points into m_modules, which is replaced below.
    const QString name = chosen->name;
    const QString question = tr("Да бъде ли изтрит преводът от модула „%1“?\n\nФайлът %2 ще бъде изтрит и преводът "
                                "изчезва от всички прозорци. Можете да го инсталирате отново по всяко време.")
                                 .arg(name, QDir::toNativeSeparators(chosen->importedPath));
    if (Dialogs::question(this, tr("Изтриване на превод"), question, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::No) != QMessageBox::Yes)
        return;
    // An empty message means the file was removed.
    const QString error = m_manager->removeTranslation(name);
    if (!error.isEmpty()) {
        showStatus(error, true);
        return;
    }
    showStatus(tr("Преводът от модула „%1“ е изтрит.").arg(name), false);
    // The list is read again from the manager, so the tree drops the module's imported state at
    // once.
    m_modules = m_manager->modules(currentSource());
    fillModules();
    emit translationsChanged();
}

std::optional<SwordSource> TranslationManagerDialog::editSourceDialog(const SwordSource &initial, const QString &title)
{
    // A set hook answers in place of the editor.
    if (sourceHook())
        return sourceHook()(initial);
    // The editor lives on the stack and runs modally. Its widgets are parented to it and deleted
    // with it when this function returns.
    QDialog editor(this);
    editor.setWindowTitle(title);
    auto *name = new QLineEdit(initial.name, &editor);
    auto *url = new QLineEdit(initial.url, &editor);
    url->setPlaceholderText(QStringLiteral("https://…, http://… или ftp://…"));
    url->setMinimumWidth(url->fontMetrics().averageCharWidth() * AddressCharacters);
    auto *problem = new QLabel(&editor);
    problem->setStyleSheet(errorStyle(&editor));
    problem->setWordWrap(true);
    // What an address without https:// means, said while it is typed.
    auto *plain = new QLabel(tr("Връзката по http:// и ftp:// не е шифрована: някой в същата мрежа може да "
                                "подмени изтегляното. Предпочитайте https://."),
                             &editor);
    plain->setObjectName(QStringLiteral("plainWarning"));
    plain->setWordWrap(true);
    // The warning shows only for a non-empty address that isSecure rejects. The name plays no part
    // in it, so it is left empty.
    const auto showPlain = [plain, url] {
        plain->setVisible(!url->text().trimmed().isEmpty() &&
                          !SwordSource{QString(), url->text().trimmed()}.isSecure());
    };
    showPlain();
    connect(url, &QLineEdit::textChanged, plain, showPlain);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &editor);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Запази"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отказ"));
    auto *form = new QFormLayout(&editor);
    form->addRow(tr("&Име:"), name);
    form->addRow(tr("&Адрес:"), url);
    form->addRow(plain);
    form->addRow(problem);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &editor, &QDialog::reject);
    // Save validates first: any message keeps the editor open and shows the message. The [&]
    // captures are safe to use because the lambda can run only during exec.
    connect(buttons, &QDialogButtonBox::accepted, &editor, [&] {
        const QString check = SwordSource{name->text().trimmed(), url->text().trimmed()}.check();
        if (check.isEmpty())
            editor.accept();
        else
            problem->setText(check);
    });
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    // The values are trimmed exactly as they were when validated.
    return SwordSource{name->text().trimmed(), url->text().trimmed()};
}

void TranslationManagerDialog::addSource()
{
    // A default SwordSource gives empty name and address fields.
    const std::optional<SwordSource> source = editSourceDialog({}, tr("Ново хранилище"));
    if (!source)
        return;
    const QString error = m_manager->addSource(*source);
    if (!error.isEmpty()) {
        showStatus(error, true);
        return;
    }
    // fillSources runs the source-change handler, which clears the status. The confirmation must
    // therefore be set after it.
    fillSources(source->name);
    showStatus(
        tr("Хранилището „%1“ е добавено. Натиснете „Обнови списъка“, за да видите модулите му.").arg(source->name),
        false);
}

void TranslationManagerDialog::editSource()
{
    const QString name = currentSource();
    // A current name missing from the manager's sources opens the editor with an empty address.
    SwordSource initial{name, QString()};
    for (const SwordSource &source : m_manager->sources()) {
        if (source.name == name)
            initial = source;
    }
    const std::optional<SwordSource> edited = editSourceDialog(initial, tr("Промяна на хранилище"));
    // Cancel, or saving unchanged values, does nothing.
    if (!edited || *edited == initial)
        return;
    // The source is updated under its old name, so a rename still finds it.
    const QString error = m_manager->updateSource(name, *edited);
    if (!error.isEmpty()) {
        showStatus(error, true);
        return;
    }
    fillSources(edited->name);
    showStatus(tr("Хранилището „%1“ е променено.").arg(edited->name), false);
}

void TranslationManagerDialog::deleteSource()
{
    const QString name = currentSource();
    if (name.isEmpty())
        return;
    if (Dialogs::question(this, tr("Премахване на хранилище"),
                          tr("Да бъде ли премахнато хранилището „%1“ от списъка? Преводите, внесени от него, "
                             "остават.")
                              .arg(name),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString error = m_manager->removeSource(name);
    if (!error.isEmpty()) {
        showStatus(error, true);
        return;
    }
    // The removed source is gone, so the selection falls back to the first remaining entry.
    fillSources(QString());
    // Set after fillSources, whose handler clears the status.
    showStatus(tr("Хранилището „%1“ е премахнато от списъка.").arg(name), false);
}
