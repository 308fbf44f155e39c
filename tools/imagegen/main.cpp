// Draws the toolbar, tree and application icons of the reader.
//
// The pictures are committed under images/ and compiled into the resource bundle; this program is run by
// hand whenever one of them has to change:
//
//     lumaris-imagegen images [sheetdir]
//
// Every toolbar and tree icon is drawn twice from the same paths: "name.png" at its size and "name@2x.png"
// at twice that. The reader's icons (display's readerIcon) take the double one at 200 % and scale it down at
// 125 % and 150 %, where Qt 6.4 on its own would enlarge the single one. With a second argument it also writes enlarged
// contact sheets there, so the small pictures can be judged by eye.

#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Testament colours used throughout the reader: blue for the Old, red for the New.
const QColor oldTestamentColour(0, 128, 255);
const QColor newTestamentColour(255, 0, 0);
// The application sign.
const QColor alphaColour(0xff, 0x80, 0x00);
const QColor omegaColour(0x00, 0x80, 0xff);

const QColor inkColour(0x33, 0x33, 0x33);
const QColor paperTop(0xff, 0xff, 0xff);
const QColor paperBottom(0xe4, 0xe8, 0xee);
const QColor textLineColour(0x9a, 0xa4, 0xb0);
const QColor navigationLight(0x7c, 0xbc, 0xff);
const QColor navigationDark(0x14, 0x5c, 0xc0);
const QColor dailyLight(0x86, 0xd8, 0x6a);
const QColor dailyDark(0x2a, 0x86, 0x1e);
const QColor checkColour(0x22, 0x9a, 0x22);

struct Icon {
    QString fileName;
    int size = 0;
    std::function<void(QPainter &)> draw;
    bool mirrored = false; // drawn pointing right, stored pointing left
    bool doubled = true;   // also drawn at twice the size, for scaled screens
};

// The device pixels per icon pixel of the pictures drawn for scaled screens, and the suffix Qt looks for.
constexpr int kDoubleScale = 2;
const QLatin1String kDoubleSuffix("@2x");

QBrush verticalGradient(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

QBrush horizontalGradient(const QRectF &rect, const QColor &left, const QColor &right)
{
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, left);
    gradient.setColorAt(1, right);
    return gradient;
}

QPen outlinePen(const QColor &colour, qreal width = 1.0)
{
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A sheet of paper with its top right corner folded down; `lines` grey text lines are drawn on it.
void drawPage(QPainter &p, const QRectF &rect, qreal fold, int lines)
{
    QPainterPath sheet;
    sheet.moveTo(rect.topLeft());
    sheet.lineTo(rect.right() - fold, rect.top());
    sheet.lineTo(rect.right(), rect.top() + fold);
    sheet.lineTo(rect.bottomRight());
    sheet.lineTo(rect.bottomLeft());
    sheet.closeSubpath();
    p.setPen(outlinePen(inkColour));
    p.setBrush(verticalGradient(rect, paperTop, paperBottom));
    p.drawPath(sheet);

    QPainterPath corner;
    corner.moveTo(rect.right() - fold, rect.top());
    corner.lineTo(rect.right() - fold, rect.top() + fold);
    corner.lineTo(rect.right(), rect.top() + fold);
    p.setBrush(QColor(0xc8, 0xce, 0xd6));
    p.drawPath(corner);

    p.setPen(QPen(textLineColour, 1.0));
    const qreal left = rect.left() + 2.5;
    for (int i = 0; i < lines; ++i) {
        // On a half pixel, so each line is one crisp row.
        const qreal y = std::floor(rect.top() + fold + 2 + 2 * i) + 0.5;
        if (y > rect.bottom() - 1.5)
            break;
        const qreal right = (i % 3 == 2) ? rect.right() - 4.5 : rect.right() - 2.5;
        p.drawLine(QPointF(left, y), QPointF(right, y));
    }
}

QPainterPath starPath(const QPointF &centre, qreal outer, qreal inner, int points)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        const qreal angle = -M_PI / 2 + i * M_PI / points;
        const qreal radius = (i % 2 == 0) ? outer : inner;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// An arrow pointing right with a shaft, filling `rect`.
QPainterPath arrowPath(const QRectF &rect, qreal headLength, qreal shaftHeight)
{
    const qreal midY = rect.center().y();
    const qreal headX = rect.right() - headLength;
    QPainterPath path;
    path.moveTo(rect.left(), midY - shaftHeight / 2);
    path.lineTo(headX, midY - shaftHeight / 2);
    path.lineTo(headX, rect.top());
    path.lineTo(rect.right(), midY);
    path.lineTo(headX, rect.bottom());
    path.lineTo(headX, midY + shaftHeight / 2);
    path.lineTo(rect.left(), midY + shaftHeight / 2);
    path.closeSubpath();
    return path;
}

// A triangular arrow head pointing right, filling `rect`.
QPainterPath headPath(const QRectF &rect)
{
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.right(), rect.center().y());
    path.lineTo(rect.bottomLeft());
    path.closeSubpath();
    return path;
}

void fillShape(QPainter &p, const QPainterPath &path, const QColor &light, const QColor &dark)
{
    p.setPen(outlinePen(dark.darker(140)));
    p.setBrush(verticalGradient(path.boundingRect(), light, dark));
    p.drawPath(path);
}

// ---- 24 x 24 ------------------------------------------------------------------------------------------

void drawNew(QPainter &p)
{
    drawPage(p, QRectF(4.5, 2.5, 14, 19), 4, 7);
    const QPainterPath star = starPath(QPointF(17.5, 7), 6.2, 2.6, 5);
    p.setPen(outlinePen(QColor(0xb0, 0x70, 0x00)));
    p.setBrush(verticalGradient(star.boundingRect(), QColor(0xff, 0xf0, 0x80), QColor(0xff, 0xb8, 0x10)));
    p.drawPath(star);
}

void drawCopy(QPainter &p)
{
    drawPage(p, QRectF(2.5, 1.5, 12, 15), 3.5, 5);
    drawPage(p, QRectF(9.5, 7.5, 12, 15), 3.5, 5);
}

void drawVersions(QPainter &p)
{
    // Three translations side by side, as books standing on a shelf.
    struct Spine {
        QRectF rect;
        QColor colour;
    };
    const Spine spines[] = {
        {QRectF(1.5, 4.5, 6, 17), QColor(0x1c, 0x78, 0xe0)},
        {QRectF(8.5, 2.5, 7, 19), QColor(0xd8, 0x24, 0x24)},
        {QRectF(16.5, 5.5, 6, 16), QColor(0x2a, 0x96, 0x3a)},
    };
    for (const Spine &spine : spines) {
        const QRectF &r = spine.rect;
        p.setPen(outlinePen(spine.colour.darker(170)));
        p.setBrush(horizontalGradient(r, spine.colour.lighter(150), spine.colour.darker(115)));
        p.drawRoundedRect(r, 1, 1);
        // Bands near the ends and a title label on the spine.
        p.setPen(QPen(QColor(0xff, 0xe0, 0x80), 1.0));
        p.drawLine(QPointF(r.left() + 1, r.top() + 2), QPointF(r.right() - 1, r.top() + 2));
        p.drawLine(QPointF(r.left() + 1, r.bottom() - 2), QPointF(r.right() - 1, r.bottom() - 2));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xff, 0xff, 0xd0));
        p.drawRect(QRectF(r.left() + 1.5, r.top() + 5, r.width() - 3, 4));
    }
}

void drawNextChapter(QPainter &p)
{
    fillShape(p, arrowPath(QRectF(2.5, 4.5, 19, 15), 9, 7), navigationLight, navigationDark);
}

void drawNextBook(QPainter &p)
{
    // Two heads: one step further than a chapter.
    const QPainterPath first = headPath(QRectF(1.5, 4.5, 11, 15));
    const QPainterPath second = headPath(QRectF(11.5, 4.5, 11, 15));
    fillShape(p, first, navigationLight, navigationDark);
    fillShape(p, second, navigationLight, navigationDark);
}

// A calendar leaf: red binding with rings, white page with a grid of days, one day marked.
void drawCalendar(QPainter &p, const QRectF &rect)
{
    p.setPen(outlinePen(inkColour));
    p.setBrush(verticalGradient(rect, paperTop, paperBottom));
    p.drawRoundedRect(rect, 1.5, 1.5);
    const QRectF header(rect.left(), rect.top(), rect.width(), 4);
    p.setBrush(verticalGradient(header, QColor(0xff, 0x60, 0x50), QColor(0xc0, 0x18, 0x10)));
    p.drawRoundedRect(header, 1.5, 1.5);
    p.setPen(outlinePen(inkColour, 1.2));
    p.drawLine(QPointF(rect.left() + 3.5, rect.top() - 1.5), QPointF(rect.left() + 3.5, rect.top() + 1.5));
    p.drawLine(QPointF(rect.right() - 3.5, rect.top() - 1.5), QPointF(rect.right() - 3.5, rect.top() + 1.5));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRectF day(rect.left() + 2 + column * 3, rect.top() + 6 + row * 3, 2, 2);
            if (day.right() > rect.right() - 1 || day.bottom() > rect.bottom() - 1)
                continue;
            p.setBrush(row == 1 && column == 1 ? QColor(0xd0, 0x20, 0x10) : textLineColour);
            p.drawRect(day);
        }
    }
}

void drawNextDailyGroup(QPainter &p)
{
    drawCalendar(p, QRectF(1.5, 3.5, 14, 15));
    fillShape(p, arrowPath(QRectF(8.5, 11.5, 14, 11), 6.5, 5), dailyLight, dailyDark);
}

void drawListen(QPainter &p)
{
    QPainterPath speaker;
    speaker.moveTo(2.5, 8.5);
    speaker.lineTo(6.5, 8.5);
    speaker.lineTo(12.5, 3.5);
    speaker.lineTo(12.5, 20.5);
    speaker.lineTo(6.5, 15.5);
    speaker.lineTo(2.5, 15.5);
    speaker.closeSubpath();
    p.setPen(outlinePen(QColor(0x20, 0x20, 0x20)));
    p.setBrush(verticalGradient(speaker.boundingRect(), QColor(0x90, 0x98, 0xa4), QColor(0x38, 0x40, 0x4c)));
    p.drawPath(speaker);
    p.drawLine(QPointF(6.5, 8.5), QPointF(6.5, 15.5));

    // Sound waves.
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(navigationDark, 1.8));
    const QPointF centre(12, 12);
    for (qreal radius : {4.5, 8.0, 11.0}) {
        const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        p.drawArc(box, -45 * 16, 90 * 16);
    }
}

void drawTreeToolbar(QPainter &p)
{
    // Connecting lines first, so the boxes sit on top of them.
    const qreal trunkX = 4.5;
    const qreal branchYs[] = {9.5, 15.5, 21.5};
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.0));
    p.drawLine(QPointF(trunkX, 6), QPointF(trunkX, branchYs[2]));
    for (qreal y : branchYs)
        p.drawLine(QPointF(trunkX, y), QPointF(9, y));

    p.setPen(outlinePen(QColor(0x90, 0x50, 0x00)));
    p.setBrush(verticalGradient(QRectF(1.5, 0.5, 6, 6), QColor(0xff, 0xd0, 0x80), QColor(0xf0, 0x90, 0x20)));
    p.drawRect(QRectF(1.5, 0.5, 6, 6));
    p.setPen(QPen(inkColour, 2.0));
    p.drawLine(QPointF(10, 4), QPointF(21, 4));

    // The leaves are books: two of the Old Testament, one of the New.
    const QColor leafColours[] = {oldTestamentColour, oldTestamentColour, newTestamentColour};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const qreal y = branchYs[i];
        p.setBrush(leafColours[i]);
        p.drawRect(QRectF(9, y - 2.5, 4, 4));
        p.setBrush(leafColours[i].darker(160));
        p.drawRect(QRectF(9, y + 1.5, 4, 1));
    }
    p.setPen(QPen(textLineColour, 2.0));
    for (qreal y : branchYs)
        p.drawLine(QPointF(15, y), QPointF(22, y));
}

void drawOpenBook(QPainter &p, const QRectF &rect)
{
    const qreal midX = rect.center().x();
    // The cover shows as a rim below the pages.
    QPainterPath cover;
    cover.moveTo(rect.left(), rect.top() + 3);
    cover.lineTo(rect.left(), rect.bottom());
    cover.lineTo(midX - 2, rect.bottom());
    cover.lineTo(midX, rect.bottom() + 1);
    cover.lineTo(midX + 2, rect.bottom());
    cover.lineTo(rect.right(), rect.bottom());
    cover.lineTo(rect.right(), rect.top() + 3);
    cover.closeSubpath();
    const QColor leather(0x8a, 0x3a, 0x10);
    p.setPen(outlinePen(leather.darker(150)));
    p.setBrush(leather);
    p.drawPath(cover);

    // Left page, flat at its outer edge and curving down into the fold.
    QPainterPath left;
    left.moveTo(rect.left() + 1, rect.top());
    left.lineTo(midX - 4, rect.top());
    left.cubicTo(midX - 2, rect.top(), midX, rect.top() + 1, midX, rect.top() + 2);
    left.lineTo(midX, rect.bottom());
    left.cubicTo(midX, rect.bottom() - 1.5, midX - 2, rect.bottom() - 2, midX - 4, rect.bottom() - 2);
    left.lineTo(rect.left() + 1, rect.bottom() - 2);
    left.closeSubpath();
    QTransform mirror;
    mirror.translate(2 * midX, 0);
    mirror.scale(-1, 1);
    const QPainterPath right = mirror.map(left);

    p.setPen(outlinePen(inkColour));
    p.setBrush(verticalGradient(rect, paperTop, paperBottom));
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(textLineColour, 1.0));
    for (qreal y = rect.top() + 3; y < rect.bottom() - 3; y += 2) {
        p.drawLine(QPointF(rect.left() + 3, y), QPointF(midX - 2, y));
        p.drawLine(QPointF(midX + 2, y), QPointF(rect.right() - 3, y));
    }
}

void drawSystematicallyRead(QPainter &p)
{
    drawOpenBook(p, QRectF(0.5, 2.5, 22, 16));
    // A round badge with a check: the day's reading is done.
    const QPointF centre(17, 17);
    p.setPen(outlinePen(checkColour.darker(160)));
    p.setBrush(verticalGradient(QRectF(11, 11, 12, 12), dailyLight, checkColour));
    p.drawEllipse(centre, 6, 6);
    QPainterPath check;
    check.moveTo(13.8, 17.2);
    check.lineTo(16.2, 19.6);
    check.lineTo(20.2, 14.4);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(QColor(0xff, 0xff, 0xff), 2.0));
    p.drawPath(check);
}

// ---- 16 x 16 ------------------------------------------------------------------------------------------

void drawSave(QPainter &p)
{
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(12.5, 1.5);
    body.lineTo(14.5, 3.5);
    body.lineTo(14.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.setPen(outlinePen(QColor(0x10, 0x24, 0x48)));
    p.setBrush(verticalGradient(body.boundingRect(), QColor(0x4a, 0x7c, 0xc8), QColor(0x1c, 0x3c, 0x78)));
    p.drawPath(body);

    // Metal shutter with its window at the top, paper label below.
    p.setPen(Qt::NoPen);
    p.setBrush(verticalGradient(QRectF(4, 2, 8, 4), QColor(0xf0, 0xf0, 0xf0), QColor(0xa8, 0xa8, 0xa8)));
    p.drawRect(QRectF(4, 2, 8, 4));
    p.setBrush(QColor(0x20, 0x28, 0x38));
    p.drawRect(QRectF(9, 3, 2, 2));
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.drawRect(QRectF(3, 8, 10, 6));
    p.setBrush(textLineColour);
    p.drawRect(QRectF(4, 10, 8, 1));
    p.drawRect(QRectF(4, 12, 6, 1));
}

void drawMagnifier(QPainter &p, bool plus)
{
    p.setPen(outlinePen(QColor(0x30, 0x30, 0x30), 3.0));
    p.drawLine(QPointF(10.5, 10.5), QPointF(14, 14));
    QRadialGradient glass(QPointF(5.5, 5.5), 6);
    glass.setColorAt(0, QColor(0xff, 0xff, 0xff));
    glass.setColorAt(1, QColor(0xb8, 0xdc, 0xff));
    p.setPen(outlinePen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(glass);
    p.drawEllipse(QPointF(7, 7), 5.25, 5.25);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawRect(QRectF(4, 6, 6, 2));
    if (plus)
        p.drawRect(QRectF(6, 4, 2, 6));
}

// One closed book standing upright: the front cover in the testament colour, page edges showing on the right.
void drawBook(QPainter &p, const QColor &colour)
{
    p.setPen(outlinePen(QColor(0x60, 0x60, 0x60)));
    p.setBrush(QColor(0xff, 0xff, 0xff));
    p.drawRect(QRectF(4.5, 2.5, 9, 12));
    p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 1.0));
    p.drawLine(QPointF(12.5, 4), QPointF(12.5, 13.5));

    const QRectF cover(2.5, 1.5, 9, 12);
    p.setPen(outlinePen(colour.darker(180)));
    p.setBrush(horizontalGradient(cover, colour.darker(130), colour.lighter(130)));
    p.drawRoundedRect(cover, 0.8, 0.8);
    p.setPen(QPen(colour.darker(150), 1.0));
    p.drawLine(QPointF(4.5, 2), QPointF(4.5, 13));
    // A small label on the cover.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xff, 0xff, 0xe0));
    p.drawRect(QRectF(6, 4, 4, 2));
}

// Books standing side by side, spines towards the viewer, in the given colours from left to right.
void drawShelf(QPainter &p, const QColor &left, const QColor &middle, const QColor &right)
{
    struct Spine {
        QRectF rect;
        QColor colour;
    };
    const Spine spines[] = {
        {QRectF(0.5, 2.5, 4, 13), left},
        {QRectF(5.5, 0.5, 4, 15), middle},
        {QRectF(10.5, 3.5, 4, 12), right},
    };
    for (const Spine &spine : spines) {
        const QRectF &r = spine.rect;
        p.setPen(outlinePen(spine.colour.darker(180)));
        p.setBrush(horizontalGradient(r, spine.colour.lighter(140), spine.colour.darker(110)));
        p.drawRect(r);
        // Gilt bands near both ends of the spine.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xe0, 0x80));
        p.drawRect(QRectF(r.left() + 0.5, r.top() + 1.5, r.width() - 1, 1));
        p.drawRect(QRectF(r.left() + 0.5, r.bottom() - 2.5, r.width() - 1, 1));
    }
}

// ---- Application sign ---------------------------------------------------------------------------------

QPainterPath glyphPath(const QString &text, const QRectF &target)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(200);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    const qreal scale = std::min(target.width() / box.width(), target.height() / box.height());
    QTransform transform;
    transform.translate(target.center().x(), target.center().y());
    transform.scale(scale, scale);
    transform.translate(-box.center().x(), -box.center().y());
    return transform.map(path);
}

// Alpha above left in orange, omega below right in blue; they touch only where the foot of the alpha meets
// the shoulder of the omega, and a transparent gap parts them there, so the sign reads on light and dark
// grounds alike.
void drawAlphaOmega(QPainter &p, int size)
{
    p.scale(size / 32.0, size / 32.0);
    const QPainterPath alpha = glyphPath(QStringLiteral(u"\u0391"), QRectF(0, 0, 18, 19));
    const QPainterPath omega = glyphPath(QStringLiteral(u"\u03A9"), QRectF(13, 12, 19, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(alphaColour);
    p.drawPath(alpha);

    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // About one pixel of gap at every size.
    p.setPen(QPen(Qt::black, 64.0 / size));
    p.setBrush(Qt::black);
    p.drawPath(omega);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);

    p.setPen(Qt::NoPen);
    p.setBrush(omegaColour);
    p.drawPath(omega);
}

std::vector<Icon> icons()
{
    return {
        {QStringLiteral("new.png"), 24, drawNew},
        {QStringLiteral("copy.png"), 24, drawCopy},
        {QStringLiteral("emptyicon.png"), 24, [](QPainter &) {}},
        {QStringLiteral("versions.png"), 24, drawVersions},
        {QStringLiteral("previousbook.png"), 24, drawNextBook, true},
        {QStringLiteral("previouschapter.png"), 24, drawNextChapter, true},
        {QStringLiteral("nextchapter.png"), 24, drawNextChapter},
        {QStringLiteral("nextbook.png"), 24, drawNextBook},
        {QStringLiteral("listen.png"), 24, drawListen},
        {QStringLiteral("previousdailygroup.png"), 24, drawNextDailyGroup, true},
        {QStringLiteral("nextdailygroup.png"), 24, drawNextDailyGroup},
        {QStringLiteral("treetoolbar.png"), 24, drawTreeToolbar},
        {QStringLiteral("systematicallyread.png"), 24, drawSystematicallyRead},
        {QStringLiteral("save.png"), 16, drawSave},
        {QStringLiteral("zoomin.png"), 16, [](QPainter &p) { drawMagnifier(p, true); }},
        {QStringLiteral("zoomout.png"), 16, [](QPainter &p) { drawMagnifier(p, false); }},
        {QStringLiteral("allbooks.png"), 16,
         [](QPainter &p) { drawShelf(p, oldTestamentColour, oldTestamentColour, newTestamentColour); }},
        {QStringLiteral("oldbooks.png"), 16,
         [](QPainter &p) { drawShelf(p, oldTestamentColour, oldTestamentColour, oldTestamentColour); }},
        {QStringLiteral("newbooks.png"), 16,
         [](QPainter &p) { drawShelf(p, newTestamentColour, newTestamentColour, newTestamentColour); }},
        {QStringLiteral("oldbook.png"), 16, [](QPainter &p) { drawBook(p, oldTestamentColour); }},
        {QStringLiteral("newbook.png"), 16, [](QPainter &p) { drawBook(p, newTestamentColour); }},
        // The window's sign comes in many sizes already (applicationIcons()).
        {QStringLiteral("alpha.png"), 32, [](QPainter &p) { drawAlphaOmega(p, 32); }, false, false},
        {QStringLiteral("alpha16.ico"), 16, [](QPainter &p) { drawAlphaOmega(p, 16); }, false, false},
    };
}

// The application sign in the sizes of the desktop's hicolor icon theme, installed by packaging/.
std::vector<Icon> applicationIcons()
{
    std::vector<Icon> result;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        result.push_back({QStringLiteral("app-%1.png").arg(size), size,
                          [size](QPainter &p) { drawAlphaOmega(p, size); }, false, false});
    return result;
}

// The icon drawn `scale` device pixels to each of its own: the same paths, so the lines that sit on half
// pixels at the single size cover whole pixel pairs at the double one and stay crisp there too.
QImage render(const Icon &icon, int scale = 1)
{
    QImage image(icon.size * scale, icon.size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        icon.draw(p);
    }
    if (icon.mirrored)
        image = image.mirrored(true, false);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Writes a single 32-bit icon. Qt's ICO writer leaves the padding of the transparency mask uninitialised, so
// its files differ from run to run; this one writes the same bytes every time.
bool writeIco(const QImage &image, const QString &path)
{
    const int width = image.width();
    const int height = image.height();
    const int maskStride = ((width + 31) / 32) * 4;
    const quint32 headerSize = 40;
    const quint32 imageSize = quint32(width * height * 4 + maskStride * height);
    const quint32 bitmapSize = headerSize + imageSize;
    const quint32 directorySize = 6 + 16;

    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    // Icon directory with one entry.
    stream << quint16(0) << quint16(1) << quint16(1);
    stream << quint8(width) << quint8(height) << quint8(0) << quint8(0) << quint16(1) << quint16(32) << bitmapSize
           << directorySize;
    // The bitmap header counts the colour rows and the mask rows together, hence twice the height.
    stream << headerSize << qint32(width) << qint32(2 * height) << quint16(1) << quint16(32) << quint32(0) << imageSize
           << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    // Rows run bottom up; colours are stored blue, green, red, alpha.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            stream << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel)) << quint8(qAlpha(pixel));
        }
    }
    // Mask: one bit per pixel, set where the picture is fully transparent.
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                row[x / 8] = char(row.at(x / 8) | (0x80 >> (x % 8)));
        }
        stream.writeRawData(row.constData(), int(row.size()));
    }

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Every picture enlarged eight times (`scale` times drawn as large: four times for the double ones) on a
// checkerboard, beside its real size on a light and a dark ground.
QImage contactSheet(const std::vector<std::pair<QString, QImage>> &images, int scale = 1)
{
    const int zoom = 8 / scale;
    const int cell = 32 * scale * zoom + 60 * scale;
    const int columns = 4;
    const int rows = (int(images.size()) + columns - 1) / columns;
    QImage sheet(columns * cell, rows * (cell + 20), QImage::Format_ARGB32);
    sheet.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter p(&sheet);
    for (int i = 0; i < int(images.size()); ++i) {
        const QImage &image = images[size_t(i)].second;
        const int x = (i % columns) * cell + 8;
        const int y = (i / columns) * (cell + 20) + 8;
        const QRect big(x, y + 20, image.width() * zoom, image.height() * zoom);
        for (int cy = 0; cy < big.height(); cy += zoom)
            for (int cx = 0; cx < big.width(); cx += zoom)
                p.fillRect(big.x() + cx, big.y() + cy, zoom, zoom,
                           ((cx + cy) / zoom) % 2 ? QColor(0xcc, 0xcc, 0xcc) : QColor(0xff, 0xff, 0xff));
        p.drawImage(big, image);
        p.setPen(Qt::black);
        p.drawText(x, y + 14, images[size_t(i)].first);
        const int swatch = 40 * scale;
        p.fillRect(x + big.width() + 4, y + 20, swatch, swatch, Qt::white);
        p.drawImage(x + big.width() + 8, y + 24, image);
        p.fillRect(x + big.width() + 4, y + 24 + swatch, swatch, swatch, QColor(0x30, 0x30, 0x30));
        p.drawImage(x + big.width() + 8, y + 28 + swatch, image);
    }
    return sheet;
}

} // namespace

int main(int argc, char *argv[])
{
    // Only fonts and image writers are needed, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: lumaris-imagegen OUTPUT_DIR [SHEET_DIR]\n";
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.exists()) {
        err << "no such directory: " << args.at(1) << '\n';
        return 1;
    }

    std::vector<std::pair<QString, QImage>> small;
    std::vector<std::pair<QString, QImage>> large;
    std::vector<std::pair<QString, QImage>> doubled;
    std::vector<Icon> all = icons();
    for (Icon &icon : applicationIcons())
        all.push_back(std::move(icon));
    const auto write = [&err](const QImage &image, const QString &path) {
        const bool ico = path.endsWith(QLatin1String(".ico"));
        const QByteArray format = ico ? "ICO" : "PNG";
        const bool written = ico ? writeIco(image, path) : image.save(path, format.constData());
        if (!written) {
            err << "cannot write " << path << '\n';
            return false;
        }
        // Read it back through Qt's own readers: the picture must survive unchanged.
        const QImage check = QImage(path, format.constData()).convertToFormat(QImage::Format_ARGB32);
        if (check != image) {
            err << "written image does not read back: " << path << '\n';
            return false;
        }
        return true;
    };
    for (const Icon &icon : all) {
        const QImage image = render(icon);
        if (!write(image, out.filePath(icon.fileName)))
            return 1;
        if (icon.size <= 32)
            (icon.size == 24 ? large : small).emplace_back(icon.fileName, image);
        if (!icon.doubled)
            continue;
        QString doubleName = icon.fileName;
        doubleName.insert(doubleName.lastIndexOf(QLatin1Char('.')), kDoubleSuffix);
        const QImage twice = render(icon, kDoubleScale);
        if (!write(twice, out.filePath(doubleName)))
            return 1;
        doubled.emplace_back(doubleName, twice);
    }

    if (args.size() == 3) {
        const QDir sheets(args.at(2));
        contactSheet(large).save(sheets.filePath(QStringLiteral("sheet-24.png")));
        contactSheet(small).save(sheets.filePath(QStringLiteral("sheet-16-32.png")));
        contactSheet(doubled, kDoubleScale).save(sheets.filePath(QStringLiteral("sheet-2x.png")));
    }
    return 0;
}
