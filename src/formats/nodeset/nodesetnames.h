#pragma once

#include <QByteArray>
#include <QDomAttr>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <type_traits>

class DaAbstractEncoding;
class NodeSetEvents;
class QDateTime;
class QDomDocument;
class QUuid;
class RoDidiNode;
class UaExtensionObject;
class UaLocalizedText;
class UaNodeId;
class UaQualifiedName;
class UaStatusCode;

// Names shared by the NodeSet2 writer and reader, so that both sides spell
// every namespace, prefix and fixed text the same way.
namespace NodeSetNames {

// Namespaces of a NodeSet2 document.
QString uaNodeSetNamespace();   // default namespace of the document (2011/03)
QString typesNamespace();       // prefix "uax": XML form of the built-in types
QString xsiNamespace();         // prefix "xsi"
QString xsdNamespace();         // prefix "xsd"
QString vendorNamespace();      // prefix "ua": the vendor extensions

inline QString typesPrefix() { return QStringLiteral("uax"); }
inline QString vendorPrefix() { return QStringLiteral("ua"); }
// "xmlns:s%1" declarations name the XML namespace of a model's structures.
inline QString structurePrefix(int position) { return QStringLiteral("s%1").arg(position); }

// Values of the "Tool" and "Version" attributes of "ua:ModelInfo".
inline QString toolName() { return QStringLiteral("Quorvelle"); }
inline QString toolVersion() { return QStringLiteral("%1.%2.%3").arg(1).arg(6).arg(3); }

// Sections of the document, in the order the root holds them.
inline QString rootElement() { return QStringLiteral("UANodeSet"); }
inline QString namespaceUrisElement() { return QStringLiteral("NamespaceUris"); }
inline QString modelsElement() { return QStringLiteral("Models"); }
inline QString aliasesElement() { return QStringLiteral("Aliases"); }
inline QString extensionsElement() { return QStringLiteral("Extensions"); }
inline QString extensionElement() { return QStringLiteral("Extension"); }
inline QString modelInfoElement() { return QStringLiteral("ModelInfo"); }
inline QString usersElement() { return QStringLiteral("Users"); }
inline QString groupsElement() { return QStringLiteral("Groups"); }
inline QString defaultAccessElement() { return QStringLiteral("DefaultNodeAccessInfo"); }
inline QString nodeAccessElement() { return QStringLiteral("NodeAccessInfo"); }

// The name of the built-in type whose values the encoder and decoder
// operations take as T ("Boolean" for bool, "NodeId" for UaNodeId): the XML
// form names the items of a list by it.
template<typename T>
QString builtInTypeName()
{
    if constexpr (std::is_same_v<T, bool>)
        return QStringLiteral("Boolean");
    else if constexpr (std::is_same_v<T, qint8>)
        return QStringLiteral("SByte");
    else if constexpr (std::is_same_v<T, quint8>)
        return QStringLiteral("Byte");
    else if constexpr (std::is_same_v<T, qint16>)
        return QStringLiteral("Int16");
    else if constexpr (std::is_same_v<T, quint16>)
        return QStringLiteral("UInt16");
    else if constexpr (std::is_same_v<T, qint32>)
        return QStringLiteral("Int32");
    else if constexpr (std::is_same_v<T, quint32>)
        return QStringLiteral("UInt32");
    else if constexpr (std::is_same_v<T, qint64>)
        return QStringLiteral("Int64");
    else if constexpr (std::is_same_v<T, quint64>)
        return QStringLiteral("UInt64");
    else if constexpr (std::is_same_v<T, float>)
        return QStringLiteral("Float");
    else if constexpr (std::is_same_v<T, double>)
        return QStringLiteral("Double");
    else if constexpr (std::is_same_v<T, QString>)
        return QStringLiteral("String");
    else if constexpr (std::is_same_v<T, QDateTime>)
        return QStringLiteral("DateTime");
    else if constexpr (std::is_same_v<T, QUuid>)
        return QStringLiteral("Guid");
    else if constexpr (std::is_same_v<T, QByteArray>)
        return QStringLiteral("ByteString");
    else if constexpr (std::is_same_v<T, UaNodeId>)
        return QStringLiteral("NodeId");
    else if constexpr (std::is_same_v<T, UaStatusCode>)
        return QStringLiteral("StatusCode");
    else if constexpr (std::is_same_v<T, UaQualifiedName>)
        return QStringLiteral("QualifiedName");
    else if constexpr (std::is_same_v<T, UaLocalizedText>)
        return QStringLiteral("LocalizedText");
    else if constexpr (std::is_same_v<T, UaExtensionObject>)
        return QStringLiteral("ExtensionObject");
    else
        static_assert(!std::is_same_v<T, T>, "no built-in type of that name");
}

// Element name of a node class ("UAObject" ...); empty for other values.
QString nodeElementName(int nodeClass);
// The node class of such an element name; 0 for another name.
int nodeClassOfElement(const QString& localName);

} // namespace NodeSetNames

// XML 1.0 rules: a name without ":" (element and attribute names, one part
// of a prefixed name) and the characters a document can hold at all.
bool isXmlName(QStringView name);
// The first character of the text that no XML document can hold, as a
// code point; -1 when there is none.
int firstNonXmlCharacter(QStringView text);

// The element name of structure and union values of a DataType: the first of
// its definition's name, its BrowseName, its symbolic name and its
// definition's symbolic name that is an XML name (so "3DOrientation" gives
// "ThreeDOrientation"); empty when none is. Either argument may be null.
QString xmlTypeName(const DaAbstractEncoding* definition, const RoDidiNode* dataType);

// The namespace URI percent-encoded, ":" and "/" left as they are (the form
// of "NamespaceUris"); decodedNamespaceUri reverses it.
QString encodedNamespaceUri(quint16 namespaceIndex);
QString encodedNamespaceUriText(const QString& uri);
QString decodedNamespaceUri(const QString& text);

// The model hash of "ua:ModelInfo", over a document parsed with namespace
// processing from which the "Hash" attribute was removed (the reader's side):
// a canonical text of it (each element and attribute by namespace URI and
// local name, attributes sorted, texts escaped; namespace declarations and
// indentation do not count), a fixed 15-character constant appended, Base64
// of the MD5 digest. A canonical text is needed because Qt orders attributes
// differently in every process. The hash only notices changes made outside
// the program; it proves nothing about who wrote the file.
QString modelHash(const QDomDocument& parsedDocument);
// The same from the parse events recorded while the file was validated, so
// that a file is parsed once: the hash of the document without the "Hash"
// attribute of the "ua:ModelInfo" that is the first element child of an
// element of the root's first "Extensions", where the reader's check always
// looked for it (of the whole document when none stands there).
QString modelHash(const NodeSetEvents& events);
// The writer's side: the same text of the document as built, its plain
// "xmlns" attributes taking the place of the namespaces a parser assigns.
QString modelHashOfBuiltDocument(const QDomDocument& document);

// A node element taken out of the document it was built in once complete:
// its text and canonical text as they would be inside the root (UTF-8), or,
// where those could still change (a name whose prefix the root does not
// declare yet), the element itself, still in the document.
struct DetachedElement
{
    QByteArray text;
    QByteArray canonical;
    QDomElement element;
    // What no XML text can hold (see serializeNodeSetDocument); empty when sound.
    QString problem;
};
// The root's element children are then its remaining children up to the
// first kept element, followed by the detached ones in order.
QString modelHashOfBuiltDocument(const QDomDocument& document, const QList<DetachedElement>& detached);

// The hash's own pieces, for a writer that makes the canonical text of an
// element in the same pass as its file text. Scope: prefix -> namespace URI
// ("" the default namespace). The start tag of an element with these
// attributes; scope takes its declarations, outsideScope (when given) is set
// when a prefix is not declared around it. Its children follow (texts of
// white space only left out), then "</>".
using CanonicalScope = QHash<QString, QString>;
// The attributes of an element in document order, each taken out of its map
// once (a map finds its n-th item by counting).
QList<QDomAttr> attributeItems(const QDomNode& element);
void appendCanonicalStartTag(QString& out, const QDomNode& element, const QList<QDomAttr>& attributes,
                             CanonicalScope& scope, bool* outsideScope);
void appendCanonicalText(QString& out, QStringView text);
// The declarations in force inside the root, as the canonical text sees them.
CanonicalScope canonicalRootScope(const QDomElement& root);

// Appends text with each character that escapeOf answers a non-empty text
// for replaced by it; runs without such a character go in whole, as most
// texts have none.
template <class EscapeOf>
void appendWithEscapes(QString& out, QStringView text, EscapeOf escapeOf)
{
    const QChar* const data = text.data();
    const qsizetype size = text.size();
    qsizetype run = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QLatin1String escape = escapeOf(data[i].unicode());
        if (escape.isEmpty())
            continue;
        out += QStringView(data + run, i - run);
        out += escape;
        run = i + 1;
    }
    out += QStringView(data + run, size - run);
}
