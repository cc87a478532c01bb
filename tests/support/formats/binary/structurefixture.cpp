/*
 * Builds a small in-memory set of DataType nodes and supplies a codec for structure values made of
 * plain Int32 fields. reset() empties the global registry and namespace table, then installs the
 * codec functions and the XML decoder factory, so it has to run before the type builders, which
 * hang new types below supertypes. structureType() and enumerationType() attach a definition to a
 * new node; fakeRead() later finds that definition by NodeId to learn which fields to ask a
 * decoder for. The values themselves travel as FakeStructurePrivate records, which fakeWrite() and
 * fakeEqual() get back through fakeRecord().
 */
#include "structurefixture.h"

#include "core/model/modeldatatypenodeaccess.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/abstractencoder.h"
#include "core/values/daenumeration.h"
#include "core/values/dastructure.h"
#include "core/values/daunion.h"
#include "core/values/iencodeable.h"
#include "core/values/namespacetable.h"
#include "core/values/structurebodycodec.h"
#include "core/values/ualocalizedtext.h"
#include "formats/binary/extensionobjectbinary.h"
#include "graphfixture.h"

#include <QByteArray>
#include <QDateTime>
#include <QUuid>
#include <QVariant>

namespace StructureFixture {

// Declared ahead because fakeRead() in the unnamed namespace below calls it, while its definition
// comes after that namespace.
const DaStructure* dataTypeStructure_(const UaNodeId& id);

namespace {

// Common answer of the reads that TestXmlDecoder does not support. False is also what a missing
// field gives, so a caller cannot tell the two cases apart.
bool readStub()
{
    return false;
}

// Reads fields by name from the direct children of one element. A nested value is read by a second
// decoder on the child element with a copy of the namespace stack, so what the nested value pushes
// or pops does not reach the outer decoder.
class TestXmlDecoder : public AbstractDecoder
{
public:
    TestXmlDecoder(const QDomElement& element, const QStringList& stack)
        : m_element(element), m_stack(stack) {}

    int encodingType() const override { return 2; }
    void pushNamespace(const QString& uri) override { m_stack.append(uri); }
    void popNamespace() override
    {
        // removeLast() must not be called on an empty list, so a pop without a matching push does
        // nothing.
        if (!m_stack.isEmpty())
            m_stack.removeLast();
    }

    // The text is handed over untrimmed, unlike the numbers. An element that is present but empty
    // gives an empty string and true; only a missing element gives false, and then the value keeps
    // what it held.
    bool decodeString(const QString& name, QString& value) override
    {
        const QDomElement e = field(name);
        if (e.isNull())
            return false;
        value = e.text();
        return true;
    }
    bool decodeInt32(const QString& name, qint32& value) override { return number(name, value); }
    bool decodeInt64(const QString& name, qint64& value) override { return number(name, value); }
    bool decodeUInt32(const QString& name, quint32& value) override { return number(name, value); }
    bool decodeDouble(const QString& name, double& value) override { return number(name, value); }
    bool decodeByteString(const QString& name, QByteArray& value) override
    {
        const QDomElement e = field(name);
        if (e.isNull())
            return false;
        // Qt's default Base64 decoding skips characters outside the alphabet, so text wrapped over
        // several lines decodes, and malformed text does not turn the result into false.
        value = QByteArray::fromBase64(e.text().toLatin1());
        return true;
    }
    // The NodeId text sits one level deeper, in an Identifier child that must be in the same
    // namespace as the field itself. The namespace index in the text goes to fromString() as
    // written; no mapping to other indexes takes place here.
    bool decodeNodeId(const QString& name, UaNodeId& value) override
    {
        const QDomElement e = field(name);
        if (e.isNull())
            return false;
        TestXmlDecoder inner(e, m_stack);
        QString text;
        if (!inner.decodeString(QStringLiteral("Identifier"), text))
            return false;
        value = UaNodeId::fromString(text);
        return true;
    }
    bool decodeEncodeable(const QString& name, IEncodeable* object) override
    {
        const QDomElement e = field(name);
        if (e.isNull())
            return false;
        TestXmlDecoder inner(e, m_stack);
        // The object fills itself by calling back into the inner decoder. The result tells only
        // that the element was found, not whether the object's own fields were.
        object->decode(&inner);
        return true;
    }
    // Each child element counts as an entry, whatever its name. The list is cleared even when the
    // field is missing, and a bad entry stops the loop with the entries so far still in the list:
    // the texts "1", "x", "3" return false and leave 1 and 0.
    bool decodeUInt32Array(const QString& name, QList<quint32>& values) override
    {
        values.clear();
        const QDomElement e = field(name);
        if (e.isNull())
            return false;
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            bool ok = false;
            values.append(c.text().toUInt(&ok));
            if (!ok)
                return false;
        }
        return true;
    }

    // The reads from here to the end of the public part do not look at the element; they return
    // false and leave the argument as it was.
    bool decodeVariant(const QString&, QVariant&) override { return readStub(); }
    bool decodeBoolean(const QString&, bool&) override { return readStub(); }
    bool decodeSByte(const QString&, qint8&) override { return readStub(); }
    bool decodeInt16(const QString&, qint16&) override { return readStub(); }
    bool decodeEnumeration(const QString&, qint32&, const UaNodeId&) override { return readStub(); }
    bool decodeByte(const QString&, quint8&) override { return readStub(); }
    bool decodeUInt16(const QString&, quint16&) override { return readStub(); }
    bool decodeUInt64(const QString&, quint64&) override { return readStub(); }
    bool decodeFloat(const QString&, float&) override { return readStub(); }
    bool decodeGuid(const QString&, QUuid&) override { return readStub(); }
    bool decodeExtensionObject(const QString&, UaExtensionObject&) override { return readStub(); }
    bool decodeGenericValue(const QString&, UaGenericValue&) override { return readStub(); }
    bool decodeUnion(const QString&, UaUnion&) override { return readStub(); }
    bool decodeQualifiedName(const QString&, UaQualifiedName&) override { return readStub(); }
    bool decodeLocalizedText(const QString&, UaLocalizedText&) override { return readStub(); }
    bool decodeXmlElement(const QString&, QDomNode&) override { return readStub(); }
    bool decodeDateTime(const QString&, QDateTime&) override { return readStub(); }
    bool decodeStatusCode(const QString&, UaStatusCode&) override { return readStub(); }
    bool decodeBooleanArray(const QString&, QList<bool>&) override { return readStub(); }
    bool decodeSByteArray(const QString&, QList<qint8>&) override { return readStub(); }
    bool decodeInt16Array(const QString&, QList<qint16>&) override { return readStub(); }
    bool decodeInt32Array(const QString&, QList<qint32>&) override { return readStub(); }
    bool decodeEnumerationArray(const QString&, QList<qint32>&, const UaNodeId&) override { return readStub(); }
    bool decodeInt64Array(const QString&, QList<qint64>&) override { return readStub(); }
    bool decodeByteArray(const QString&, QList<quint8>&) override { return readStub(); }
    bool decodeUInt16Array(const QString&, QList<quint16>&) override { return readStub(); }
    bool decodeUInt64Array(const QString&, QList<quint64>&) override { return readStub(); }
    bool decodeDoubleArray(const QString&, QList<double>&) override { return readStub(); }
    bool decodeFloatArray(const QString&, QList<float>&) override { return readStub(); }
    bool decodeStringArray(const QString&, QList<QString>&) override { return readStub(); }
    bool decodeByteStringArray(const QString&, QList<QByteArray>&) override { return readStub(); }
    bool decodeGuidArray(const QString&, QList<QUuid>&) override { return readStub(); }
    bool decodeExtensionObjectArray(const QString&, QList<UaExtensionObject>&) override { return readStub(); }
    bool decodeEncodeableArray(const QString&, QList<IEncodeable*>&) override { return readStub(); }
    bool decodeGenericValueArray(const QString&, QList<UaGenericValue>&, const UaNodeId&) override { return readStub(); }
    bool decodeUnionArray(const QString&, QList<UaUnion>&, const UaNodeId&) override { return readStub(); }
    bool decodeNodeIdArray(const QString&, QList<UaNodeId>&) override { return readStub(); }
    bool decodeQualifiedNameArray(const QString&, QList<UaQualifiedName>&) override { return readStub(); }
    bool decodeLocalizedTextArray(const QString&, QList<UaLocalizedText>&) override { return readStub(); }
    bool decodeXmlElementArray(const QString&, QList<QDomNode>&) override { return readStub(); }
    bool decodeDateTimeArray(const QString&, QList<QDateTime>&) override { return readStub(); }
    bool decodeStatusCodeArray(const QString&, QList<UaStatusCode>&) override { return readStub(); }

private:
    // Takes the first child in document order whose local name and namespace both match. With an
    // empty stack the namespace looked for is the empty one, so only elements without a namespace
    // match. The document must have been parsed with namespace processing, since QDom otherwise
    // leaves localName() empty.
    QDomElement field(const QString& name) const
    {
        const QString ns = m_stack.isEmpty() ? QString() : m_stack.last();
        for (QDomElement c = m_element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.localName() == name && c.namespaceURI() == ns)
                return c;
        }
        return QDomElement();
    }
    // number() selects one of these overloads by the type of its value, and with it the range:
    // "3000000000" fails as qint32 but passes as quint32.
    bool parse(const QString& text, qint32& value) { bool ok; value = text.toInt(&ok); return ok; }
    bool parse(const QString& text, qint64& value) { bool ok; value = text.toLongLong(&ok); return ok; }
    bool parse(const QString& text, quint32& value) { bool ok; value = text.toUInt(&ok); return ok; }
    bool parse(const QString& text, double& value) { bool ok; value = text.toDouble(&ok); return ok; }
    template<typename T>
    bool number(const QString& name, T& value)
    {
        const QDomElement e = field(name);
        // Parsed into a local first, so that the caller's value changes only on success. For "12x"
        // the result is false and the value stays.
        T read {};
        if (e.isNull() || !parse(e.text().trimmed(), read))
            return false;
        value = read;
        return true;
    }

    QDomElement m_element;
    QStringList m_stack;
};

// Reads a body by following the definition registered for the DataType, so the type must have been
// built with a structure or union definition before. The body is assigned only at the very end;
// every failure returns false and leaves it untouched.
bool fakeRead(const UaNodeId& dataTypeId, bool isUnion, AbstractDecoder* decoder, RoDidiStructure& body)
{
    const DaStructure* structure = dataTypeStructure_(dataTypeId);
    if (!structure)
        return false;
    QList<qint32> fields;
    if (isUnion) {
        qint32 selected = 0;
        if (!decoder->decodeInt32(QStringLiteral("SwitchField"), selected))
            return false;
        // The switch value counts fields from 1, with 0 for no field, so childCount() itself is
        // still valid. With fields a, b and c, a switch value of 2 reads child(1), which is b, and
        // gives the list {2, value of b}; 0 gives just {0}.
        if (selected < 0 || selected > structure->childCount())
            return false;
        fields.append(selected);
        if (selected > 0) {
            qint32 v = 0;
            if (!decoder->decodeInt32(structure->child(selected - 1)->name(), v))
                return false;
            fields.append(v);
        }
    } else {
        for (int i = 0; i < structure->childCount(); ++i) {
            qint32 v = 0;
            if (!decoder->decodeInt32(structure->child(i)->name(), v))
                return false;
            fields.append(v);
        }
    }
    body = fakeStructure(dataTypeId, fields);
    return true;
}

// Writes the numbers in list order with empty names, so it suits encoders that go by position. For
// a union the switch value is first in the list and therefore goes out first. A body with another
// kind of record, or none, writes nothing.
void fakeWrite(const RoDidiStructure& body, AbstractEncoder* encoder)
{
    if (const FakeStructurePrivate* record = fakeRecord(body)) {
        for (qint32 v : record->fields)
            encoder->encodeInt32(QString(), v);
    }
}

bool fakeEqual(const RoDidiStructure& a, const RoDidiStructure& b)
{
    const FakeStructurePrivate* x = fakeRecord(a);
    const FakeStructurePrivate* y = fakeRecord(b);
    // Both bodies must hold a record of this fixture; two bodies without one compare as unequal,
    // even to each other.
    return x && y && x->dataTypeId == y->dataTypeId && x->fields == y->fields;
}

// The static_cast relies on the graph fixture creating a UaDataType for the DataType node class. A
// null supertype leaves the node without a parent, as the root BaseDataType needs.
UaDataType* dataType(const UaNodeId& id, const QString& name, const UaNodeId& supertype)
{
    auto* node = static_cast<UaDataType*>(GraphFixture::node(id, name, RoDidiNode::DataType));
    if (!supertype.isNull())
        GraphFixture::addSubtype(supertype, id);
    return node;
}

} // namespace

// Only "Fields" is known and gives the count as text, "3" for three fields; other names give a
// null string.
QString FakeStructurePrivate::property(const QString& name) const
{
    return name == QLatin1String("Fields") ? QString::number(fields.size()) : QString();
}

// The list is stored as given and not compared with the definition of the DataType, so tests can
// also build values that do not fit it.
RoDidiStructure fakeStructure(const UaNodeId& dataTypeId, const QList<qint32>& fields)
{
    auto* record = new FakeStructurePrivate;
    record->dataTypeId = dataTypeId;
    record->fields = fields;
    return RoDidiStructure(record);
}

const FakeStructurePrivate* fakeRecord(const RoDidiStructure& body)
{
    // The cast gives null both for a body without a record and for a record of another class,
    // which is what the callers test for.
    return dynamic_cast<const FakeStructurePrivate*>(body.record());
}

// Null when the node is missing, is no DataType, or has no structure definition, as with an
// enumeration. A union passes too, because DaUnion derives from DaStructure.
const DaStructure* dataTypeStructure_(const UaNodeId& id)
{
    auto* node = dynamic_cast<UaDataType*>(findNode(id));
    return node ? dynamic_cast<const DaStructure*>(node->definition()) : nullptr;
}

void reset()
{
    clearInformationModel();
    clearNamespaces();
    // The order fixes the indexes: the base namespace must come first to get index 0, which ns0()
    // puts into its NodeIds.
    addNamespace(QStringLiteral("http://opcfoundation.org/UA/"));
    addNamespace(QStringLiteral("urn:test:model"));
    StructureBodyCodec codec;
    codec.read = &fakeRead;
    codec.write = &fakeWrite;
    codec.equal = &fakeEqual;
    setStructureBodyCodec(codec);
    // The list of namespace indexes is ignored. The decoder starts with an empty stack, so whoever
    // uses it has to push the namespace of the body before reading namespaced fields.
    setXmlBodyDecoderFactory([](const QDomElement& element, const QList<quint16>&) {
        return createTestXmlDecoder(element);
    });

    GraphFixture::buildReferenceTypes();
    // Supertypes come before their subtypes, so that both nodes exist when they are linked: 24
    // before 22, and 22 before 12755.
    dataType(ns0(24), QStringLiteral("BaseDataType"), UaNodeId());
    dataType(ns0(22), QStringLiteral("Structure"), ns0(24));
    dataType(ns0(29), QStringLiteral("Enumeration"), ns0(24));
    dataType(ns0(12755), QStringLiteral("OptionSet"), ns0(22));
    dataType(ns0(3), QStringLiteral("Byte"), ns0(24));
    dataType(ns0(7), QStringLiteral("UInt32"), ns0(24));
}

// Values count up from 0 in the order of the names, so {"A", "B", "C"} become 0, 1 and 2; below
// OptionSet these are bit numbers, not masks. The node is named after its numeric identifier, for
// example "Enum3001", so ids that differ only in namespace share a name.
UaDataType* enumerationType(const UaNodeId& id, const UaNodeId& supertype, const QStringList& names)
{
    UaDataType* node = dataType(id, QStringLiteral("Enum%1").arg(id.numericIdentifier()), supertype);
    auto* definition = new DaEnumeration;
    int value = 0;
    for (const QString& name : names) {
        auto* entry = new DaEnumValue(name);
        entry->setValue(value++);
        definition->addChild(entry);
    }
    node->setDefinition(definition);
    return node;
}

UaDataType* structureType(const UaNodeId& id, const UaNodeId& supertype, const QStringList& fields,
                          bool isUnion, const UaNodeId& binaryEncoding, const UaNodeId& xmlEncoding)
{
    UaDataType* node = dataType(id, QStringLiteral("Struct%1").arg(id.numericIdentifier()), supertype);
    DaStructure* definition = isUnion ? new DaUnion : new DaStructure;
    for (const QString& name : fields) {
        auto* field = new DaField(name);
        // Every field is an Int32 (i=6), because fakeRead() decodes each field with decodeInt32()
        // without looking at its declared type.
        field->setDataTypeId(ns0(6));
        definition->addChild(field);
    }
    node->setDefinition(definition);
    if (!binaryEncoding.isNull())
        addEncoding(id, binaryEncoding, QStringLiteral("Default Binary"));
    if (!xmlEncoding.isNull())
        addEncoding(id, xmlEncoding, QStringLiteral("Default XML"));
    return node;
}

// The encoding object is created in any case, but the reference is added only if the DataType is
// already registered. The type therefore has to be built first.
void addEncoding(const UaNodeId& dataTypeId, const UaNodeId& encoding, const QString& name)
{
    RoDidiNode* object = createNode(RoDidiNode::Object, encoding);
    // The name is in namespace 0, as the standard encoding names are, whatever namespace the
    // NodeId of the object has.
    object->setBrowseName(UaQualifiedName(name, 0));
    object->setDisplayName(UaLocalizedText(name, QString()));
    if (RoDidiNode* dataType = findNode(dataTypeId))
        dataType->addForwardReference(encoding, ns0(38));
}

std::unique_ptr<AbstractDecoder> createTestXmlDecoder(const QDomElement& element)
{
    return std::make_unique<TestXmlDecoder>(element, QStringList());
}

} // namespace StructureFixture
