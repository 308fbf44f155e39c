#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>
#include <QWidget>

// What a keyboard and screen reader user meets in a window, checked the same way
// in every dialog: where Tab goes, what each stop is called, and whether any text
// is cut off.
namespace DialogChecks {

// "QPushButton refreshButton „Обнови списъка“", for failure messages.
inline QString describe(const QWidget *widget)
{
    QString text;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    else if (const auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    return QStringLiteral("%1 %2 „%3“")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text);
}

// The widgets Tab visits from the window's focus, in order, until focus comes
// round to the first again (or stays put, which is a trap).
inline QList<QWidget *> tabWalk(QWidget *window, int limit = 200)
{
    QList<QWidget *> seen;
    QWidget *first = QApplication::focusWidget();
    if (!first || first->window() != window)
        return seen;
    seen.append(first);
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!now || seen.contains(now))
            break;
        seen.append(now);
    }
    return seen;
}

// Shown, enabled widgets of the window that take focus by Tab: the stops a
// keyboard user must be able to reach. A widget that hands its focus to another
// (a spin box's line edit) is counted as that other.
inline QList<QWidget *> tabStops(QWidget *window)
{
    QList<QWidget *> stops;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || !widget->isVisible() || !widget->isEnabled() || widget->focusProxy())
            continue;
        if (widget->focusPolicy() & Qt::TabFocus)
            stops.append(widget);
    }
    return stops;
}

// Stops of the window that Tab never reaches from its focus.
inline QStringList unreachable(QWidget *window)
{
    const QList<QWidget *> walked = tabWalk(window);
    QStringList missed;
    for (QWidget *stop : tabStops(window)) {
        if (!walked.contains(stop))
            missed << describe(stop);
    }
    return missed;
}

// The name a screen reader says for the widget: its own accessible name, the
// text of the label whose buddy it is, or a button's own text. A combo box's
// current text or a group's title is no name for the field.
inline QString spokenName(QWidget *widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    for (QLabel *label : widget->window()->findChildren<QLabel *>()) {
        if (label->buddy() == widget && !label->text().isEmpty())
            return label->text();
    }
    if (const auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : button->text();
    }
    return QString();
}

// Tab stops of the window that a screen reader would announce without a name.
inline QStringList unnamed(QWidget *window)
{
    QStringList missing;
    for (QWidget *stop : tabStops(window)) {
        if (spokenName(stop).trimmed().isEmpty())
            missing << describe(stop);
    }
    return missing;
}

// Labels, buttons and combo boxes narrower than their text asks for (a label
// that wraps: lower than its lines need).
inline QStringList clipped(QWidget *window)
{
    QStringList cut;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() != window || !widget->isVisible())
            continue;
        // Qt sizes the buttons inside a field (its clear button) itself.
        if (qobject_cast<QLineEdit *>(widget->parentWidget()))
            continue;
        const auto *label = qobject_cast<QLabel *>(widget);
        if (!label && !qobject_cast<QAbstractButton *>(widget) && !qobject_cast<QComboBox *>(widget))
            continue;
        if (label && label->text().isEmpty())
            continue;
        const QSize hint = widget->sizeHint();
        const bool fits = label && label->wordWrap() ? widget->height() >= label->heightForWidth(widget->width())
                                                     : widget->width() >= hint.width();
        if (!fits)
            cut << QStringLiteral("%1: %2x%3 < %4x%5")
                       .arg(describe(widget))
                       .arg(widget->width())
                       .arg(widget->height())
                       .arg(hint.width())
                       .arg(label && label->wordWrap() ? label->heightForWidth(widget->width()) : hint.height());
    }
    return cut;
}

} // namespace DialogChecks

// The two fonts a layout is checked with, as the rows of a `pointSize` column:
// the usual one (0) and a large one.
inline void addFontRows()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("the usual font") << 0;
    QTest::newRow("a large font") << 18;
}

// The application's font at `pointSize` points (0: as it is) until the returned
// guard goes.
[[nodiscard]] inline auto withApplicationFont(int pointSize)
{
    const QFont usual = QApplication::font();
    QFont font = usual;
    if (pointSize > 0)
        font.setPointSize(pointSize);
    QApplication::setFont(font);
    return qScopeGuard([usual] { QApplication::setFont(usual); });
}
