#pragma once

#include <QIcon>
#include <QString>

class RoDidiNode;

// The icons of the address-space trees: one per node class (with a faded
// variant for optional declarations), the field icon, and the image a node
// carries in its "Icon" property.
namespace NodeIcons {

// Largest image an "Icon" property may hold; bigger ones are not decoded.
constexpr int MaximumImageSide = 1024;
// Side of the square that decoded images are scaled into.
constexpr int IconSide = 16;

// The resource path of the node's class icon.
QString classIconPath(RoDidiNode* node);
QIcon classIcon(RoDidiNode* node);
// The row icon of field entries and of rows whose node is gone.
QIcon fieldIcon();
QIcon iconForPath(const QString& path);

// The first forward HasProperty target with the BrowseName 0:"Icon"; null
// when there is none.
RoDidiNode* iconProperty(RoDidiNode* node);
// The image of the property's value, tried in the formats its DataType
// allows (ImagePNG: PNG, BMP, GIF, JPG; ImageBMP from BMP on; ImageGIF from
// GIF on; ImageJPG: JPG alone); a null icon when none decodes or the image
// is too large.
QIcon decodePropertyImage(RoDidiNode* property);

} // namespace NodeIcons
