/*
 * Lists notes and narrows them as the reader types. setEntries rebuilds the items, storing each
 * note's id and a case-folded search text in item roles, then applyFilter hides the items lacking
 * a typed word and moves the current item to a shown one. Activating an item in the list, or
 * Return in the filter, emits that note's id.
 */
#include "notespanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Holds the note id that noteActivated reports.
constexpr int kIdRole = Qt::UserRole;
// An entry's reference and text together, case folded, as the filter reads them.
constexpr int kSearchRole = Qt::UserRole + 1;
// Enough of a long note to know it by; the tool tip holds the rest.
constexpr int kShownLength = 160;
} // namespace

NotesPanel::NotesPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notesPanel"));
    setAccessibleName(tr("Бележки"));
    auto *label = new QLabel(tr("&Филтър:"), this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("notesFilter"));
    m_filter->setAccessibleName(tr("Филтър на бележките"));
    m_filter->setPlaceholderText(tr("Дума от бележката или мястото"));
    m_filter->setClearButtonEnabled(true);
    label->setBuddy(m_filter);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("notesList"));
    m_list->setAccessibleName(tr("Списък на бележките"));
    m_list->setWordWrap(true);
    // Wrapped notes differ in height, so items are not given one size.
    m_list->setUniformItemSizes(false);

    connect(m_filter, &QLineEdit::textChanged, this, &NotesPanel::applyFilter);
    connect(m_list, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { emit noteActivated(item->data(kIdRole).toLongLong()); });
    m_filter->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(label);
    filterRow->addWidget(m_filter);
    layout->addLayout(filterRow);
    layout->addWidget(m_list);
    // Focusing the panel puts the cursor in the filter.
    setFocusProxy(m_filter);
}

void NotesPanel::setEntries(const QList<Entry> &entries)
{
    m_list->clear();
    for (const Entry &entry : entries) {
        // Runs of white space, line breaks included, become single spaces; a note longer than 160
        // characters shows its first 160 followed by an ellipsis.
        QString shown = entry.text.simplified();
        if (shown.size() > kShownLength)
            shown = shown.left(kShownLength) + QChar(0x2026);
        auto *item = new QListWidgetItem(QStringLiteral("%1 – %2").arg(entry.reference, shown), m_list);
        item->setData(kIdRole, entry.id);
        // The space keeps the reference's last word and the text's first word from joining into
        // one searchable word.
        item->setData(kSearchRole, QString(entry.reference + QLatin1Char(' ') + entry.text).toCaseFolded());
        item->setToolTip(entry.text);
    }
    applyFilter();
}

void NotesPanel::applyFilter()
{
    // Every typed word must occur somewhere in the search text; an empty filter gives no words,
    // and all_of over none is true, so every item shows. For example, two words show only the
    // notes containing both.
    const QStringList words = m_filter->text().toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QListWidgetItem *firstShown = nullptr;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        const QString haystack = item->data(kSearchRole).toString();
        const bool shown = std::all_of(words.cbegin(), words.cend(),
                                       [&haystack](const QString &word) { return haystack.contains(word); });
        item->setHidden(!shown);
        if (shown && !firstShown)
            firstShown = item;
    }
    // A current item still shown stays current; otherwise the first shown item becomes current, or
    // none when all are hidden.
    if (!m_list->currentItem() || m_list->currentItem()->isHidden())
        m_list->setCurrentItem(firstShown);
}

bool NotesPanel::eventFilter(QObject *watched, QEvent *event)
{
    // From the filter, Return goes to the note chosen in the list and Down walks the list.
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // With no shown current item, Return is left to the filter itself.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_list->currentItem() &&
            !m_list->currentItem()->isHidden()) {
            emit noteActivated(m_list->currentItem()->data(kIdRole).toLongLong());
            return true;
        }
        // Down only moves the focus; the current item chosen by applyFilter stays selected.
        if (key->key() == Qt::Key_Down && m_list->count() > 0) {
            m_list->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
