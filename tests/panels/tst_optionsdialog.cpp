/*
 * Qt Test cases for OptionsDialog, run both through its static edit() and through dialogs built
 * directly. edit() shows the dialog and hands it to a static hook, which sets widgets found by
 * object name and returns whether to accept; edit() then yields the options on accept and nothing
 * on reject. cleanup clears that hook after every test function, so no lambda carries over into
 * the next case. The voices, translations and sample() members give each case the same input,
 * including a translation voice for a name that is not in the translation list. The directly built
 * dialogs cover the optionsEdited signal, restoring defaults, voices that arrive late, wheel
 * focus, scroll bars, Tab order, accessible names and clipping.
 */
#include "common/dialogchecks.h"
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

#include <algorithm>

class TestOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after each test function, so whatever hook a case installed for edit()
    // is emptied before the next case runs.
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
    void voicesFoldedByLanguageUnlessAllAreAsked();
    void keyboard_everyFieldNamedAndReachedByTab();
    void layout_nothingClipped_data();
    void layout_nothingClipped();

private:
    // Each name gets a locale from its prefix: names starting with "Bul" get Bulgarian and all
    // others get English, and every voice has Unknown gender. For example, "Bulgarian (Bulgaria),
    // male, very clear and slow" becomes a Bulgarian voice and "English (America)" becomes an
    // English one.
    static QList<VoiceCatalogue::Voice> voicesNamed(const QStringList &names)
    {
        QList<VoiceCatalogue::Voice> list;
        for (const QString &name : names)
            list.append({name, QLocale(name.startsWith(QStringLiteral("Bul")) ? QLocale::Bulgarian : QLocale::English),
                         VoiceCatalogue::Gender::Unknown});
        return list;
    }
    // The two voices that most cases open the dialog with; their names match the voice and the
    // translation voices in sample().
    const QList<VoiceCatalogue::Voice> voices = voicesNamed({"Bulgarian", "English (America)"});
    // The dialog gets one per-translation voice box for each name here, in this order, and
    // editsEveryField relies on that order when it indexes the "translationVoice" boxes. Only
    // "KJV" has an entry in sample().translationVoices.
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
        // "Removed" names no translation in the list, so no box edits it;
        // showsAndReturnsTheOptions and editsEveryField both expect it back unchanged.
        options.translationVoices = {{"KJV", "English (America)"}, {"Removed", "Bulgarian"}};
        options.rate = 3;
        options.continueToNextChapter = true;
        options.keepVerseNumbers = false;
        return options;
    }
};

// The hook's return value decides between accept and reject, so a result that has a value also
// proves that the title matched the expected Bulgarian text.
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

// The expected value starts from default ReaderOptions and sets only the fields the edits move
// away from the defaults. Font family, voice and continue-to-next-chapter are therefore expected
// back at their defaults once the system-font box is checked, voice index 0 is picked and the box
// is unchecked.
void TestOptionsDialog::editsEveryField()
{
    OptionsDialog::setHook([](OptionsDialog &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("systemFont"))->setChecked(true);
        dialog.findChild<QSpinBox *>(QStringLiteral("fontSize"))->setValue(20);
        dialog.findChild<QSpinBox *>(QStringLiteral("lineSpacing"))->setValue(200);
        // Negative zoom and rate must lie inside the spin box ranges; otherwise setValue would
        // clamp them and the final comparison would fail.
        dialog.findChild<QSpinBox *>(QStringLiteral("defaultZoom"))->setValue(-1);
        auto *theme = dialog.findChild<QComboBox *>(QStringLiteral("theme"));
        theme->setCurrentIndex(theme->findText(QStringLiteral("Тъмна")));
        dialog.findChild<QComboBox *>(QStringLiteral("voice"))->setCurrentIndex(0);
        const auto perTranslation = dialog.findChildren<QComboBox *>(QStringLiteral("translationVoice"));
        // The first box belongs to the first translation and gets the Bulgarian voice by its item
        // data. Setting the KJV box to index 0 drops KJV from the map, so the expected map holds
        // the first translation and "Removed", both with Bulgarian.
        perTranslation.at(0)->setCurrentIndex(perTranslation.at(0)->findData(QStringLiteral("Bulgarian")));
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

// The hook changes the font size and then rejects, so edit() must return no value and nothing of
// the change reaches the caller.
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
    // The dialog is built without edit() or a hook, so the signal and the button can be driven in
    // place.
    OptionsDialog dialog(sample(), voices, translations);
    QSignalSpy edited(&dialog, &OptionsDialog::optionsEdited);
    dialog.findChild<QSpinBox *>(QStringLiteral("lineSpacing"))->setValue(150);
    // One setValue gives exactly one optionsEdited, and its first argument carries the whole
    // ReaderOptions with the new line spacing.
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.last().first().value<ReaderOptions>().lineSpacing, 150);

    const auto buttons = dialog.findChild<QDialogButtonBox *>();
    // Clicking Restore Defaults brings every field back to a default-constructed ReaderOptions;
    // the button's text is also checked against its Bulgarian label.
    buttons->button(QDialogButtonBox::RestoreDefaults)->click();
    QCOMPARE(dialog.options(), ReaderOptions());
    QCOMPARE(buttons->button(QDialogButtonBox::RestoreDefaults)->text(), QStringLiteral("Подразбиращи се"));
}

void TestOptionsDialog::wheelTurnsOnlyTheChosenField_data()
{
    // Two rows: in one the field is only under the pointer, in the other it also has the focus.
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
        // Focus may arrive only after the window system acts, so the check retries until it holds.
        QTRY_VERIFY(rate->hasFocus());
    }
    const QPoint centre = rate->rect().center();
    // One wheel notch down (angle delta -120) at the field's centre, delivered straight to the
    // spin box by sendEvent. Without focus the value must stay at sample().rate, which is 3; with
    // focus it must change.
    QWheelEvent wheel(centre, rate->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(rate, &wheel);
    QCOMPARE(rate->value() != sample().rate, chosen);
}

void TestOptionsDialog::opensShowingEveryField_data()
{
    // Rows: two ready voices, no voices while the engine is being prepared, and one voice with a
    // long name; each row gives the voice box a different widest entry.
    QTest::addColumn<QStringList>("voiceNames");
    QTest::newRow("voices ready") << QStringList{"Bulgarian", "English (America)"};
    // The longest entry then: "Според езика на текста (гласовете още се подготвят)".
    QTest::newRow("voices still being prepared") << QStringList();
    QTest::newRow("a long voice name") << QStringList{
        QStringLiteral("Bulgarian (Bulgaria), male, very clear and slow")};
}

void TestOptionsDialog::opensShowingEveryField()
{
    QFETCH(QStringList, voiceNames);
    OptionsDialog dialog(sample(), voicesNamed(voiceNames), translations);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const auto *scroll = dialog.findChild<QScrollArea *>();
    QVERIFY(scroll);
    // Neither scroll bar showing means the dialog's opening size holds every field, whatever the
    // voice box's widest entry is.
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
}

void TestOptionsDialog::voicesArrivingLaterKeepTheChoice()
{
    // Opened while the engine is still being prepared: the stored voice stays chosen.
    OptionsDialog dialog(sample(), {}, translations);
    // The voice box's first entry is the by-text-language choice, and its text carries a note
    // while no voices are known.
    auto *voice = dialog.findChild<QComboBox *>(QStringLiteral("voice"));
    QCOMPARE(voice->itemText(0), QStringLiteral("Според езика на текста (гласовете още се подготвят)"));
    // options() still returns the stored voice "Bulgarian", even though the box lists no such
    // voice yet.
    QCOMPARE(dialog.options(), sample());
    dialog.setVoices(voices);
    // After setVoices the voices follow that first entry, the note is gone from the first entry,
    // and the options still equal sample().
    QVERIFY(voice->findData(QStringLiteral("English (America)")) > 0);
    QCOMPARE(voice->itemText(0), QStringLiteral("Според езика на текста"));
    QCOMPARE(dialog.options(), sample());
}

// espeak-ng's dozens of variants per voice show as a male and a female voice per
// language, by Bulgarian language names; "Всички гласове" shows them all, and
// keeps the choice.
void TestOptionsDialog::voicesFoldedByLanguageUnlessAllAreAsked()
{
    // Three Armenian and four Bulgarian engine voices: base names plus variants after '+', all of
    // Unknown gender.
    QList<VoiceCatalogue::Voice> engine;
    for (const char *name : {"Armenian (West Armenia)", "Armenian (West Armenia)+Half-LifeAnnouncementSystem",
                             "Armenian (West Armenia)+female1"})
        engine.append({QString::fromUtf8(name), QLocale(QLocale::Armenian), VoiceCatalogue::Gender::Unknown});
    for (const char *name :
         {"Bulgarian", "Bulgarian+Half-LifeAnnouncementSystem", "Bulgarian+female2", "Bulgarian+Alicia"})
        engine.append({QString::fromUtf8(name), QLocale(QLocale::Bulgarian), VoiceCatalogue::Gender::Unknown});
    ReaderOptions options;
    options.voice = QStringLiteral("Bulgarian+female2");
    OptionsDialog dialog(options, engine, {});
    auto *voice = dialog.findChild<QComboBox *>(QStringLiteral("voice"));
    // Collects the texts of the listed voices. Index 0 is the by-language entry, and entries whose
    // item data is null carry no voice, so both are skipped.
    auto shown = [voice] {
        QStringList texts;
        for (int i = 1; i < voice->count(); ++i) {
            if (!voice->itemData(i).isNull())
                texts << voice->itemText(i);
        }
        return texts;
    };
    // The seven engine voices fold into four entries, a male and a female one per language, in
    // language order.
    QCOMPARE(shown(), (QStringList{"Арменски — мъжки глас", "Арменски — женски глас", "Български — мъжки глас",
                                   "Български — женски глас"}));
    // The stored variant "Bulgarian+female2" shows as the Bulgarian female entry.
    QCOMPARE(voice->currentText(), QStringLiteral("Български — женски глас"));

    auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("allVoices"));
    QVERIFY(!all->accessibleName().isEmpty());
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The mnemonic key is read from the check box's own text and sent, with its modifiers, to
    // whatever widget has focus, as a user's keypress would be.
    const QKeyCombination mnemonic = QKeySequence::mnemonic(all->text())[0]; // Alt+В
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), mnemonic.key(), QStringLiteral("в"),
                        mnemonic.keyboardModifiers());
    QTRY_VERIFY(all->isChecked()); // a mnemonic clicks after a moment
    // With all voices asked, each of the seven engine voices is listed on its own.
    QCOMPARE(shown().size(), 7);
    QVERIFY(shown().contains(QStringLiteral("Български — Bulgarian+Alicia")));
    // The box still holds the exact stored variant and options() is unchanged, so unfolding the
    // list changes no choice.
    QCOMPARE(voice->currentData().toString(), QStringLiteral("Bulgarian+female2"));
    QCOMPARE(dialog.options(), options);
}

// A keyboard user reaches every field by Tab, and a screen reader names each one.
void TestOptionsDialog::keyboard_everyFieldNamedAndReachedByTab()
{
    OptionsDialog dialog(sample(), voices, translations);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // In the order the fields stand, top to bottom.
    QList<QWidget *> fields;
    // Push buttons are dropped, so only the fields are compared for vertical order.
    for (QWidget *stop : DialogChecks::tabWalk(&dialog)) {
        if (!qobject_cast<QPushButton *>(stop))
            fields << stop;
    }
    // True when a's top edge stands higher on screen than b's; is_sorted then demands that the Tab
    // order never goes upward.
    const auto above = [](QWidget *a, QWidget *b) {
        return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
    };
    // Requiring more than ten stops keeps an empty or cut-short walk from passing the order check
    // trivially.
    QVERIFY(fields.size() > 10);
    QVERIFY(std::is_sorted(fields.cbegin(), fields.cend(), above));
    const QStringList missed = DialogChecks::unreachable(&dialog);
    // On failure, each missed or unnamed widget is listed on its own line.
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QLatin1Char('\n'))));
    const QStringList unnamed = DialogChecks::unnamed(&dialog);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
    // The scroll area around the fields is no stop of its own: it would take the
    // focus without showing it.
    QVERIFY(!DialogChecks::tabWalk(&dialog).contains(dialog.findChild<QScrollArea *>()));
    // Escape is Cancel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape hides the dialog and sets its result to Rejected.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestOptionsDialog::layout_nothingClipped_data()
{
    // The rows come from addFontRows and carry the pointSize column read below.
    addFontRows();
}

// Run once more at QT_SCALE_FACTOR=2 (see CMakeLists.txt). At the dialog's smallest
// size every label, button and list still shows its whole text.
void TestOptionsDialog::layout_nothingClipped()
{
    QFETCH(int, pointSize);
    // The returned value is held to the end of the function, so the application font for this row
    // applies while the dialog is built and checked.
    const auto restore = withApplicationFont(pointSize);
    OptionsDialog dialog(
        sample(), voicesNamed({"Bulgarian (Bulgaria), male, very clear and slow", "English (America)"}), translations);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Shrinking to minimumSizeHint and then processing events lets the layout settle at its
    // smallest size before clipped() measures.
    dialog.resize(dialog.minimumSizeHint());
    QApplication::processEvents();
    const QStringList cut = DialogChecks::clipped(&dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

LUMARIS_TEST_MAIN(QApplication, TestOptionsDialog)
#include "tst_optionsdialog.moc"
