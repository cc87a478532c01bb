/*
 * Tests how inserting, removing, importing and reloading a model affects an address space in which
 * each model is known by its namespace index. Five models, the base model, DI, pumps, middle and
 * top, are loaded at indexes 0 to 4, and the tests drive the ProjectUpdate singleton against them.
 * A test takes a snapshot keyed by URI, runs the operation and compares again, so a pure
 * renumbering shows no difference; fixed node identifiers then check the indexes themselves. The
 * loaded models are global state shared by consecutive tests: a test that alters them for good
 * must clear m_loaded first, and a test that does not must put them back as they were.
 */
#include "addressspacecomparison.h"
#include "core/model/modelcontentinformation.h"
#include "core/model/modelinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/values/askuser.h"
#include "core/values/daabstractencoding.h"
#include "core/values/namespacetable.h"
#include "formats/binary/abstractimporter.h"
#include "formats/binary/binaryexporter.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/projectupdate.h"
#include "projectfixture.h"
#include "shippedmodels.h"
#include "testmain.h"
#include "tracecapture.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString baseUri = QStringLiteral("http://opcfoundation.org/UA/");
const QString diUri = QStringLiteral("http://opcfoundation.org/UA/DI/");
const QString pumpsUri = QStringLiteral("http://quorvelle.test/Pumps/");
const QString middleUri = QStringLiteral("http://quorvelle.test/Middle/");
const QString topUri = QStringLiteral("http://quorvelle.test/Top/");
const QString newUri = QStringLiteral("http://quorvelle.test/New/");

QString dataFile(const QString& name)
{
    // The macro must expand to a string literal, because it is joined to its neighbour at compile
    // time; only the file name is appended at run time.
    return QStringLiteral(QUORVELLE_TEST_DATA "/project/") + name;
}

RoDidiNode* node(quint32 id, quint16 ns)
{
    return findNode(UaNodeId(id, ns));
}

// Gives the namespace index of the node's browse name, which may differ from the index of its
// NodeId: a node of the pumps can carry a name from DI or Top. A node that is not found gives
// 0xFFFF instead of a crash, so the comparison in the test fails with a readable number.
quint16 browseNs(quint32 id, quint16 ns)
{
    RoDidiNode* n = node(id, ns);
    return n ? n->browseName().namespaceIndex() : quint16(0xFFFF);
}

QStringList allUris()
{
    QStringList uris;
    for (int i = 0; i < namespaceCount(); ++i)
        uris.append(namespaceUri(quint16(i)));
    return uris;
}

// Every per-namespace record of every layer, one line per namespace, named by
// the namespace's URI so that two states compare whatever the numbering.
QStringList namespaceRecords()
{
    QStringList lines;
    ModelLocking* locking = ModelLocking::instance();
    ModelContentInformation* content = ModelContentInformation::instance();
    for (int i = 0; i < namespaceCount(); ++i) {
        const quint16 ns = quint16(i);
        const ModelInformation information = modelInformation(ns);
        const QList<QDomNode> extensions = modelExtensions(ns);
        lines.append(QStringLiteral("%1 modified=%2 created=%3 json=%4 dictionary=%5 access=%6 extension=%7 "
                                    "locked=%8 fixed=%9 colour=%10 prefix=%11 base=%12")
                         .arg(namespaceUri(ns))
                         .arg(ModifiedNamespaces::instance()->isModified(ns))
                         .arg(information.creationDate().toString(Qt::ISODate))
                         .arg(content->hasJsonEncoding(ns))
                         .arg(content->hasDictionary(ns))
                         .arg(defaultNodeAccessInfo(ns).isNull() ? 0 : 1)
                         .arg(extensions.isEmpty() ? QString() : extensions.first().nodeName())
                         .arg(locking->lockedModels().contains(ns))
                         .arg(locking->fixedModels().contains(ns))
                         .arg(ProjectModel::modelColor(ns).name())
                         .arg(ProjectModel::modelVariable(QStringLiteral("NamespacePrefix"), ns))
                         .arg(ProjectModel::baseModelNamespaces().contains(ns)));
    }
    // The closing line counts the entries of each container. The lines above ask for the indexes
    // in the namespace table, so a record left behind past its end would show up only in these
    // totals.
    lines.append(QStringLiteral("lists colours=%1 variables=%2 content=%3 modified=%4")
                     .arg(ProjectModel::modelColors().size())
                     .arg(ProjectModel::modelVariableMaps().size())
                     .arg(content->count())
                     .arg(ModifiedNamespaces::instance()->count()));
    return lines;
}

// The models of the test without the base namespace, whose snapshot alone
// costs most of a test's time under the sanitizers.
QStringList modelUris()
{
    QStringList uris = allUris();
    uris.removeAll(baseUri);
    return uris;
}

// What a refused operation must leave as it was: the namespace table, the
// number of nodes, every per-namespace record and the nodes of the models.
struct UnchangedState
{
    // The default initialisers capture the state when the object is constructed, so it has to be
    // declared before the operation under test. differences() takes everything afresh on each call
    // and may be called at any later point.
    QStringList uris = allUris();
    qsizetype nodes = nodeRegistry().size();
    QStringList records = namespaceRecords();
    AddressSpaceSnapshot models = snapshotNamespaces(modelUris());

    QStringList differences() const
    {
        // The snapshots leave out the base namespace, so a change there is noticed through the
        // node count and the records rather than node by node.
        QStringList lines = compareSnapshots(models, snapshotNamespaces(modelUris()));
        if (uris != allUris())
            lines.append(QStringLiteral("namespace table: ") + allUris().join(QLatin1Char(' ')));
        if (nodes != nodeRegistry().size())
            lines.append(QStringLiteral("nodes: %1 | %2").arg(nodes).arg(nodeRegistry().size()));
        if (records != namespaceRecords())
            lines.append(QStringLiteral("records: ") + namespaceRecords().join(QLatin1Char(' ')));
        return lines;
    }
};

} // namespace

// An empty list of differences, or the differences themselves in the failure.
#define QVERIFY_NO_DIFFERENCES(differences)                                                                  \
    do {                                                                                                     \
        const QStringList lines = (differences);                                                             \
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));                                 \
    } while (false)

// Qt Test runs the private slots in the order of their declaration, and init() and cleanup()
// around each data row, not just around each function. A slot ending in _data supplies the rows
// for the slot of the same name.
class TestProjectUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void insertingRenumbersTheModelsAbove();
    void insertingAtTheEndRenumbersNothing();
    void insertionIsRefused_data();
    void insertionIsRefused();
    void removingAModel_data();
    void removingAModel();
    void namespaceRecordsFollowTheModels();
    void savedModelsReimportEqual();

    void importModelRefusesBadFiles_data();
    void importModelRefusesBadFiles();
    void updateModelReloadsOneModel();
    void updateModelsLeavesAFailedDependentEmpty();

private:
    void loadModels();

    // Cleared by a test that changes the loaded models.
    bool m_loaded = false;
    // Holds the binary copies and the files the tests save. It is declared before the members that
    // follow, so it is destroyed after them, and its directory goes with it.
    QTemporaryDir m_dir;
    QString m_baseFile;
    QString m_diFile;
    std::unique_ptr<ProjectModel> m_project;
    // Position i holds the project entry made for namespace i at load time. The list is not
    // adjusted when a test inserts or removes a model, so an index into it is valid only against
    // the numbering of loadModels(). Nothing is deleted through these pointers.
    QList<ProjectModelNodeModel*> m_entries;
};

// Runs once before all tests. It loads the two standard models, exports them to m_dir and leaves
// the address space filled; the first init() resets it, since m_loaded starts out false.
void TestProjectUpdate::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ProjectFixture::reset();
    // Binary copies of the standard models load far faster than their XML.
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("models/Opc.Ua.NodeSet2.xml"))));
    QVERIFY(importModelFile(shippedModelFile(QStringLiteral("DI/Opc.Ua.Di.NodeSet2.xml"))));
    m_baseFile = m_dir.filePath(QStringLiteral("base.ua"));
    m_diFile = m_dir.filePath(QStringLiteral("di.ua"));
    BinaryExporter exporter;
    QVERIFY(exporter.exportModel(m_baseFile, baseUri));
    QVERIFY(exporter.exportModel(m_diFile, diUri));
}

// Loading the models is most of the time a test takes, so tests that leave
// them as they found them (or fail) share one load.
void TestProjectUpdate::init()
{
    if (m_loaded)
        return;
    // The raw pointers are dropped before the project, and the project before the address space is
    // reset, so the list never outlives the project it was filled for.
    m_entries.clear();
    m_project.reset();
    ProjectFixture::reset();
    loadModels();
    m_loaded = true;
}

void TestProjectUpdate::cleanup()
{
    // A failing check returns from the test at once, possibly between a change and the step that
    // undoes it. The models can then be in any state, so the next init() loads them again.
    if (QTest::currentTestFailed())
        m_loaded = false;
}

void TestProjectUpdate::cleanupTestCase()
{
    m_entries.clear();
    m_project.reset();
    ProjectFixture::reset();
}

void TestProjectUpdate::loadModels()
{
    // The order of the files decides the namespace indexes that the tests write as plain numbers:
    // base 0, DI 1, pumps 2, middle 3, top 4. Adding a file anywhere but at the end shifts those
    // numbers throughout the tests.
    const QStringList files{m_baseFile, m_diFile, dataFile(QStringLiteral("pumps.xml")),
                            dataFile(QStringLiteral("middle.xml")), dataFile(QStringLiteral("top.xml"))};
    for (const QString& file : files)
        QVERIFY2(importModelFile(file), qPrintable(file));
    QCOMPARE(allUris(), (QStringList{baseUri, diUri, pumpsUri, middleUri, topUri}));
    m_project = std::make_unique<ProjectModel>();
    ProjectModel::setCurrentProject(m_project.get());
    const QStringList uris = allUris();
    for (int i = 0; i < files.size(); ++i) {
        auto* entry = new ProjectModelNodeModel(QStringLiteral("m%1").arg(i), files.at(i), uris.at(i));
        // The first two entries, base and DI, become base models of the project, which
        // namespaceRecords() reports as base=1; the other three are ordinary models.
        if (i < 2)
            m_project->appendBaseModel(entry);
        else
            m_project->appendModel(entry);
        m_entries.append(entry);
    }
    // This comes last so that nothing done while loading counts as a change. A modified flag seen
    // later was set by the test itself.
    for (int i = 0; i < namespaceCount(); ++i)
        ModifiedNamespaces::instance()->setSaved(quint16(i));
    ProjectModel::setModified(false);
}

void TestProjectUpdate::insertingRenumbersTheModelsAbove()
{
    const QStringList uris = allUris();
    // The base namespace is part of this snapshot, unlike in UnchangedState, so that its nodes are
    // compared after the renumbering too.
    const AddressSpaceSnapshot before = snapshotNamespaces(uris);

    // Listeners of the insertion see the new namespace and the old NodeIds.
    QStringList seen;
    QSignalSpy inserted(ProjectUpdate::instance(), &ProjectUpdate::modelInserted);
    // The lambda pins down the moment of the signal: index 1 already resolves to the new URI,
    // while Pump1 is still found under its old index 2 and not yet under 3.
    const QMetaObject::Connection connection =
        connect(ProjectUpdate::instance(), &ProjectUpdate::modelInserted, this, [&seen](quint16 ns) {
            seen << namespaceUri(ns) << node(5001, 2)->browseName().name();
        });
    TraceCapture trace(0);
    QVERIFY(ProjectUpdate::instance()->insertModel(1, newUri));
    // The lambda refers to the local list and its context object outlives this function, so it
    // must be disconnected before the list goes out of scope.
    disconnect(connection);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().first().value<quint16>(), quint16(1));
    QCOMPARE(seen, (QStringList{newUri, QStringLiteral("Pump1")}));
    QCOMPARE(trace.lines(0), QStringList());

    // DI moves from 1 to 2, pumps from 2 to 3, middle from 3 to 4 and top from 4 to 5. The base
    // namespace stays at 0.
    QCOMPARE(allUris(), (QStringList{baseUri, newUri, diUri, pumpsUri, middleUri, topUri}));
    QVERIFY(plainNamespaceNodes(1).isEmpty());
    QCOMPARE(node(5001, 3)->browseName(), UaQualifiedName(QStringLiteral("Pump1"), 3));
    // A browse name has to follow the model it comes from, not the model of its node. Node 5004
    // belongs to the pumps, now 3, but its name comes from DI, now 2; node 6010 of the pumps takes
    // its name from Top, now 5.
    QCOMPARE(browseNs(1002, 2), quint16(2)); // DI's DeviceType
    QCOMPARE(browseNs(6002, 3), quint16(3)); // an instance of the pumps' own declaration
    QCOMPARE(browseNs(5004, 3), quint16(2)); // an instance of a DI declaration
    QCOMPARE(browseNs(5002, 3), quint16(2)); // overriding a DI declaration
    QCOMPARE(browseNs(6010, 3), quint16(5)); // pointing up at Top
    QCOMPARE(browseNs(5002, 4), quint16(5));
    QCOMPARE(browseNs(85, 0), quint16(0));
    // Namespace indexes also sit inside values and definitions: in the name of a data type's
    // definition, in a variable's data type and in the type id of an encoded extension object.
    // Each of them must be moved along with the NodeIds.
    auto* type = asDataType(node(3001, 3));
    QVERIFY(type && type->definition());
    QCOMPARE(type->definition()->name().namespaceIndex(), quint16(3));
    QCOMPARE(node(6006, 3)->dataType(), UaNodeId(3001, 3));
    QCOMPARE(node(6006, 3)->value().toExtensionObject().typeId().namespaceIndex(), quint16(3));

    // Seen by URI, nothing changed.
    QVERIFY_NO_DIFFERENCES(compareSnapshots(before, snapshotNamespaces(uris)));

    // Taking the model out again gives back the address space as it was.
    QSignalSpy removed(ProjectUpdate::instance(), &ProjectUpdate::modelRemoved);
    // The list returned by removeModel() is empty here because the inserted model never held a
    // node. The rows of removingAModel show what it returns for models with content.
    QCOMPARE(ProjectUpdate::instance()->removeModel(1), QList<UaNodeId>());
    QCOMPARE(removed.count(), 1);
    QCOMPARE(allUris(), uris);
    QVERIFY_NO_DIFFERENCES(compareSnapshots(before, snapshotNamespaces(uris)));
    // The name taken from Top went from 4 to 5 with the insertion and is back at 4.
    QCOMPARE(browseNs(6010, 2), quint16(4));
}

void TestProjectUpdate::insertingAtTheEndRenumbersNothing()
{
    const UnchangedState before;
    QSignalSpy inserted(ProjectUpdate::instance(), &ProjectUpdate::modelInserted);
    // With five namespaces loaded, 5 is the index just past the last one and the highest that is
    // accepted. No model lies above it, so no index changes.
    QVERIFY(ProjectUpdate::instance()->insertModel(5, newUri));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(namespaceUri(5), newUri);
    QCOMPARE(browseNs(6010, 2), quint16(4));
    QCOMPARE(browseNs(5001, 4), quint16(4));
    ProjectUpdate::instance()->removeModel(5);
    QVERIFY_NO_DIFFERENCES(before.differences());
}

void TestProjectUpdate::insertionIsRefused_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("uri");
    // The index of this row would be valid, so the refusal can come only from the URI. The other
    // two rows pair an unused URI with an index just outside the accepted range of 1 to 5.
    QTest::newRow("uri present") << 1 << topUri;
    QTest::newRow("past the end") << 6 << newUri;
    QTest::newRow("before the base namespace") << 0 << newUri;
}

void TestProjectUpdate::insertionIsRefused()
{
    QFETCH(int, index);
    QFETCH(QString, uri);
    const UnchangedState before;
    QSignalSpy inserted(ProjectUpdate::instance(), &ProjectUpdate::modelInserted);
    QVERIFY(!ProjectUpdate::instance()->insertModel(quint16(index), uri));
    QCOMPARE(inserted.count(), 0);
    QVERIFY_NO_DIFFERENCES(before.differences());
}

void TestProjectUpdate::removingAModel_data()
{
    QTest::addColumn<int>("index");
    // The nodes that removeModel() is expected to return, compared as an ordered list. They belong
    // to models that stay, and their indexes are those valid after the removal.
    QTest::addColumn<QList<UaNodeId>>("parents");
    QTest::addColumn<QStringList>("uris");
    // "identifier namespace name-namespace" of nodes after the removal.
    QTest::addColumn<QStringList>("names");
    // Nodes named by the level-0 lines.
    QTest::addColumn<QStringList>("errors");

    // Middle is index 3, so top drops from 4 to 3 and the models below keep their numbers. "6010 2
    // 3" reads: node 6010 of namespace 2 now has a browse name in namespace 3, where it was 4
    // before.
    QTest::newRow("middle") << 3 << QList<UaNodeId>{UaNodeId(85, 0)}
                            << QStringList{baseUri, diUri, pumpsUri, topUri}
                            << QStringList{"6010 2 3", "5001 3 3", "5001 2 2", "5004 2 1"} << QStringList();
    QTest::newRow("user model") << 2
                                << QList<UaNodeId>{UaNodeId(22, 0), UaNodeId(32, 0), UaNodeId(63, 0),
                                                   UaNodeId(1001, 1), UaNodeId(5001, 1)}
                                << QStringList{baseUri, diUri, middleUri, topUri}
                                << QStringList{"5001 2 2", "5002 2 3", "5001 3 3"} << QStringList();
    // Nothing lies above the last model, so no index changes. Two remaining nodes, 6010 of the
    // pumps and 5002 of middle, have names from the removed namespace and keep index 4, which no
    // longer has a table entry. Each is expected to be named in one level-0 line.
    QTest::newRow("last") << 4 << QList<UaNodeId>{UaNodeId(85, 0)}
                          << QStringList{baseUri, diUri, pumpsUri, middleUri}
                          << QStringList{"6010 2 4", "5002 3 4", "5001 3 3"}
                          << QStringList{QStringLiteral("2:6010"), QStringLiteral("3:5002")};
}

void TestProjectUpdate::removingAModel()
{
    // Cleared before the first check, so that the models are reloaded for the next row however
    // this one ends.
    m_loaded = false;
    QFETCH(int, index);
    QFETCH(QList<UaNodeId>, parents);
    QFETCH(QStringList, uris);
    QFETCH(QStringList, names);
    QFETCH(QStringList, errors);
    const QString removedUri = namespaceUri(quint16(index));
    // Counted while the model still exists; the progress values and the trace message are checked
    // against this number further down.
    const int nodes = int(plainNamespaceNodes(quint16(index)).size());
    QStringList staying = modelUris();
    staying.removeAll(removedUri);
    const AddressSpaceSnapshot before = snapshotNamespaces(staying);

    // Listeners of the removal see the final NodeIds.
    QStringList seen;
    // Records the removed index, the new number of namespaces and the number of nodes at the first
    // index past the table. That last number must be 0: a node still there would not have been
    // moved down before the signal.
    const QMetaObject::Connection connection =
        connect(ProjectUpdate::instance(), &ProjectUpdate::modelRemoved, this, [&seen](quint16 ns) {
            seen << QString::number(ns) << QString::number(namespaceCount())
                 << QString::number(plainNamespaceNodes(quint16(namespaceCount())).size());
        });
    // The progress counts down the nodes still to delete.
    struct Progress : NodeDeletionProgress
    {
        explicit Progress(QList<int>& values) : values(values) {}
        void setValue(int value) override { values.append(value); }
        QList<int>& values;
    };
    QList<int> progress;
    // The factory puts the maximum in front of the values reported later. For a model of 3 nodes
    // the list becomes 3, 3, 2, 1: the maximum, then one value before each deletion, which is why
    // its size is the node count plus one and it ends in 1 rather than 0.
    setNodeDeletionProgressFactory([&progress](int maximum) {
        progress.append(maximum);
        return std::make_unique<Progress>(progress);
    });
    TraceCapture trace;
    QCOMPARE(ProjectUpdate::instance()->removeModel(quint16(index)), parents);
    // The factory is installed globally and captures a local list, so it is taken out as soon as
    // the removal is done.
    setNodeDeletionProgressFactory(nullptr);
    disconnect(connection);
    QCOMPARE(progress.size(), nodes + 1);
    QCOMPARE(progress.first(), nodes);
    QCOMPARE(progress.at(1), nodes);
    QCOMPARE(progress.last(), 1);
    QCOMPARE(seen, (QStringList{QString::number(index), QString::number(uris.size()), QStringLiteral("0")}));
    QCOMPARE(allUris(), uris);
    for (const QString& name : names) {
        const QStringList parts = name.split(QLatin1Char(' '));
        QVERIFY2(node(parts.at(0).toUInt(), quint16(parts.at(1).toUInt())), qPrintable(name));
        QCOMPARE(browseNs(parts.at(0).toUInt(), quint16(parts.at(1).toUInt())), quint16(parts.at(2).toUInt()));
    }
    const QStringList lines = trace.lines(0);
    QCOMPARE(lines.size(), errors.size());
    // The spaces around the identifier keep 2:6010 from matching inside a longer number such as
    // 12:6010.
    for (const QString& error : errors)
        QVERIFY2(lines.filter(QStringLiteral(" %1 ").arg(error)).size() == 1, qPrintable(lines.join('\n')));
    QVERIFY(trace.lines(1).contains(
        QStringLiteral("Model %1 (%2) removed. %3 nodes deleted.").arg(index).arg(removedUri).arg(nodes)));

    // Seen by URI, only the references into the removed model went, and
    // the names of the removed model stayed.
    QStringList differences = compareSnapshots(before, snapshotNamespaces(staying));
    // A lost reference is expected only if its line also mentions the removed URI. A reference
    // lost between two remaining models stays in the list and fails the test.
    differences.removeIf([&removedUri](const QString& line) {
        return line.contains(QLatin1String("reference only in first")) && line.contains(removedUri);
    });
    // What is left must be one difference for each name that pointed into the removed namespace:
    // two for the last model, none for the other rows.
    QVERIFY2(differences.size() == errors.size(), qPrintable(differences.join(QLatin1Char('\n'))));
}

void TestProjectUpdate::namespaceRecordsFollowTheModels()
{
    m_loaded = false;
    // Each namespace gets values of its own, so a record that ends up at the wrong index shows.
    // Namespace 3, for instance, gets 2020-01-04, no JSON encoding, a dictionary, colour #1e141e
    // and prefix P3.
    for (int i = 0; i < 5; ++i) {
        const quint16 ns = quint16(i);
        ModelInformation information = modelInformation(ns);
        information.setCreationDate(QDateTime(QDate(2020, 1, i + 1), QTime(0, 0), Qt::UTC));
        setModelInformation(ns, information);
        ModelContentInformation::instance()->setHasJsonEncoding(ns, i % 2 == 0);
        ModelContentInformation::instance()->setHasDictionary(ns, i == 3);
        ProjectModel::setModelColor(i, QColor(10 * i, 20, 30));
        m_entries.at(i)->setModelVariable(QStringLiteral("NamespacePrefix"), QStringLiteral("P%1").arg(i));
    }
    ModifiedNamespaces::instance()->setModified(2);
    NodeAccessInfo access;
    access.setOtherPermissions(Permissions(1));
    setDefaultNodeAccessInfo(2, access);
    QDomDocument document;
    addModelExtension(4, document.createElement(QStringLiteral("TopExtension")));
    // Top is locked before middle, and the list keeps that order: {4, 3} becomes {5, 4} after the
    // insertion.
    QVERIFY(ModelLocking::instance()->lock(4));
    QVERIFY(ModelLocking::instance()->lock(3));
    const QStringList before = namespaceRecords();

    QVERIFY(ProjectUpdate::instance()->insertModel(1, newUri));
    // insertModel() renumbers the address space and its records; the project's own entry is added
    // separately, at the same index, to keep the two in step.
    m_project->addModel(1, new ProjectModelNodeModel(QStringLiteral("new"), m_dir.filePath("new.ua"), newUri));
    // The old lines are expected word for word, because they name the URI and not the index. One
    // line is added at position 1 and each total grows from 5 to 6. Creation date, JSON encoding
    // and dictionary of the new model are read back from the current state, so this line does not
    // test those three.
    QStringList expected = before;
    expected.insert(1, QStringLiteral("%1 modified=0 created=%2 json=%3 dictionary=%4 access=0 extension= "
                                      "locked=0 fixed=0 colour=#0000ff prefix= base=0")
                           .arg(newUri, modelInformation(1).creationDate().toString(Qt::ISODate))
                           .arg(ModelContentInformation::instance()->hasJsonEncoding(1))
                           .arg(ModelContentInformation::instance()->hasDictionary(1)));
    expected.last() = QStringLiteral("lists colours=6 variables=6 content=6 modified=6");
    QCOMPARE(namespaceRecords(), expected);
    QCOMPARE(ModelLocking::instance()->lockedModels(), (QList<quint16>{5, 4}));

    ProjectUpdate::instance()->removeModel(1);
    QCOMPARE(namespaceRecords(), before);
    // The entry added by hand above is gone as well: removeModel() also takes the model out of the
    // current project.
    QCOMPARE(m_project->models().size(), 5);

    // The middle model goes with its records; those above move down.
    ProjectUpdate::instance()->removeModel(3);
    expected = before;
    expected.removeAt(3);
    expected.last() = QStringLiteral("lists colours=4 variables=4 content=4 modified=4");
    QCOMPARE(namespaceRecords(), expected);
    // The lock on middle went with its model, and the one on top moved from 4 to 3.
    QCOMPARE(ModelLocking::instance()->lockedModels(), (QList<quint16>{3}));
}

void TestProjectUpdate::savedModelsReimportEqual()
{
    m_loaded = false;
    const QString otherUri = QStringLiteral("http://quorvelle.test/Other/");
    QVERIFY(ProjectUpdate::instance()->insertModel(1, newUri));
    // Index 4 counts in the table that already holds the first new model, so this one lands
    // between pumps at 3 and middle, which moves up to 5.
    QVERIFY(ProjectUpdate::instance()->insertModel(4, otherUri));
    // New models get their model information when they are made.
    setModelInformation(1, newModelInformation(1));
    setModelInformation(4, newModelInformation(4));
    const QStringList uris = allUris();
    QCOMPARE(uris, (QStringList{baseUri, newUri, diUri, pumpsUri, otherUri, middleUri, topUri}));
    const AddressSpaceSnapshot renumbered = snapshotNamespaces(uris, binaryModelFileLosses());
    QStringList files;
    BinaryExporter exporter;
    // The base models too: an open project never writes those.
    ProjectModel::setCurrentProject(nullptr);
    for (int i = 0; i < uris.size(); ++i) {
        files.append(m_dir.filePath(QStringLiteral("saved%1.ua").arg(i)));
        QVERIFY(exporter.exportModel(files.last(), uris.at(i)));
    }
    // Everything is dropped before the import, so the second snapshot can contain nothing but what
    // the saved files give back.
    m_entries.clear();
    m_project.reset();
    ProjectFixture::reset();
    // In the project's order, as a project is loaded: a file that names a
    // namespace of a later model must not place it first.
    for (const QString& uri : uris)
        addNamespace(uri);
    for (const QString& file : std::as_const(files))
        QVERIFY2(importModelFile(file), qPrintable(file));
    QCOMPARE(allUris(), uris);
    QVERIFY_NO_DIFFERENCES(compareSnapshots(renumbered, snapshotNamespaces(uris, binaryModelFileLosses())));
}

void TestProjectUpdate::importModelRefusesBadFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");
    const QString first = QStringLiteral("Could not import model file. ");
    QTest::newRow("no importer") << dataFile("pumps.txt") << 2
                                 << first + QStringLiteral("Model %1 invalid.").arg(dataFile("pumps.txt"));
    QTest::newRow("not a NodeSet") << dataFile("broken.xml") << 2
                                   << first + QStringLiteral("Model %1 invalid.").arg(dataFile("broken.xml"));
    QTest::newRow("two namespaces")
        << dataFile("twomodels.xml") << 2
        << first + QStringLiteral("File %1 is defining more than one namespace.").arg(dataFile("twomodels.xml"));
    QTest::newRow("no namespace")
        << dataFile("nonamespace.ua") << 2
        << first + QStringLiteral("File %1 does not define a namespace.").arg(dataFile("nonamespace.ua"));
    QTest::newRow("missing dependencies")
        << dataFile("needsmore.xml") << 2
        << first + QStringLiteral("Model is depending on namespaces that are not imported yet:\n"
                                  "urn:quorvelle:missing:a\nurn:quorvelle:missing:b");
    // The file itself is good, since loadModels() imports it, but it defines the pumps while index
    // 4 belongs to Top. The message names the URI found in the file first and the expected one
    // second.
    QTest::newRow("other namespace")
        << dataFile("pumps.xml") << 4
        << first + QStringLiteral("NamespaceUris do not match (%1 != %2)").arg(pumpsUri, topUri);
}

void TestProjectUpdate::importModelRefusesBadFiles()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QString, message);
    // Since a refusal must change nothing, m_loaded stays set and all rows share one load. Should
    // something change after all, the failing comparison makes cleanup() ask for a new load.
    const UnchangedState before;
    QList<UserQuestion> questions;
    // Stands in for the user: it stores the question and answers OK. It captures a local list and
    // is therefore removed right after the call, which also sets up the run without a handler
    // below.
    setAskHandler([&questions](const UserQuestion& question) {
        questions.append(question);
        return UserAnswer{AskButton::Ok, false};
    });
    TraceCapture trace;
    const std::unique_ptr<AbstractImporter> importer = ProjectUpdate::instance()->importModel(quint16(index), file);
    setAskHandler(nullptr);
    QVERIFY(!importer);
    QVERIFY2(trace.lines(0).contains(message), qPrintable(trace.lines(0).join(QLatin1Char('|'))));
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().title, QStringLiteral("Could not import model"));
    QCOMPARE(questions.first().text, message);
    QCOMPARE(questions.first().kind, QuestionKind::Critical);
    QCOMPARE(questions.first().buttons, int(AskButton::Ok));
    QVERIFY_NO_DIFFERENCES(before.differences());

    // Headless, the question is answered at once and its text traced.
    trace.clear();
    QVERIFY(!ProjectUpdate::instance()->importModel(quint16(index), file));
    QVERIFY(trace.lines(0).contains(QStringLiteral("Could not import model: ") + message));
}

void TestProjectUpdate::updateModelReloadsOneModel()
{
    m_loaded = false;
    const QStringList uris = modelUris();
    const AddressSpaceSnapshot before = snapshotNamespaces(uris);
    TraceCapture trace;
    const QList<UaNodeId> parents = ProjectUpdate::instance()->updateModel(4, dataFile(QStringLiteral("top.xml")));
    // The same parent that removing the last model returns, because a reload deletes the old nodes
    // before the file is read in.
    QCOMPARE(parents, QList<UaNodeId>{UaNodeId(85, 0)});
    QVERIFY(ModifiedNamespaces::instance()->isModified(4));
    QVERIFY(trace.lines(1).contains(QStringLiteral("Model %1 loaded.").arg(dataFile(QStringLiteral("top.xml")))));
    // Names and references from pumps and middle into Top must be whole again after the reload, so
    // here, unlike after a removal, no lost reference is tolerated.
    QStringList differences = compareSnapshots(before, snapshotNamespaces(uris));
    // The import notes when it read the file.
    differences.removeIf([](const QString& line) { return line.contains(QStringLiteral("CreationDate=")); });
    QVERIFY_NO_DIFFERENCES(differences);

    // A file that fails the check leaves the model alone.
    const UnchangedState kept;
    // The file defines the pumps instead of Top, so it is refused before the loaded nodes are
    // deleted, and the empty list says that nothing was replaced.
    QVERIFY(ProjectUpdate::instance()->updateModel(4, dataFile(QStringLiteral("pumps.xml"))).isEmpty());
    QVERIFY_NO_DIFFERENCES(kept.differences());
}

void TestProjectUpdate::updateModelsLeavesAFailedDependentEmpty()
{
    m_loaded = false;
    const QString missing = m_dir.filePath(QStringLiteral("gone.xml"));
    // No test creates this file, so reloading the pumps from their project entry has to fail.
    m_entries.at(2)->setFileName(missing);
    TraceCapture trace;
    // Top is reloaded from the given file, and the pumps, listed by index, from the file name of
    // their entry. The result merges the parents of both models into one sorted list: the node
    // 5001 of DI is there because of the pumps.
    const QList<UaNodeId> parents =
        ProjectUpdate::instance()->updateModels(4, dataFile(QStringLiteral("top.xml")), {2});
    QVERIFY(parents.contains(UaNodeId(85, 0)));
    QVERIFY(parents.contains(UaNodeId(5001, 1)));
    QVERIFY(std::is_sorted(parents.cbegin(), parents.cend()));
    // A failed dependent loses its nodes but keeps its place in the namespace table, so Top is
    // still found at index 4. The pumps count as modified, and the failure is traced like that of
    // a single import.
    QVERIFY(plainNamespaceNodes(2).isEmpty());
    QVERIFY(ModifiedNamespaces::instance()->isModified(2));
    QVERIFY(node(5001, 4));
    QVERIFY(trace.lines(0).contains(QStringLiteral("Could not import model file. Model %1 invalid.").arg(missing)));
}

QUORVELLE_TEST_MAIN(TestProjectUpdate)
#include "tst_projectupdate.moc"
