// Draws the icons of the address-space trees into a folder (default:
// src/resources/icons); optional declarations get a faded, dotted variant.
// The PNGs are committed; run this again only to redraw them:
//   g++ -std=c++17 -fPIC drawtreeicons.cpp -o /tmp/drawtreeicons $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/drawtreeicons ../../src/resources/icons

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <QDir>

// Paints 16 by 16 pixel icons in code and writes each one as a PNG file. main sets this folder
// first, because save builds every path from it. Each icon is a lambda that picks its own pen and
// brush and paints on whatever painter it is given, while save owns the image, the painter, the
// fading and the dotted frame. That split lets main pass one lambda twice to get the normal icon
// and its optional variant.
static QString outputFolder;

// The name comes without an extension. The draw function works in pixel coordinates from 0 to 16
// and may leave any pen or brush behind, since the painter lives for one icon only.
static void save(const QString& name, const std::function<void(QPainter&)>& draw, bool optional)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this fill the area around the shape would
    // not be transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Opacity has to be set before drawing, as it affects only what is painted afterwards.
    if (optional)
        p.setOpacity(0.45);
    draw(p);
    if (optional) {
        // Back to full opacity, or the frame would fade along with the icon.
        p.setOpacity(1.0);
        QPen pen(QColor(60, 60, 60), 1, Qt::DotLine);
        p.setPen(pen);
        // The brush left by the icon is still active; with it, drawRect would fill the square and
        // cover the drawing.
        p.setBrush(Qt::NoBrush);
        // The half-pixel offset puts the 1 pixel pen on pixel centres: edges at 0.5 and 15.5 cover
        // exactly the outer rows and columns 0 and 15.
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
    }
    // Painting must be finished before the image is saved.
    p.end();
    image.save(QDir(outputFolder).filePath(name + QStringLiteral(".png")));
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The default is relative to the working directory, so it fits a start from the project root.
    outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("src/resources/icons");
    auto folder = [](QPainter& p) {
        QPainterPath path;
        path.moveTo(1.5, 4.5); path.lineTo(6, 4.5); path.lineTo(7.5, 3); path.lineTo(14.5, 3);
        path.lineTo(14.5, 13.5); path.lineTo(1.5, 13.5); path.closeSubpath();
        p.setPen(QPen(QColor(150, 110, 20), 1)); p.setBrush(QColor(240, 200, 80)); p.drawPath(path);
        p.drawLine(QPointF(1.5, 6.5), QPointF(14.5, 6.5));
    };
    auto object = [](QPainter& p) {
        p.setPen(QPen(QColor(20, 60, 140), 1)); p.setBrush(QColor(80, 130, 220));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2.5, 2.5);
    };
    auto objectType = [](QPainter& p) {
        p.setPen(QPen(QColor(20, 60, 140), 1.5)); p.setBrush(QColor(210, 225, 250));
        p.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2.5, 2.5);
        p.setPen(QPen(QColor(20, 60, 140), 1.5));
        p.drawLine(QPointF(5, 5.5), QPointF(11, 5.5)); p.drawLine(QPointF(8, 5.5), QPointF(8, 11.5));
    };
    auto variable = [](QPainter& p) {
        p.setPen(QPen(QColor(20, 110, 40), 1)); p.setBrush(QColor(90, 190, 100));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    };
    auto variableType = [](QPainter& p) {
        p.setPen(QPen(QColor(20, 110, 40), 1.5)); p.setBrush(QColor(215, 240, 215));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 5.5)); p.drawLine(QPointF(8, 5.5), QPointF(8, 11));
    };
    auto property = [](QPainter& p) {
        QPolygonF d; d << QPointF(8, 2) << QPointF(14, 8) << QPointF(8, 14) << QPointF(2, 8);
        p.setPen(QPen(QColor(20, 110, 90), 1)); p.setBrush(QColor(120, 210, 180)); p.drawPolygon(d);
    };
    auto method = [](QPainter& p) {
        QPolygonF t; t << QPointF(3, 2.5) << QPointF(13.5, 8) << QPointF(3, 13.5);
        p.setPen(QPen(QColor(100, 30, 120), 1)); p.setBrush(QColor(180, 100, 200)); p.drawPolygon(t);
    };
    auto refType = [](QPainter& p) {
        // The shaft ends at x = 12, inside the head that spans 10 to 14.5, so its blunt end stays
        // hidden and the tip stays sharp.
        p.setPen(QPen(QColor(70, 70, 70), 1.8)); p.drawLine(QPointF(2, 8), QPointF(12, 8));
        QPolygonF a; a << QPointF(14.5, 8) << QPointF(10, 4) << QPointF(10, 12);
        p.setPen(Qt::NoPen); p.setBrush(QColor(70, 70, 70)); p.drawPolygon(a);
    };
    auto dataType = [](QPainter& p) {
        QPolygonF h; h << QPointF(5, 2.5) << QPointF(11, 2.5) << QPointF(14, 8) << QPointF(11, 13.5)
                       << QPointF(5, 13.5) << QPointF(2, 8);
        p.setPen(QPen(QColor(120, 70, 20), 1)); p.setBrush(QColor(220, 160, 90)); p.drawPolygon(h);
    };
    auto view = [](QPainter& p) {
        p.setPen(QPen(QColor(20, 100, 110), 1)); p.setBrush(QColor(170, 225, 230));
        p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
        // Only the brush changes here; the pen set for the outer ellipse also outlines this inner
        // one.
        p.setBrush(QColor(20, 100, 110)); p.drawEllipse(QRectF(6, 6, 4, 4));
    };
    auto publicVar = [](QPainter& p) {
        p.setPen(QPen(QColor(60, 90, 130), 1)); p.setBrush(QColor(170, 200, 235));
        p.drawRect(QRectF(2.5, 5.5, 11, 5));
        p.drawLine(QPointF(6.5, 5.5), QPointF(6.5, 10.5));
    };
    save("treefolder", folder, false); save("treefolder_opt", folder, true);
    save("object", object, false); save("object_opt", object, true);
    save("property", property, false); save("property_opt", property, true);
    save("variable", variable, false); save("variable_opt", variable, true);
    save("method", method, false); save("method_opt", method, true);
    save("objecttype", objectType, false); save("variabletype", variableType, false);
    save("reftype", refType, false); save("datatype", dataType, false); save("view", view, false);
    save("public_var", publicVar, false);
    return 0;
}
