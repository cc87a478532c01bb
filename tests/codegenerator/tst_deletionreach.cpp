// Delete Node in the window on a project of two models over the sample: a
// node another model organizes, a ReferenceType another model uses, the
// sample's enumeration used by a structure field, its structure used by
// variables, a Method with arguments and instance copies, and a declaration
// whose deletion reaches instances. The question names what else changes,
// with counts; Cancel leaves every file as it was; after Yes, Save and a
// reload nothing dangles and the load repairs nothing.

#include "codegenerator/mainwindow.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"

#include "addressspacecomparison.h"
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/extensionobjectvalues.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaargument.h"
#include "core/values/uaextensionobject.h"
#include "hierarchyfixture.h"
#include "nodetreemodel.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "registryqueries.h"
#include "testmain.h"
#include "tracecapture.h"
#include "twomodelproject.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using RegistryQueries::nodeNamed;

namespace {

// Namespace 0 is the one of the OPC UA base model, where the standard ids live.
UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

QString programFolderOfBuild()
{
    return QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
}

} // namespace

// Window, scripted dialogs and recorded questions come from the base class. A row goes through
// prepare, build, reload, Cancel, Yes and reload again on its own copy of the project, so no row
// sees what another deleted.
class TestDeletionReach : public ScriptedWindowTest
{
    Q_OBJECT

private:
    // Shared by all rows, which use a subfolder each, named after their kind.
    QTemporaryDir m_folder;
    QString m_project;
    // Filled in by TwoModelProject::prepare() and used as the program folder, so the standard
    // models a row works with lie there.
    QString m_program;
    // Namespace indexes as of the last open(). They are read again after each load, because they
    // belong to the loaded address space and not to the file.
    quint16 m_sample = 0;
    quint16 m_plant = 0;

    bool open(TraceCapture* trace = nullptr);
    // Hands the repair lines back through a parameter, because QVERIFY returns without a value and
    // so needs a void function.
    void reopen(QStringList& repairs);
    void buildCrossModelNodes();
    void select(RoDidiNode* node);
    RoDidiNode* rowNode(const QString& kind) const;

private slots:
    void initTestCase();
    void cleanup();
    void deletion_data();
    void deletion();
};

void TestDeletionReach::initTestCase()
{
    // The window would otherwise read and write the settings of the user running the test. A
    // config directory set from outside is accepted instead.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    NodeTreeModel::installReader();
}

// Runs after each row, also after one that failed halfway. The window is closed first, while the
// program folder it worked with is still set.
void TestDeletionReach::cleanup()
{
    QVERIFY(closeWindow());
    setProgramFolder(QString());
}

bool TestDeletionReach::open(TraceCapture* trace)
{
    Q_UNUSED(trace);
    if (!m_window->loadProject(m_project))
        return false;
    m_sample = quint16(namespaceIndex(QString::fromLatin1(TwoModelProject::SampleUri)));
    m_plant = quint16(namespaceIndex(QString::fromLatin1(TwoModelProject::PlantUri)));
    m_window->setInformationModel(new NodeTreeModel);
    // Takes away the marks left by loading, so that later questions about modified namespaces
    // concern only what the test did.
    ModifiedNamespaces::instance()->takeModified();
    // Plant builds on the sample, so its namespace has to come after it, and 0 belongs to the base
    // model.
    return m_sample > 0 && m_plant > m_sample;
}

void TestDeletionReach::reopen(QStringList& repairs)
{
    QVERIFY(m_window->session()->saveAll());
    QVERIFY(m_window->session()->closeProject(false));
    // Created after closing and before opening, so it holds the lines of this load alone.
    TraceCapture trace;
    QVERIFY(open());
    repairs = TwoModelProject::repairLines(trace);
}

// What the sample lacks: a folder of the sample that plant organizes, a
// ReferenceType of the sample that plant uses, and a type of the sample with
// a Method and its arguments, with an instance in plant.
void TestDeletionReach::buildCrossModelNodes()
{
    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    RoDidiNode* line1 = nodeNamed(m_plant, QStringLiteral("Line1"));
    RoDidiNode* line2 = nodeNamed(m_plant, QStringLiteral("Line2"));
    QVERIFY(objects && line1 && line2);

    // Doser1 belongs to the sample and hangs below the Objects folder. The second link, from Line1
    // of plant, is the single reference that the "referenced" row expects to be counted for the
    // plant model.
    RoDidiNode* doser1 = HierarchyFixture::node(RoDidiNode::Object, UaNodeId(5901u, m_sample), QStringLiteral("Doser1"));
    doser1->setTypeDefinitionId(ns0(StandardNodeIds::FolderType));
    HierarchyFixture::link(objects, doser1, StandardIds::organizes());
    HierarchyFixture::link(line1, doser1, StandardIds::organizes());

    // One reference of this type joins Line1 and Line2. Both ends are nodes of plant while the
    // type is the sample's, and this gives the count of 1 in the "referenceType" row.
    RoDidiNode* feedsInto = HierarchyFixture::node(RoDidiNode::ReferenceType, UaNodeId(4901u, m_sample),
                                                   QStringLiteral("FeedsInto"));
    HierarchyFixture::addSubtype(findNode(ns0(StandardNodeIds::NonHierarchicalReferences)), feedsInto);
    HierarchyFixture::link(line1, line2, feedsInto->nodeId());

    RoDidiNode* type = HierarchyFixture::node(RoDidiNode::ObjectType, UaNodeId(1901u, m_sample),
                                              QStringLiteral("DoserType"));
    HierarchyFixture::addSubtype(findNode(ns0(StandardNodeIds::BaseObjectType)), type);
    // Mandatory, so that making an instance of DoserType copies the Method.
    RoDidiNode* dose = HierarchyFixture::declare(type, RoDidiNode::Method, UaNodeId(7901u, m_sample),
                                                 QStringLiteral("Dose"), StandardIds::hasComponent(), UaNodeId(),
                                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
    RoDidiNode* arguments = HierarchyFixture::declare(dose, RoDidiNode::Variable, UaNodeId(6901u, m_sample),
                                                      QStringLiteral("InputArguments"), StandardIds::hasProperty(),
                                                      ns0(StandardNodeIds::PropertyType),
                                                      ns0(StandardNodeIds::ModellingRule_Mandatory));
    arguments->setDataType(ns0(StandardNodeIds::Argument));
    // Rank 1 is an array of one dimension, and its length 1 matches the single argument set below.
    // The -1 in that argument makes Amount itself a scalar.
    arguments->setValueRank(1);
    arguments->setArrayDimensions({1});
    const UaArgument amount(QStringLiteral("Amount"), UaLocalizedText(QStringLiteral("litres"), QString()),
                            ns0(StandardNodeIds::Double), -1, {});
    arguments->setValue(extensionObjectArrayValue({UaExtensionObject(amount)}));

    RoDidiNode* doser2 = HierarchyFixture::node(RoDidiNode::Object, UaNodeId(5902u, m_plant), QStringLiteral("Doser2"));
    HierarchyFixture::link(line2, doser2, StandardIds::organizes());
    // The type reference has to be there before the type's declarations are copied to Doser2.
    HierarchyFixture::link(doser2, type, StandardIds::hasTypeDefinition());
    Istantiator istantiator;
    istantiator.setTypeDefinition(doser2, type->nodeId(), false, {});
    // The one child is the copy of Dose. Without it the "method" row would have no instance to
    // reach.
    QCOMPARE(doser2->modelChildren().size(), 1);
    // The nodes were put into the address space directly and not through the window, so both
    // models are marked by hand for the save in reopen().
    ModifiedNamespaces::instance()->setModified(QList<quint16>{m_sample, m_plant});
}

// The delete slot takes no node and works on the selection, so the node has to be current in the
// tree model that open() installed.
void TestDeletionReach::select(RoDidiNode* node)
{
    auto* tree = qobject_cast<NodeTreeModel*>(WindowProbe(m_window.get()).informationModel());
    QVERIFY(tree);
    m_window->form()->tvInformationModel->setCurrentIndex(tree->add(node));
}

// Looks the node up again on each call, because pointers from before a reload are no longer valid.
// Nodes made by buildCrossModelNodes() are found by their ids, those of the sample by name.
// Returns null when nothing is found.
RoDidiNode* TestDeletionReach::rowNode(const QString& kind) const
{
    if (kind == QLatin1String("referenced"))
        return findNode(UaNodeId(5901u, m_sample));
    if (kind == QLatin1String("referenceType"))
        return findNode(UaNodeId(4901u, m_sample));
    if (kind == QLatin1String("enumeration"))
        return nodeNamed(m_sample, QStringLiteral("OperatingModeEnumeration"));
    if (kind == QLatin1String("structure"))
        return nodeNamed(m_sample, QStringLiteral("SpindleSettingsDataType"));
    if (kind == QLatin1String("method"))
        return findNode(UaNodeId(7901u, m_sample));
    // The OperatingMode declaration of SpindleComponentsType.
    RoDidiNode* type = nodeNamed(m_sample, QStringLiteral("SpindleComponentsType"));
    // A missing type gives an empty list, so the loop is skipped and the result is null instead of
    // a crash.
    for (const QPointer<RoDidiNode>& child : type ? type->modelChildren() : QList<QPointer<RoDidiNode>>()) {
        if (child && child->browseName().name() == QLatin1String("OperatingMode"))
            return child.data();
    }
    return nullptr;
}

void TestDeletionReach::deletion_data()
{
    QTest::addColumn<QString>("kind");
    // The parts of the question in the order in which it names them. They are joined with "; " and
    // compared as a whole, so a part too many or in another place fails.
    QTest::addColumn<QStringList>("changes");
    const QString plant = QString::fromLatin1(TwoModelProject::PlantUri);
    QTest::newRow("a node another model organizes")
        << "referenced" << QStringList{QStringLiteral("References held by the model %1 deleted: 1").arg(plant)};
    QTest::newRow("a ReferenceType another model uses")
        << "referenceType" << QStringList{QStringLiteral("References of its ReferenceType deleted: 1")};
    QTest::newRow("an enumeration used by a structure field")
        << "enumeration"
        << QStringList{QStringLiteral("Nodes deleted with it: 1"), QStringLiteral("Values cleared: 1"),
                       QStringLiteral("Variables given BaseDataType: 4"),
                       QStringLiteral("Structure fields given BaseDataType: 2")};
    QTest::newRow("a structure used by variables")
        << "structure"
        << QStringList{QStringLiteral("Variables given BaseDataType: 4"),
                       QStringLiteral("Structure fields given BaseDataType: 2")};
    // With Dose goes its InputArguments, 1 node. Doser2 has copies of both, which makes 2 instance
    // nodes.
    QTest::newRow("a Method with arguments and a copy in another model")
        << "method"
        << QStringList{QStringLiteral("Nodes deleted with it: 1"), QStringLiteral("Instance nodes made from it deleted: 2")};
    QTest::newRow("a declaration whose deletion reaches instances")
        << "declaration" << QStringList{QStringLiteral("Instance nodes made from it deleted: 3")};
}

void TestDeletionReach::deletion()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, changes);
    m_project = TwoModelProject::prepare(programFolderOfBuild(), m_folder.filePath(kind), m_program);
    QVERIFY(!m_project.isEmpty());
    // Set before the window is made and the project loaded, so that both use the row's own program
    // folder.
    setProgramFolder(m_program);
    makeWindow();
    QVERIFY(open());
    buildCrossModelNodes();
    QStringList repairs;
    // Saving and loading once puts the added nodes in the state any stored model has. The two
    // checks that follow show that project free of repairs and dangling references, so whatever
    // turns up later comes from the deletion.
    reopen(repairs);
    QCOMPARE(repairs, QStringList());
    QCOMPARE(RegistryQueries::danglingReferences(), QStringList());

    // The first load's note about converting plant.xml is no concern here.
    m_ask->asked.clear();
    RoDidiNode* doomed = rowNode(kind);
    QVERIFY(doomed);
    // Kept as an id, because the pointer is of no use once the node is deleted or the project
    // reloaded.
    const UaNodeId doomedId = doomed->nodeId();
    const QString projectFolder = QFileInfo(m_project).absolutePath();
    // Taken after the save in reopen(), so the files already hold the added nodes.
    const QMap<QString, QByteArray> files = TwoModelProject::files(projectFolder, m_program);
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();

    // Cancel: asked with what else changes, nothing changed or written.
    select(doomed);
    m_window->sltDeleteNode();
    // No answer is scripted yet and the dialog counts as declined. Comparing the whole list of
    // calls also shows that the question came exactly once.
    QCOMPARE(dialogs().calls, QStringList{QStringLiteral("deleteReferencedNodes ") + changes.join(QStringLiteral("; "))});
    const AddressSpaceSnapshot after = snapshotWholeAddressSpace();
    QCOMPARE(after.nodes, before.nodes);
    QCOMPARE(after.references, before.references);
    // Starts at 0 so that the base model is covered too: a canceled deletion must not mark any
    // model.
    for (quint16 ns = 0; ns < quint16(namespaceCount()); ++ns)
        QVERIFY(!ModifiedNamespaces::instance()->isModified(ns));
    // Saving after Cancel must leave the same bytes in the files, which would also reveal a change
    // that was never marked.
    QVERIFY(m_window->session()->saveAll());
    QCOMPARE(TwoModelProject::files(projectFolder, m_program), files);

    // Yes, Save, reload: nothing names what went.
    dialogs().answers.insert(QStringLiteral("deleteReferencedNodes"), true);
    // Fetched by id again, as the node is still there after Cancel.
    select(findNode(doomedId));
    m_window->sltDeleteNode();
    QVERIFY(!findNode(doomedId));
    // The deletion was confirmed in its own dialog, and nothing further may be asked or reported.
    QCOMPARE(m_ask->lines(), QStringList());
    reopen(repairs);
    QCOMPARE(repairs, QStringList());
    QCOMPARE(RegistryQueries::danglingReferences(), QStringList());
    // Asked once more after the reload: a node gone from memory but still in the saved file would
    // be back now.
    QVERIFY(!findNode(doomedId));
    // The standard models are as the program ships them.
    const QMap<QString, QByteArray> saved = TwoModelProject::files(projectFolder, m_program);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Files of the project are expected to differ after the deletion, so only those below the
        // program folder are compared. One that vanished reads as empty and fails too.
        if (it.key().startsWith(m_program))
            QCOMPARE(saved.value(it.key()), it.value());
    }
}

QUORVELLE_TEST_MAIN(TestDeletionReach)
#include "tst_deletionreach.moc"
