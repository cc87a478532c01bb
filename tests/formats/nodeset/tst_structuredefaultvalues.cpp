// A default value of every structure and union DataType of the shipped
// models goes out in a NodeSet2 file that parses and validates, and comes
// back equal; a type whose names give no XML name fails the export instead
// of writing a file that cannot be read.

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daabstractencoding.h"
#include "core/values/dafield.h"
#include "core/values/dastructure.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/uaargument.h"
#include "core/values/uaenumvaluetype.h"
#include "core/values/uaeuinformation.h"
#include "core/values/uaextensionobject.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaqualifiedname.h"
#include "core/values/uarange.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlschemawriter.h"
#include "formats/nodeset/xmlvalidation.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "namespacefixture.h"
#include "shippedmodels.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A namespace of the tests' own. Exporting it writes just the test's nodes, and removing it leaves
// the shipped models loaded for the next row.
const QString DefaultsUri = QStringLiteral("http://example.com/defaults/");

// Unions pass as well, as only enumerations are excluded by their kind. The definition is tested
// first because the last condition dereferences it; callers may then rely on a type from this
// filter having one.
bool isStructureForm(const UaDataType* type)
{
    const DaAbstractEncoding* definition = type->definition();
    return definition && !type->isAbstract() && !type->isOptionSet() && type->isStructure()
        && definition->definitionType() != DaAbstractEncoding::Enumeration;
}

// The model's structure and union DataTypes that have a default value.
QList<const UaDataType*> structureTypesOf(quint16 modelNs)
{
    QList<const UaDataType*> types;
    const NodeRegistry& registry = nodeRegistry();
    // Starts at the lowest id of the namespace and stops at the first key of another, which
    // requires the registry to be sorted by namespace first. The result follows registry order,
    // and the pointers stay valid only as long as the nodes.
    for (auto it = registry.lowerBound(UaNodeId(0u, modelNs));
         it != registry.constEnd() && it.key().namespaceIndex() == modelNs; ++it) {
        // The cast gives null for nodes of other classes and for empty entries alike.
        const auto* type = dynamic_cast<const UaDataType*>(it.value().data());
        if (type && isStructureForm(type))
            types.append(type);
    }
    return types;
}

// The type must have a definition, as it is dereferenced without a check. Types from
// structureTypesOf have one; a type made by hand must get its definition first.
UaValue defaultValueOf(const UaDataType* type)
{
    // The structures the program knows by their fields have their own classes.
    const UaNodeId id = type->nodeId();
    if (id == UaNodeId(296u, 0))
        return extensionObjectValue(UaExtensionObject(UaArgument()));
    if (id == UaNodeId(884u, 0))
        return extensionObjectValue(UaExtensionObject(UaRange()));
    if (id == UaNodeId(887u, 0))
        return extensionObjectValue(UaExtensionObject(UaEUInformation()));
    if (id == UaNodeId(7594u, 0))
        return extensionObjectValue(UaExtensionObject(UaEnumValueType()));
    UaExtensionObject object;
    // The remaining types are told apart by their definition: a union gets a UaUnion, anything
    // else a UaGenericValue, each made from the type's id alone.
    if (type->definition()->definitionType() == DaAbstractEncoding::Union)
        object.setUnion(UaUnion(type->nodeId()));
    else
        object.setGenericValue(UaGenericValue(type->nodeId()));
    return extensionObjectValue(object);
}

// The variables of the defaults namespace go, and the namespace with them.
void removeDefaults()
{
    const int ns = namespaceIndex(DefaultsUri);
    // cleanup() calls this after every test, also after those that never added the namespace.
    if (ns < 0)
        return;
    // keys() returns a list of its own, so deleting nodes cannot disturb the loop. Each id is
    // looked up again just before the delete, and deleting a null pointer does nothing if the node
    // is already gone.
    for (const UaNodeId& id : nodeRegistry().keys()) {
        if (id.namespaceIndex() == quint16(ns))
            delete findNode(id);
    }
    // Comes last, as the nodes are found by the index of this namespace.
    removeNamespace(DefaultsUri);
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison means
// something only if one side is known to have content.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


// The type name is included because values of different kinds can have the same display text, such
// as a 0 of two integer types.
QString described(const UaValue& value)
{
    return QStringLiteral("%1 %2").arg(value.typeName(), value.toDisplayString());
}

// Compares what was sent with what came back, field by field. Only what the
// XML forms cannot hold is let through, each case by name; any other
// difference is described with the path of the field.
class ReadBackCheck
{
public:
    // The table is needed to decode nested XML bodies: entry i is the program's index for the
    // file's namespace i.
    explicit ReadBackCheck(const QList<quint16>& namespaceTable)
        : m_namespaceTable(namespaceTable)
    {
    }

    // Returns an empty string if nothing differs, otherwise the first difference found. It calls
    // objectDifference for structures, which calls back for their fields, and the path grows on
    // the way: "Pose.2[1].0" is field 0 of entry 1 in field 2 of the variable Pose.
    QString difference(const UaValue& sent, const UaValue& back, const QString& path) const
    {
        // The exceptions apply to this one value. Inside a structure they are reached through the
        // recursion, so one tolerated field does not excuse its neighbours.
        if (sent == back || invalidDateTimeWrittenAs1900(sent, back) || kindWithoutXmlForm(sent, back))
            return QString();
        // If the array types or the lengths differ, control falls through to the message at the
        // end, which shows both values whole.
        if (sent.valueType() == UaValue::ExtensionObject && back.valueType() == UaValue::ExtensionObject
            && sent.arrayType() == back.arrayType()) {
            if (sent.arrayType() == UaValue::Scalar)
                return objectDifference(sent.toExtensionObject(), back.toExtensionObject(), path);
            const QList<UaExtensionObject>& sentObjects = sent.extensionObjects();
            const QList<UaExtensionObject>& backObjects = back.extensionObjects();
            if (sentObjects.size() == backObjects.size()) {
                for (int i = 0; i < sentObjects.size(); ++i) {
                    const QString found = objectDifference(sentObjects.at(i), backObjects.at(i),
                                                           QStringLiteral("%1[%2]").arg(path).arg(i));
                    if (!found.isEmpty())
                        return found;
                }
                return QString();
            }
        }
        return QStringLiteral("%1: sent %2, read back %3").arg(path, described(sent), described(back));
    }

private:
    // An invalid DateTime has no text: it is written as 1900-01-01T00:00:00Z.
    static bool invalidDateTimeWrittenAs1900(const UaValue& sent, const UaValue& back)
    {
        // Holds for single values only; an array with invalid entries still counts as a
        // difference.
        return sent.valueType() == UaValue::DateTime && sent.arrayType() == UaValue::Scalar
            && !sent.toDateTime().isValid() && back.valueType() == UaValue::DateTime
            && back.arrayType() == UaValue::Scalar
            && back.toDateTime() == QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    }

    // Structure fields of these kinds are neither written nor read.
    static bool kindWithoutXmlForm(const UaValue& sent, const UaValue& back)
    {
        switch (sent.valueType()) {
        case UaValue::DataValue:
        case UaValue::XmlElement:
        case UaValue::ExpandedNodeId:
        case UaValue::DiagnosticInfo:
        case UaValue::Variant:
            // Not writing such a field means that it comes back as an empty value. Anything else
            // that came back would be reported.
            return back == UaValue();
        default:
            return false;
        }
    }

    // Tries the cases in turn: equal objects, a nested body that is still XML, bodies of the same
    // kind and type compared part by part, and finally a message with both body kinds. An empty
    // result means no difference.
    QString objectDifference(const UaExtensionObject& sent, const UaExtensionObject& back, const QString& path) const
    {
        if (sent == back)
            return QString();
        const int kind = sent.bodyType();
        // Only these two kinds can be taken apart below. Other kinds, such as a Range, must be
        // equal as a whole or are reported.
        const bool decodable = kind == UaExtensionObject::GenericValueBody || kind == UaExtensionObject::UnionBody;
        // An ExtensionObject inside a structure is read back as its XML body,
        // under the TypeId of the XML encoding: that body must hold the value.
        if (decodable && back.bodyType() == UaExtensionObject::XmlBody && back.typeId() == sent.body().xmlEncodingId()) {
            // Decodes the XML with the class of the sent body and compares again. The new object
            // has a decoded body, so the second call goes on to the comparison by parts instead of
            // coming back here.
            UaExtensionObject decoded;
            if (kind == UaExtensionObject::UnionBody)
                decoded.setUnion(UaUnion(back.typeId(), m_namespaceTable, back.xmlBody()));
            else
                decoded.setGenericValue(UaGenericValue(back.typeId(), m_namespaceTable, back.xmlBody()));
            return objectDifference(sent, decoded, path + QStringLiteral(" (XML body)"));
        }
        if (decodable && kind == back.bodyType() && sent.typeId() == back.typeId()) {
            if (kind == UaExtensionObject::UnionBody) {
                const UaUnion sentUnion = sent.toUnion();
                const UaUnion backUnion = back.toUnion();
                // The values are comparable only if both unions have selected the same field.
                // Otherwise the message below is given.
                if (sentUnion.switchField() == backUnion.switchField())
                    return difference(sentUnion.value(), backUnion.value(),
                                      QStringLiteral("%1.%2").arg(path).arg(sentUnion.switchField()));
            } else {
                const QList<UaValue> sentFields = sent.toGenericValue().fieldValues();
                const QList<UaValue> backFields = back.toGenericValue().fieldValues();
                // Fields are matched by position, so lists of different length are not compared at
                // all but reported below.
                if (sentFields.size() == backFields.size()) {
                    for (int i = 0; i < sentFields.size(); ++i) {
                        const QString found = difference(sentFields.at(i), backFields.at(i),
                                                         QStringLiteral("%1.%2").arg(path).arg(i));
                        if (!found.isEmpty())
                            return found;
                    }
                    return QString();
                }
            }
        }
        // The two kinds and ids in this message can be the same. Then the switch fields or the
        // number of fields differ, or the body is of a kind that is not compared by parts.
        return QStringLiteral("%1: sent body kind %2 of %3, read back body kind %4 of %5")
            .arg(path)
            .arg(kind)
            .arg(sent.typeId().toShortString())
            .arg(back.bodyType())
            .arg(back.typeId().toShortString());
    }

    QList<quint16> m_namespaceTable;
};

} // namespace

// The shipped models are loaded once and stay for all tests. What a test adds goes into the
// defaults namespace, which is cleared after every row.
class TestStructureDefaultValues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void defaultValuesGoOutAndComeBack_data();
    void defaultValuesGoOutAndComeBack();
    void xmlNamesOfTypes_data();
    void xmlNamesOfTypes();
    void nameWithoutXmlFormFailsTheExport();
    void schemaNamesTypesByXmlName();

private:
    // Holds the exported files; QTemporaryDir removes the directory when the test object goes.
    QTemporaryDir m_dir;
    // Namespace URIs in the order of shippedModelFiles(). The "index" column points into this list
    // and, for the row name, into shippedModelNames(), so both orders must agree.
    QStringList m_uris;

};

void TestStructureDefaultValues::initTestCase()
{
    NamespaceFixture::reset();
    TraceCapture quiet;
    for (const QString& file : shippedModelFiles()) {
        QString uri;
        // A model that does not load fails initTestCase, and QtTest then runs none of the tests.
        QVERIFY2(importModelFile(file, &uri), qPrintable(file));
        m_uris.append(uri);
    }
}

void TestStructureDefaultValues::cleanupTestCase()
{
    NamespaceFixture::reset();
}

// QtTest also calls this after a failed row. A QVERIFY that returns early therefore leaves no
// variables behind for the next row.
void TestStructureDefaultValues::cleanup()
{
    removeDefaults();
}

// QtTest calls data functions after initTestCase, so the models can be asked for their types here.
void TestStructureDefaultValues::defaultValuesGoOutAndComeBack_data()
{
    // Only the models that define a structure or union.
    QTest::addColumn<int>("index");
    for (int i = 0; i < m_uris.size(); ++i) {
        const int modelNs = namespaceIndex(m_uris.at(i));
        if (modelNs >= 0 && !structureTypesOf(quint16(modelNs)).isEmpty())
            QTest::newRow(qPrintable(QFileInfo(shippedModelNames().at(i)).fileName())) << i;
    }
}

// Makes one variable for each structure type of the model, exports them, validates the file,
// removes them from memory, imports the file, exports again and compares both the bytes and the
// values.
void TestStructureDefaultValues::defaultValuesGoOutAndComeBack()
{
    QFETCH(int, index);
    const int modelNs = namespaceIndex(m_uris.at(index));
    QVERIFY(modelNs >= 0);

    const quint16 ns = quint16(addNamespace(DefaultsUri));
    QMap<UaNodeId, UaValue> expected;
    quint32 next = 1;
    // The variables get the ids 1, 2, 3 and so on in registry order. After the import they are
    // found again by these numbers.
    for (const UaDataType* type : structureTypesOf(quint16(modelNs))) {
        const UaNodeId id(next++, ns);
        // The variable bears the name of its type, so a failure message tells which type is
        // concerned.
        RoDidiNode* variable = NamespaceFixture::makeNode(RoDidiNode::Variable, id, type->browseName().name());
        variable->setDataType(type->nodeId());
        variable->setValue(defaultValueOf(type));
        // Typed, so that the import has nothing to repair.
        variable->addReference(new UaReference(variable, findNode(UaNodeId(63u, 0)), UaNodeId(40u, 0)));
        // Taken from the node and not from defaultValueOf, so it is the value the export will see.
        expected.insert(id, variable->value());
    }
    // Guards against a row that would compare nothing and pass.
    QVERIFY(!expected.isEmpty());

    const QString path = m_dir.filePath(QStringLiteral("defaults-%1.xml").arg(index));
    {
        TraceCapture trace;
        XmlWriterNewSchema writer;
        QVERIFY(writer.write(path, DefaultsUri));
        // A successful write must not have reported errors on the side either.
        QCOMPARE(trace.lines(0), QStringList());
    }
    const QByteArray bytes = fileBytes(path);
    {
        // Lax bodies of the base model's types are checked against the
        // Types schema as well.
        TraceCapture trace;
        QVERIFY2(validateXmlData(nodeSetEntrySchema(), bytes, path), qPrintable(trace.lines().join(QLatin1Char('\n'))));
    }

    // Has to happen before the import: otherwise the nodes still in memory could pass for ones
    // that were read.
    removeDefaults();
    QString uri;
    {
        TraceCapture quiet;
        QVERIFY(importModelFile(path, &uri));
    }
    QCOMPARE(uri, DefaultsUri);
    // What came back is written exactly as before, hash included.
    const QString again = m_dir.filePath(QStringLiteral("defaults-%1-again.xml").arg(index));
    {
        TraceCapture trace;
        XmlWriterNewSchema writer;
        QVERIFY(writer.write(again, DefaultsUri));
    }
    // Covers what the comparison of values below cannot see, such as the order of nodes and their
    // attributes.
    QVERIFY(fileBytes(again) == bytes);
    // Looked up again, since the namespace was removed and added anew and its index need not be
    // the old one. The expected ids therefore contribute only their numeric part.
    const quint16 back = quint16(namespaceIndex(DefaultsUri));
    const ReadBackCheck check({0, back});
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        const RoDidiNode* variable = findNode(UaNodeId(it.key().numericIdentifier(), back));
        QVERIFY(variable);
        // Read as the structure it is, not kept as XML.
        const UaExtensionObject object = extensionObjectsOf(variable->value()).value(0);
        QVERIFY2(object.bodyType() == extensionObjectsOf(it.value()).value(0).bodyType(),
                 qPrintable(QStringLiteral("%1: body kind %2").arg(variable->browseName().name()).arg(object.bodyType())));
        const QString difference = check.difference(it.value(), variable->value(), variable->browseName().name());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

// An empty "expected" means that no usable XML name exists. Without withNode the function has the
// definition alone to go by.
void TestStructureDefaultValues::xmlNamesOfTypes_data()
{
    QTest::addColumn<bool>("withNode");
    QTest::addColumn<QString>("browseName");
    QTest::addColumn<QString>("symbolicName");
    QTest::addColumn<QString>("definitionName");
    QTest::addColumn<QString>("definitionSymbolicName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain name") << true << "Point" << "" << "Point" << "" << "Point";
    QTest::newRow("leading digit, as the base model writes it")
        << true << "3DOrientation" << "ThreeDOrientation" << "3DOrientation" << "ThreeDOrientation"
        << "ThreeDOrientation";
    // The definition offers only a name with a leading digit, which XML does not allow, so the
    // symbolic name of the node has to step in.
    QTest::newRow("leading digit, symbolic name on the node only")
        << true << "3DFrame" << "ThreeDFrame" << "3DFrame" << "" << "ThreeDFrame";
    QTest::newRow("leading digit, no node") << false << "" << "" << "3DVector" << "ThreeDVector" << "ThreeDVector";
    // Both names would be valid here; the one of the definition wins over that of the node.
    QTest::newRow("definition name first") << true << "Reading" << "" << "MeasuredReading" << "" << "MeasuredReading";
    // A blank is not allowed in an XML name, so the symbolic name is taken.
    QTest::newRow("blank in the name") << true << "My Point" << "My_Point" << "My Point" << "" << "My_Point";
    QTest::newRow("letters beyond ASCII") << true << "Größe" << "" << "Größe" << "" << "Größe";
    // Mathematical bold A and B: letters written as surrogate pairs.
    const QString beyond = QString::fromUtf8("\xF0\x9D\x90\x80" "Axis" "\xF0\x9D\x90\x81");
    QTest::newRow("letters beyond the 16-bit range") << true << beyond << "" << beyond << "" << beyond;
    // The symbolic name is no exception to the rule: with a leading digit it is refused too, and
    // the result is empty.
    QTest::newRow("no XML name anywhere") << false << "" << "" << "3D" << "3D" << "";
}

void TestStructureDefaultValues::xmlNamesOfTypes()
{
    QFETCH(bool, withNode);
    QFETCH(QString, browseName);
    QFETCH(QString, symbolicName);
    QFETCH(QString, definitionName);
    QFETCH(QString, definitionSymbolicName);
    QFETCH(QString, expected);

    UaDataType type;
    // Type and definition are not connected and not registered by the test; xmlTypeName has to
    // work from its two arguments.
    type.setBrowseName(UaQualifiedName(browseName, 1));
    // Empty columns are not set at all, so the rows cover objects without a symbolic name.
    if (!symbolicName.isEmpty())
        type.setSymbolicName(symbolicName);
    DaStructure definition;
    definition.setName(UaQualifiedName(definitionName, 1));
    if (!definitionSymbolicName.isEmpty())
        definition.setSymbolicName(definitionSymbolicName);
    QCOMPARE(xmlTypeName(&definition, withNode ? &type : nullptr), expected);
}

// Builds a structure type with a field that has no XML name and a variable that holds its default
// value. The export must fail, name the cause and leave an existing file at the target as it was.
void TestStructureDefaultValues::nameWithoutXmlFormFailsTheExport()
{
    // Field names become element names: one that is none cannot be written.
    const quint16 ns = quint16(addNamespace(DefaultsUri));
    auto* type = static_cast<UaDataType*>(
        NamespaceFixture::makeNode(RoDidiNode::DataType, UaNodeId(1u, ns), QStringLiteral("Pose")));
    // Places the type below Structure (i=22), as a structure of a model would be.
    NamespaceFixture::addSubtype(UaNodeId(22u, 0), type->nodeId());
    auto* definition = new DaStructure();
    definition->setName(UaQualifiedName(QStringLiteral("Pose"), ns));
    // Breaks the rules for XML names twice, by the leading digit and by the blank.
    auto* field = new DaField(QStringLiteral("2nd Axis"));
    field->setDataTypeId(UaNodeId(11u, 0));
    definition->addChild(field);
    // Has to come before defaultValueOf(type) below, which reads the definition without a check.
    type->setDefinition(definition);
    RoDidiNode* variable = NamespaceFixture::makeNode(RoDidiNode::Variable, UaNodeId(2u, ns), QStringLiteral("Pose"));
    variable->setDataType(type->nodeId());
    variable->setValue(defaultValueOf(type));

    const QString path = m_dir.filePath(QStringLiteral("kept.xml"));
    {
        // Something must already lie at the target, or the test could not tell a kept file from
        // one never written.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    TraceCapture trace;
    {
        XmlWriterNewSchema writer;
        QVERIFY(!writer.write(path, DefaultsUri));
    }
    // The message names the variable (i=2), whose value could not be written, and not the type
    // (i=1) that defines the field.
    QCOMPARE(trace.lines(0),
             QStringList{QStringLiteral("XML file %1 could not be saved. Node Pose (ns=%2;i=2) cannot be written: "
                                        "\"2nd Axis\" is not an XML name.")
                             .arg(path)
                             .arg(ns)});
    // A failed export must not announce success as well.
    QVERIFY(!trace.lines(1).join(QLatin1Char('\n')).contains(QLatin1String("Exported")));
    // A writer that opened the target before it knew the outcome would have emptied the file.
    QCOMPARE(fileBytes(path), QByteArray("the old file"));
}

void TestStructureDefaultValues::schemaNamesTypesByXmlName()
{
    // Fields of the base model's 3DOrientation (i=18812) in a model's schema.
    XmlSchemaWriter writer;
    // Value rank -1 asks for the type itself and rank 1 for its list form. Both must use
    // ThreeDOrientation, as a name with a leading digit would make the schema invalid.
    QCOMPARE(writer.xsdTypeName(UaNodeId(18812u, 0), -1), QStringLiteral("ua:ThreeDOrientation"));
    QCOMPARE(writer.xsdTypeName(UaNodeId(18812u, 0), 1), QStringLiteral("ua:ListOfThreeDOrientation"));

    QDomDocument document;
    QDomElement schema = document.createElement(QStringLiteral("xs:schema"));
    document.appendChild(schema);
    auto* frame = dynamic_cast<UaDataType*>(findNode(UaNodeId(18814u, 0)));
    // Tests for a missing node, a node of another class and a missing definition at once. The
    // static_cast below relies on i=18814 being defined as a structure.
    QVERIFY(frame && frame->definition());
    writer.writeComplexType(document, schema, frame, static_cast<DaStructure*>(frame->definition()));
    QStringList names;
    for (QDomElement child = schema.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names.append(child.attribute(QStringLiteral("name")));
    // Type and list are each declared by two children of the same name. The names are compared in
    // document order, so the order of writing counts as well.
    QCOMPARE(names, (QStringList{QStringLiteral("ThreeDFrame"), QStringLiteral("ThreeDFrame"),
                                 QStringLiteral("ListOfThreeDFrame"), QStringLiteral("ListOfThreeDFrame")}));
}

QUORVELLE_TEST_MAIN(TestStructureDefaultValues)
#include "tst_structuredefaultvalues.moc"
