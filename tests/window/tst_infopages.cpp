/*
 * Tests the HTML info pages (translations, about, help) and the InfoPages helpers that collect a
 * window's menus and keyboard shortcuts for the help page. The helpers in the anonymous namespace
 * turn rendered pages back into data that can be compared: quoted folder lines, table rows with
 * their cells joined by "|", and action text without mnemonic ampersands. Some tests pass
 * hand-built catalogues and menus to InfoPages directly. Others build QMainWindow menus, or open a
 * full window through WindowSession, trigger its "helpAct" action and read the text view's
 * document. The folder test runs once per data row, with and without an installed layout under a
 * temporary prefix.
 */
#include "common/testmain.h"
#include "common/windowsession.h"
#include "core/translationfolders.h"
#include "display/textview.h"
#include "search/searchbooksmenu.h"
#include "window/infopages.h"
#include "window/printpreview.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextTable>
#include <QToolBar>

namespace {
// The hint that every page ends with; with an empty catalogue the translations page is exactly
// this string.
const QString Footer =
    QStringLiteral("<font color=#a0a0a0><hr>При натискане на бутон \"Покажи превод\" ще се върнете в "
                   "режим показване на текст.</font>");

// The folders a page lists, one a line as «  'folder'».
QStringList listedFolders(const QString &page)
{
    // Anchored at both ends, so the quotes must enclose the whole trimmed line; an empty pair "''"
    // never matches because .+ needs at least one character; static, so it is compiled once.
    static const QRegularExpression line(QStringLiteral("^'(.+)'$"));
    QStringList folders;
    const QStringList lines = page.split(QLatin1Char('\n'));
    for (const QString &text : lines) {
        // Trimming first means indentation that the HTML rendering adds before a folder line does
        // not stop the match.
        const QRegularExpressionMatch match = line.match(text.trimmed());
        if (match.hasMatch())
            folders << match.captured(1);
    }
    return folders;
}

// Each row of each table of the page, its cells' texts trimmed and joined by "|".
QStringList tableRows(QTextDocument *document)
{
    QStringList rows;
    QList<QTextTable *> tables;
    // Every block inside a cell reports its table, so one table is reached many times; the tables
    // list makes each one be read only once.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextTable *table = QTextCursor(block).currentTable();
        if (!table || tables.contains(table))
            continue;
        tables << table;
        for (int row = 0; row < table->rows(); ++row) {
            QStringList cells;
            for (int column = 0; column < table->columns(); ++column) {
                // Selecting from the cell's first to its last cursor position yields the cell
                // text; trimming drops &nbsp; padding, so "&nbsp;&nbsp;&nbsp;Нов прозорец" becomes
                // "Нов прозорец" and the row reads "Ctrl+N|Нов прозорец".
                QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
                cell.setPosition(table->cellAt(row, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cells << cell.selectedText().trimmed();
            }
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

QString withoutMnemonic(QString text)
{
    // The regex drops each '&' not followed by another '&': "&Печат && запис" loses its leading
    // '&' and the second of the pair, giving "Печат & запис".
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Sets only name and info; every other field of the entry keeps its default.
TranslationEntry entry(const QString &name, const QString &info)
{
    TranslationEntry e;
    e.name = name;
    e.info = info;
    return e;
}
} // namespace

// Each private slot is one QTest case; the _data slot supplies rows for the slot whose name it
// extends.
class TestInfoPages : public QObject
{
    Q_OBJECT

private slots:
    void translations_oneBlockPerEntryInOrderThenTheHint();
    void about_titleVersionAddressesAndHint();
    void help_topicsAndShortcutTableThenTheHint();
    void shortcutRows_menuOrderThenTheRest();
    void menus_commandsKeysAndDescriptionsInMenuOrder();
    void help_ofTheWindowListsEveryMenuCommandAndShortcut();
    void help_namesThePrintPreviewsButtons();
    void folders_sameOnHelpAndOnThePageWithoutTranslations_data();
    void folders_sameOnHelpAndOnThePageWithoutTranslations();
};

void TestInfoPages::translations_oneBlockPerEntryInOrderThenTheHint()
{
    // The third info holds %2 and %1 and its expected block is written out literally, so the page
    // must keep those placeholders untouched rather than substituting into them.
    const QList<TranslationEntry> catalogue{entry(QStringLiteral("Синодален"), QStringLiteral("Превод от 1925 г.")),
                                            entry(QStringLiteral("Цариградски"), QStringLiteral("Превод от 1871 г.")),
                                            entry(QStringLiteral("Ревизиран"), QStringLiteral("<i>%2 и %1</i>"))};
    const QString block =
        QStringLiteral("<font color=#0080ff>●</font> <font color=#ff8000><b>%1</b></font><br>%2<br><br>");
    QCOMPARE(InfoPages::translationsPageHtml(catalogue),
             block.arg(catalogue[0].name, catalogue[0].info) + block.arg(catalogue[1].name, catalogue[1].info) +
                 QStringLiteral("<font color=#0080ff>●</font> <font color=#ff8000><b>Ревизиран</b></font><br><i>%2 "
                                "и %1</i><br><br>") +
                 Footer);
    // An empty catalogue yields no entry blocks, only the footer.
    QCOMPARE(InfoPages::translationsPageHtml({}), Footer);
}

void TestInfoPages::about_titleVersionAddressesAndHint()
{
    const QString html = InfoPages::aboutPageHtml();
    // Only the start, the end and selected fragments are pinned, so the wording in between may
    // change without breaking this test.
    QVERIFY(html.startsWith(QStringLiteral("<center><font color=#ff8000><big><big><b>Lumaris</b></big></big></font><br>"
                                           "<font color=#0080ff>Ver 0.3 (unstable)</font><br><br>")));
    QVERIFY(html.endsWith(QStringLiteral("<br></center>") + Footer));
    QVERIFY(html.contains(QStringLiteral("<u>%1</u>").arg(InfoPages::QtWebAddress)));
    QVERIFY(html.contains(
        QStringLiteral("<font color=#ff0000><b><u>%1</u></b></font><br></center>").arg(InfoPages::programAddress())));
    QVERIFY(html.contains(QStringLiteral("Windows, Linux, BSD и Mac")));
    QVERIFY(html.contains(QStringLiteral("<br><br><br><font color=#ff0000>")));

    // Rendering to plain text checks that the word is visible text regardless of the markup around
    // it.
    QTextDocument page;
    page.setHtml(html);
    QVERIFY(page.toPlainText().contains(QStringLiteral("безплатна")));
}

void TestInfoPages::help_topicsAndShortcutTableThenTheHint()
{
    // Each entry is command, keys, description and depth; the depth-1 entry must be indented
    // further than depth 0 and have its '<' and '>' escaped.
    const QList<HelpMenu> menus{
        {QStringLiteral("Файл"),
         {{QStringLiteral("Нов прозорец"), QStringLiteral("Ctrl+N"), QStringLiteral("Отваря нов прозорец"), 0},
          {QStringLiteral("Подменю"), QString(), QString(), 0},
          {QStringLiteral("Вложено <1>"), QString(), QString(), 1}}}};
    // The second folder holds "<c>", so the page must escape it for listedFolders to recover it
    // unchanged from the plain text.
    const QStringList folders{QStringLiteral("/a/translations"), QStringLiteral("/b <c>/translations")};
    const QString html = InfoPages::helpPageHtml(
        menus,
        {{QStringLiteral("Нов прозорец"), QStringLiteral("Ctrl+N")}, {QStringLiteral("A < B"), QStringLiteral("F1")}},
        folders);
    QVERIFY(!html.contains(QStringLiteral("Тук ще има подробна информация")));
    QVERIFY(html.endsWith(QStringLiteral("</table><br>") + Footer));
    // Shortcut rows keep the given order, with bold keys in the first cell and the command after
    // three &nbsp; in the second; "A < B" must come out escaped.
    QVERIFY(html.contains(QStringLiteral("<tr><td><b>Ctrl+N</b></td><td>&nbsp;&nbsp;&nbsp;Нов прозорец</td></tr>"
                                         "<tr><td><b>F1</b></td><td>&nbsp;&nbsp;&nbsp;A &lt; B</td></tr>")));
    QVERIFY(html.contains(QStringLiteral("<b>Файл</b><br>")));
    QVERIFY(
        html.contains(QStringLiteral("<td>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Вложено &lt;1&gt;</td>")));
    QTextDocument page;
    page.setHtml(html);
    const QString text = page.toPlainText();
    QCOMPARE(listedFolders(text), folders);
    // The user folder must appear even though it is not in the folders passed in.
    QVERIFY(text.contains(TranslationFolders::userFolder()));
    // Each topic is a UTF-8 literal; QVERIFY2 reports the one missing. "Отваря нов прозорец" comes
    // from the menu description passed above, not from fixed text.
    for (const char *topic : {"Четене",
                              "Номерация",
                              "Отметки",
                              "Систематично четене",
                              "Произволна част от дума",
                              "Корен на дума",
                              "Точна дума",
                              "благ*",
                              "д?м",
                              "Поне една от думите",
                              "Различава главни/малки букви",
                              "Обхват на търсенето",
                              "Търсене в текста",
                              "Дърво с книгите",
                              "PDF",
                              "Преглед",
                              "Управление на преводите...",
                              "Обнови списъка",
                              "Инсталирай",
                              "lumaris-import",
                              "Слушане на главата",
                              "Пауза",
                              "Продължи",
                              "Ctrl+L",
                              "Йоан 3:16",
                              "Копиране с препратка",
                              "Ctrl+Shift+C",
                              "Настройки...",
                              "Тъмна",
                              "Като на системата",
                              "Менюта",
                              "Отваря нов прозорец",
                              "Клавишни комбинации"})
        QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
}

void TestInfoPages::shortcutRows_menuOrderThenTheRest()
{
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&Файл"));
    QAction *open = file->addAction(QStringLiteral("&Отвори"));
    // Two sequences are expected as one row, "Ctrl+O, F3".
    open->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::Key_F3)});
    // An action without keys gives no row.
    file->addAction(QStringLiteral("Без клавиш"));
    QMenu *sub = file->addMenu(QStringLiteral("Още"));
    sub->addAction(QStringLiteral("Вложено"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Added to the window only, not to a menu; its row must come after every menu row.
    auto *hidden = new QAction(QStringLiteral("Само в прозореца"), &window);
    hidden->setShortcut(QKeySequence(Qt::Key_F5));
    window.addAction(hidden);
    // The same action in two menus is listed once.
    window.menuBar()->addMenu(QStringLiteral("Друго"))->addAction(open);

    const QList<ShortcutRow> rows = InfoPages::shortcutRows(window);
    // Three rows: Отвори once despite two menus, the nested action, then the window-only one; Без
    // клавиш has no keys; the mnemonic '&' is gone from the command.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).command, QStringLiteral("Отвори"));
    QCOMPARE(rows.at(0).keys, QStringLiteral("Ctrl+O, F3"));
    QCOMPARE(rows.at(1).command, QStringLiteral("Вложено"));
    QCOMPARE(rows.at(2).command, QStringLiteral("Само в прозореца"));
    QCOMPARE(rows.at(2).keys, QStringLiteral("F5"));
}

void TestInfoPages::menus_commandsKeysAndDescriptionsInMenuOrder()
{
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&Файл"));
    QAction *print = file->addAction(QStringLiteral("&Печат && запис"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The description drops the parenthesised keys: "Отпечатва страницата (Ctrl+P)" becomes
    // "Отпечатва страницата".
    print->setToolTip(QStringLiteral("Отпечатва страницата (Ctrl+P)"));
    file->addSeparator();
    // A tooltip equal to the text gives an empty description.
    file->addAction(QStringLiteral("Същото име"))->setToolTip(QStringLiteral("Същото име"));
    // Invisible actions and the separator above produce no entry.
    file->addAction(QStringLiteral("Скрито"))->setVisible(false);
    QMenu *sub = file->addMenu(QStringLiteral("Покажи"));
    sub->addAction(QStringLiteral("Превод 1"));
    // Passed as an excluded action, so "Превод 2" must be absent from the submenu's entries.
    QAction *left = sub->addAction(QStringLiteral("Превод 2"));
    sub->addAction(QStringLiteral("Вложено"));
    // An empty submenu produces no entry.
    file->addMenu(QStringLiteral("Празно"));
    window.menuBar()->addMenu(QStringLiteral("Помощ"))->addAction(print);

    const QList<HelpMenu> menus = InfoPages::menus(window, {left});
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus.at(0).title, QStringLiteral("Файл"));
    QStringList entries;
    for (const MenuEntry &entry : menus.at(0).entries)
        entries << QStringLiteral("%1|%2|%3|%4").arg(entry.depth).arg(entry.command, entry.keys, entry.description);
    // The submenu itself sits at depth 0 with no keys or description, and its actions follow at
    // depth 1.
    QCOMPARE(entries, QStringList({QStringLiteral("0|Печат & запис|Ctrl+P|Отпечатва страницата"),
                                   QStringLiteral("0|Същото име||"), QStringLiteral("0|Покажи||"),
                                   QStringLiteral("1|Превод 1||"), QStringLiteral("1|Вложено||")}));
    // An action in two menus is listed in both: each menu shows what it holds.
    QCOMPARE(menus.at(1).entries.size(), 1);
    QCOMPARE(menus.at(1).entries.at(0).command, QStringLiteral("Печат & запис"));
}

void TestInfoPages::help_ofTheWindowListsEveryMenuCommandAndShortcut()
{
    WindowSession session(2);
    MainWindow *window = session.open();
    QVERIFY(WindowSession::trigger(window, "helpAct"));
    // Read after helpAct, so the text view shows the help page whose tables are parsed here.
    const QStringList rows = tableRows(window->textView()->document());

    // Every action of the window with a key, wherever it was made or put, has its line
    // in the shortcut table: an action given keys but no Help line fails here.
    int withKeys = 0;
    // findChildren is recursive, so it finds actions created anywhere under the window, not only
    // those in menus.
    const QList<QAction *> actions = window->findChildren<QAction *>();
    for (const QAction *action : actions) {
        QStringList keys;
        // NativeText with ", " between sequences must match how the page formats keys, or the line
        // lookup fails.
        for (const QKeySequence &sequence : action->shortcuts())
            keys << sequence.toString(QKeySequence::NativeText);
        if (keys.isEmpty())
            continue;
        ++withKeys;
        const QString line = keys.join(QStringLiteral(", ")) + QLatin1Char('|') + withoutMnemonic(action->text());
        QVERIFY2(rows.contains(line), qPrintable(line));
    }
    // A lower bound keeps the loop from passing vacuously when no action has keys.
    QVERIFY(withKeys >= 10);

    // Every visible command of every menu has its line under its menu, with its keys.
    QStringList commands;
    // Keeps the first cell of each row, which for menu rows is the command.
    for (const QString &row : rows)
        commands << row.section(QLatin1Char('|'), 0, 0);
    QList<QAction *> menuActions = window->menuBar()->actions();
    // Breadth-first walk of the menu tree: submenus queue their actions at the back.
    while (!menuActions.isEmpty()) {
        QAction *action = menuActions.takeFirst();
        // Translation actions of the window and of the search menu are left out, matching the
        // exclusion list in menus().
        if (action->isSeparator() || !action->isVisible() || window->translationActs().contains(action) ||
            window->searchMenu()->searchTrActs.contains(action))
            continue;
        if (action->menu()) {
            menuActions += action->menu()->actions();
            // The children are queued before this skip, so empty submenus and the menu bar's own
            // titles need no line, yet their contents are still checked.
            if (action->menu()->actions().isEmpty() || window->menuBar()->actions().contains(action))
                continue;
        }
        QVERIFY2(commands.contains(withoutMnemonic(action->text())), qPrintable(action->text()));
    }
    // One line per translation would repeat the translations page.
    QVERIFY(!commands.contains(QStringLiteral("Превод 1")));
}

void TestInfoPages::help_namesThePrintPreviewsButtons()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("Битие 1"));
    PrintPreview preview(&document, nullptr);
    QTextDocument page;
    // With empty menus, shortcuts and folders, the page must still name the preview buttons in its
    // fixed text.
    page.setHtml(InfoPages::helpPageHtml({}, {}, {}));
    const QString text = page.toPlainText();
    const QList<QAction *> buttons = preview.findChild<QToolBar *>()->actions();
    int named = 0;
    for (const QAction *button : buttons) {
        if (button->isSeparator())
            continue;
        ++named;
        // Each button name is expected in double quotes in the help text.
        const QString name = QLatin1Char('"') + withoutMnemonic(button->text()) + QLatin1Char('"');
        QVERIFY2(text.contains(name), qPrintable(name));
    }
    // Exactly five buttons are expected, so adding one fails here until the help page names it.
    QCOMPARE(named, 5);
}

void TestInfoPages::folders_sameOnHelpAndOnThePageWithoutTranslations_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("run from the build folder") << false;
    QTest::newRow("installed") << true;
}

void TestInfoPages::folders_sameOnHelpAndOnThePageWithoutTranslations()
{
    QFETCH(bool, installed);
    // The directory is removed when prefix is destroyed, at the end of each row.
    QTemporaryDir prefix;
    const QString appDir = prefix.path() + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(appDir));
    // The only difference between the rows is whether this directory exists under the prefix.
    if (installed)
        QVERIFY(QDir().mkpath(prefix.path() + QStringLiteral("/share/doc/lumaris")));

    SettingsStore settings(SettingsStore::readerPath());
    auto *model = new MainObject(settings, appDir);
    // With no translations loaded, the first window shows the page that lists the searched
    // folders.
    QVERIFY(model->translations.isEmpty());
    // The last window takes the model along.
    std::unique_ptr<MainWindow> window(model->openFirstWindow());
    // Read before helpAct, because triggering help replaces the text view's content.
    const QStringList firstPage = listedFolders(window->textView()->toPlainText());
    QVERIFY(WindowSession::trigger(window.get(), "helpAct"));
    const QStringList help = listedFolders(window->textView()->toPlainText());

    QCOMPARE(firstPage, TranslationFolders::folders(appDir));
    QCOMPARE(help, firstPage);
    // The build-folder translations directory is listed only when not installed; the loop below
    // also rules out every folder under appDir when installed.
    QCOMPARE(firstPage.contains(appDir + QStringLiteral("/translations")), !installed);
    for (const QString &folder : firstPage)
        QVERIFY2(!installed || !folder.startsWith(appDir), qPrintable(folder));
}

// Generates main with a QApplication; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
LUMARIS_TEST_MAIN(QApplication, TestInfoPages)
#include "tst_infopages.moc"
