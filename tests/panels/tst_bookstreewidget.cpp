/*
 * Tests the books tree on its own, without a reader window: two testament items holding 50 and 27
 * book items, which list their chapters once expanded. Each test gets a fresh 300x600 tree shown
 * on screen, since clicks need real item rectangles. cleanup restores the standard application
 * palette and then destroys the tree. The helpers map a book and chapter to its item, click an
 * item's centre, and print every bookChanged emission as testament.book.chapter, so a whole
 * sequence compares as one string. showPosition must select without emitting; only a click or
 * Space, Return or Enter on a book or chapter not already shown emits.
 */
#include "common/testmain.h"
#include "core/canontables.h"
#include "core/readeroptions.h"
#include "panels/bookstreewidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>

namespace {
// The testament titles' colour under the standard light palette.
const QColor kTestamentColour(188, 91, 0);
const QColor kOt(0, 108, 216);
const QColor kNt(223, 0, 0);

QColor toColour(const RgbColour &rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

RgbColour toRgb(const QColor &colour)
{
    return RgbColour{quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())};
}

QTreeWidgetItem *bookItem(BooksTreeWidget &tree, int book)
{
    // Books are numbered 1 to 77 across both testaments: book 50 is the last child of the first
    // testament and book 51 is child 0 of the second.
    return book <= 50 ? tree.oldTestamentItem->child(book - 1) : tree.newTestamentItem->child(book - 51);
}

// The item of a book (chapter 0) or of one of its chapters, the book opened for it
// as a reader opens it to see its chapters.
QTreeWidgetItem *itemOf(BooksTreeWidget &tree, int book, int chapter)
{
    QTreeWidgetItem *item = bookItem(tree, book);
    if (chapter == 0)
        return item;
    // Expanded first, since the tests expect a book's chapter items to be there once it is opened.
    tree.expandItem(item);
    // Chapters are one-based: chapter 1 is child 0.
    return item->child(chapter - 1);
}

void clickItem(BooksTreeWidget &tree, QTreeWidgetItem *item)
{
    // Scrolled into view first; an item outside the viewport gives a rectangle the click would
    // miss.
    tree.scrollToItem(item);
    const QRect rect = tree.visualItemRect(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

QString emitted(const QSignalSpy &spy)
{
    QStringList all;
    // Each entry of the spy is one emission's argument list: testament, book, chapter.
    for (const QList<QVariant> &arguments : spy)
        all << QStringLiteral("%1.%2.%3")
                   .arg(arguments.at(0).value<quint8>())
                   .arg(arguments.at(1).value<quint8>())
                   .arg(arguments.at(2).value<quint8>());
    // Empty when nothing was emitted, so "" in a data row means no signal.
    return all.join(QLatin1Char(' '));
}
} // namespace

class TestBooksTreeWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layout_labelsColoursAndChapterCounts();
    void click_emitsChosenPosition_data();
    void click_emitsChosenPosition();
    void keys_activateOnlySpaceReturnEnter_data();
    void keys_activateOnlySpaceReturnEnter();
    void showPosition_selectsWithoutEmitting();
    void contentWidth_showsEveryBookWithoutAHorizontalBar();
    void expandArrow_onlyExpands();
    void colours_followTheApplicationPalette_data();
    void colours_followTheApplicationPalette();

private:
    QScopedPointer<BooksTreeWidget> tree;
};

void TestBooksTreeWidget::init()
{
    // A new tree per test, so no expansion or selection carries over.
    tree.reset(new BooksTreeWidget);
    tree->resize(300, 600);
    tree->show();
    // Waiting for exposure gives the items real geometry before any click.
    QVERIFY(QTest::qWaitForWindowExposed(tree.data()));
}

void TestBooksTreeWidget::cleanup()
{
    // Undoes the palette set by colours_followTheApplicationPalette before the tree goes.
    QApplication::setPalette(QApplication::style()->standardPalette());
    tree.reset();
}

void TestBooksTreeWidget::layout_labelsColoursAndChapterCounts()
{
    QCOMPARE(tree->headerItem()->text(0), QStringLiteral("Книги:"));
    QCOMPARE(tree->topLevelItemCount(), 2);
    QCOMPARE(tree->oldTestamentItem->text(0), QStringLiteral("Стар Завет"));
    QCOMPARE(tree->newTestamentItem->text(0), QStringLiteral("Нов Завет"));
    for (QTreeWidgetItem *testament : {tree->oldTestamentItem, tree->newTestamentItem}) {
        QVERIFY(testament->isExpanded());
        QVERIFY(testament->font(0).bold());
        QCOMPARE(testament->foreground(0).color(), kTestamentColour);
    }
    QCOMPARE(tree->oldTestamentItem->childCount(), 50);
    QCOMPARE(tree->newTestamentItem->childCount(), 27);

    const CanonTables canon;
    // These books are shown with their names in square brackets.
    const QList<int> bracketed = {17, 18, 19, 26, 27, 31, 32, 47, 48, 49, 50};
    int chapters = 0;
    for (int book = 1; book <= 77; ++book) {
        QTreeWidgetItem *item = bookItem(*tree, book);
        const QString shortName = canon.bookShortNames[book - 1];
        QCOMPARE(item->text(0), bracketed.contains(book) ? QLatin1Char('[') + shortName + QLatin1Char(']') : shortName);
        // Only book 22 is bold.
        QCOMPARE(item->font(0).bold(), book == 22);
        QCOMPARE(item->foreground(0).color(), book <= 50 ? kOt : kNt);
        QVERIFY(!item->isExpanded());
        // Opened, it lists its chapters.
        tree->expandItem(item);
        QCOMPARE(item->childCount(), canon.chapterCountOfBook(book));
        chapters += item->childCount();
        tree->collapseItem(item);
    }
    // The chapter counts of all 77 books add up to 1361.
    QCOMPARE(chapters, 1361);
    QCOMPARE(itemOf(*tree, 22, 150)->text(0), QStringLiteral("150"));
    // Psalm 151 and Daniel 13 and 14 are bracketed, the chapters before them plain.
    QCOMPARE(itemOf(*tree, 22, 151)->text(0), QStringLiteral("[151]"));
    QCOMPARE(itemOf(*tree, 34, 12)->text(0), QStringLiteral("12"));
    QCOMPARE(itemOf(*tree, 34, 13)->text(0), QStringLiteral("[13]"));
    QCOMPARE(itemOf(*tree, 34, 14)->text(0), QStringLiteral("[14]"));
    QVERIFY(!itemOf(*tree, 22, 1)->font(0).bold());
    // Read out with its book: a screen reader would say "22" alone.
    QCOMPARE(itemOf(*tree, 22, 23)->data(0, Qt::AccessibleTextRole).toString(), QStringLiteral("Псалми, глава 23"));
}

void TestBooksTreeWidget::click_emitsChosenPosition_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("expected");

    // Expected is testament.book.chapter; choosing a book item gives its chapter 1.
    QTest::newRow("book Изход") << 2 << 0 << "1.2.1";
    QTest::newRow("chapter 5 of Матей") << 51 << 5 << "2.51.5";
    QTest::newRow("Psalm [151]") << 22 << 151 << "1.22.151";
    QTest::newRow("Daniel [13]") << 34 << 13 << "1.34.13";
    // 1.1.1 is already shown, so choosing it, or book 1 whose chapter 1 it is, emits nothing.
    QTest::newRow("the chapter shown") << 1 << 1 << "";
    QTest::newRow("the book whose chapter 1 is shown") << 1 << 0 << "";
}

void TestBooksTreeWidget::click_emitsChosenPosition()
{
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(QString, expected);

    // Set before the spy exists, so this showPosition cannot be counted.
    tree->showPosition(1, 1, 1);
    QSignalSpy spy(tree.data(), &BooksTreeWidget::bookChanged);
    clickItem(*tree, itemOf(*tree, book, chapter));
    QCOMPARE(emitted(spy), expected);

    // Choosing it again emits nothing; a testament item never emits.
    clickItem(*tree, itemOf(*tree, book, chapter));
    // A click on a testament item never emits.
    clickItem(*tree, tree->newTestamentItem);
    QCOMPARE(emitted(spy), expected);
}

void TestBooksTreeWidget::keys_activateOnlySpaceReturnEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("emits");

    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("arrow") << int(Qt::Key_Right) << false;
    QTest::newRow("letter") << int(Qt::Key_A) << false;
}

void TestBooksTreeWidget::keys_activateOnlySpaceReturnEnter()
{
    QFETCH(int, key);
    QFETCH(bool, emits);

    tree->showPosition(1, 1, 1);
    QSignalSpy spy(tree.data(), &BooksTreeWidget::bookChanged);
    tree->setFocus();
    // Chapter 2 of book 1, which is not the chapter shown.
    tree->setCurrentItem(itemOf(*tree, 1, 2));
    QTest::keyClick(tree.data(), Qt::Key(key));
    // The three activating keys emit 1.1.2; any other key emits nothing.
    QCOMPARE(emitted(spy), emits ? QStringLiteral("1.1.2") : QString());

    tree->setCurrentItem(tree->oldTestamentItem);
    QTest::keyClick(tree.data(), Qt::Key(key));
    // The same key on a testament item adds nothing, so the count stays 1 or 0.
    QCOMPARE(spy.size(), emits ? 1 : 0);
}

void TestBooksTreeWidget::showPosition_selectsWithoutEmitting()
{
    QSignalSpy spy(tree.data(), &BooksTreeWidget::bookChanged);
    // The last chapter of the last book: testament 2, book 77, chapter 22.
    tree->showPosition(2, 77, 22);
    QTreeWidgetItem *last = itemOf(*tree, 77, 22);
    QCOMPARE(tree->currentItem(), last);
    QVERIFY(last->isSelected());
    tree->showPosition(1, 2, 1);
    QVERIFY(!last->isSelected());
    // Exactly one item is selected after moving: the old selection is cleared.
    QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>({itemOf(*tree, 2, 1)}));
    // shownBook follows the position shown.
    QCOMPARE(tree->shownBook, quint8(2));

    // A place the tree does not have changes nothing.
    tree->showPosition(1, 51, 1);
    tree->showPosition(2, 77, 23);
    tree->showPosition(0, 1, 1);
    QCOMPARE(tree->currentItem(), itemOf(*tree, 2, 1));
    QVERIFY(spy.isEmpty());
}

void TestBooksTreeWidget::contentWidth_showsEveryBookWithoutAHorizontalBar()
{
    // Every book row on screen at once, at the width the tree asks for.
    tree->oldTestamentItem->setExpanded(true);
    tree->newTestamentItem->setExpanded(true);
    // 2400 pixels high so no row is off screen while the width is measured.
    tree->resize(tree->contentWidth(), 2400);
    QCoreApplication::processEvents();
    // No horizontal scrolling is possible at the width the tree asks for.
    QCOMPARE(tree->horizontalScrollBar()->maximum(), 0);
    // The single column stretches to fill the viewport.
    QCOMPARE(tree->header()->sectionSize(0), tree->viewport()->width());
    // The width the rows ask for (public through the base class).
    const int rowsWidth = static_cast<const QAbstractItemView *>(tree.data())->sizeHintForColumn(0);
    // The rows fit with room left for a vertical scroll bar.
    QVERIFY2(rowsWidth <= tree->viewport()->width() - tree->verticalScrollBar()->sizeHint().width(),
             qPrintable(QStringLiteral("%1 > %2").arg(rowsWidth).arg(tree->viewport()->width())));

    // Narrower than that, the column still fits the view: the names are cut, never scrolled.
    tree->resize(120, 400);
    QCoreApplication::processEvents();
    // At 120 pixels there is still no horizontal scrolling.
    QCOMPARE(tree->horizontalScrollBar()->maximum(), 0);
}

// Numbers 5 shown, Down twice (the current item moves, nothing is shown), then a
// click on the arrow of «Битие»: the book opens, and no chapter is chosen.
void TestBooksTreeWidget::expandArrow_onlyExpands()
{
    // Testament 1, book 4, chapter 5.
    tree->showPosition(1, 4, 5);
    tree->setFocus();
    QSignalSpy spy(tree.data(), &BooksTreeWidget::bookChanged);
    // Down only moves the current item; nothing is emitted.
    QTest::keyClick(tree.data(), Qt::Key_Down);
    QTest::keyClick(tree.data(), Qt::Key_Down);
    QTreeWidgetItem *genesis = bookItem(*tree, 1);
    tree->scrollToItem(genesis);
    const QRect rect = tree->visualItemRect(genesis);
    QVERIFY(!genesis->isExpanded());
    // The arrow sits in the indentation left of the item's rectangle; half an indentation to the
    // left lands on it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(rect.left() - tree->indentation() / 2, rect.center().y()));
    QVERIFY(genesis->isExpanded());
    // Genesis opens with its 50 chapters.
    QCOMPARE(genesis->childCount(), 50);
    // Right on a closed book opens it with its chapters too.
    QTreeWidgetItem *exodus = bookItem(*tree, 2);
    tree->setCurrentItem(exodus);
    QTest::keyClick(tree.data(), Qt::Key_Right);
    QVERIFY(exodus->isExpanded());
    // Exodus opens with its 40 chapters.
    QCOMPARE(exodus->childCount(), 40);
    // Neither the arrow click, the Down keys nor Right emitted anything.
    QCOMPARE(emitted(spy), QString());
}

void TestBooksTreeWidget::colours_followTheApplicationPalette_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The theme reaches the tree as a new application palette; the coloured items take
// the reader's palette for the view's base and read on it at 4.5:1.
void TestBooksTreeWidget::colours_followTheApplicationPalette()
{
    QFETCH(bool, dark);
    const ReaderPalette expected = dark ? ReaderPalette::dark() : ReaderPalette::light();
    // The standard palette is the light baseline; only the dark row overrides Window, Base and
    // Text.
    QPalette application = QApplication::style()->standardPalette();
    if (dark) {
        application.setColor(QPalette::Window, toColour(expected.window));
        application.setColor(QPalette::Base, toColour(expected.background));
        application.setColor(QPalette::Text, toColour(expected.text));
    }
    QApplication::setPalette(application);
    // The widgets take the application's new palette from the event loop.
    QTRY_COMPARE(toRgb(tree->palette().color(QPalette::Base)), expected.background);
    const RgbColour base = expected.background;
    for (QTreeWidgetItem *testament : {tree->oldTestamentItem, tree->newTestamentItem}) {
        const QColor title = testament->foreground(0).color();
        // Each testament title takes the palette's title colour and must read at 4.5:1 on the
        // base.
        QCOMPARE(title, toColour(expected.titleText));
        QVERIFY2(toRgb(title).contrastWith(base) >= 4.5, qPrintable(title.name()));
        const bool old = testament == tree->oldTestamentItem;
        const QColor accent = toColour(old ? expected.oldTestamentAccent : expected.newTestamentAccent);
        // Every book of the testament takes that testament's accent.
        for (int i = 0; i < testament->childCount(); ++i)
            QCOMPARE(testament->child(i)->foreground(0).color(), accent);
        QVERIFY2(toRgb(accent).contrastWith(base) >= 4.5, qPrintable(accent.name()));
    }
    // Back to light, the tree follows again.
    QApplication::setPalette(QApplication::style()->standardPalette());
    // QTRY again, since the tree takes the restored palette from the event loop.
    QTRY_COMPARE(tree->oldTestamentItem->foreground(0).color(), kTestamentColour);
    QCOMPARE(tree->oldTestamentItem->child(0)->foreground(0).color(), kOt);
}

LUMARIS_TEST_MAIN(QApplication, TestBooksTreeWidget)
#include "tst_bookstreewidget.moc"
