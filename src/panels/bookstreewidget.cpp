#include "bookstreewidget.h"

#include "core/canontables.h"
#include "core/readeroptions.h"
#include "display/readericon.h"
#include "engine/canon.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>
#include <string_view>

namespace {
// clang-format off
// The tree's own labels: short names, with the books outside the Hebrew canon in brackets.
const char *const kBookLabels[CanonTables::BookCount] = {
    "Битие", "Изход", "Левит", "Числа", "Второзаконие", "Исус Навин", "Съдии", "Рут",
    "1 Царе", "2 Царе", "3 Царе", "4 Царе", "1 Летописи", "2 Летописи", "Ездра", "Неемия",
    "[2 Ездра]", "[Товита]", "[Иудит]", "Естир", "Йов", "Псалми", "Притчи", "Еклисиаст",
    "Песен на песните", "[Премъдрост Соломонова]", "[Исус Сирахов]", "Исая", "Еремия", "Плачът на Еремия",
    "[Послание на Еремия]", "[Варуха]", "Езекиил", "Даниил", "Осия", "Йоил", "Амос", "Авдий",
    "Йона", "Михей", "Наум", "Авакум", "Софония", "Агей", "Захария", "Малахия",
    "[1 Макавей]", "[2 Макавей]", "[3 Макавей]", "[3 Ездра]",
    "Матей", "Марк", "Лука", "Йоан", "Деяния", "Яков", "1 Петър", "2 Петър",
    "1 Йоан", "2 Йоан", "3 Йоан", "Юда", "Римляни", "1 Коринтяни", "2 Коринтяни", "Галатяни",
    "Ефесяни", "Филипяни", "Колосяни", "1 Солунци", "2 Солунци", "1 Тимотей", "2 Тимотей", "Тит",
    "Филимон", "Евреи", "Откровение",
};
// clang-format on

constexpr int kOldTestamentBooks = CanonTables::FirstNewTestamentBook - 1;
constexpr int kPsalms = CanonTables::PsalmsBook;
constexpr int kDaniel = 34;

QColor toColour(const RgbColour &rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QFont boldFont()
{
    QFont font;
    font.setWeight(QFont::Bold);
    return font;
}
} // namespace

BooksTreeWidget::BooksTreeWidget()
    : QTreeWidget(nullptr)
{
    setColumnCount(1);
    setHeaderLabel(tr("Книги:"));
    // The one column always fills the view, so there is never a horizontal scroll bar.
    header()->setStretchLastSection(true);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);

    const QIcon oldBooks(QStringLiteral(":/images/oldbooks.png"));
    const QIcon newBooks(QStringLiteral(":/images/newbooks.png"));

    // The items are made before they join the tree, so the view takes them in at once
    // instead of one by one.
    oldTestamentItem = new QTreeWidgetItem(QStringList(tr("Стар Завет")));
    newTestamentItem = new QTreeWidgetItem(QStringList(tr("Нов Завет")));
    for (QTreeWidgetItem *testamentItem : {oldTestamentItem, newTestamentItem})
        testamentItem->setFont(0, boldFont());
    oldTestamentItem->setIcon(0, oldBooks);
    newTestamentItem->setIcon(0, newBooks);

    oldChapterIcon = readerIcon(QStringLiteral(":/images/oldbook.png"));
    newChapterIcon = readerIcon(QStringLiteral(":/images/newbook.png"));
    for (int index = 0; index < CanonTables::BookCount; ++index) {
        const bool oldTestament = index < kOldTestamentBooks;
        auto *bookItem = new QTreeWidgetItem(oldTestament ? oldTestamentItem : newTestamentItem,
                                             QStringList(tr(kBookLabels[index])));
        bookItem->setIcon(0, oldTestament ? oldBooks : newBooks);
        bookItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        if (index + 1 == kPsalms)
            bookItem->setFont(0, boldFont());
    }
    // Every way a reader opens a book (arrow, keys, double click) passes through
    // this signal; code that opens books goes through expandItem() or setExpanded()
    // too, since QTreeView::expandAll() may open them without it.
    connect(this, &QTreeWidget::itemExpanded, this, &BooksTreeWidget::ensureChapters);

    addTopLevelItems({oldTestamentItem, newTestamentItem});
    oldTestamentItem->setExpanded(true);
    newTestamentItem->setExpanded(true);
    recolour();
}

void BooksTreeWidget::recolour()
{
    if (!oldTestamentItem)
        return; // a change while the view is being made
    // The items stand on the view's base colour: light or dark as the theme made it.
    const QColor base = palette().color(QPalette::Base);
    const ReaderPalette colours =
        ReaderPalette::forBackground(RgbColour{quint8(base.red()), quint8(base.green()), quint8(base.blue())});
    for (QTreeWidgetItem *testamentItem : {oldTestamentItem, newTestamentItem}) {
        testamentItem->setForeground(0, toColour(colours.titleText));
        // A book's name in its testament's accent, as the page colours its verse numbers.
        const QColor accent =
            toColour(testamentItem == oldTestamentItem ? colours.oldTestamentAccent : colours.newTestamentAccent);
        for (int i = 0; i < testamentItem->childCount(); ++i)
            testamentItem->child(i)->setForeground(0, accent);
    }
}

void BooksTreeWidget::changeEvent(QEvent *event)
{
    QTreeWidget::changeEvent(event);
    // The theme changes the application's palette, which reaches the view as this.
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void BooksTreeWidget::ensureChapters(QTreeWidgetItem *bookItem)
{
    QTreeWidgetItem *testamentItem = bookItem ? bookItem->parent() : nullptr;
    if (!testamentItem || testamentItem->parent() || bookItem->childCount() > 0)
        return;
    const bool oldTestament = testamentItem == oldTestamentItem;
    const int book = testamentItem->indexOfChild(bookItem) + 1 + (oldTestament ? 0 : kOldTestamentBooks);
    // A book's verse-count row holds one number per chapter after its code.
    const std::string_view row = engine::verseCountRow(book, Numbering::Protestant);
    const int count = int(std::count(row.begin(), row.end(), ' '));
    QList<QTreeWidgetItem *> chapters;
    chapters.reserve(count);
    for (int i = 1; i <= count; ++i) {
        auto *chapterItem = new QTreeWidgetItem(QStringList(QString::number(i)));
        chapterItem->setIcon(0, oldTestament ? oldChapterIcon : newChapterIcon);
        chapters.append(chapterItem);
    }
    // Chapters outside the Hebrew canon.
    if (book == kPsalms)
        chapters.at(150)->setText(0, tr("[151]"));
    if (book == kDaniel) {
        chapters.at(12)->setText(0, tr("[13]"));
        chapters.at(13)->setText(0, tr("[14]"));
    }
    // A screen reader announces the book with the chapter, not a bare number.
    for (QTreeWidgetItem *chapterItem : std::as_const(chapters))
        chapterItem->setData(0, Qt::AccessibleTextRole,
                             tr("%1, глава %2").arg(bookItem->text(0), chapterItem->text(0)));
    bookItem->addChildren(chapters);
}

int BooksTreeWidget::contentWidth() const
{
    // Books sit two levels deep, behind the branch marks of both levels and their icon.
    const int iconWidth = iconSize().isValid() ? iconSize().width() : style()->pixelMetric(QStyle::PM_SmallIconSize);
    // The style's item margins, and a character to spare for rounding in scaled fonts.
    const int textMargins =
        4 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + fontMetrics().averageCharWidth();
    int widest = fontMetrics().horizontalAdvance(headerItem()->text(0));
    for (const QTreeWidgetItem *testament : {oldTestamentItem, newTestamentItem}) {
        widest = std::max(widest, QFontMetrics(testament->font(0)).horizontalAdvance(testament->text(0)));
        for (int i = 0; i < testament->childCount(); ++i) {
            const QTreeWidgetItem *book = testament->child(i);
            widest = std::max(widest, indentation() + QFontMetrics(book->font(0)).horizontalAdvance(book->text(0)));
        }
    }
    return indentation() + iconWidth + textMargins + widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
           2 * frameWidth();
}

void BooksTreeWidget::showPosition(quint8 testament, quint8 book, quint8 chapter)
{
    if (testament < 1 || testament > 2)
        return;
    QTreeWidgetItem *testamentItem = topLevelItem(testament - 1);
    const int bookIndex = testament == 1 ? book - 1 : book - 1 - kOldTestamentBooks;
    QTreeWidgetItem *bookItem = bookIndex >= 0 ? testamentItem->child(bookIndex) : nullptr;
    ensureChapters(bookItem);
    QTreeWidgetItem *chapterItem = bookItem && chapter >= 1 ? bookItem->child(chapter - 1) : nullptr;
    if (!chapterItem)
        return;

    if (currentItem() && currentItem()->isSelected())
        currentItem()->setSelected(false);
    shownTestament = testament;
    shownBook = book;
    shownChapter = chapter;
    chapterItem->setSelected(true);
    setCurrentItem(chapterItem);
}

void BooksTreeWidget::activateItem(QTreeWidgetItem *item)
{
    QTreeWidgetItem *parent = item ? item->parent() : nullptr;
    if (!parent)
        return;
    const quint8 oldTestament = shownTestament;
    const quint8 oldBook = shownBook;
    const quint8 oldChapter = shownChapter;

    quint8 newTestament = 0;
    quint8 newBook = 0;
    quint8 newChapter = 1;
    if (QTreeWidgetItem *grandParent = parent->parent()) {
        newTestament = quint8(indexOfTopLevelItem(grandParent) + 1);
        newBook = quint8(grandParent->indexOfChild(parent) + 1);
        newChapter = quint8(parent->indexOfChild(item) + 1);
    } else {
        newTestament = quint8(indexOfTopLevelItem(parent) + 1);
        newBook = quint8(parent->indexOfChild(item) + 1);
    }
    if (newTestament == 2)
        newBook = quint8(newBook + kOldTestamentBooks);

    shownTestament = newTestament;
    shownBook = newBook;
    shownChapter = newChapter;
    if (newTestament != oldTestament || newBook != oldBook || newChapter != oldChapter)
        emit bookChanged(newTestament, newBook, newChapter);
}

void BooksTreeWidget::keyPressEvent(QKeyEvent *event)
{
    QTreeWidget::keyPressEvent(event);
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        activateItem(currentItem());
}

void BooksTreeWidget::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    // The item clicked, not the current one: a click on a book's expand arrow (left
    // of the item's own rectangle) only opens or closes it, and Qt leaves the
    // current item where the keys last put it.
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem *item = itemAt(at);
    if (!item || at.x() < visualItemRect(item).left())
        return;
    activateItem(item);
}
