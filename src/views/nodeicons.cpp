/*
 * Chooses and decodes the icons that tree rows show. classIconPath maps a node's class, type
 * definition and optional flag to a resource path, and iconForPath turns that path into a QIcon
 * held in a cache for the life of the process. A node's own picture takes two steps: iconProperty
 * finds the property, then decodePropertyImage tries its bytes in the formats its data type
 * allows. A null icon means there is no picture, so a caller can fall back to classIcon.
 */
#include "views/nodeicons.h"

#include "core/model/instancedeclarations.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "core/values/uavalue.h"
#include "views/uainformationmodelnode.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The suffix goes in front of the four characters of the extension, so the path has to end in
// ".png": ":/icons/object.png" has 18 characters, the insertion is at 14, and the result is
// ":/icons/object_opt.png".
QString optionalPath(const QString& path, bool optional)
{
    if (!optional)
        return path;
    QString result = path;
    result.insert(result.size() - int(qstrlen(".png")), QStringLiteral("_opt"));
    return result;
}

bool isFolder(RoDidiNode* node)
{
    const UaNodeId typeId = node->typeDefinitionId();
    // The exact type is tested first, which spares the two registry lookups and also works when
    // FolderType itself cannot be found.
    if (typeId == ns0(StandardNodeIds::FolderType))
        return true;
    RoDidiNode* type = findNode(typeId);
    RoDidiNode* folderType = findNode(ns0(StandardNodeIds::FolderType));
    return type && folderType && isSubtypeNode(type, folderType);
}

// The match is on the exact numeric id in namespace 0, so a subtype of an image type gets an empty
// list and is not decoded. mid() drops the formats ahead of the type's own: ImageGIF leaves gif
// and jpg.
QList<QByteArray> formatsOf(const UaNodeId& dataTypeId)
{
    static const QList<QByteArray> order{"png", "bmp", "gif", "jpg"};
    if (dataTypeId.namespaceIndex() != 0 || dataTypeId.identifierType() != UaNodeId::Numeric)
        return {};
    switch (dataTypeId.numericIdentifier()) {
    case StandardNodeIds::ImagePNG:
        return order;
    case StandardNodeIds::ImageBMP:
        return order.mid(1);
    case StandardNodeIds::ImageGIF:
        return order.mid(2);
    case StandardNodeIds::ImageJPG:
        return order.mid(3);
    default:
        return {};
    }
}

QImage readImage(const QByteArray& bytes, const QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Only the named format: the data type decides what is tried.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        return QImage();
    // The header tells the size before any pixel memory is taken.
    const QSize size = reader.size();
    // A reader that cannot tell the size is refused too, since the limit could not be checked. A
    // side of 1024 still passes, 1025 does not.
    if (!size.isValid() || size.width() > NodeIcons::MaximumImageSide
        || size.height() > NodeIcons::MaximumImageSide)
        return QImage();
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        QSize scaled = size;
        // A 64x32 image becomes 16x8. A 200x5 image would become 16x0, which expandedTo raises to
        // 16x1. An 8x8 image scales up to 16x16, fails the width test below and so keeps its size.
        scaled.scale(NodeIcons::IconSide, NodeIcons::IconSide, Qt::KeepAspectRatio);
        if (scaled.width() < size.width())
            reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    return reader.read();
}

} // namespace

namespace NodeIcons {

QString classIconPath(RoDidiNode* node)
{
    if (!node)
        return QStringLiteral(":/icons/public_var.png");
    switch (node->nodeClass()) {
    case RoDidiNode::Object:
        return optionalPath(isFolder(node) ? QStringLiteral(":/icons/treefolder.png")
                                           : QStringLiteral(":/icons/object.png"),
                            isOptional(node));
    case RoDidiNode::Variable:
        return optionalPath(node->typeDefinitionId() == ns0(StandardNodeIds::PropertyType)
                                ? QStringLiteral(":icons/property.png")
                                : QStringLiteral(":/icons/variable.png"),
                            isOptional(node));
    case RoDidiNode::Method:
        return optionalPath(QStringLiteral(":/icons/method.png"), isOptional(node));
    case RoDidiNode::ObjectType:
        return QStringLiteral(":/icons/objecttype.png");
    case RoDidiNode::VariableType:
        return QStringLiteral(":/icons/variabletype.png");
    case RoDidiNode::ReferenceType:
        return QStringLiteral(":/icons/reftype.png");
    case RoDidiNode::DataType:
        return QStringLiteral(":/icons/datatype.png");
    case RoDidiNode::View:
        return QStringLiteral(":/icons/view.png");
    // An unlisted class gives an empty path, which iconForPath answers with a null icon.
    default:
        return QString();
    }
}

QIcon iconForPath(const QString& path)
{
    // One icon object per path: the trees ask on every repaint.
    static QHash<QString, QIcon> icons;
    if (path.isEmpty())
        return QIcon();
    auto it = icons.find(path);
    if (it == icons.end())
        it = icons.insert(path, QIcon(path));
    return it.value();
}

QIcon classIcon(RoDidiNode* node)
{
    return iconForPath(classIconPath(node));
}

QIcon fieldIcon()
{
    return iconForPath(QStringLiteral(":/icons/public_var.png"));
}

RoDidiNode* iconProperty(RoDidiNode* node)
{
    if (!node)
        return nullptr;
    static const UaQualifiedName iconName(QStringLiteral("Icon"), 0);
    const QList<QPointer<UaReference>> forward = UaInformationModelNode::forwardCandidates(node);
    // The reference type must be HasProperty itself, as subtypes are not followed. References that
    // are gone or start at another node are skipped.
    for (const QPointer<UaReference>& entry : forward) {
        const UaReference* reference = entry.data();
        if (!reference || reference->storedSource() != node
            || reference->referenceTypeId() != ns0(StandardNodeIds::HasProperty))
            continue;
        RoDidiNode* target = reference->target().data();
        if (target && target->browseName() == iconName)
            return target;
    }
    return nullptr;
}

QIcon decodePropertyImage(RoDidiNode* property)
{
    if (!property)
        return QIcon();
    const QList<QByteArray> formats = formatsOf(property->dataType());
    if (formats.isEmpty())
        return QIcon();
    const QByteArray bytes = property->value().toByteString();
    if (bytes.isEmpty())
        return QIcon();
    for (const QByteArray& format : formats) {
        // A null image means a wrong format, damaged data or too large a size, and in each case
        // the next format is tried.
        QImage image = readImage(bytes, format);
        if (image.isNull())
            continue;
        // Catches images whose reader could not scale while decoding.
        if (image.width() > IconSide || image.height() > IconSide)
            image = image.scaled(IconSide, IconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return QIcon(QPixmap::fromImage(image));
    }
    return QIcon();
}

} // namespace NodeIcons
