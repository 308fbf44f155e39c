#include "common/testmain.h"
#include "common/windowsession.h"
#include "core/readingplan.h"
#include "display/readericon.h"
#include "panels/bookmarkpanel.h"
#include "panels/bookstreewidget.h"

#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

// The reading window's tool bars at any scale and font: nothing cut, and icons drawn for the screen's pixels.
// Run once more at QT_SCALE_FACTOR=2 (see CMakeLists.txt).
namespace {
constexpr int kLargeFontPoints = 18;
// A window as large as a 1280 x 1024 screen leaves it after the desktop's panels.
const QSize kWindowSize(1200, 800);

// The width the style leaves a field for its text, less Qt's own margin and the buttons inside the field.
int textRoom(const QLineEdit *field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const int qtTextMargin = 2;
    int left = contents.left() + field->textMargins().left() + qtTextMargin;
    int right = contents.right() - field->textMargins().right() - qtTextMargin;
    for (const QToolButton *inside : field->findChildren<QToolButton *>()) {
        if (!inside->isVisible())
            continue;
        if (inside->x() > field->width() / 2)
            right = std::min(right, inside->x() - 1);
        else
            left = std::max(left, inside->geometry().right() + 1);
    }
    return right - left + 1;
}

QString fieldText(const QLineEdit *field)
{
    return field->text().isEmpty() ? field->placeholderText() : field->text();
}

// Labels, fields and buttons of the window's tool bars that show less than their text or icon asks for. The
// bookmark strip sizes its slots to the digits' ink (tst_bookmarkpanel), not to a line's height.
QStringList clippedOnBars(MainWindow *window)
{
    QStringList cut;
    const auto report = [&cut](const QWidget *widget, int width, int needed) {
        if (width < needed)
            cut << QStringLiteral("%1 %2: %3 < %4")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                       .arg(width)
                       .arg(needed);
    };
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (!bar->isVisible())
            continue;
        for (QWidget *widget : bar->findChildren<QWidget *>()) {
            // Qt sizes the buttons inside a field itself.
            if (!widget->isVisible() || qobject_cast<QLineEdit *>(widget->parentWidget()))
                continue;
            if (qobject_cast<BookmarkPanel *>(widget->parentWidget()))
                continue;
            if (auto *label = qobject_cast<QLabel *>(widget)) {
                // Its lines as QLabel lays out plain text, inside the frame.
                const QSize lines =
                    label->fontMetrics().boundingRect(QRect(), int(label->alignment()), label->text()).size();
                const int frame = 2 * label->frameWidth();
                report(label, label->width(), std::max(label->sizeHint().width(), lines.width() + frame));
                report(label, label->height(), lines.height() + frame);
            } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
                report(field, field->width(), field->minimumSizeHint().width());
                // Squeezed to its minimum, as a crowded bar leaves it, the field still shows its whole
                // text (the search box starts empty, without one).
                if (fieldText(field).isEmpty())
                    continue;
                const QSize shown = field->size();
                field->resize(field->minimumWidth(), shown.height());
                report(field, textRoom(field), field->fontMetrics().horizontalAdvance(fieldText(field)));
                field->resize(shown);
            } else if (auto *button = qobject_cast<QToolButton *>(widget)) {
                report(button, button->width(), button->sizeHint().width());
                report(button, button->height(), button->sizeHint().height());
            }
        }
    }
    return cut;
}
} // namespace

class TestWindowScale : public QObject
{
    Q_OBJECT

private slots:
    void toolBars_nothingClipped_data();
    void toolBars_nothingClipped();
    void icons_drawnForTheScreensPixels_data();
    void icons_drawnForTheScreensPixels();
};

void TestWindowScale::toolBars_nothingClipped_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("usual font") << 0;
    QTest::newRow("large font") << kLargeFontPoints;
}

void TestWindowScale::toolBars_nothingClipped()
{
    QFETCH(int, points);
    const QFont usual = QApplication::font();
    const auto restore = qScopeGuard([usual] { QApplication::setFont(usual); });
    if (points > 0) {
        QFont large = usual;
        large.setPointSize(points);
        QApplication::setFont(large);
    }
    WindowSession session(2);
    MainWindow *window = session.open({0, 1});
    // Every bar shown in its reading mode: the tree's in normal reading, then the
    // plan's with its label; the reference field's in both.
    QVERIFY(WindowSession::trigger(window, "treeToolBarAct"));
    window->resize(kWindowSize);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->booksTree()->isVisible());
    QVERIFY(window->findChild<QLineEdit *>(QStringLiteral("referenceEdit"))->isVisible());
    QStringList cut = clippedOnBars(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    QVERIFY(WindowSession::trigger(window, "systematicallyReadAct"));
    auto *label = window->findChild<QLabel *>(QStringLiteral("sysReadLabel"));
    QTRY_VERIFY(label && label->isVisible());
    cut = clippedOnBars(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

    // The widest position of the plan, in its last group, keeps the label as it is and fits.
    const QSize before = label->size();
    const int largestGroup =
        *std::max_element(ReadingPlan::sysReadGroupSizes.begin(), ReadingPlan::sysReadGroupSizes.end());
    label->setText(
        QStringLiteral("Ден (група): %1/%1\nГлава в групата: %2/%2").arg(ReadingPlan::GroupCount).arg(largestGroup));
    QApplication::processEvents();
    QCOMPARE(label->size(), before);
    cut = clippedOnBars(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestWindowScale::icons_drawnForTheScreensPixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::newRow("toolbar") << QStringLiteral("nextchapter") << 24;
    QTest::newRow("mirrored") << QStringLiteral("previousdailygroup") << 24;
    QTest::newRow("small") << QStringLiteral("zoomin") << 16;
    QTest::newRow("tree") << QStringLiteral("oldbook") << 16;
}

void TestWindowScale::icons_drawnForTheScreensPixels()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    const QString single = QStringLiteral(":/images/%1.png").arg(name);
    const QString doubled = QStringLiteral(":/images/%1@2x.png").arg(name);
    QVERIFY(QFile::exists(single));
    QVERIFY(QFile::exists(doubled));
    const QImage twice(doubled);
    QCOMPARE(twice.size(), QSize(2 * size, 2 * size));
    QCOMPARE(QImage(single).size(), QSize(size, size));

    // At 200 % the double picture as it is; at 150 % the double made smaller, so
    // drawn from more pixels than the screen shows, never the single enlarged.
    const QIcon icon = readerIcon(single);
    const QPixmap sharp = icon.pixmap(QSize(size, size), 2.0);
    QCOMPARE(sharp.deviceIndependentSize().toSize(), QSize(size, size));
    QCOMPARE(sharp.toImage().convertToFormat(QImage::Format_ARGB32), twice.convertToFormat(QImage::Format_ARGB32));
    const QPixmap between = icon.pixmap(QSize(size, size), 1.5);
    QCOMPARE(between.size(), QSize(size * 3 / 2, size * 3 / 2));
    QCOMPARE(between.deviceIndependentSize().toSize(), QSize(size, size));
    QImage smaller = QPixmap(doubled)
                         .scaled(between.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32);
    smaller.setDevicePixelRatio(1.5);
    QCOMPARE(between.toImage().convertToFormat(QImage::Format_ARGB32), smaller);
    QCOMPARE(icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
             QPixmap(single).toImage().convertToFormat(QImage::Format_ARGB32));
}

LUMARIS_TEST_MAIN(QApplication, TestWindowScale)
#include "tst_windowscale.moc"
