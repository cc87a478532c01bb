/*
 * Builds a small type with members of different node classes, lays it out in a ModelView and
 * paints the scene into an image without a window. The picture is written as a PNG and read back,
 * then scanned pixel by pixel for enough drawing, enough colours and the colour given to the
 * test's own namespace. The layout must have come to rest before the picture is taken, because the
 * last check paints the same area again and expects an identical image.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "treefixture.h"
#include "viewfixture.h"
#include "views/graphicsnode.h"
#include "views/graphicsreference.h"
#include "views/modelview.h"

#include "testmain.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QtTest>

using namespace ViewFixture;

// The view's scene drawn offscreen: one node of every class, one that is
// not in the model, and the references whose heads differ.
class TestModelViewRender : public QObject
{
    Q_OBJECT
private slots:
    void sceneRendersIntoAPicture();
};

namespace {

QImage render(QGraphicsScene* scene, const QRectF& area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The white ground makes two renderings comparable and
    // gives the pixel count something to differ from.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source and target have the same size, so the scene is drawn at scale 1 and the area's top
    // left corner lands at (0, 0).
    scene->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

} // namespace

void TestModelViewRender::sceneRendersIntoAPicture()
{
    buildBase();
    ProjectModel project;
    project.appendModel(new ProjectModelNodeModel(QStringLiteral("base"), QStringLiteral("base.ua"), namespaceUri(0)));
    project.appendModel(new ProjectModelNodeModel(QStringLiteral("own"), QStringLiteral("own.ua"), namespaceUri(1)));
    const QColor own(30, 144, 255);
    // Colours are set by namespace index. The two differ clearly, so the own colour in the picture
    // can be told from that of the base nodes.
    ProjectModel::setModelColor(0, QColor(200, 60, 60));
    ProjectModel::setModelColor(1, own);

    RoDidiNode* type = node(RoDidiNode::ObjectType, 1, QStringLiteral("BoilerType"));
    TreeFixture::subtype(ns0(58), type);
    link(type, node(RoDidiNode::Object, 2, QStringLiteral("Drum")), StandardIds::hasComponent());
    RoDidiNode* level = node(RoDidiNode::Variable, 3, QStringLiteral("Level"));
    link(type, level, StandardIds::hasComponent());
    link(type, node(RoDidiNode::Variable, 4, QStringLiteral("SerialNumber")), StandardIds::hasProperty());
    link(type, node(RoDidiNode::Method, 5, QStringLiteral("Start")), StandardIds::hasComponent());
    link(type, node(RoDidiNode::View, 6, QStringLiteral("Overview")), StandardIds::organizes());
    // No node has this id, so the reference has a target id only; the view must still draw an item
    // for it, labelled "Node not in model".
    type->addForwardReference(ns1(999), StandardIds::hasComponent());
    link(level, node(RoDidiNode::VariableType, 7, QStringLiteral("LevelType")), StandardIds::hasTypeDefinition());
    link(level, node(RoDidiNode::DataType, 8, QStringLiteral("Percent")), StandardIds::organizes());
    link(level, node(RoDidiNode::ReferenceType, 9, QStringLiteral("Measures")), StandardIds::organizes());

    ModelView view;
    view.jumpToNode(type);
    // The first display reaches the neighbours of the type only. This second step adds the type
    // definition, data type and reference type that hang on Level.
    view.buildNeighbourhood(view.graphicsNode(level->nodeId()), true, true);
    runForce(view);
    // The type with its seven neighbours makes eight nodes, and Level adds three. The ten
    // references join these eleven nodes as a tree.
    QCOMPARE(itemCount(view.scene(), GraphicsNode::Type), 11);
    QCOMPARE(itemCount(view.scene(), GraphicsReference::Type), 10);
    QVERIFY(!view.layoutRunning());
    QVERIFY(itemNamed(view, QStringLiteral("Node not in model")));

    const QRectF area = view.scene()->itemsBoundingRect().adjusted(-20, -20, 20, 20);
    const QImage first = render(view.scene(), area);
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("modelview-render.png"));
    QVERIFY(first.save(file, "PNG"));
    QImage read;
    QVERIFY(read.load(file));
    // The PNG reader may choose another pixel format, and images in different formats do not
    // compare equal, hence the conversion.
    QCOMPARE(read.convertToFormat(QImage::Format_ARGB32), first);

    qint64 differing = 0;
    bool ownColour = false;
    QSet<QRgb> colours;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb pixel = first.pixel(x, y);
            differing += pixel != qRgb(255, 255, 255) ? 1 : 0;
            // Antialiased edges are blended with the ground, so an exact match needs a pixel fully
            // covered by the own colour.
            ownColour = ownColour || pixel == own.rgb();
            colours.insert(pixel);
        }
    }
    // More than one pixel in fifty must differ from white. An area of 400 by 300 has 120000
    // pixels, so at least 2401 of them must be drawn on.
    QVERIFY2(differing * 50 > qint64(first.width()) * first.height(),
             qPrintable(QStringLiteral("%1 of %2").arg(differing).arg(first.width() * first.height())));
    QVERIFY(ownColour);
    QVERIFY2(colours.size() >= 8, qPrintable(QString::number(colours.size())));
    QCOMPARE(render(view.scene(), area), first);
}

QUORVELLE_TEST_MAIN(TestModelViewRender)
#include "tst_modelviewrender.moc"
