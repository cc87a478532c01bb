// What the published models hold comes out of the first export: every value,
// the model's identity with its required models, and every method argument
// field by field. Each file is read with the DOM, independently of the
// program's reader, and compared with the export of its namespace.

#include "core/values/namespacetable.h"
#include "namespacefixture.h"
#include "nodesetfileview.h"
#include "shippedmodels.h"
#include "tracecapture.h"

#include "testmain.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace {

QDomElement firstChild(const QDomElement& element)
{
    return element.firstChildElement();
}

bool holdsValue(const QDomElement& node)
{
    // A Value element without a child element counts as no value. A missing Value does too, since
    // Qt's DOM answers a null element with another null element.
    return !firstChild(node.firstChildElement(QStringLiteral("Value"))).isNull();
}

// A value as a list of its leaves, "path=text", in document order: NodeIds
// and namespace indices in the process's namespaces, empty leaves left out
// (an absent field and an empty one hold the same), numbers by their value.
void collectLeaves(const QDomElement& element, const NodeSetFileView& view, const QString& path, QStringList& out)
{
    // The local name leaves out the prefix, so uax:Int32 and Int32 give the same path. Starting
    // from an empty path, an Int32 of 5 becomes "/Value/Int32=5".
    const QString name = path + QLatin1Char('/') + element.localName();
    if (element.firstChildElement().isNull()) {
        QString text = element.text().trimmed();
        if (text.isEmpty())
            return;
        if (element.localName() == QLatin1String("Identifier")) {
            // The same namespace can have a different index in the source and in the export, so
            // the raw texts may differ although the NodeId is the same.
            text = view.nodeId(text).toString();
        } else if (element.localName() == QLatin1String("ByteString")) {
            // Line breaks in Base64 are layout.
            text = QString::fromLatin1(QByteArray::fromBase64(text.toLatin1()).toBase64());
        } else if (element.localName() == QLatin1String("NamespaceIndex")) {
            text = QString::number(view.namespaceIndexOf(text.toInt()));
        } else {
            // "0.10" and "0.1" both become 0.10000000000000001; 17 significant digits are enough
            // to keep two different doubles apart. Text that is no number, such as "true", stays
            // as it is.
            bool number = false;
            const double value = text.toDouble(&number);
            if (number)
                text = QString::number(value, 'g', 17);
        }
        out.append(name + QLatin1Char('=') + text);
        return;
    }
    // Repeated elements get the same path without a counter: a list of 1 and 2 gives two leaves
    // ending in Int32=1 and Int32=2. Their position in the list is what tells them apart, so a
    // changed order counts as a change.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        collectLeaves(child, view, name, out);
}

QStringList leavesOf(const QDomElement& node, const NodeSetFileView& view)
{
    QStringList leaves;
    // A node without a Value gives an empty list, as a null element has neither children nor text.
    collectLeaves(node.firstChildElement(QStringLiteral("Value")), view, QString(), leaves);
    return leaves;
}

const QString kTypes = QStringLiteral("http://opcfoundation.org/UA/2008/02/Types.xsd");

// The first child of that local name, whatever prefix it carries.
QDomElement child(const QDomElement& element, const QString& localName)
{
    for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.localName() == localName)
            return c;
    }
    // The null element lets callers chain lookups without checks: its text is empty and so are its
    // children.
    return QDomElement();
}

QString childText(const QDomElement& element, const QString& name)
{
    return child(element, name).text().trimmed();
}

// One Argument as "Name|DataType|ValueRank|ArrayDimensions|Locale|Text"; an
// absent ValueRank holds the default of Int32.
QString argumentText(const QDomElement& argument, const NodeSetFileView& view)
{
    QDomElement dataType = child(argument, QStringLiteral("DataType"));
    // Both element names are accepted for the data type; DataType is preferred where it is
    // present.
    if (dataType.isNull())
        dataType = child(argument, QStringLiteral("DataTypeId"));
    QStringList dimensions;
    // Dimensions 0 and 3 become "0,3". An absent ArrayDimensions and an empty one both give an
    // empty field.
    for (QDomElement d = child(argument, QStringLiteral("ArrayDimensions")).firstChildElement(); !d.isNull();
         d = d.nextSiblingElement())
        dimensions.append(d.text().trimmed());
    const QDomElement description = child(argument, QStringLiteral("Description"));
    const QString rank = childText(argument, QStringLiteral("ValueRank"));
    return QStringList{childText(argument, QStringLiteral("Name")),
                       view.nodeId(childText(dataType, QStringLiteral("Identifier"))).toString(),
                       rank.isEmpty() ? QStringLiteral("0") : rank, dimensions.join(QLatin1Char(',')),
                       childText(description, QStringLiteral("Locale")), childText(description, QStringLiteral("Text"))}
        .join(QLatin1Char('|'));
}

QStringList argumentsOf(const QDomElement& node, const NodeSetFileView& view)
{
    QStringList result;
    // Finds Argument elements at any depth below Value, so the wrappers around them need not be
    // walked. The match is on the namespace URI, whatever prefix the file uses.
    const QDomNodeList arguments =
        node.firstChildElement(QStringLiteral("Value")).elementsByTagNameNS(kTypes, QStringLiteral("Argument"));
    for (int i = 0; i < arguments.size(); ++i)
        result.append(argumentText(arguments.at(i).toElement(), view));
    return result;
}

bool isArgumentList(const QDomElement& node, const NodeSetFileView& view)
{
    // Only the name part is compared, so the namespace index in front of it has no influence.
    const QString name = view.qualifiedName(node.attribute(QStringLiteral("BrowseName"))).name();
    return node.localName() == QLatin1String("UAVariable")
           && (name == QLatin1String("InputArguments") || name == QLatin1String("OutputArguments"));
}

// "ModelUri Version PublicationDate", the date as a point in time.
QString modelText(const QDomElement& model)
{
    const QDateTime date = QDateTime::fromString(model.attribute(QStringLiteral("PublicationDate")), Qt::ISODateWithMs);
    // 02:00 at offset +02:00 and 00:00Z give the same text, and fractions of a second are left
    // out. A missing or unreadable date becomes an empty last field.
    return QStringList{model.attribute(QStringLiteral("ModelUri")), model.attribute(QStringLiteral("Version")),
                       date.isValid() ? date.toUTC().toString(Qt::ISODate) : QString()}
        .join(QLatin1Char(' '));
}

// Each Model as its text followed by its RequiredModel texts.
QMap<QString, QStringList> modelsOf(const NodeSetFileView& view)
{
    QMap<QString, QStringList> result;
    for (QDomElement model = view.root().firstChildElement(QStringLiteral("Models")).firstChildElement();
         !model.isNull(); model = model.nextSiblingElement()) {
        // The model's own text is always at position 0 and the required ones follow;
        // modelIdentityIsKept relies on this split.
        QStringList texts{modelText(model)};
        for (QDomElement required = model.firstChildElement(QStringLiteral("RequiredModel")); !required.isNull();
             required = required.nextSiblingElement(QStringLiteral("RequiredModel")))
            texts.append(modelText(required));
        result.insert(model.attribute(QStringLiteral("ModelUri")), texts);
    }
    return result;
}

} // namespace

// initTestCase imports all files, then writes one export for each. The tests take a source and its
// export by the same row index and match nodes by NodeId, not by their place in the file.
class TestNothingLostOnImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void valuesAreKept_data();
    void valuesAreKept();
    void modelIdentityIsKept_data();
    void modelIdentityIsKept();
    void argumentsAreKept_data();
    void argumentsAreKept();

private:
    // Each file is read once, by the first test that needs it.
    const NodeSetFileView& sourceView(int index);
    const NodeSetFileView& exportView(int index);

    QTemporaryDir m_dir;
    // A std::map leaves its elements where they are when others are inserted, so references handed
    // out by sourceView and exportView stay valid while further files are read.
    std::map<int, NodeSetFileView> m_sources;
    std::map<int, NodeSetFileView> m_exported;
    // Paths in the order of shippedModelFiles(), as is m_cleared, so one index fits all three.
    QStringList m_exports;
    // Per file, the nodes whose values the consistency check cleared.
    QList<QSet<QString>> m_cleared;
};

void TestNothingLostOnImport::initTestCase()
{
    NamespaceFixture::reset();
    QStringList uris;
    // Takes the NodeId out of a trace line that begins with "Value of", up to the next space.
    const QRegularExpression cleared(QStringLiteral("^Value of (\\S+) "));
    for (const QString& file : shippedModelFiles()) {
        // A new capture for each file, so that a cleared value is booked to the file whose import
        // reported it.
        TraceCapture capture;
        QString uri;
        QVERIFY2(importModelFile(file, &uri), qPrintable(file));
        uris.append(uri);
        QSet<QString> nodes;
        // One trace entry may hold several lines, and ^ matches only at the start of the string.
        // Joining and splitting again gives each line its own match.
        for (const QString& line : capture.lines(0).join(QLatin1Char('\n')).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = cleared.match(line);
            if (match.hasMatch())
                nodes.insert(UaNodeId::fromShortString(match.captured(1)).toString());
        }
        // Appended even when empty, to keep the list in step with the files.
        m_cleared.append(nodes);
    }
    TraceCapture quiet;
    // Exports start only when all models are loaded, so each is written with the others present.
    QVERIFY(writeNodeSets(m_dir.path(), uris, QStringLiteral("first"), m_exports));
}

const NodeSetFileView& TestNothingLostOnImport::sourceView(int index)
{
    auto it = m_sources.find(index);
    // The file is parsed on the first request for its index; later calls, also from other tests,
    // get the stored view.
    if (it == m_sources.end())
        it = m_sources.emplace(index, NodeSetFileView(shippedModelFiles().at(index))).first;
    return it->second;
}

const NodeSetFileView& TestNothingLostOnImport::exportView(int index)
{
    auto it = m_exported.find(index);
    if (it == m_exported.end())
        it = m_exported.emplace(index, NodeSetFileView(m_exports.at(index))).first;
    return it->second;
}

void TestNothingLostOnImport::cleanupTestCase()
{
    NamespaceFixture::reset();
}

void TestNothingLostOnImport::valuesAreKept_data()
{
    addShippedModelRows();
}

void TestNothingLostOnImport::valuesAreKept()
{
    QFETCH(int, index);
    const NodeSetFileView& source = sourceView(index);
    const NodeSetFileView& exported = exportView(index);
    const QHash<QString, QDomElement> written = exported.nodeElementsById();
    QStringList lost;
    QStringList changed;
    int values = 0;
    for (const QDomElement& element : source.nodeElements()) {
        if (!holdsValue(element))
            continue;
        // Counted before the cleared nodes are skipped, so the logged number includes them.
        ++values;
        const QString id = source.nodeId(element.attribute(QStringLiteral("NodeId"))).toString();
        if (m_cleared.at(index).contains(id))
            continue;
        const QDomElement out = written.value(id);
        // QHash::value gives a null element for an unknown id, so a node that is missing and a
        // node without its value are both reported as lost.
        if (out.isNull() || !holdsValue(out)) {
            lost.append(id);
            continue;
        }
        const QStringList before = leavesOf(element, source);
        const QStringList after = leavesOf(out, exported);
        if (before != after) {
            // Finds the first leaf that differs. If one list is the beginning of the other, i ends
            // at the shorter length, and value(i) gives an empty text for that side: [a, b]
            // against [a] reports b as having become nothing.
            qsizetype i = 0;
            while (i < before.size() && i < after.size() && before.at(i) == after.at(i))
                ++i;
            changed.append(QStringLiteral("%1: %2 became %3").arg(id, before.value(i), after.value(i)));
        }
    }
    qInfo().noquote() << values << "values in the file";
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("values lost: ") + lost.join(QLatin1String(", "))));
    QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("values changed:\n") + changed.join(QLatin1Char('\n'))));
}

void TestNothingLostOnImport::modelIdentityIsKept_data()
{
    addShippedModelRows();
}

void TestNothingLostOnImport::modelIdentityIsKept()
{
    QFETCH(int, index);
    const NodeSetFileView& source = sourceView(index);
    const NodeSetFileView& exported = exportView(index);
    const QMap<QString, QStringList> before = modelsOf(source);
    const QMap<QString, QStringList> after = modelsOf(exported);
    // The loop below would pass without checking anything if the source had no Model.
    QVERIFY(!before.isEmpty());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        QVERIFY2(after.contains(it.key()), qPrintable(QStringLiteral("no Model %1").arg(it.key())));
        const QStringList written = after.value(it.key());
        QCOMPARE(written.value(0), it.value().value(0));
        // Each required model must appear somewhere in the export with the same URI, version and
        // date. Their order is free, and additional ones are accepted.
        for (const QString& required : it.value().mid(1))
            QVERIFY2(written.mid(1).contains(required),
                     qPrintable(QStringLiteral("RequiredModel %1 of %2 is not written as it stood: %3")
                                    .arg(required, it.key(), written.mid(1).join(QLatin1String(", ")))));
    }
}

void TestNothingLostOnImport::argumentsAreKept_data()
{
    addShippedModelRows();
}

void TestNothingLostOnImport::argumentsAreKept()
{
    QFETCH(int, index);
    const NodeSetFileView& source = sourceView(index);
    const NodeSetFileView& exported = exportView(index);
    const QHash<QString, QDomElement> written = exported.nodeElementsById();
    QStringList differences;
    for (const QDomElement& element : source.nodeElements()) {
        if (!isArgumentList(element, source))
            continue;
        const QString id = source.nodeId(element.attribute(QStringLiteral("NodeId"))).toString();
        const QStringList before = argumentsOf(element, source);
        // A node missing from the export gives an empty list, so each of its arguments is reported
        // as changed.
        const QStringList after = argumentsOf(written.value(id), exported);
        // Runs to the longer of the two lists, so arguments that were added are found as well as
        // lost ones; the shorter side reads as empty text.
        for (qsizetype i = 0; i < qMax(before.size(), after.size()); ++i) {
            if (before.value(i) != after.value(i))
                differences.append(QStringLiteral("%1 argument %2: %3 became %4")
                                       .arg(id)
                                       .arg(i)
                                       .arg(before.value(i), after.value(i)));
        }
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
}

QUORVELLE_TEST_MAIN(TestNothingLostOnImport)
#include "tst_nothinglostonimport.moc"
