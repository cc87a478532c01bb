// The type dictionaries and XML schemas written for the published companion
// models are compared, parsed, with the ones their authors publish. Only the
// differences named in requiredDifference() may appear.

#include "core/model/datatypehelpers.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/dastructure.h"
#include "core/values/encodedxsdnamespaceuri.h"
#include "core/values/namespacetable.h"
#include "core/values/uagenericvalue.h"
#include "core/values/uaunion.h"
#include "core/values/uavalue.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "formats/binary/importentry.h"
#include "formats/nodeset/binaryschemawriter.h"
#include "formats/nodeset/messagehandler.h"
#include "formats/nodeset/xmlencoder.h"
#include "formats/nodeset/xmlmodelinput.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlschemawriter.h"
#include "formats/nodeset/xmlvalidation.h"
#include "formats/nodeset/xmlwriternewschema.h"
#include "namespacefixture.h"
#include "schemasetcompiler.h"
#include "tracecapture.h"
#include "typedictionarypicture.h"
#include "shippedmodels.h"

#include "testmain.h"

#include <QDomDocument>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// One companion model under test. The name is the key of the result maps and the base name of the
// written files; the file paths are relative and go through shippedModelFile().
struct Model
{
    QString name;
    QString nodeSet;
    QString uri;
    QString binaryDictionary; // published
    QString xmlSchema;        // published
};

// The list gives the loading order. DI has to stay first: unwritableFileKeepsVariables and
// savedModelKeepsDictionaries take the first entry's URI but look up stored texts under the
// literal key "DI".
const QList<Model>& models()
{
    static const QList<Model> list{
        {QStringLiteral("DI"), QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"), QStringLiteral("http://opcfoundation.org/UA/DI/"),
         QStringLiteral("DI/Opc.Ua.Di.Types.bsd"), QStringLiteral("DI/Opc.Ua.Di.Types.xsd")},
        {QStringLiteral("IA"), QStringLiteral("IA/Opc.Ua.IA.NodeSet2.xml"), QStringLiteral("http://opcfoundation.org/UA/IA/"),
         QStringLiteral("IA/Opc.Ua.IA.Types.bsd"), QStringLiteral("IA/Opc.Ua.IA.Types.xsd")},
        {QStringLiteral("Robotics"), QStringLiteral("Robotics/Opc.Ua.Robotics.NodeSet2.xml"),
         QStringLiteral("http://opcfoundation.org/UA/Robotics/"), QStringLiteral("Robotics/Opc.Ua.Robotics.Types.bsd"),
         QStringLiteral("Robotics/Opc.Ua.Robotics.Types.xsd")},
        {QStringLiteral("ADI"), QStringLiteral("ADI/Opc.Ua.Adi.NodeSet2.xml"), QStringLiteral("http://opcfoundation.org/UA/ADI/"),
         QStringLiteral("ADI/Opc.Ua.Adi.Types.bsd"), QStringLiteral("ADI/Opc.Ua.Adi.Types.xsd")},
        {QStringLiteral("GDS"), QStringLiteral("GDS/Opc.Ua.Gds.NodeSet2.xml"), QStringLiteral("http://opcfoundation.org/UA/GDS/"),
         QStringLiteral("GDS/Opc.Ua.Gds.Types.bsd"), QStringLiteral("GDS/Opc.Ua.Gds.Types.xsd")},
    };
    return list;
}

// A file that cannot be opened gives an empty array, just like an empty file, so callers have to
// check the content.
QByteArray readFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file for which createImporter() returns null counts as not loaded. The importer is deleted as
// soon as the import is done.
bool loadModel(const QString& fileName)
{
    std::unique_ptr<AbstractImporter> importer(createImporter(fileName));
    return importer && importer->import(fileName);
}

// Declared here for unexplainedDifferences(). The rules themselves stand at the end, in the same
// unnamed namespace.
QString requiredDifference(const PictureDifference& d, const QSet<QString>& numericOptionSets);

// Option sets of the namespace that do not derive from Structure.
QSet<QString> numericOptionSets(const QString& uri)
{
    QSet<QString> names;
    // The namespace must be loaded: a negative index would wrap around to a large one and no type
    // would match.
    const quint16 ns = quint16(namespaceIndex(uri));
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.constBegin(); it != registry.constEnd(); ++it) {
        // The cast gives null for nodes of other classes, which the condition below skips.
        const auto* dataType = dynamic_cast<const UaDataType*>(it.value().data());
        // Node 22 in namespace 0 is Structure. An option set below it is collected as a structure
        // and so must not be excused as missing; only those on a number type are gathered here.
        if (dataType && it.key().namespaceIndex() == ns && dataType->isOptionSet()
            && !dataType->derivesFrom(UaNodeId(22u, 0)))
            names.insert(dataType->browseName().name());
    }
    return names;
}

// Every difference is listed, the required ones with their rule; the
// differences no rule explains are returned.
QStringList unexplainedDifferences(const Model& model, const DictionaryPicture& published,
                                   const DictionaryPicture& written)
{
    QStringList unexplained;
    for (const PictureDifference& d : comparePictures(published, written)) {
        // An empty rule name means that nothing explains the difference. It is logged as
        // UNEXPLAINED and ends up in the returned list, which makes the test fail.
        const QString rule = requiredDifference(d, numericOptionSets(model.uri));
        qInfo().noquote() << model.name << (rule.isEmpty() ? QStringLiteral("UNEXPLAINED") : rule) << d.text();
        if (rule.isEmpty())
            unexplained.append(d.text());
    }
    return unexplained;
}

} // namespace

// Lets Model be a column type of the test tables. The macro has to stand outside any namespace,
// after the type is complete.
Q_DECLARE_METATYPE(Model)

class TestPublishedDictionaries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void dictionaryMatchesPublished_data();
    void dictionaryMatchesPublished();
    void binaryDictionaryValidates_data();
    void binaryDictionaryValidates();
    void xmlSchemaLoadsAndValuesValidate_data();
    void xmlSchemaLoadsAndValuesValidate();
    void dictionaryVariablesHoldDocuments_data();
    void dictionaryVariablesHoldDocuments();
    void unwritableFileKeepsVariables();
    // Has to stay the last test. Qt Test runs the slots in the order of their declaration, and
    // this one leaves only the base model and DI loaded, while the tests above need all models.
    void savedModelKeepsDictionaries();

private:
    // Not a slot, so Qt Test does not take it for a test. The _data slots with one row per model
    // share it.
    void modelRows();

    QTemporaryDir m_dir;
    QMap<QString, QByteArray> m_binary; // model name -> written text
    QMap<QString, QByteArray> m_xml;
    // Copied right after writing, because unwritableFileKeepsVariables overwrites the variables of
    // DI and needs the texts to restore them.
    QMap<QString, QByteArray> m_storedBinary; // model name -> dictionary variable value
    QMap<QString, QByteArray> m_storedXml;
    // Kept per model instead of being checked in initTestCase, where one failure would stop all
    // tests. dictionaryMatchesPublished checks it for its own row.
    QMap<QString, bool> m_written;
};

void TestPublishedDictionaries::initTestCase()
{
    QVERIFY(m_dir.isValid());
    NamespaceFixture::reset();
    QVERIFY(loadModel(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    // All models are loaded before the first dictionary is written, so each writer sees the
    // complete set of namespaces.
    for (const Model& model : models())
        QVERIFY2(loadModel(shippedModelFile(model.nodeSet)), qPrintable(model.nodeSet));
    for (const Model& model : models()) {
        const int ns = namespaceIndex(model.uri);
        // Index 0 is the base namespace and a negative one means not found, so neither can belong
        // to a companion model.
        QVERIFY(ns > 0);
        const QString base = m_dir.filePath(model.name);
        BinarySchemaWriter binary;
        XmlSchemaWriter xml;
        // The schema is only written if the dictionary was. After a failed dictionary the .xsd
        // file does not exist and readFile() stores an empty text for it.
        const bool ok = binary.write(base + QStringLiteral(".bsd"), quint16(ns))
                        && xml.write(base + QStringLiteral(".xsd"), quint16(ns));
        m_written.insert(model.name, ok);
        m_binary.insert(model.name, readFile(base + QStringLiteral(".bsd")));
        m_xml.insert(model.name, readFile(base + QStringLiteral(".xsd")));
        // Read after the write, since writing also puts the text into the dictionary variable.
        // Without such a node no entry is made, which dictionaryVariablesHoldDocuments notices
        // with contains().
        if (RoDidiNode* node = binaryTypeDictionaryNode(quint16(ns)))
            m_storedBinary.insert(model.name, node->value().toByteString());
        if (RoDidiNode* node = xmlTypeDictionaryNode(quint16(ns)))
            m_storedXml.insert(model.name, node->value().toByteString());
    }
}

void TestPublishedDictionaries::cleanupTestCase()
{
    NamespaceFixture::reset();
}

void TestPublishedDictionaries::modelRows()
{
    QTest::addColumn<Model>("model");
    for (const Model& model : models())
        QTest::newRow(qPrintable(model.name)) << model;
}

void TestPublishedDictionaries::dictionaryMatchesPublished_data()
{
    QTest::addColumn<Model>("model");
    QTest::addColumn<bool>("binary");
    // Two rows per model, told apart by the flag: DI gives "DI binary dictionary" with true and
    // "DI XML schema" with false.
    for (const Model& model : models()) {
        QTest::addRow("%s binary dictionary", qPrintable(model.name)) << model << true;
        QTest::addRow("%s XML schema", qPrintable(model.name)) << model << false;
    }
}

void TestPublishedDictionaries::dictionaryMatchesPublished()
{
    QFETCH(Model, model);
    QFETCH(bool, binary);
    QVERIFY(m_written.value(model.name));
    // Picks the parser for the format. The published and the written text go through the same one,
    // so their pictures can be compared.
    const auto picture = binary ? binaryDictionaryPicture : xmlSchemaPicture;
    const DictionaryPicture published = picture(readFile(shippedModelFile(binary ? model.binaryDictionary : model.xmlSchema)));
    const DictionaryPicture written = picture(binary ? m_binary.value(model.name) : m_xml.value(model.name));
    // Checked before comparing, so that a text that cannot be parsed fails here and is not judged
    // by its list of differences.
    QVERIFY(published.parsed);
    QVERIFY(written.parsed);
    const QStringList unexplained = unexplainedDifferences(model, published, written);
    QVERIFY2(unexplained.isEmpty(), qPrintable(unexplained.join(QLatin1Char('\n'))));
}

void TestPublishedDictionaries::binaryDictionaryValidates_data()
{
    modelRows();
}

void TestPublishedDictionaries::binaryDictionaryValidates()
{
    QFETCH(Model, model);
    // Collects the validator's messages, which become the text of the failure.
    TraceCapture capture(1);
    QVERIFY2(validateXmlData(QStringLiteral(":/ressources/OPCBinarySchema.xsd"), m_binary.value(model.name), model.name),
             qPrintable(capture.lines().join(QLatin1Char('\n'))));
}

void TestPublishedDictionaries::xmlSchemaLoadsAndValuesValidate_data()
{
    modelRows();
}

void TestPublishedDictionaries::xmlSchemaLoadsAndValuesValidate()
{
    QFETCH(Model, model);
    // The written schemas of the other models, keyed by their XSD namespace, so that imports
    // between the models resolve to texts from this run and not to published ones. The model's own
    // schema is left out because it is the one being compiled.
    QMap<QString, QByteArray> others;
    for (const Model& other : models()) {
        if (other.name != model.name)
            others.insert(encodedXsdNamespaceUri(quint16(namespaceIndex(other.uri))), m_xml.value(other.name));
    }
    QString error;
    // The schema belongs to this function and is released by freeCompiledSchema() below. No
    // QVERIFY may stand in between, because a failing one returns at once and would leak it;
    // problems are gathered in failures instead.
    _xmlSchema* schema = compileSchemaSet(m_xml.value(model.name), others, &error);
    QVERIFY2(schema, qPrintable(error));

    const quint16 ns = quint16(namespaceIndex(model.uri));
    QStringList failures;
    int checked = 0;
    for (const QPointer<RoDidiNode>& entry : collectStructureTypes(ns)) {
        auto* dataType = dynamic_cast<UaDataType*>(entry.data());
        auto* definition = dataType ? dynamic_cast<DaStructure*>(dataType->definition()) : nullptr;
        // Skips entries without a structure definition, option sets, and abstract types, which
        // have no values of their own. A null dataType also leaves definition null, so the first
        // test protects the calls after it.
        if (!definition || dataType->isOptionSet() || dataType->isAbstract())
            continue;
        QDomDocument document;
        // The encoder appends to a parent element. Body only serves as that parent and is not part
        // of what gets validated.
        QDomElement holder = document.createElement(QStringLiteral("Body"));
        document.appendChild(holder);
        XmlEncoder encoder(holder);
        // Names the namespace for the elements encoded next. The matching popNamespace() has to
        // follow once the value is written.
        encoder.pushNamespace(encodedXsdNamespaceUri(ns));
        // Unions have their own encoder call and value class. In both branches the value is made
        // from the type's node id alone, so it is a default value that gets checked, not one with
        // filled fields.
        if (definition->definitionType() == DaAbstractEncoding::Union)
            encoder.encodeUnion(definition->name().name(), UaUnion(dataType->nodeId()));
        else
            encoder.encodeGenericValue(definition->name().name(), UaGenericValue(dataType->nodeId()));
        encoder.popNamespace();
        QDomDocument value;
        // A DOM node belongs to its document, so the encoded element is copied with all its
        // children into a new one. There it is the root element, as the schema expects, without
        // Body around it.
        value.appendChild(value.importNode(holder.firstChildElement(), true));
        const QString problems = schemaValidationErrors(schema, value.toByteArray());
        ++checked;
        if (!problems.isEmpty())
            failures.append(dataType->browseName().name() + QStringLiteral(": ") + problems + value.toString());
    }
    freeCompiledSchema(schema);
    // The count tells a model whose values were really checked from one that has no suitable types
    // and passes with 0.
    qInfo().noquote() << model.name << checked << "structure values checked";
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestPublishedDictionaries::dictionaryVariablesHoldDocuments_data()
{
    modelRows();
}

void TestPublishedDictionaries::dictionaryVariablesHoldDocuments()
{
    QFETCH(Model, model);
    // The stored form is the file's text with an indentation of 1: its
    // elements and attributes in the same order.
    const auto indentedByOne = [](const QByteArray& text) {
        QList<QByteArray> lines = text.split('\n');
        for (QByteArray& line : lines) {
            qsizetype blanks = 0;
            while (blanks < line.size() && line.at(blanks) == ' ')
                ++blanks;
            // Keeps a quarter of the leading blanks, turning four per level into one: a line with
            // 8 blanks loses 8 - 2 = 6 and keeps 2. Lines without leading blanks stay as they are.
            line.remove(0, blanks - blanks / 4);
        }
        return lines.join('\n');
    };
    // Asked separately, because value() returns an empty array for a missing entry and the
    // comparison could not name the cause.
    QVERIFY(m_storedBinary.contains(model.name));
    QVERIFY(m_storedXml.contains(model.name));
    QCOMPARE(m_storedBinary.value(model.name), indentedByOne(m_binary.value(model.name)));
    QCOMPARE(m_storedXml.value(model.name), indentedByOne(m_xml.value(model.name)));
    QDomDocument binary;
    QVERIFY(binary.setContent(m_storedBinary.value(model.name)));
    QDomDocument xml;
    QVERIFY(xml.setContent(m_storedXml.value(model.name)));
}

void TestPublishedDictionaries::unwritableFileKeepsVariables()
{
    const quint16 ns = quint16(namespaceIndex(models().first().uri));
    RoDidiNode* binary = binaryTypeDictionaryNode(ns);
    RoDidiNode* xml = xmlTypeDictionaryNode(ns);
    QVERIFY(binary && xml);
    // A marker instead of the real text: a writer that stored its document before failing on the
    // file would store the same text again, and nobody would notice.
    binary->setValue(UaValue(QByteArray("before")));
    xml->setValue(UaValue(QByteArray("before")));
    // The folders do not exist, so neither file can be created.
    const QString fileName = m_dir.filePath(QStringLiteral("no/such/folder/DI"));
    TraceCapture capture(1);
    BinarySchemaWriter binaryWriter;
    XmlSchemaWriter xmlWriter;
    QVERIFY(!binaryWriter.write(fileName + QStringLiteral(".bsd"), ns));
    QVERIFY(!xmlWriter.write(fileName + QStringLiteral(".xsd"), ns));
    // Each of the two failed writes has to report exactly one line.
    QCOMPARE(capture.lines(0).size(), 2);
    QCOMPARE(binary->value().toByteString(), QByteArray("before"));
    QCOMPARE(xml->value().toByteString(), QByteArray("before"));
    // Puts the real texts back, because savedModelKeepsDictionaries exports these variables and
    // compares them with the stored copies. If a check above fails, this is not reached and that
    // test fails as well.
    binary->setValue(UaValue(m_storedBinary.value(QStringLiteral("DI"))));
    xml->setValue(UaValue(m_storedXml.value(QStringLiteral("DI"))));
}

void TestPublishedDictionaries::savedModelKeepsDictionaries()
{
    // DI saved as a model file and loaded again on a fresh base model.
    const QString diUri = models().first().uri;
    const QString fileName = m_dir.filePath(QStringLiteral("DI.ua"));
    {
        BinaryExporter exporter;
        QVERIFY(exporter.exportModel(fileName, diUri));
    }
    // Drops the loaded models, so the dictionaries found below can only come from the saved file.
    // The base model has to be loaded again before it.
    NamespaceFixture::reset();
    QVERIFY(loadModel(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QVERIFY(loadModel(fileName));
    // Looked up again, because the index is given out anew after the reset and may differ from the
    // earlier one.
    const quint16 ns = quint16(namespaceIndex(diUri));
    RoDidiNode* binary = binaryTypeDictionaryNode(ns);
    RoDidiNode* xml = xmlTypeDictionaryNode(ns);
    QVERIFY(binary);
    QVERIFY(xml);
    QCOMPARE(binary->value().toByteString(), m_storedBinary.value(QStringLiteral("DI")));
    QCOMPARE(xml->value().toByteString(), m_storedXml.value(QStringLiteral("DI")));
}

namespace {

// The differences that the writers' rules require, by name; anything else
// is a fault.
QString requiredDifference(const PictureDifference& d, const QSet<QString>& numericOptionSets)
{
    // Types are written in the collectors' order, not sorted.
    if (d.aspect == QLatin1String("order"))
        return QStringLiteral("no sorting");
    // An option set derived from an unsigned integer is found by neither
    // collector, so it is not written at all.
    if (d.aspect == QLatin1String("missing")) {
        // The type text may be a kind and a name, so the last word is taken. "complexType
        // ListOfFlags" gives "ListOfFlags" and then "Flags", which excuses the list type together
        // with its element type. Without a blank the name is looked up unchanged.
        QString name = d.type.section(QLatin1Char(' '), -1);
        if (name.startsWith(QLatin1String("ListOf")) && d.type.contains(QLatin1Char(' ')))
            name = name.mid(6);
        if (numericOptionSets.contains(name))
            return QStringLiteral("numeric option set not collected");
    }
    // Only namespaces that a written type refers to are imported.
    if (d.aspect == QLatin1String("imports")) {
        // Both sides hold the imported URIs separated by blanks. Published "A B C" against written
        // "A C" is accepted, while "A D" is not, because D was never published.
        const QStringList published = d.published.split(QLatin1Char(' '));
        const QStringList written = d.written.split(QLatin1Char(' '));
        bool subset = !written.isEmpty();
        for (const QString& uri : written)
            subset = subset && published.contains(uri);
        if (subset)
            return QStringLiteral("imports only namespaces referred to");
    }
    if (d.aspect == QLatin1String("member")) {
        // String fields are character arrays in the binary dictionary.
        QString published = d.published;
        // replace() changes the local copy, so the comparison asks whether this substitution alone
        // accounts for the difference. The later rules need the unchanged d.published.
        if (published.replace(QStringLiteral("BinarySchema/}String"), QStringLiteral("BinarySchema/}CharArray")) == d.written
            && d.published != d.written)
            return QStringLiteral("String is opc:CharArray");
        // Enumeration values are always name_value, also when the name
        // already ends in its value.
        if (d.type.startsWith(QLatin1String("simpleType "))) {
            // The part after the last underscore is the value. For the name Level_1 with value 1
            // the published text is "Level_1" and the written one has to be "Level_1_1"; any other
            // ending stays unexplained.
            const QString suffix = d.published.section(QLatin1Char('_'), -1);
            if (d.written == d.published + QLatin1Char('_') + suffix)
                return QStringLiteral("enumeration value text is name_value");
        }
    }
    // Option sets of the OptionSet structure are structured types.
    if (d.aspect == QLatin1String("kind") && d.published == QLatin1String("EnumeratedType")
        && d.written == QLatin1String("StructuredType"))
        return QStringLiteral("option set as StructuredType");
    // Also reached when a rule exists for the aspect but its condition did not hold, so such a
    // difference counts as unexplained.
    return QString();
}

} // namespace


// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
QUORVELLE_TEST_MAIN(TestPublishedDictionaries)
#include "tst_publisheddictionaries.moc"
