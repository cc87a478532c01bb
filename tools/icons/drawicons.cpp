// Draws the program's icons into a folder (default: src/resources/icons).
// The PNGs are committed; run this again only to redraw them:
//   g++ -std=c++17 -fPIC drawicons.cpp -o /tmp/drawicons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/drawicons ../../src/resources/icons

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Paints small pictures with QPainter from a set of shape functions and saves them as image files.
// main walks a table that pairs a file name and a pixel size with a drawing callback, gives each
// callback a fresh transparent canvas, and picks the file format by the name's ending. Most shapes
// use fixed coordinates on a 32 by 32 grid; larger pictures reuse them by scaling the painter.
// Shape functions may leave their pen and brush set, so code that draws after them sets its own.
// Failed writes are reported and counted, and decide the exit code.
const QColor ink(40, 52, 72);
const QColor paper(250, 250, 246);
const QColor blue(52, 110, 190);
const QColor green(60, 150, 80);
const QColor red(200, 50, 45);
const QColor amber(230, 160, 40);

// Round caps reach half the pen width beyond the end points, so strokes that end near the edge of
// the canvas need that much room.
QPen pen(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The page covers 7 to 25 across and 3 to 29 down. When folded, the top edge stops at 19 and the
// outline runs on to (25, 9), which cuts off the corner.
void sheet(QPainter& p, bool folded = true)
{
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(folded ? 19 : 25, 3);
    if (folded) {
        path.lineTo(25, 9);
    }
    path.lineTo(25, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    p.setPen(pen(ink, 1.5));
    p.setBrush(paper);
    p.drawPath(path);
    if (folded) {
        // These two strokes meet at (19, 9) and turn the cut corner into a folded flap.
        p.drawLine(QPointF(19, 3), QPointF(19, 9));
        p.drawLine(QPointF(19, 9), QPointF(25, 9));
    }
}

// Painted from back to front: the body first, then the light and the dark panel over it.
void disk(QPainter& p)
{
    p.setPen(pen(ink, 1.5));
    p.setBrush(blue);
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(paper);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(90, 90, 100));
    p.drawRect(QRectF(10, 19, 12, 9));
}

// The two outlines mirror each other through x to 32 - x, for example 15 and 17 or 4 and 28.
// Change both together to keep the pair alike.
void arrow(QPainter& p, bool left)
{
    QPainterPath path;
    if (left) {
        path.moveTo(4, 16);
        path.lineTo(15, 5);
        path.lineTo(15, 11);
        path.lineTo(28, 11);
        path.lineTo(28, 21);
        path.lineTo(15, 21);
        path.lineTo(15, 27);
    } else {
        path.moveTo(28, 16);
        path.lineTo(17, 5);
        path.lineTo(17, 11);
        path.lineTo(4, 11);
        path.lineTo(4, 21);
        path.lineTo(17, 21);
        path.lineTo(17, 27);
    }
    path.closeSubpath();
    p.setPen(pen(ink, 1.5));
    p.setBrush(green);
    p.drawPath(path);
}

void padlock(QPainter& p, bool closed)
{
    p.setPen(pen(ink, 3));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, from three o'clock counterclockwise, so 180 * 16
    // is the upper half of the ellipse. The open shackle's box lies 6 to the right and 2 higher.
    if (closed)
        p.drawArc(QRectF(9, 4, 14, 16), 0, 180 * 16);
    else
        p.drawArc(QRectF(15, 2, 14, 16), 0, 180 * 16);
    p.drawLine(QPointF(9, 12), QPointF(9, 15));
    p.drawLine(QPointF(23, 12), QPointF(23, closed ? 15 : 10));
    if (!closed)
        p.drawLine(QPointF(29, 10), QPointF(29, 12));
    p.setPen(pen(ink, 1.5));
    p.setBrush(closed ? amber : QColor(170, 170, 170));
    // Drawn after the shackle: the body starts at y 14 and covers the ends of the closed shackle's
    // legs, which reach down to 15.
    p.drawRoundedRect(QRectF(6, 14, 20, 15), 2, 2);
    p.setBrush(ink);
    p.drawEllipse(QPointF(16, 21), 2, 2);
}

// Goes once round in 16 steps of 22.5 degrees. Even steps run at the full radius and odd ones at
// 0.72 of it, so radius 13 gives teeth at 13 and gaps at 9.36.
void gear(QPainter& p, qreal cx, qreal cy, qreal radius)
{
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = (i * M_PI) / teeth;
        const qreal a1 = ((i + 1) * M_PI) / teeth;
        const qreal r = (i % 2 == 0) ? radius : radius * 0.72;
        const QPointF from(cx + r * std::cos(a0), cy + r * std::sin(a0));
        const QPointF to(cx + r * std::cos(a1), cy + r * std::sin(a1));
        // At the start of a later step the angle is that of the previous end but the radius
        // differs, so this line forms the flank of a tooth.
        if (i == 0)
            path.moveTo(from);
        else
            path.lineTo(from);
        path.lineTo(to);
    }
    path.closeSubpath();
    path.addEllipse(QPointF(cx, cy), radius * 0.3, radius * 0.3);
    // Under the odd-even rule the inner circle is a hole, not a filled disc, and the background
    // shows through it.
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(pen(ink, 1.2));
    p.setBrush(QColor(120, 130, 145));
    p.drawPath(path);
}

// Sets five nodes 72 degrees apart at distance 11 from the centre. With the outline they reach 11
// + 3.5 + 0.75 = 15.25, which still fits the 32 grid around (16, 16).
void circleNodes(QPainter& p)
{
    const QPointF centre(16, 16);
    p.setPen(pen(ink, 1.5));
    for (int i = 0; i < 5; ++i) {
        // y grows downwards, so subtracting a quarter turn puts node 0 at the top, at (16, 5).
        const qreal a = i * 2 * M_PI / 5 - M_PI / 2;
        const QPointF at(16 + 11 * std::cos(a), 16 + 11 * std::sin(a));
        p.drawLine(centre, at);
    }
    // A second loop, so that the nodes are painted over the ends of all five spokes.
    for (int i = 0; i < 5; ++i) {
        const qreal a = i * 2 * M_PI / 5 - M_PI / 2;
        const QPointF at(16 + 11 * std::cos(a), 16 + 11 * std::sin(a));
        p.setBrush(green);
        p.drawEllipse(at, 3.5, 3.5);
    }
    p.setBrush(blue);
    p.drawEllipse(centre, 5, 5);
}

// Lines are 5 apart, and every second one ends 4 short like ragged text. For top 14, count 3 and
// right 24 they lie at y 14, 19 and 24 and end at 24, 20 and 24.
void textLines(QPainter& p, int top, int count, int left, int right)
{
    p.setPen(pen(ink, 2));
    for (int i = 0; i < count; ++i) {
        const int y = top + i * 5;
        p.drawLine(QPointF(left, y), QPointF(i % 2 == 1 ? right - 4 : right, y));
    }
}

void cross(QPainter& p, qreal size)
{
    // Scales the coordinates itself, so the caller passes the canvas size and leaves the painter
    // unscaled. Size 128 gives a factor of 4: a circle of radius 52 around (64, 64).
    const qreal s = size / 32.0;
    p.setPen(pen(QColor(150, 30, 30), 1.5 * s));
    p.setBrush(red);
    p.drawEllipse(QPointF(16 * s, 16 * s), 13 * s, 13 * s);
    p.setPen(pen(Qt::white, 3.5 * s));
    p.drawLine(QPointF(11 * s, 11 * s), QPointF(21 * s, 21 * s));
    p.drawLine(QPointF(21 * s, 11 * s), QPointF(11 * s, 21 * s));
}

// A filled circle with a white plus, or a minus when `plus` is false.
void sign(QPainter& p, const QColor& fill, bool plus)
{
    // The outline is a darker shade of the fill, so a new colour needs no second constant.
    p.setPen(pen(fill.darker(130), 1.5));
    p.setBrush(fill);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(pen(Qt::white, 3.5));
    p.drawLine(QPointF(9, 16), QPointF(23, 16));
    if (plus)
        p.drawLine(QPointF(16, 9), QPointF(16, 23));
}

void verticalArrow(QPainter& p, bool up)
{
    p.save();
    if (!up) {
        // Moving first and then turning maps (x, y) to (32 - x, 32 - y), so the tip goes from (16,
        // 4) to (16, 28). In the other order the arrow would land outside the canvas.
        p.translate(32, 32);
        p.rotate(180);
    }
    QPainterPath path;
    path.moveTo(16, 4);
    path.lineTo(27, 15);
    path.lineTo(21, 15);
    path.lineTo(21, 28);
    path.lineTo(11, 28);
    path.lineTo(11, 15);
    path.lineTo(5, 15);
    path.closeSubpath();
    p.setPen(pen(ink, 1.5));
    p.setBrush(blue);
    p.drawPath(path);
    p.restore();
}

// A single chevron pointing down: the arguments of a method row open below it.
void chevronDown(QPainter& p)
{
    QPainterPath path;
    path.moveTo(5, 10);
    path.lineTo(16, 21);
    path.lineTo(27, 10);
    p.setPen(pen(blue, 5));
    // The path is open, but a brush would still fill it as if it were closed and make a triangle
    // of the chevron.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// Centres the mark in the 32 by 32 cell; move the painter to place it elsewhere. The size is in
// pixels, so it does not depend on the screen resolution.
void questionMark(QPainter& p, const QColor& color)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(22);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("?"));
}

// Uses a 16 by 16 grid, unlike the other shapes, and so fits the two 16 pixel icons.
void triangle(QPainter& p, bool down)
{
    QPainterPath path;
    if (down) {
        path.moveTo(4, 6);
        path.lineTo(12, 6);
        path.lineTo(8, 11);
    } else {
        path.moveTo(6, 4);
        path.lineTo(11, 8);
        path.lineTo(6, 12);
    }
    path.closeSubpath();
    p.setPen(pen(ink, 1));
    p.setBrush(ink);
    p.drawPath(path);
}

// The picture at the side of the wizard pages and in the about box: the
// program's emblem over its name on a band of blue, as a Windows bitmap.
bool drawWatermark(const QString& path)
{
    QImage image(164, 314, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, 0, 314);
    band.setColorAt(0, blue);
    band.setColorAt(1, ink);
    // A new QImage has undefined content and this format has no transparency, so the gradient has
    // to cover the whole picture.
    p.fillRect(image.rect(), band);
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawEllipse(QPointF(82, 110), 62, 62);
    p.save();
    // Puts the emblem's centre (16, 16) on the disc's centre: the offset is 82 - 54.4 = 27.6, and
    // 27.6 + 16 * 3.4 = 82. Moving before scaling keeps the offset in image pixels.
    p.translate(82 - 16 * 3.4, 110 - 16 * 3.4);
    p.scale(3.4, 3.4);
    circleNodes(p);
    p.restore();
    // Qt substitutes another family where this one is not installed, so the lettering can differ
    // between machines.
    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(26);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 196, 164, 36), Qt::AlignCenter, QStringLiteral("Quorvelle"));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(12);
    p.setFont(line);
    p.setPen(QColor(220, 228, 240));
    p.drawText(QRectF(0, 234, 164, 20), Qt::AlignCenter, QStringLiteral("OPC UA models"));
    p.setPen(pen(amber, 3));
    p.drawLine(QPointF(40, 268), QPointF(124, 268));
    // Painting has to be finished before the image is saved.
    p.end();
    return image.save(path, "BMP");
}

// One row of the table in main. name is the file name inside the output folder, and size is the
// side of the square canvas in pixels; draw has to suit that size.
struct Icon
{
    const char* name;
    int size;
    std::function<void(QPainter&)> draw;
};

} // namespace

int main(int argc, char* argv[])
{
    // Text needs the font support that comes with the application object, so it is created before
    // anything is drawn.
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("src/resources/icons");
    // Also creates missing parent folders. If the folder cannot be made, the saves below fail and
    // are counted.
    QDir().mkpath(folder);

    const QList<Icon> icons = {
        {"fileexit.png", 32,
         [](QPainter& p) {
             p.setPen(pen(ink, 1.5));
             p.setBrush(QColor(160, 110, 60));
             p.drawRect(QRectF(5, 3, 14, 26));
             p.setBrush(ink);
             p.drawEllipse(QPointF(16, 17), 1.5, 1.5);
             p.setPen(pen(red, 3));
             p.drawLine(QPointF(21, 16), QPointF(29, 16));
             p.drawLine(QPointF(25, 12), QPointF(29, 16));
             p.drawLine(QPointF(25, 20), QPointF(29, 16));
         }},
        {"gear.png", 32, [](QPainter& p) { gear(p, 16, 16, 13); }},
        {"find.png", 32,
         [](QPainter& p) {
             p.setPen(pen(ink, 4));
             // The handle starts at (19, 19), just inside the lens's rim at about 19.4 on the
             // diagonal, so the lens drawn afterwards covers the joint.
             p.drawLine(QPointF(19, 19), QPointF(28, 28));
             p.setPen(pen(ink, 2));
             p.setBrush(QColor(200, 225, 250));
             p.drawEllipse(QPointF(13, 13), 9, 9);
         }},
        {"fileopen.png", 32,
         [](QPainter& p) {
             p.setPen(pen(ink, 1.5));
             p.setBrush(QColor(220, 180, 80));
             p.drawRect(QRectF(3, 8, 24, 19));
             p.drawRect(QRectF(3, 5, 10, 3));
             QPainterPath flap;
             flap.moveTo(7, 13);
             flap.lineTo(30, 13);
             flap.lineTo(26, 27);
             flap.lineTo(3, 27);
             flap.closeSubpath();
             // The lighter front goes on last and leans to the right over the back, which makes
             // the folder look open.
             p.setBrush(amber);
             p.drawPath(flap);
         }},
        {"filesave.png", 32, [](QPainter& p) { disk(p); }},
        {"filesaveas.png", 32,
         [](QPainter& p) {
             disk(p);
             p.setPen(pen(ink, 1.2));
             p.setBrush(amber);
             QPainterPath pencil;
             pencil.moveTo(30, 14);
             pencil.lineTo(18, 26);
             pencil.lineTo(15, 29);
             pencil.lineTo(16, 25);
             pencil.lineTo(28, 12);
             pencil.closeSubpath();
             p.drawPath(pencil);
         }},
        {"filenew.png", 32,
         [](QPainter& p) {
             sheet(p);
             p.setPen(pen(amber, 2.5));
             p.drawLine(QPointF(25, 19), QPointF(25, 29));
             p.drawLine(QPointF(20, 24), QPointF(30, 24));
         }},
        {"back.png", 32, [](QPainter& p) { arrow(p, true); }},
        {"forward.png", 32, [](QPainter& p) { arrow(p, false); }},
        {"model_big.png", 32, [](QPainter& p) { circleNodes(p); }},
        {"type.png", 32,
         [](QPainter& p) {
             p.setPen(pen(ink, 1.5));
             p.setBrush(QColor(200, 225, 250));
             p.drawRect(QRectF(4, 4, 12, 8));
             // The trunk at x 10 has branches at y 19 and 26, the middles of the two lower boxes.
             // Move a box and its branch together.
             p.drawLine(QPointF(10, 12), QPointF(10, 26));
             p.drawLine(QPointF(10, 19), QPointF(16, 19));
             p.drawLine(QPointF(10, 26), QPointF(16, 26));
             p.setBrush(green);
             p.drawRect(QRectF(16, 16, 12, 6));
             p.drawRect(QRectF(16, 23, 12, 6));
         }},
        {"templateset.png", 32,
         [](QPainter& p) {
             p.save();
             // The same sheet is drawn twice, 3 to the left and then 3 to the right, so the second
             // covers most of the first. Each shift is undone, and the text lines at 14 to 24 land
             // on the front sheet, which spans 10 to 28.
             p.translate(-3, 0);
             sheet(p);
             p.restore();
             p.save();
             p.translate(3, 0);
             sheet(p);
             p.restore();
             textLines(p, 14, 3, 14, 24);
         }},
        {"helpwhatsthis.png", 32,
         [](QPainter& p) {
             QPainterPath pointer;
             pointer.moveTo(4, 3);
             pointer.lineTo(4, 22);
             pointer.lineTo(9, 17);
             pointer.lineTo(13, 25);
             pointer.lineTo(16, 24);
             pointer.lineTo(12, 16);
             pointer.lineTo(18, 16);
             pointer.closeSubpath();
             p.setPen(pen(ink, 1.2));
             p.setBrush(Qt::white);
             p.drawPath(pointer);
             p.save();
             // Shifts the centre of the question mark from (16, 16) to (24, 12), up and to the
             // right of the pointer.
             p.translate(8, -4);
             questionMark(p, blue);
             p.restore();
         }},
        {"helpcontents.png", 32,
         [](QPainter& p) {
             p.setPen(pen(ink, 1.5));
             p.setBrush(blue);
             p.drawRoundedRect(QRectF(6, 3, 20, 26), 2, 2);
             questionMark(p, Qt::white);
         }},
        {"standardbutton-cancel-128.png", 128, [](QPainter& p) { cross(p, 128); }},
        {"textjustify.png", 32,
         [](QPainter& p) {
             p.setPen(pen(ink, 2.5));
             // Five lines at y 7, 12, 17, 22 and 27, of equal length unlike those of textLines.
             for (int y = 7; y <= 27; y += 5)
                 p.drawLine(QPointF(5, y), QPointF(27, y));
         }},
        {"encrypted.png", 32, [](QPainter& p) { padlock(p, true); }},
        {"unencrypted.png", 32, [](QPainter& p) { padlock(p, false); }},
        {"delete.png", 32, [](QPainter& p) { cross(p, 32); }},
        {"add.png", 32, [](QPainter& p) { sign(p, green, true); }},
        {"up.png", 32, [](QPainter& p) { verticalArrow(p, true); }},
        {"down.png", 32, [](QPainter& p) { verticalArrow(p, false); }},
        {"1downarrow.png", 32, [](QPainter& p) { chevronDown(p); }},
        {"designer-add-resource-entry-button.png", 32, [](QPainter& p) { sign(p, green, true); }},
        {"designer-remove-resource-entry-button.png", 32, [](QPainter& p) { sign(p, red, false); }},
        {"hideGroup.png", 16, [](QPainter& p) { triangle(p, true); }},
        {"showGroup.png", 16, [](QPainter& p) { triangle(p, false); }},
        {"brennholt.ico", 64,
         [](QPainter& p) {
             // The canvas is 64 pixels wide, so doubling lets the 32 grid fill it.
             p.scale(2, 2);
             p.setPen(pen(ink, 1.5));
             p.setBrush(QColor(245, 240, 225));
             p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
             circleNodes(p);
         }},
    };

    int failures = 0;
    for (const Icon& icon : icons) {
        QImage image(icon.size, icon.size, QImage::Format_ARGB32_Premultiplied);
        // New image memory is undefined; without this the unpainted parts would show leftovers
        // instead of being transparent.
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image is scaled or saved. A new painter per
            // icon also keeps one icon's pen, font or transform from reaching the next.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            icon.draw(painter);
        }
        const QString name = QString::fromLatin1(icon.name);
        bool ok;
        if (name.endsWith(QLatin1String(".ico"))) {
            // The window icon is drawn large and kept at 32 pixels in the
            // Windows icon format.
            const QImage small = image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            ok = small.save(folder + QLatin1Char('/') + name, "ICO");
        } else {
            ok = image.save(folder + QLatin1Char('/') + name, "PNG");
        }
        // A failed icon does not stop the run, so one pass reports each file that could not be
        // written.
        if (!ok) {
            std::fprintf(stderr, "Could not write %s\n", icon.name);
            ++failures;
        }
    }
    if (!drawWatermark(folder + QStringLiteral("/wizard_quorvelle.bmp"))) {
        std::fprintf(stderr, "Could not write wizard_quorvelle.bmp\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
