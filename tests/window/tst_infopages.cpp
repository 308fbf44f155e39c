#include "common/testmain.h"
#include "window/infopages.h"

#include <QApplication>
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
    void help_placeholderThenRealHelpThenTheHint();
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
        QStringLiteral("<font color=#ff0000><b><u>%1</u></b></font><br></center>").arg(InfoPages::ProgramWebAddress)));
    QVERIFY(html.contains(QStringLiteral("Windows, Linux, BSD и Mac")));
    QVERIFY(html.contains(QStringLiteral("<br><br><br><font color=#ff0000>")));

    QTextDocument page;
    page.setHtml(html);
    QVERIFY(page.toPlainText().contains(QStringLiteral("безплатна")));
}

void TestInfoPages::help_placeholderThenRealHelpThenTheHint()
{
    const QString html = InfoPages::helpPageHtml();
    QVERIFY(html.startsWith(QStringLiteral("Тук ще има подробна информация за работа с програмата...<br><br><br>")));
    QVERIFY(html.endsWith(Footer));
    QTextDocument page;
    page.setHtml(html);
    const QString text = page.toPlainText();
    for (const char *topic : {"Отметки", "Систематично четене", "Корен на дума", "Точна дума", "Търсене в текста",
                              "Дърво с книгите", "PDF", "Преглед"})
        QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
}

LUMARIS_TEST_MAIN(QApplication, TestInfoPages)
#include "tst_infopages.moc"
