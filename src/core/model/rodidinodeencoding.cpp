// The common persisted part of every node. The binary form stores no field
// names, so the order of the calls below is the file format.

#include "core/model/rodidinode.h"
#include "core/model/typenameindex.h"

#include "core/values/abstractdecoder.h"
#include "core/values/abstractencoder.h"
#include "core/values/traceoutput.h"
#include "documentation/nodedocumentation.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>

namespace {

// Writes and reads the fields shared by every node, with the optional parts announced by a bit
// mask ahead of them. encode first builds the blobs it has, then writes the mask, then the blobs
// in ascending bit order, and decode takes them back in that same order. decode also accepts older
// encodings by branching on the version, so a change to encode needs a matching branch there. A
// node with both access information and documentation carries mask 1 + 2 = 3.
enum ExtensionBit : quint32 {
    AccessInfoExtension = 1,
    DocumentationExtension = 2,
    KnownExtensions = AccessInfoExtension | DocumentationExtension
};

// Versions 1 and 2 wrapped each extension in an "Extension" element.
QDomElement rootElement(const QDomNode& item)
{
    // Accepts a document or a bare element. Other node kinds give a null element, which decode
    // tests for.
    if (item.isDocument())
        return item.toDocument().documentElement();
    return item.toElement();
}

} // namespace

void RoDidiNode::encode(AbstractEncoder* encoder)
{
    // decode starts at BrowseName, so NodeClass and NodeId have to stay in front.
    encoder->encodeInt32(QStringLiteral("NodeClass"), qint32(nodeClass()));
    encoder->encodeNodeId(QStringLiteral("NodeId"), m_nodeId);
    encoder->encodeQualifiedName(QStringLiteral("BrowseName"), m_browseName);
    encoder->encodeEncodeable(QStringLiteral("DisplayName"), &m_displayName);
    encoder->encodeString(QStringLiteral("SymbolicName"), m_symbolicName);
    encoder->encodeEncodeable(QStringLiteral("Description"), &m_description);
    encoder->encodeUInt32(QStringLiteral("WriteMask"), m_writeMask);

    quint32 mask = 0;
    QByteArray accessInfo;
    QByteArray documentation;
    // Both blobs are prepared before any extension output, because the mask that precedes them
    // depends on which exist.
    if (!m_nodeAccessInfo.isNull()) {
        accessInfo = m_nodeAccessInfo.toByteArray(encoder->userIdTable(), encoder->groupIdTable());
        mask |= AccessInfoExtension;
    }
    if (m_documentation) {
        documentation = m_documentation->toText().toUtf8();
        mask |= DocumentationExtension;
    }
    // Written even when it is 0, since decode reads it unconditionally from version 3 on.
    encoder->encodeUInt32(QStringLiteral("ExtensionMask"), mask);
    if (mask & AccessInfoExtension)
        encoder->encodeByteString(QString(), accessInfo);
    if (mask & DocumentationExtension)
        encoder->encodeByteString(QString(), documentation);

    encoder->encodeXmlElementArray(QStringLiteral("Extensions"), m_extensions);
}

void RoDidiNode::decode(AbstractDecoder* decoder)
{
    // NodeClass and NodeId were read by the file reader, which created this
    // node with them. Values are stored without the setters' side effects.
    const int version = decoder->encodingVersion();

    decoder->decodeQualifiedName(QStringLiteral("BrowseName"), m_browseName);
    decoder->decodeEncodeable(QStringLiteral("DisplayName"), &m_displayName);
    // The name went straight into the member, so lists sorted by it must be told: the order epoch
    // moves on if this name served as an order key.
    noteDisplayNameStored();
    decoder->decodeString(QStringLiteral("SymbolicName"), m_symbolicName);
    TypeNameIndex::noteNodeChanged(this);
    decoder->decodeEncodeable(QStringLiteral("Description"), &m_description);
    decoder->decodeUInt32(QStringLiteral("WriteMask"), m_writeMask);
    // Read and dropped, to keep the stream position right for what follows. Version 3 has both
    // this field and the extension mask.
    if (version <= 3) {
        quint32 userWriteMask = 0;
        decoder->decodeUInt32(QStringLiteral("UserWriteMask"), userWriteMask);
    }

    if (version >= 3) {
        quint32 mask = 0;
        decoder->decodeUInt32(QStringLiteral("ExtensionMask"), mask);
        if (mask & AccessInfoExtension) {
            QByteArray bytes;
            // A failed read leaves the present access information in place.
            if (decoder->decodeByteString(QString(), bytes)) {
                m_nodeAccessInfo = NodeAccessInfo::fromByteArray(bytes, decoder->userIdTable(),
                                                                 decoder->groupIdTable());
            }
        }
        if (mask & DocumentationExtension) {
            QByteArray bytes;
            if (decoder->decodeByteString(QString(), bytes)) {
                // Stored directly: loading does not create categories.
                NodeDocumentation* documentation = parseDocumentationText(QString::fromUtf8(bytes));
                // The node owns its documentation. The old object goes only after the new text has
                // been parsed.
                delete m_documentation;
                m_documentation = documentation;
            }
        }
        if (mask & ~quint32(KnownExtensions)) {
            tracePrintLine(QStringLiteral("Ignoring unknown extensions at node level. "
                                          "Please update to a newer version of Quorvelle"),
                           0);
            // Each unknown bit stands for one byte string that must be consumed, or Extensions
            // would be read from the wrong place. Mask 13 (1 + 4 + 8) skips two strings, for bits
            // 2 and 3. The loop starts behind the known bits, so a newly known bit moves that
            // start.
            for (int bit = 2; bit < 32; ++bit) {
                if (mask & (quint32(1) << bit)) {
                    QByteArray unknown;
                    decoder->decodeByteString(QStringLiteral("UnknownExtenions"), unknown);
                }
            }
        }
    }

    if (version >= 1) {
        QList<QDomNode> items;
        decoder->decodeXmlElementArray(QStringLiteral("Extensions"), items);
        // From version 3 the list replaces the node's own; the older form appends to it.
        if (version >= 3) {
            m_extensions = items;
        } else {
            for (const QDomNode& item : std::as_const(items)) {
                const QDomElement root = rootElement(item);
                if (root.isNull() || root.tagName() != QLatin1String("Extension"))
                    continue;
                // A node does not keep its document alive: the child moves
                // into a document of its own, as the newer lists hold them.
                QDomDocument document;
                // Only the first child is taken: a wrapper holding A and B yields a document with
                // A.
                document.appendChild(document.importNode(root.firstChild(), true));
                m_extensions.append(document);
            }
        }
    }
}
