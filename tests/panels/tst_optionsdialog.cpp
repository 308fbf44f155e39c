#include "common/testmain.h"
#include "panels/optionsdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QWheelEvent>

class TestOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { OptionsDialog::setHook({}); }
    void showsAndReturnsTheOptions();
    void editsEveryField();
    void cancelKeepsTheOptions();
    void restoresDefaultsAndReportsEachChange();
    void voicesArrivingLaterKeepTheChoice();
    void wheelTurnsOnlyTheChosenField_data();
    void wheelTurnsOnlyTheChosenField();
    void opensShowingEveryField_data();
    void opensShowingEveryField();

private:
    const QStringList voices{"Bulgarian", "English (America)"};
    const QStringList translations{"Верен", "KJV"};
    ReaderOptions sample() const
    {
        ReaderOptions options;
        options.fontFamily = QStringLiteral("DejaVu Sans");
        options.fontSize = 13;
        options.lineSpacing = 130;
        options.defaultZoom = 2;
        options.theme = ColourTheme::System;
        options.voice = QStringLiteral("Bulgarian");
        options.translationVoices = {{"KJV", "English (America)"}, {"Removed", "Bulgarian"}};
        options.rate = 3;
        options.continueToNextChapter = true;
        options.keepVerseNumbers = false;
        return options;
    }
};

void TestOptionsDialog::showsAndReturnsTheOptions()
{
    bool shown = false;
    OptionsDialog::setHook([&](OptionsDialog &dialog) {
        shown = true;
        return dialog.windowTitle() == QStringLiteral("Настройки");
    });
    const std::optional<ReaderOptions> result = OptionsDialog::edit(nullptr, sample(), voices, translations);
    QVERIFY(shown);
    QVERIFY(result.has_value());
    // Untouched, every value comes back, the voice of a translation not listed too.
    QCOMPARE(*result, sample());
}

void TestOptionsDialog::editsEveryField()
{
    OptionsDialog::setHook([](OptionsDialog &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("systemFont"))->setChecked(true);
        dialog.findChild<QSpinBox *>(QStringLiteral("fontSize"))->setValue(20);
        dialog.findChild<QSpinBox *>(QStringLiteral("lineSpacing"))->setValue(200);
        dialog.findChild<QSpinBox *>(QStringLiteral("defaultZoom"))->setValue(-1);
        auto *theme = dialog.findChild<QComboBox *>(QStringLiteral("theme"));
        theme->setCurrentIndex(theme->findText(QStringLiteral("Тъмна")));
        dialog.findChild<QComboBox *>(QStringLiteral("voice"))->setCurrentIndex(0);
        const auto perTranslation = dialog.findChildren<QComboBox *>(QStringLiteral("translationVoice"));
        perTranslation.at(0)->setCurrentIndex(perTranslation.at(0)->findText(QStringLiteral("Bulgarian")));
        perTranslation.at(1)->setCurrentIndex(0);
        dialog.findChild<QSpinBox *>(QStringLiteral("rate"))->setValue(-10);
        dialog.findChild<QCheckBox *>(QStringLiteral("continueToNextChapter"))->setChecked(false);
        dialog.findChild<QCheckBox *>(QStringLiteral("keepVerseNumbers"))->setChecked(true);
        return true;
    });
    const std::optional<ReaderOptions> result = OptionsDialog::edit(nullptr, sample(), voices, translations);
    QVERIFY(result.has_value());
    ReaderOptions expected;
    expected.fontSize = 20;
    expected.lineSpacing = 200;
    expected.defaultZoom = -1;
    expected.theme = ColourTheme::Dark;
    expected.translationVoices = {{"Верен", "Bulgarian"}, {"Removed", "Bulgarian"}};
    expected.rate = -10;
    expected.keepVerseNumbers = true;
    QCOMPARE(*result, expected);
}

void TestOptionsDialog::cancelKeepsTheOptions()
{
    OptionsDialog::setHook([](OptionsDialog &dialog) {
        dialog.findChild<QSpinBox *>(QStringLiteral("fontSize"))->setValue(30);
        return false;
    });
    QVERIFY(!OptionsDialog::edit(nullptr, sample(), voices, translations).has_value());
}

void TestOptionsDialog::restoresDefaultsAndReportsEachChange()
{
    OptionsDialog dialog(sample(), voices, translations);
    QSignalSpy edited(&dialog, &OptionsDialog::optionsEdited);
    dialog.findChild<QSpinBox *>(QStringLiteral("lineSpacing"))->setValue(150);
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.last().first().value<ReaderOptions>().lineSpacing, 150);

    const auto buttons = dialog.findChild<QDialogButtonBox *>();
    buttons->button(QDialogButtonBox::RestoreDefaults)->click();
    QCOMPARE(dialog.options(), ReaderOptions());
    QCOMPARE(buttons->button(QDialogButtonBox::RestoreDefaults)->text(), QStringLiteral("Подразбиращи се"));
}

void TestOptionsDialog::wheelTurnsOnlyTheChosenField_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::newRow("passed over") << false;
    QTest::newRow("chosen") << true;
}

// Scrolling the dialog with the wheel must not turn the speed under the pointer;
// once the reader has clicked into the field, the wheel turns it.
void TestOptionsDialog::wheelTurnsOnlyTheChosenField()
{
    QFETCH(bool, chosen);
    OptionsDialog dialog(sample(), voices, translations);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *rate = dialog.findChild<QSpinBox *>(QStringLiteral("rate"));
    if (chosen) {
        rate->setFocus();
        QTRY_VERIFY(rate->hasFocus());
    }
    const QPoint centre = rate->rect().center();
    QWheelEvent wheel(centre, rate->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(rate, &wheel);
    QCOMPARE(rate->value() != sample().rate, chosen);
}

void TestOptionsDialog::opensShowingEveryField_data()
{
    QTest::addColumn<QStringList>("voiceNames");
    QTest::newRow("voices ready") << voices;
    // The longest entry then: "Според езика на текста (гласовете още се подготвят)".
    QTest::newRow("voices still being prepared") << QStringList();
    QTest::newRow("a long voice name") << QStringList{
        QStringLiteral("Bulgarian (Bulgaria), male, very clear and slow")};
}

void TestOptionsDialog::opensShowingEveryField()
{
    QFETCH(QStringList, voiceNames);
    OptionsDialog dialog(sample(), voiceNames, translations);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto *scroll = dialog.findChild<QScrollArea *>();
    QVERIFY(scroll);
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
}

void TestOptionsDialog::voicesArrivingLaterKeepTheChoice()
{
    // Opened while the engine is still being prepared: the stored voice stays chosen.
    OptionsDialog dialog(sample(), {}, translations);
    auto *voice = dialog.findChild<QComboBox *>(QStringLiteral("voice"));
    QCOMPARE(voice->itemText(0), QStringLiteral("Според езика на текста (гласовете още се подготвят)"));
    QCOMPARE(dialog.options(), sample());
    dialog.setVoiceNames(voices);
    QCOMPARE(voice->count(), 3);
    QCOMPARE(voice->itemText(0), QStringLiteral("Според езика на текста"));
    QCOMPARE(dialog.options(), sample());
}

LUMARIS_TEST_MAIN(QApplication, TestOptionsDialog)
#include "tst_optionsdialog.moc"
