/*
 * Checks the information model as a view would see it: row texts, icons, fonts, flags, lazy
 * fetching, namespace filtering, removal and updates. init() rebuilds the shared TreeFixture
 * nodes, so a test first adds its own nodes, then constructs the model over them and looks rows up
 * by a path of row texts joined with slashes. Functions ending in _data fill a table, and the
 * function of the same name without the suffix runs once per row of it. Icons are compared by
 * cache key where the model should hand out an icon of NodeIcons, and by colour where it should
 * decode an image stored in a node.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/uavalue.h"
#include "treefixture.h"
#include "views/nodeicons.h"
#include "widgets/fields/delegateitalicabstract.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "views/uainformationmodelnodefilter.h"

#include "testmain.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QtEndian>
#include <QtTest>

using namespace TreeFixture;

namespace {

const UaNodeId HasComponent = ns0(47);
const UaNodeId HasProperty = ns0(46);
const UaNodeId Organizes = ns0(35);

// Returns the encoded file content, not raw pixels: QImage::save() writes through the buffer into
// bytes. The buffer keeps a pointer to the array, so the array is declared first and outlives it.
QByteArray imageBytes(const QSize& size, const QColor& color, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels; filling it gives the centre pixel that iconColor() reads
    // a known value.
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// CRC-32 as PNG chunks use it, computed bit by bit without a table. The start value of all ones
// and the final complement belong to the definition. A wrong result would let a decoder turn the
// image down for its checksum, and the size in the header would go untested.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // The cast comes first because char may be signed: a byte such as 0x89 would sign-extend
        // and flip the upper 24 bits of crc too.
        crc ^= quint8(c);
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in just when a one bit is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims the given size: a reader that trusts the
// header would ask for width x height x 4 bytes.
QByteArray pngClaiming(int width, int height)
{
    // Starting from a real 2 x 2 image keeps the signature, chunk layout and pixel data well
    // formed; the claimed size is what sets it apart.
    QByteArray bytes = imageBytes(QSize(2, 2), Qt::red, "PNG");
    // Signature (8), length (4), "IHDR" (4), width (4), height (4).
    qToBigEndian(quint32(width), bytes.data() + 16);
    qToBigEndian(quint32(height), bytes.data() + 20);
    // The checksum covers the chunk type and the 13 data bytes but not the length field, hence 17
    // bytes from offset 12. The copy is taken after both sizes were written, so it holds the new
    // values.
    const QByteArray chunk = bytes.mid(12, 4 + 13);
    // The stored checksum follows the data at offset 12 + 4 + 13 = 29, big-endian like the sizes.
    qToBigEndian(crc32(chunk), bytes.data() + 12 + 4 + 13);
    return bytes;
}

// Hangs an "Icon" variable below the owner. The node id lies in namespace 1 while the browse name
// is in namespace 0. The value is stored as a ByteString whatever dataType says, so customIcons()
// can vary the declared type and the bytes independently.
RoDidiNode* addIconProperty(RoDidiNode* owner, quint32 id, const UaNodeId& dataType, const QByteArray& bytes)
{
    RoDidiNode* icon = child(owner, RoDidiNode::Variable, UaNodeId(id, 1), QStringLiteral("Icon"), HasProperty, ns0(68));
    icon->setBrowseName(UaQualifiedName(QStringLiteral("Icon"), 0));
    icon->setDataType(dataType);
    UaValue value;
    value.setByteString(bytes);
    icon->setValue(value);
    return icon;
}

// Samples the centre of the 16 x 16 rendering. It uses the size of the image it got, since
// QIcon::pixmap() may return less than was asked for. A null image gives an invalid colour, which
// equals none of the colours expected by the tests.
QColor iconColor(const QVariant& decoration)
{
    const QIcon icon = decoration.value<QIcon>();
    const QImage image = icon.pixmap(16, 16).toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Copies of a QIcon share their cache key, while icons built separately get different ones. Equal
// keys therefore show that the model returned the very icon held by NodeIcons, which must hand out
// the same icon for the same path each time.
qint64 iconKey(const QVariant& decoration)
{
    return decoration.value<QIcon>().cacheKey();
}

} // namespace

class TestUaInformationModel : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void iconResourcesResolve_data();
    void iconResourcesResolve();
    void fieldEntries_data();
    void fieldEntries();
    void classIconsAndFlags_data();
    void classIconsAndFlags();
    void customIcons_data();
    void customIcons();
    void customIconDecodedOncePerNode();
    void namespaceFilter_data();
    void namespaceFilter();
    void sameFilterKeepsTheTree();
    void removeRowsTakesOutTheRows();
    void rootThatIsGoneGivesAnEmptyTree();
    void modelTesterThroughChanges_data();
    void modelTesterThroughChanges();
    void pickerDelegateFindsTheNodeOfARow();
};

// QTest calls this before each data row as well as each plain test. Ids such as 5001 can therefore
// be used again by the next row without meeting a node left over from the last one.
void TestUaInformationModel::init()
{
    reset();
    buildBase();
    ensureNamespace(2);
}

void TestUaInformationModel::iconResourcesResolve_data()
{
    QTest::addColumn<QString>("path");
    // These four kinds have a second picture for optional nodes: "object" adds the rows object.png
    // and object_opt.png.
    for (const char* name : {"treefolder", "object", "variable", "method"}) {
        QTest::newRow(name) << QStringLiteral(":/icons/%1.png").arg(QLatin1String(name));
        // The buffer behind qPrintable() lives to the end of this statement, which is enough
        // because newRow() copies the tag.
        QTest::newRow(qPrintable(QStringLiteral("%1_opt").arg(QLatin1String(name))))
            << QStringLiteral(":/icons/%1_opt.png").arg(QLatin1String(name));
    }
    for (const char* name : {"objecttype", "variabletype", "reftype", "datatype", "view", "public_var"})
        QTest::newRow(name) << QStringLiteral(":/icons/%1.png").arg(QLatin1String(name));
    // Written without the slash after the colon.
    QTest::newRow("property") << QStringLiteral(":icons/property.png");
    QTest::newRow("property_opt") << QStringLiteral(":icons/property_opt.png");
}

// classIconsAndFlags() compares just paths and cache keys, so this is the test that shows a path
// leading to a real picture. It goes in steps: the resource exists, it decodes, and NodeIcons
// turns it into a pixmap.
void TestUaInformationModel::iconResourcesResolve()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QVERIFY(!QImage(path).isNull());
    QVERIFY(!NodeIcons::iconForPath(path).pixmap(16, 16).isNull());
}

void TestUaInformationModel::fieldEntries_data()
{
    // Each row picks one field of the structure MyStruct built in fieldEntries(). The row text
    // finds the entry, label is what the display role must give, and an empty children list means
    // that the entry must not offer to expand.
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QStringList>("children");

    QTest::newRow("plain field") << "a [Int32]" << "a [Int32]" << false << QStringList();
    QTest::newRow("array of structure, supertype fields first")
        << "b [ArrayOfInner]" << "b [ArrayOfInner]" << false
        << QStringList{"base1 [Boolean]", "x [Int32]", "u [U (ChoiceOf)]"};
    QTest::newRow("union") << "c [U (ChoiceOf)]" << "c [U (ChoiceOf)]" << false
                           << QStringList{"left [Int32]", "right [Boolean]"};
    // Field b has value rank 1 and reads "ArrayOfInner", but d with rank 2 shows its plain element
    // type.
    QTest::newRow("value rank 2 is no array") << "d [Int32]" << "d [Int32]" << false << QStringList();
    QTest::newRow("optional") << "e [Boolean]" << "e [Boolean]" << true << QStringList();
    // The type of f, id 9999 in namespace 1, is not created by the test. The entry then shows the
    // bare field name without brackets and has no children.
    QTest::newRow("type not loaded") << "f" << "f" << false << QStringList();
}

void TestUaInformationModel::fieldEntries()
{
    QFETCH(QString, row);
    QFETCH(QString, label);
    QFETCH(bool, italic);
    QFETCH(QStringList, children);

    structure(UaNodeId(3010, 1), QStringLiteral("InnerBase"), ns0(22), {{QStringLiteral("base1"), ns0(1)}});
    structure(UaNodeId(3020, 1), QStringLiteral("U"), ns0(12756),
              {{QStringLiteral("left"), ns0(6)}, {QStringLiteral("right"), ns0(1)}}, true);
    // Inner derives from InnerBase and adds x and u, so expanding a field of this type lists base1
    // first, then x and u.
    structure(UaNodeId(3011, 1), QStringLiteral("Inner"), UaNodeId(3010, 1),
              {{QStringLiteral("x"), ns0(6)}, {QStringLiteral("u"), UaNodeId(3020, 1)}});
    // After name and type come the value rank and the optional flag. Field e spells out rank -1
    // just to reach the flag behind it.
    UaDataType* myStruct = structure(UaNodeId(3001, 1), QStringLiteral("MyStruct"), ns0(22),
                                     {{QStringLiteral("a"), ns0(6)},
                                      {QStringLiteral("b"), UaNodeId(3011, 1), 1},
                                      {QStringLiteral("c"), UaNodeId(3020, 1)},
                                      {QStringLiteral("d"), ns0(6), 2},
                                      {QStringLiteral("e"), ns0(1), -1, true},
                                      {QStringLiteral("f"), UaNodeId(9999, 1)}});
    // Gives MyStruct a real child node next to its fields. The expected list below puts that
    // subtype row ahead of the fields, which keep their declared order.
    subtype(myStruct->nodeId(), node(RoDidiNode::DataType, UaNodeId(3002, 1), QStringLiteral("MyStructSub")));

    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex type = pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure/MyStruct"));
    QVERIFY(type.isValid());
    QCOMPARE(rowTexts(model, type),
             (QStringList{"MyStructSub", "a [Int32]", "b [ArrayOfInner]", "c [U (ChoiceOf)]", "d [Int32]",
                          "e [Boolean]", "f"}));

    const QModelIndex field = childRow(model, type, row);
    QVERIFY(field.isValid());
    QCOMPARE(field.data().toString(), label);
    QCOMPARE(field.data(Qt::FontRole).value<QFont>().italic(), italic);
    QCOMPARE(iconKey(field.data(Qt::DecorationRole)), NodeIcons::fieldIcon().cacheKey());
    // Field entries can be selected but are not enabled, unlike most node rows.
    QCOMPARE(model.flags(field), Qt::ItemIsSelectable);
    // Asked before the fetch, because a view decides from this answer whether to draw an expander
    // while no child rows are loaded yet.
    QCOMPARE(model.hasChildren(field), !children.isEmpty());
    if (model.canFetchMore(field))
        model.fetchMore(field);
    QCOMPARE(rowTexts(model, field), children);
}

void TestUaInformationModel::classIconsAndFlags_data()
{
    // The null id in a column means that the node gets no type definition, no modelling rule or no
    // owner. The icon paths must be spelled exactly as NodeIcons::classIconPath() returns them, so
    // the property icons lack the slash after the colon.
    QTest::addColumn<int>("nodeClass");
    QTest::addColumn<UaNodeId>("typeDefinition");
    QTest::addColumn<UaNodeId>("rule");
    // Model parent's type definition; null for none.
    QTest::addColumn<UaNodeId>("ownerType");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("enabled");

    const UaNodeId none;
    QTest::newRow("folder") << 1 << ns0(61) << none << none << ":/icons/treefolder.png" << true;
    // Id 1001 in namespace 1 is MyFolderType, which the test derives from ns0(61). The folder icon
    // must therefore be found through the supertype and not by comparing one id.
    QTest::newRow("folder subtype") << 1 << UaNodeId(1001, 1) << none << none << ":/icons/treefolder.png" << true;
    QTest::newRow("optional folder") << 1 << ns0(61) << ns0(80) << none << ":/icons/treefolder_opt.png" << true;
    QTest::newRow("object") << 1 << ns0(58) << none << none << ":/icons/object.png" << true;
    QTest::newRow("optional object") << 1 << ns0(58) << ns0(80) << none << ":/icons/object_opt.png" << true;
    QTest::newRow("mandatory object") << 1 << ns0(58) << ns0(78) << none << ":/icons/object.png" << true;
    QTest::newRow("property") << 2 << ns0(68) << none << none << ":icons/property.png" << true;
    QTest::newRow("optional property") << 2 << ns0(68) << ns0(80) << none << ":icons/property_opt.png" << true;
    QTest::newRow("variable") << 2 << ns0(63) << none << none << ":/icons/variable.png" << true;
    QTest::newRow("optional variable") << 2 << ns0(63) << ns0(80) << none << ":/icons/variable_opt.png" << true;
    QTest::newRow("method") << 4 << none << none << none << ":/icons/method.png" << true;
    QTest::newRow("optional method") << 4 << none << ns0(80) << none << ":/icons/method_opt.png" << true;
    // The rule ns0(11508) gives a method the optional icon but leaves an object, in the next row,
    // with its normal one.
    QTest::newRow("optional placeholder method") << 4 << none << ns0(11508) << none << ":/icons/method_opt.png"
                                                 << true;
    QTest::newRow("optional placeholder object") << 1 << ns0(58) << ns0(11508) << none << ":/icons/object.png"
                                                 << true;
    QTest::newRow("object type") << 8 << none << none << none << ":/icons/objecttype.png" << true;
    QTest::newRow("variable type") << 16 << none << none << none << ":/icons/variabletype.png" << true;
    QTest::newRow("reference type") << 32 << none << none << none << ":/icons/reftype.png" << true;
    QTest::newRow("data type") << 64 << none << none << none << ":/icons/datatype.png" << true;
    QTest::newRow("view") << 128 << none << none << none << ":/icons/view.png" << true;
    // From here on the rows are about the enabled flag. Type definitions ns0(75) and ns0(69)
    // disable a row, while ns0(76) and ns0(72) leave it enabled.
    QTest::newRow("type system object") << 1 << ns0(75) << none << none << ":/icons/object.png" << false;
    QTest::newRow("encoding object") << 1 << ns0(76) << none << none << ":/icons/object.png" << true;
    QTest::newRow("dictionary variable") << 2 << ns0(72) << none << none << ":/icons/variable.png" << true;
    QTest::newRow("description variable") << 2 << ns0(69) << none << none << ":/icons/variable.png" << false;
    // Here the model parent decides: the same kind of property is disabled below an owner of type
    // ns0(72) and stays enabled below one of type ns0(63).
    QTest::newRow("dictionary property") << 2 << ns0(68) << none << ns0(72) << ":icons/property.png" << false;
    QTest::newRow("property of a plain variable") << 2 << ns0(68) << none << ns0(63) << ":icons/property.png"
                                                  << true;
}

void TestUaInformationModel::classIconsAndFlags()
{
    QFETCH(int, nodeClass);
    QFETCH(UaNodeId, typeDefinition);
    QFETCH(UaNodeId, rule);
    QFETCH(UaNodeId, ownerType);
    QFETCH(QString, icon);
    QFETCH(bool, enabled);

    subtype(ns0(61), node(RoDidiNode::ObjectType, UaNodeId(1001, 1), QStringLiteral("MyFolderType")));
    // Modelling rules count for the declarations of a type; the dictionary
    // properties are model children of their dictionary variable.
    RoDidiNode* holder = node(RoDidiNode::ObjectType, UaNodeId(1002, 1), QStringLiteral("HolderType"));
    subtype(ns0(58), holder);
    RoDidiNode* parent = holder;
    QString path = QStringLiteral("Types/ObjectTypes/BaseObjectType/HolderType/Subject");
    // With an owner type the subject moves from HolderType to a variable below Objects, and the
    // path to its row has to move along.
    if (!ownerType.isNull()) {
        parent = child(findNode(ns0(85)), 2, UaNodeId(6001, 1), QStringLiteral("Owner"), HasComponent, ownerType);
        path = QStringLiteral("Objects/Owner/Subject");
    }
    // Every variable is attached with HasProperty, even in the rows that expect the variable icon.
    // The property icon must thus follow from the type definition ns0(68) and not from the
    // reference.
    RoDidiNode* n = declaration(parent, nodeClass, UaNodeId(7001, 1), QStringLiteral("Subject"),
                                nodeClass == 2 ? HasProperty : HasComponent, typeDefinition, rule);

    // Checked before a model exists, so a failure here points at the choice of path and a later
    // one at the model.
    QCOMPARE(NodeIcons::classIconPath(n), icon);
    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex row = pathRow(model, path);
    QVERIFY(row.isValid());
    QCOMPARE(iconKey(row.data(Qt::DecorationRole)), NodeIcons::iconForPath(icon).cacheKey());
    QCOMPARE(model.flags(row), enabled ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::ItemIsSelectable);
    // Node rows return no font at all, an invalid QVariant, where a field entry returns a font
    // that may be italic.
    QCOMPARE(row.data(Qt::FontRole), QVariant());
}

void TestUaInformationModel::customIcons_data()
{
    QTest::addColumn<UaNodeId>("dataType");
    QTest::addColumn<QByteArray>("bytes");
    // Invalid: the class icon.
    QTest::addColumn<QColor>("color");

    const QByteArray png = imageBytes(QSize(16, 16), Qt::red, "PNG");
    const QByteArray bmp = imageBytes(QSize(16, 16), Qt::blue, "BMP");
    QTest::newRow("PNG as ImagePNG") << ns0(2003) << png << QColor(Qt::red);
    // A mismatch between declared type and content is accepted in this row: BMP bytes still decode
    // under ns0(2003). Under ns0(2002) the same bytes fall back to the class icon, as do PNG bytes
    // under ns0(2000).
    QTest::newRow("BMP as ImagePNG") << ns0(2003) << bmp << QColor(Qt::blue);
    QTest::newRow("BMP as ImageBMP") << ns0(2000) << bmp << QColor(Qt::blue);
    QTest::newRow("BMP as ImageJPG") << ns0(2002) << bmp << QColor();
    QTest::newRow("PNG as ImageBMP") << ns0(2000) << png << QColor();
    QTest::newRow("PNG as ByteString") << ns0(15) << png << QColor();
    // The number 2003 alone is not enough; the namespace of the data type has to match too.
    QTest::newRow("PNG as a type of another namespace") << UaNodeId(2003, 1) << png << QColor();
    // The length 22 is the 8 bytes of the PNG signature plus the 14 characters after it. The data
    // thus looks like a PNG at its start and fails later in decoding.
    QTest::newRow("garbage") << ns0(2003) << QByteArray("\x89PNG\r\n\x1a\n garbage bytes", 22) << QColor();
    QTest::newRow("empty") << ns0(2003) << QByteArray() << QColor();
    QTest::newRow("large image scaled") << ns0(2003) << imageBytes(QSize(64, 32), Qt::green, "PNG")
                                        << QColor(Qt::green);
    // At 1100 x 8 the image has just 8800 pixels, so a limit on the area alone would hardly stop
    // it.
    QTest::newRow("beyond the size limit") << ns0(2003) << imageBytes(QSize(1100, 8), Qt::green, "PNG")
                                           << QColor();
    // Taken at its word, this header would need 20000 x 20000 x 4 bytes, about 1.6 GB, for a file
    // of a few dozen bytes.
    QTest::newRow("header claims 20000 x 20000") << ns0(2003) << pngClaiming(20000, 20000) << QColor();
}

void TestUaInformationModel::customIcons()
{
    QFETCH(UaNodeId, dataType);
    QFETCH(QByteArray, bytes);
    QFETCH(QColor, color);

    RoDidiNode* machine = child(findNode(ns0(85)), 1, UaNodeId(5001, 1), QStringLiteral("Machine"), Organizes, ns0(58));
    addIconProperty(machine, 6001, dataType, bytes);

    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex row = pathRow(model, QStringLiteral("Objects/Machine"));
    QVERIFY(row.isValid());
    const QVariant decoration = row.data(Qt::DecorationRole);
    if (color.isValid()) {
        QCOMPARE(iconColor(decoration), color);
        // QIcon::actualSize() does not scale up, so asking for 64 x 64 reveals the stored width.
        // Left unscaled, the 64 x 32 image would report 64 here.
        QVERIFY(decoration.value<QIcon>().actualSize(QSize(64, 64)).width() <= NodeIcons::IconSide);
    } else {
        // A rejected image must leave the normal class icon in place, not an empty one.
        QCOMPARE(iconKey(decoration), NodeIcons::classIcon(machine).cacheKey());
    }
}

// The first read of the decoration decodes the image, and later reads reuse the result. A changed
// value alone stays unseen until updateNode() is called.
void TestUaInformationModel::customIconDecodedOncePerNode()
{
    RoDidiNode* machine = child(findNode(ns0(85)), 1, UaNodeId(5001, 1), QStringLiteral("Machine"), Organizes, ns0(58));
    RoDidiNode* icon = addIconProperty(machine, 6001, ns0(2003), imageBytes(QSize(8, 8), Qt::red, "PNG"));
    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex row = pathRow(model, QStringLiteral("Objects/Machine"));
    QCOMPARE(iconColor(row.data(Qt::DecorationRole)), QColor(Qt::red));

    // A new image is read only after the node was updated.
    UaValue value;
    value.setByteString(imageBytes(QSize(8, 8), Qt::blue, "PNG"));
    icon->setValue(value);
    QCOMPARE(iconColor(row.data(Qt::DecorationRole)), QColor(Qt::red));
    // The id is that of the icon property, not of the machine whose row shows the picture, so the
    // update has to reach the owner as well.
    model.updateNode(icon->nodeId());
    // The row is looked up again because the update may have replaced it, and a plain QModelIndex
    // must not be kept across such a change.
    QCOMPARE(iconColor(pathRow(model, QStringLiteral("Objects/Machine")).data(Qt::DecorationRole)),
             QColor(Qt::blue));
}

void TestUaInformationModel::namespaceFilter_data()
{
    QTest::addColumn<QList<quint16>>("shown");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("rows");

    const QList<quint16> two{2};
    QTest::newRow("top rows") << two << QString() << QStringList{"Objects", "Types"};
    // Plant and Line are in namespace 0 and stay just because Cell below them is in namespace 2.
    // Empty has no children and Other is in namespace 1, so both disappear.
    QTest::newRow("folder with a descendant shown") << two << "Objects" << QStringList{"Plant"};
    // Base1Type is kept for Sub2Type, its subtype in namespace 2. Its declaration Decl also stays,
    // although neither it nor Inner1 is in namespace 2.
    QTest::newRow("type shown through a subtype keeps its declarations")
        << two << "Types/ObjectTypes/BaseObjectType/Base1Type"
        << QStringList{"Decl", "Sub2Type"};
    QTest::newRow("plain rows below a declaration") << two << "Types/ObjectTypes/BaseObjectType/Base1Type/Decl"
                                                    << QStringList{"Inner1"};
    QTest::newRow("namespaces 1 and 2") << QList<quint16>{1, 2} << "Objects" << QStringList{"Other", "Plant"};
    QTest::newRow("namespace 0") << QList<quint16>{0} << "Objects" << QStringList{"Empty", "Plant"};
}

void TestUaInformationModel::namespaceFilter()
{
    QFETCH(QList<quint16>, shown);
    QFETCH(QString, path);
    QFETCH(QStringList, rows);

    RoDidiNode* objects = findNode(ns0(85));
    // The same number 5001 is used in namespaces 0, 1 and 2 for three separate nodes; the
    // namespace is part of the id.
    child(objects, 1, ns0(5001), QStringLiteral("Empty"), Organizes, ns0(61));
    RoDidiNode* plant = child(objects, 1, ns0(5002), QStringLiteral("Plant"), Organizes, ns0(61));
    RoDidiNode* line = child(plant, 1, ns0(5003), QStringLiteral("Line"), Organizes, ns0(61));
    child(line, 1, UaNodeId(5001, 2), QStringLiteral("Cell"), Organizes, ns0(58));
    child(objects, 1, UaNodeId(5001, 1), QStringLiteral("Other"), Organizes, ns0(58));

    RoDidiNode* base1 = node(RoDidiNode::ObjectType, ns0(1001), QStringLiteral("Base1Type"));
    subtype(ns0(58), base1);
    RoDidiNode* decl = declaration(base1, 1, ns0(1002), QStringLiteral("Decl"), HasComponent, ns0(58), ns0(78));
    declaration(decl, 1, ns0(1003), QStringLiteral("Inner1"), HasComponent, ns0(58), ns0(78));
    subtype(base1->nodeId(), node(RoDidiNode::ObjectType, UaNodeId(1001, 2), QStringLiteral("Sub2Type")));

    UaInformationModel model(findNode(ns0(84)));
    // Set before an index is taken, since a changed filter resets the model and would leave
    // earlier indexes invalid.
    model.setNamespaceFilter(true, shown);
    // Left invalid for an empty path, it stands for the top level of the tree.
    QModelIndex parent;
    if (!path.isEmpty()) {
        parent = pathRow(model, path);
        QVERIFY(parent.isValid());
    }
    QCOMPARE(rowTexts(model, parent), rows);
    // Offered as expandable exactly when a fetch gives rows.
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        // Read before the fetch, as a later answer could simply count the loaded rows. A folder
        // whose children are all filtered out must say no here.
        const bool offered = model.hasChildren(index);
        if (model.canFetchMore(index))
            model.fetchMore(index);
        QCOMPARE(offered, model.rowCount(index) > 0);
    }

    // Off again: everything is back.
    model.setNamespaceFilter(false, shown);
    // Plant was created before Other, yet the rows come back in order of name.
    QCOMPARE(rowTexts(model, pathRow(model, QStringLiteral("Objects"))), (QStringList{"Empty", "Other", "Plant"}));
}

void TestUaInformationModel::sameFilterKeepsTheTree()
{
    UaInformationModel model(findNode(ns0(84)));
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    // A new model starts unfiltered, so switching the filter off is no change and must not reset.
    // A needless reset would collapse the tree in an attached view.
    model.setNamespaceFilter(false, {});
    QCOMPARE(resets.count(), 0);
    model.setNamespaceFilter(true, {0, 2});
    QCOMPARE(resets.count(), 1);
    model.setNamespaceFilter(true, {0, 2});
    QCOMPARE(resets.count(), 1);
    // The list is compared in order: {2, 0} names the same namespaces as {0, 2} but still counts
    // as a new filter and causes one more reset.
    model.setNamespaceFilter(true, {2, 0});
    QCOMPARE(resets.count(), 2);
}

void TestUaInformationModel::removeRowsTakesOutTheRows()
{
    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex types = pathRow(model, QStringLiteral("Types"));
    QCOMPARE(rowTexts(model, types), (QStringList{"DataTypes", "ObjectTypes", "ReferenceTypes", "VariableTypes"}));
    QSignalSpy removing(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    const int before = itemCount(model);
    QVERIFY(model.removeRows(0, 2, types));
    // Both rows go in one block with a single signal. Its arguments are parent, first and last
    // row, so removing two rows from row 0 reports 0 and 1.
    QCOMPARE(removing.count(), 1);
    QCOMPARE(removing.at(0).at(1).toInt(), 0);
    QCOMPARE(removing.at(0).at(2).toInt(), 1);
    QCOMPARE(rowTexts(model, types), (QStringList{"ReferenceTypes", "VariableTypes"}));
    // Nothing below the two removed rows had been fetched, so the count drops by exactly two.
    QCOMPARE(itemCount(model), before - 2);
    // Two rows are left, 0 and 1, so two rows starting at 1 would run past the end. Such a
    // request, like a negative start, is refused whole and emits no signal.
    QVERIFY(!model.removeRows(1, 2, types));
    QVERIFY(!model.removeRows(-1, 1, types));
    QCOMPARE(removing.count(), 1);
}

void TestUaInformationModel::rootThatIsGoneGivesAnEmptyTree()
{
    RoDidiNode* top = child(nullptr, 1, UaNodeId(5001, 1), QStringLiteral("Top"), UaNodeId(), ns0(61));
    child(top, 1, UaNodeId(5002, 1), QStringLiteral("Below"), Organizes, ns0(61));
    UaInformationModel model(top);
    // The root node itself is no row; the top level shows its children.
    QCOMPARE(rowTexts(model, QModelIndex()), QStringList{"Below"});
    // From here until rebuild() the model is not queried, as its items may still refer to the
    // deleted node.
    delete top;
    model.rebuild();
    QCOMPARE(model.rowCount(), 0);
    // With the root gone, hasChildren() still says yes for the invalid index although rowCount()
    // is 0.
    QVERIFY(model.hasChildren());
}

void TestUaInformationModel::modelTesterThroughChanges_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::newRow("plain") << false;
    QTest::newRow("filtered") << true;
}

void TestUaInformationModel::modelTesterThroughChanges()
{
    QFETCH(bool, filtered);
    RoDidiNode* objects = findNode(ns0(85));
    RoDidiNode* plant = child(objects, 1, UaNodeId(5001, 2), QStringLiteral("Plant"), Organizes, ns0(61));
    child(plant, 1, UaNodeId(5002, 2), QStringLiteral("Cell"), Organizes, ns0(58));
    structure(UaNodeId(3001, 2), QStringLiteral("Shape"), ns0(22), {{QStringLiteral("edges"), ns0(6)}});

    UaInformationModel model(findNode(ns0(84)));
    // The tester listens to the model's signals and checks its consistency at each change from
    // here on. Fatal mode aborts at the first violation, so many steps below need no check of
    // their own.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    if (filtered)
        model.setNamespaceFilter(true, {2});
    expandAll(model, QModelIndex(), 8);

    child(plant, 1, UaNodeId(5003, 2), QStringLiteral("Another"), Organizes, ns0(58));
    model.updateNode(UaNodeId(5003, 2));
    QCOMPARE(rowTexts(model, pathRow(model, QStringLiteral("Objects/Plant"))), (QStringList{"Another", "Cell"}));
    // The node is deleted first and the model told afterwards, by id, since no pointer to it is
    // valid any more.
    delete findNode(UaNodeId(5002, 2));
    model.updateNode(UaNodeId(5002, 2));
    QCOMPARE(rowTexts(model, pathRow(model, QStringLiteral("Objects/Plant"))), QStringList{"Another"});
    model.rebuild();
    expandAll(model, QModelIndex(), 8);
    // The plain run goes from unfiltered to {0, 2} and back to unfiltered. The filtered run goes
    // from {2} to unfiltered and back to {2}. Expanding after each switch gives the tester loaded
    // rows to check.
    model.setNamespaceFilter(!filtered, {0, 2});
    expandAll(model, QModelIndex(), 8);
    model.setNamespaceFilter(filtered, {2});
    expandAll(model, QModelIndex(), 8);
}

void TestUaInformationModel::pickerDelegateFindsTheNodeOfARow()
{
    structure(UaNodeId(3001, 2), QStringLiteral("Shape"), ns0(22), {{QStringLiteral("edges"), ns0(6)}});
    UaInformationModel model(findNode(ns0(84)));
    const QModelIndex objects = pathRow(model, QStringLiteral("Objects"));
    QCOMPARE(itemNode(objects), findNode(ns0(85)));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // The index now belongs to the proxy, so itemNode() has to find its way back to the source
    // row.
    QCOMPARE(itemNode(proxy.mapFromSource(objects)), findNode(ns0(85)));
    // A field entry describes part of a data type and has no node of its own, hence null.
    QCOMPARE(itemNode(pathRow(model, QStringLiteral("Types/DataTypes/BaseDataType/Structure/Shape/edges [Int32]"))),
             nullptr);
    QCOMPARE(itemNode(QModelIndex()), nullptr);
    // An index of an unrelated model must give null too, instead of having its internal data taken
    // for an item of the information model.
    QStandardItemModel other;
    other.appendRow(new QStandardItem(QStringLiteral("row")));
    QCOMPARE(itemNode(other.index(0, 0)), nullptr);
}

QUORVELLE_TEST_MAIN(TestUaInformationModel)
#include "tst_uainformationmodel.moc"
