/*
 * Tests the nine-slot bookmark strip on the reader's tree toolbar: its geometry, how clicks fill,
 * show or delete slots, and how every open window and the spare window stay in step. Bookmarks are
 * stored in the settings under one key as nine book.chapter.verse entries joined by '^', with
 * 0.0.0 for an empty slot; the helpers read, write and build that string directly. Message boxes
 * and the options dialog are replaced by hooks so answers can be scripted. init wipes the
 * settings, and cleanup drops the hooks and restores the light theme, so each test starts from an
 * empty store and the default palette.
 */
#include "common/testmain.h"
#include "common/windowsession.h"
#include "display/dialogs.h"
#include "display/highlighter.h"
#include "display/textview.h"
#include "panels/bookmarkpanel.h"
#include "panels/bookstreewidget.h"
#include "panels/label.h"
#include "panels/optionsdialog.h"
#include "window/apptheme.h"

#include <QSettings>
#include <QToolBar>

namespace {
// An empty slot as stored: book, chapter and verse all zero.
const QString kEmpty = QStringLiteral("0.0.0");
const QString kAddText = QStringLiteral("Добави отметка");
// The light palette's grey and accents.
const QColor kEmptyColour(108, 108, 108);
// The data rows expect books up to 50 in this colour and books from 51 in the other.
const QColor kOtColour(0, 108, 216);
const QColor kNtColour(223, 0, 0);

QString storedBookmarks()
{
    // The same organisation and application names that init clears, so this reads exactly what the
    // panel wrote.
    QSettings settings(QStringLiteral("velmora"), QStringLiteral("Lumaris"));
    return settings.value(QStringLiteral("bookmark")).toString();
}

void setStoredBookmarks(const QString &value)
{
    QSettings settings(QStringLiteral("velmora"), QStringLiteral("Lumaris"));
    settings.setValue(QStringLiteral("bookmark"), value);
}

// Nine entries, all empty but `slot`.
QString storeWith(int slot, const QString &entry)
{
    // Slot is zero-based: storeWith(2, "1.1.1") gives two 0.0.0 entries, then 1.1.1, then six more
    // 0.0.0, nine in all.
    QStringList parts(9, kEmpty);
    parts[slot] = entry;
    return parts.join(QLatin1Char('^'));
}

QString filledTip(const QString &place)
{
    // A filled slot's tooltip is its place, then one line for the left button and one for the
    // right.
    return place + QStringLiteral("\nЛяв бутон - показва отметката\nДесен бутон - изтрива отметката");
}

QColor textColour(const Label *label)
{
    // The colour the slot's digit is drawn in, read from the Active group.
    return label->palette().color(QPalette::Active, QPalette::WindowText);
}

RgbColour toRgb(const QColor &colour)
{
    // Drops the alpha channel so colours can be compared as RgbColour values.
    return RgbColour{quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())};
}

QColor toColour(const RgbColour &rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The reader's colours for the theme, as the options dialog would set them.
void chooseTheme(MainWindow *window, ColourTheme theme)
{
    // The hook changes only the theme and keeps every other option as the dialog loaded it; it
    // stays installed until cleanup.
    OptionsDialog::setHook([theme](OptionsDialog &dialog) {
        ReaderOptions options = dialog.options();
        options.theme = theme;
        dialog.setOptions(options);
        return true;
    });
    // QVERIFY returns only from this helper, so a failure here is recorded but the caller carries
    // on.
    QVERIFY(WindowSession::trigger(window, "optionsAct"));
}
} // namespace

class TestBookmarkPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void panel_sizesAndEmptyLabels();
    void leftClickOnEmptySlot_fillsItInEveryWindow_data();
    void leftClickOnEmptySlot_fillsItInEveryWindow();
    void storedEntryCount_otherThanNine_startsEmptyAndIsRewritten_data();
    void storedEntryCount_otherThanNine_startsEmptyAndIsRewritten();
    void rightClick_deletesOnlyOnYes_data();
    void rightClick_deletesOnlyOnYes();
    void leftClickOnFilledSlot_showsChapterWithVerseMarked();
    void positionOutsideTheCanon_isNotStored();
    void theme_labelsAndTreeReadInBothThemes();

private:
    // Messages seen by the hook in rightClick_deletesOnlyOnYes; a member, so the lambda capturing
    // this stays valid, and init empties it between rows.
    QList<Dialogs::Message> asked;
};

void TestBookmarkPanel::init()
{
    QSettings settings(QStringLiteral("velmora"), QStringLiteral("Lumaris"));
    // Clears every key, not just the bookmarks, so nothing from an earlier test or row reaches the
    // next session.
    settings.clear();
    asked.clear();
}

void TestBookmarkPanel::cleanup()
{
    Dialogs::setMessageHook({});
    OptionsDialog::setHook({});
    // The application's palette outlives a session's windows.
    AppTheme::apply(ColourTheme::Light);
}

void TestBookmarkPanel::panel_sizesAndEmptyLabels()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    const BookmarkPanel *panel = window->bookmarkPanel();
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(),
             static_cast<QWidget *>(window->findChild<QToolBar *>(QStringLiteral("treeToolBar"))));
    // Fixed at 152x16: nine 15-pixel slots placed 17 pixels apart end at 8*17+15 = 151, and slots
    // start one pixel down, so 1+15 = 16 high.
    QCOMPARE(panel->minimumSize(), QSize(152, 16));
    QCOMPARE(panel->maximumSize(), QSize(152, 16));
    for (int i = 0; i < 9; ++i) {
        const Label *label = panel->labels[i];
        QCOMPARE(label->parentWidget(), panel);
        QCOMPARE(label->text(), QString::number(i + 1));
        // A two-pixel gap between slots and one pixel above each.
        QCOMPARE(label->pos(), QPoint(17 * i, 1));
        QCOMPARE(label->size(), QSize(15, 15));
        QCOMPARE(label->frameShape(), QFrame::Box);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->autoFillBackground());
        QVERIFY(label->isEmpty);
        QCOMPARE(label->toolTip(), kAddText);
        QCOMPARE(textColour(label), kEmptyColour);
    }

    // A large font makes the slots grow around their digits.
    window->bookmarkPanel()->setFont(QFont(window->bookmarkPanel()->font().family(), 24));
    const Label *large = panel->labels[8];
    const QRect ink = QFontMetrics(large->font()).tightBoundingRect(QStringLiteral("9"));
    // The contents rect must hold the digit's inked box; on failure the message prints the slot's
    // size.
    QVERIFY2(large->contentsRect().height() >= ink.height() && large->contentsRect().width() >= ink.width(),
             qPrintable(QStringLiteral("%1x%2").arg(large->width()).arg(large->height())));
    // The same spacing rule at any size: slot width plus 2, nine times, less the trailing gap; at
    // 15 pixels that is 9*17-1 = 152, the fixed width above.
    QCOMPARE(panel->width(), 9 * (large->width() + 2) - 1);
}

void TestBookmarkPanel::leftClickOnEmptySlot_fillsItInEveryWindow_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("verse");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QColor>("colour");

    // Books 50 and 51 sit on each side of the testament boundary, so the colour switches between
    // these rows.
    QTest::newRow("Genesis: blue") << 1 << 1 << 1 << "Битие 1:1" << kOtColour;
    QTest::newRow("book 50: blue") << 50 << 2 << 3 << "3 Ездра 2:3" << kOtColour;
    QTest::newRow("book 51: red") << 51 << 5 << 9 << "Матей 5:9" << kNtColour;
    QTest::newRow("John: red") << 54 << 3 << 16 << "Йоан 3:16" << kNtColour;
}

void TestBookmarkPanel::leftClickOnEmptySlot_fillsItInEveryWindow()
{
    QFETCH(int, book);
    QFETCH(int, chapter);
    QFETCH(int, verse);
    QFETCH(QString, place);
    QFETCH(QColor, colour);

    WindowSession session(1);
    MainWindow *first = session.open();
    MainWindow *second = session.open();
    // The spare window is built but not opened through the session, and it must still receive the
    // new bookmark.
    session.model->buildSpareWindow();
    MainWindow *spare = session.model->spareWindow;
    // The testament is derived from the book so each row only needs book, chapter and verse.
    first->showChapter(CanonTables::testamentOf(book), quint8(book), quint8(chapter), quint8(verse));

    // Slot index 2, the third slot, clicked while empty.
    QTest::mouseClick(first->bookmarkPanel()->labels[2], Qt::LeftButton);

    for (MainWindow *window : {first, second, spare}) {
        const Label *label = window->bookmarkPanel()->labels[2];
        QVERIFY(!label->isEmpty);
        QCOMPARE(label->toolTip(), filledTip(place));
        QCOMPARE(textColour(label), colour);
        // A filled slot keeps a white ground in the light theme.
        QCOMPARE(label->palette().color(QPalette::Active, QPalette::Window), QColor(Qt::white));
        // The neighbouring slot stays empty: only the clicked slot changes.
        QVERIFY(window->bookmarkPanel()->labels[1]->isEmpty);
    }
    // The store holds the new entry at index 2 and 0.0.0 in the other eight.
    QCOMPARE(storedBookmarks(), storeWith(2, QStringLiteral("%1.%2.%3").arg(book).arg(chapter).arg(verse)));
    // The window still shows what it showed: a click on an empty slot only stores.
    QCOMPARE(first->state().book, quint8(book));
}

void TestBookmarkPanel::storedEntryCount_otherThanNine_startsEmptyAndIsRewritten_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("eight") << 8;
    QTest::newRow("ten") << 10;
}

void TestBookmarkPanel::storedEntryCount_otherThanNine_startsEmptyAndIsRewritten()
{
    QFETCH(int, entries);
    // Eight or ten 1.1.1 entries: a count other than nine must be dropped whole, not read slot by
    // slot.
    setStoredBookmarks(QStringList(entries, QStringLiteral("1.1.1")).join(QLatin1Char('^')));

    WindowSession session(1);
    MainWindow *window = session.open();
    for (const Label *label : window->bookmarkPanel()->labels) {
        QVERIFY(label->isEmpty);
        QCOMPARE(label->toolTip(), kAddText);
    }
    // Testament 2, book 57, chapter 1, verse 3.
    window->showChapter(2, 57, 1, 3);
    QTest::mouseClick(window->bookmarkPanel()->labels[8], Qt::LeftButton);
    // After one click the store holds nine entries again, the rest empty, replacing the stored
    // string of the wrong length.
    QCOMPARE(storedBookmarks(), storeWith(8, QStringLiteral("57.1.3")));
}

void TestBookmarkPanel::rightClick_deletesOnlyOnYes_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("kept");
    QTest::newRow("No keeps the slot") << int(QMessageBox::No) << true;
    // NoButton stands for a box closed without a choice; it must keep the slot like No.
    QTest::newRow("no answer keeps the slot") << int(QMessageBox::NoButton) << true;
    QTest::newRow("Yes deletes it") << int(QMessageBox::Yes) << false;
}

void TestBookmarkPanel::rightClick_deletesOnlyOnYes()
{
    QFETCH(int, answer);
    QFETCH(bool, kept);
    // All nine slots filled; slot 1 holds 2.3.4 and slot 5 holds 6.1.1.
    const QString filled = QStringLiteral("1.1.1^2.3.4^3.1.1^4.1.1^5.1.1^6.1.1^7.1.1^8.1.1^9.1.1");
    setStoredBookmarks(filled);
    Dialogs::setMessageHook([this, answer](const Dialogs::Message &message) {
        asked << message;
        // The answer goes through the data table as an int and is cast back here.
        return QMessageBox::StandardButton(answer);
    });

    WindowSession session(1);
    MainWindow *first = session.open();
    MainWindow *second = session.open();
    Label *label = first->bookmarkPanel()->labels[1];
    QTest::mouseClick(label, Qt::RightButton);

    QCOMPARE(asked.size(), 1);
    // The question is parented to the clicked slot itself.
    QCOMPARE(asked.first().parent, label);
    QCOMPARE(asked.first().title, QStringLiteral("Lumaris"));
    QCOMPARE(asked.first().text, QStringLiteral("Да бъде ли изтрита тази отметка?"));
    QCOMPARE(asked.first().buttons, QMessageBox::Yes | QMessageBox::No);
    // Yes is the default, so pressing Return in the box deletes.
    QCOMPARE(asked.first().defaultButton, QMessageBox::Yes);

    for (MainWindow *window : {first, second}) {
        const Label *shown = window->bookmarkPanel()->labels[1];
        QCOMPARE(shown->isEmpty, !kept);
        // Slot 1's 2.3.4 is book 2, chapter 3, verse 4, an Old Testament place, hence the
        // tooltip's place and the blue.
        QCOMPARE(shown->toolTip(), kept ? filledTip(QStringLiteral("Изход 3:4")) : kAddText);
        QCOMPARE(textColour(shown), kept ? kOtColour : kEmptyColour);
    }
    QString expected = filled;
    if (!kept)
        expected.replace(QStringLiteral("2.3.4"), kEmpty);
    QCOMPARE(storedBookmarks(), expected);

    if (kept) {
        // With every slot filled a left click adds nothing: it shows the slot's place.
        first->showChapter(2, 54, 3, 16);
        QTest::mouseClick(first->bookmarkPanel()->labels[5], Qt::LeftButton);
        // Slot 5 holds 6.1.1, so the window moves to book 6 and the store is left as it was.
        QCOMPARE(first->state().book, quint8(6));
        QCOMPARE(storedBookmarks(), filled);
    } else {
        // A right click on an empty slot asks nothing.
        QTest::mouseClick(first->bookmarkPanel()->labels[1], Qt::RightButton);
        // Still one: the second right click raised no question.
        QCOMPARE(asked.size(), 1);
    }
}

void TestBookmarkPanel::leftClickOnFilledSlot_showsChapterWithVerseMarked()
{
    // Slot 4 holds book 54, chapter 3, verse 16.
    const QString value = storeWith(4, QStringLiteral("54.3.16"));
    setStoredBookmarks(value);
    WindowSession session(1);
    MainWindow *window = session.open();
    window->showChapter(1, 1, 1, 1);

    QTest::mouseClick(window->bookmarkPanel()->labels[4], Qt::LeftButton);

    // Testament 2 follows from book 54, which is past 50.
    QCOMPARE(window->state().testament, quint8(2));
    QCOMPARE(window->state().book, quint8(54));
    QCOMPARE(window->state().chapter, quint8(3));
    QCOMPARE(window->state().verse, quint8(16));
    QCOMPARE(window->windowTitle(), QStringLiteral("Йоан 3 - Lumaris"));
    bool marked = false;
    qsizetype start = 0;
    qsizetype length = 0;
    // Looks for a verse-mark rule among the highlighter's rules that matches a no-break space then
    // 16 and a dot; the || stops testing once one has matched.
    for (const HighlightRule &rule : window->textView()->highlighter->ruleList())
        marked = marked || (rule.isVerseMark && rule.pattern.match(QStringLiteral("\u00a0 16."), 0,
                                                                   CompiledPattern::Text::Unchecked, start, length));
    QVERIFY(marked);
    // Showing a bookmark leaves the store unchanged.
    QCOMPARE(storedBookmarks(), value);
}

void TestBookmarkPanel::positionOutsideTheCanon_isNotStored()
{
    WindowSession session(1);
    MainWindow *window = session.open();
    // Only a damaged store can put a window there.
    WindowSession::changeState(window, [&](WindowState &state) { state.book = 200; });
    // Book 200 is past the canon, so this click must store nothing.
    QTest::mouseClick(window->bookmarkPanel()->labels[0], Qt::LeftButton);
    WindowSession::changeState(window, [&](WindowState &state) {
        state.book = 8;
        state.chapter = 5; // Ruth has four chapters
    });
    QTest::mouseClick(window->bookmarkPanel()->labels[0], Qt::LeftButton);
    // Neither click filled slot 0: an unknown book and a chapter past a book's end are both
    // refused.
    QVERIFY(window->bookmarkPanel()->labels[0]->isEmpty);
    // The model's in-memory copy stays empty too, with book 0.
    QCOMPARE(session.model->bookmarks[0].book, quint8(0));
}

// The strip and the tree follow the theme chosen in the options: every slot and
// every coloured item of the tree reads at 4.5:1 on what it stands on, light or dark.
void TestBookmarkPanel::theme_labelsAndTreeReadInBothThemes()
{
    // Slot 0 holds an Old Testament place and slot 1 a New Testament one, and the other seven are
    // empty, so all three slot colours are covered.
    QStringList entries(9, kEmpty);
    entries[0] = QStringLiteral("2.3.4");
    entries[1] = QStringLiteral("54.3.16");
    setStoredBookmarks(entries.join(QLatin1Char('^')));
    WindowSession session(1);
    MainWindow *window = session.open();
    const BookmarkPanel *panel = window->bookmarkPanel();
    const BooksTreeWidget *tree = window->booksTree();
    // Dark first, then Light, so the loop also checks the way back from dark.
    for (const ColourTheme theme : {ColourTheme::Dark, ColourTheme::Light}) {
        chooseTheme(window, theme);
        const ReaderPalette expected = theme == ColourTheme::Dark ? ReaderPalette::dark() : ReaderPalette::light();
        // The widgets take the application's new palette from the event loop.
        QTRY_COMPARE(textColour(panel->labels[0]), toColour(expected.oldTestamentAccent));
        // The QTRY above already waited for the new palette, so the remaining slots can be
        // compared at once.
        QCOMPARE(textColour(panel->labels[1]), toColour(expected.newTestamentAccent));
        for (int i = 2; i < 9; ++i)
            QCOMPARE(textColour(panel->labels[i]), toColour(expected.secondaryText));
        for (const Label *label : panel->labels) {
            const RgbColour text = toRgb(textColour(label));
            const RgbColour ground = toRgb(label->palette().color(QPalette::Active, QPalette::Window));
            // Each slot's digit must reach 4.5:1 against its own ground; the message prints both
            // colours as CSS.
            QVERIFY2(text.contrastWith(ground) >= 4.5,
                     qPrintable(QStringLiteral("%1 on %2").arg(text.css(), ground.css())));
        }
        const RgbColour base = toRgb(tree->palette().color(QPalette::Base));
        // The testament title takes the palette's title colour.
        QCOMPARE(tree->oldTestamentItem->foreground(0).color(), toColour(expected.titleText));
        // The Old Testament title, its first book and the first New Testament book, each checked
        // against the view's base.
        for (const QTreeWidgetItem *item :
             {tree->oldTestamentItem, tree->oldTestamentItem->child(0), tree->newTestamentItem->child(0)}) {
            const RgbColour text = toRgb(item->foreground(0).color());
            QVERIFY2(text.contrastWith(base) >= 4.5,
                     qPrintable(QStringLiteral("%1 on %2").arg(text.css(), base.css())));
        }
    }
}

LUMARIS_TEST_MAIN(QApplication, TestBookmarkPanel)
#include "tst_bookmarkpanel.moc"
