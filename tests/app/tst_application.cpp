/*
 * Checks that the standard Yes, No and Cancel buttons carry Bulgarian texts once the Application
 * object exists. Each row of the data table gives one button and the text expected for it, and the
 * text is checked in both a QMessageBox and a QDialogButtonBox.
 */
#include "app/application.h"
#include "common/testmain.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

// The application object as main() builds it.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void standardButtons_speakBulgarian_data();
    void standardButtons_speakBulgarian();
};

void TestApplication::standardButtons_speakBulgarian_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    // The download agreement and the delete question ask with Yes / No.
    QTest::newRow("yes") << int(QDialogButtonBox::Yes) << QStringLiteral("&Да");
    QTest::newRow("no") << int(QDialogButtonBox::No) << QStringLiteral("&Не");
    QTest::newRow("cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Отказ");
}

void TestApplication::standardButtons_speakBulgarian()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    // The test fails at once if the running instance is not an Application, since the Bulgarian
    // texts are expected to come from that object.
    QVERIFY(qobject_cast<Application *>(QCoreApplication::instance()));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::StandardButton(button));
    QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
    QDialogButtonBox buttons{QDialogButtonBox::StandardButton(button)};
    QCOMPARE(buttons.button(QDialogButtonBox::StandardButton(button))->text(), text);
}

LUMARIS_TEST_MAIN(Application, TestApplication)
#include "tst_application.moc"
