#include "common/testmain.h"
#include "window/infopages.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>

namespace {
const QString Footer =
    QStringLiteral("<font color=#a0a0a0><hr>При натискане на бутон \"Покажи превод\" ще се върнете в "
                   "режим показване на текст.</font>");

TranslationEntry entry(const QString &name, const QString &info)
{
    TranslationEntry e;
    e.name = name;
    e.info = info;
    return e;
}
} // namespace

class TestInfoPages : public QObject
{
    Q_OBJECT

private slots:
    void translations_oneBlockPerEntryInOrderThenTheHint();
    void about_titleVersionAddressesAndHint();
    void help_topicsAndShortcutTableThenTheHint();
    void shortcutRows_menuOrderThenTheRest();
};

void TestInfoPages::translations_oneBlockPerEntryInOrderThenTheHint()
{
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
    QCOMPARE(InfoPages::translationsPageHtml({}), Footer);
}

void TestInfoPages::about_titleVersionAddressesAndHint()
{
    const QString html = InfoPages::aboutPageHtml();
    QVERIFY(html.startsWith(QStringLiteral("<center><font color=#ff8000><big><big><b>Lumaris</b></big></big></font><br>"
                                           "<font color=#0080ff>Ver 0.3 (unstable)</font><br><br>")));
    QVERIFY(html.endsWith(QStringLiteral("<br></center>") + Footer));
    QVERIFY(html.contains(QStringLiteral("<u>%1</u>").arg(InfoPages::QtWebAddress)));
    QVERIFY(html.contains(
        QStringLiteral("<font color=#ff0000><b><u>%1</u></b></font><br></center>").arg(InfoPages::programAddress())));
    QVERIFY(html.contains(QStringLiteral("Windows, Linux, BSD и Mac")));
    QVERIFY(html.contains(QStringLiteral("<br><br><br><font color=#ff0000>")));

    QTextDocument page;
    page.setHtml(html);
    QVERIFY(page.toPlainText().contains(QStringLiteral("безплатна")));
}

void TestInfoPages::help_topicsAndShortcutTableThenTheHint()
{
    const QString html = InfoPages::helpPageHtml(
        {{QStringLiteral("Нов прозорец"), QStringLiteral("Ctrl+N")}, {QStringLiteral("A < B"), QStringLiteral("F1")}});
    QVERIFY(!html.contains(QStringLiteral("Тук ще има подробна информация")));
    QVERIFY(html.endsWith(QStringLiteral("</table><br>") + Footer));
    QVERIFY(html.contains(QStringLiteral("<tr><td><b>Ctrl+N</b></td><td>&nbsp;&nbsp;&nbsp;Нов прозорец</td></tr>"
                                         "<tr><td><b>F1</b></td><td>&nbsp;&nbsp;&nbsp;A &lt; B</td></tr>")));
    QTextDocument page;
    page.setHtml(html);
    const QString text = page.toPlainText();
    for (const char *topic :
         {"Четене", "Номерация", "Отметки", "Систематично четене", "Произволна част от дума", "Корен на дума",
          "Точна дума", "благ*", "д?м", "Поне една от думите", "Различава главни/малки букви", "Обхват на търсенето",
          "Търсене в текста", "Дърво с книгите", "PDF", "Преглед", "lumaris-import", "Клавишни комбинации"})
        QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
}

void TestInfoPages::shortcutRows_menuOrderThenTheRest()
{
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&Файл"));
    QAction *open = file->addAction(QStringLiteral("&Отвори"));
    open->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence(Qt::Key_F3)});
    file->addAction(QStringLiteral("Без клавиш"));
    QMenu *sub = file->addMenu(QStringLiteral("Още"));
    sub->addAction(QStringLiteral("Вложено"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    auto *hidden = new QAction(QStringLiteral("Само в прозореца"), &window);
    hidden->setShortcut(QKeySequence(Qt::Key_F5));
    window.addAction(hidden);
    // The same action in two menus is listed once.
    window.menuBar()->addMenu(QStringLiteral("Друго"))->addAction(open);

    const QList<ShortcutRow> rows = InfoPages::shortcutRows(window);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).command, QStringLiteral("Отвори"));
    QCOMPARE(rows.at(0).keys, QStringLiteral("Ctrl+O, F3"));
    QCOMPARE(rows.at(1).command, QStringLiteral("Вложено"));
    QCOMPARE(rows.at(2).command, QStringLiteral("Само в прозореца"));
    QCOMPARE(rows.at(2).keys, QStringLiteral("F5"));
}

LUMARIS_TEST_MAIN(QApplication, TestInfoPages)
#include "tst_infopages.moc"
