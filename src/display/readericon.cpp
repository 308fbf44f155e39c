/*
 * Builds icons that choose between a picture and its double-size "@2x" sibling by the device
 * pixels asked for, and scale only down. readerIcon() loads both files for the engine; paint()
 * turns the target rectangle into device pixels with the painter's device ratio and asks pixmap()
 * for that size.
 */
#include "readericon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace {

class ReaderIconEngine : public QIconEngine
{
public:
    ReaderIconEngine(const QPixmap &single, const QPixmap &twice)
        : m_single(single)
        , m_twice(twice)
    {
    }

    QIconEngine *clone() const override { return new ReaderIconEngine(m_single, m_twice); }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Never larger than the picture: a small icon in a larger place stays small.
        return m_single.size().width() > size.width() || m_single.size().height() > size.height()
                   ? m_single.size().scaled(size, Qt::KeepAspectRatio)
                   : m_single.size();
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_single.size()}; }

    // `size` is in device pixels: the smallest picture that covers it, made
    // smaller where it is larger, never enlarged.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // Example: a 16×16 picture asked for at 24×24 (150 %) takes the 32×32 double and scales it
        // down to 24×24; at 16×16 the single picture is used as it is.
        const bool twiceNeeded =
            !m_twice.isNull() && (size.width() > m_single.width() || size.height() > m_single.height());
        QPixmap picture = twiceNeeded ? m_twice : m_single;
        if (picture.width() > size.width() || picture.height() > size.height())
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Disabled or selected looks come from the style, applied after scaling.
        if (mode != QIcon::Normal && !picture.isNull()) {
            QStyleOption option;
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        return picture;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // A painter with no device counts as scale 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * scale, mode, state);
        picture.setDevicePixelRatio(scale);
        painter->drawPixmap(rect, picture);
    }

private:
    QPixmap m_single;
    QPixmap m_twice;
};

} // namespace

QIcon readerIcon(const QString &path)
{
    QString twice = path;
    // A path not ending in ".png" keeps its own name for the double, so the same picture is loaded
    // twice.
    if (twice.endsWith(QLatin1String(".png")))
        twice.insert(twice.size() - 4, QLatin1String("@2x"));
    const QPixmap single(path);
    // A picture that does not load falls back to Qt's icon for the path; a missing "@2x" file
    // gives a null double, and pixmap() then keeps to the single picture.
    if (single.isNull())
        return QIcon(path);
    return QIcon(new ReaderIconEngine(single, QPixmap(twice)));
}
