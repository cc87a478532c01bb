// Edits of a locked model's nodes in the window, on a project of two models
// over the sample with the sample's model locked: a rename and a new child
// row in the type's document, a declaration's document, Delete Node on a
// declaration, a reference and a node added below the type, Modify Node on a
// declaration. Each is refused or cannot be made, no model is marked and Save
// writes no file. Remove unreferenced nodes leaves the locked and the fixed
// models alone, lists what it would delete and asks first; Save keeps the
// shipped DI file as it is.

#include "codegenerator/mainwindow.h"
#include "codegenerator/mainwindowdialogs.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"

#include "addressspacecomparison.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddreference.h"
#include "dialogs/dialognodemanagement.h"
#include "documents/abstractnodedocument.h"
#include "hierarchyfixture.h"
#include "modaldriver.h"
#include "treefixture.h"
#include "views/uainformationmodel.h"
#include "project/modellocking.h"
#include "registryqueries.h"
#include "testmain.h"
#include "tracecapture.h"
#include "twomodelproject.h"
#include "usersettingsfile.h"
#include "windowfixture.h"
#include "widgets/fields/dialogwidgetbrowsenodeid.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetnodeid.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettype.h"
#include "widgets/values/dialogwidgetvalue2.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

using RegistryQueries::nodeNamed;

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Returns the first child with that browse name, or null when there is none or the parent itself
// is null. The guarded pointers in the list can have gone null and are skipped.
RoDidiNode* modelChildNamed(RoDidiNode* parent, const QString& name)
{
    for (const QPointer<RoDidiNode>& child : parent ? parent->modelChildren() : QList<QPointer<RoDidiNode>>()) {
        if (child && child->browseName().name() == name)
            return child.data();
    }
    return nullptr;
}

// Asks every namespace in ascending order. An empty list means no model is marked, and in a failed
// comparison the list shows which ones are.
QList<quint16> markedNamespaces()
{
    QList<quint16> marked;
    for (int ns = 0; ns < namespaceCount(); ++ns) {
        if (ModifiedNamespaces::instance()->isModified(quint16(ns)))
            marked.append(quint16(ns));
    }
    return marked;
}

} // namespace

// The window, the project and the lock are set up once, and the resulting files are kept as the
// state every refused edit must preserve. The slots run in the order they are declared: edits()
// makes no lasting change, so removeUnreferencedNodes() starts from the same state and is the only
// test that really alters a model. Commands are reached through select(), since they act on the
// current node of the tree.
class TestLockedEdits : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_project;
    // Empty until the project is prepared, which fills it with the program folder the test works
    // on.
    QString m_program;
    QString m_projectFolder;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<AskRecorder> m_ask;
    quint16 m_sample = 0;
    quint16 m_plant = 0;
    // File contents by path, taken after the last save of the setup; later saves are compared with
    // them.
    QMap<QString, QByteArray> m_files;

    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    // The node's row of the window's own tree, reached as a user opens the
    // rows from the top, made current.
    void select(RoDidiNode* node)
    {
        UaInformationModel* tree = WindowFixture::informationTree(m_window.get());
        QVERIFY(tree);
        QList<RoDidiNode*> chain{node};
        // The limit of 32 ends the climb if the references form a circle.
        while (chain.last()->nodeId() != ns0(StandardNodeIds::RootFolder) && chain.size() < 32) {
            RoDidiNode* parent = nullptr;
            for (const QPointer<UaReference>& reference : chain.last()->references()) {
                // A node's list holds references in both directions. Only one that targets the
                // node and is a child reference leads to a parent, and one whose source is the
                // node itself would lead nowhere.
                if (reference && reference->targetId() == chain.last()->nodeId() && reference->isChildReference()
                    && reference->source() && reference->source() != chain.last()) {
                    parent = reference->source().data();
                    break;
                }
            }
            QVERIFY(parent);
            chain.append(parent);
        }
        QModelIndex index;
        // Starts at size - 2 because the last entry, the root folder, has no row of its own: its
        // children sit under the invalid index. A chain of four is walked at 2, 1, 0. The counter
        // is signed, so a chain of one skips the loop.
        for (qsizetype i = chain.size() - 2; i >= 0; --i) {
            index = TreeFixture::childRow(*tree, index, chain.at(i)->displayName().text());
            QVERIFY2(index.isValid(), qPrintable(chain.at(i)->displayName().text()));
        }
        m_window->form()->tvInformationModel->setCurrentIndex(index);
        QCOMPARE(probe().currentNode(), node);
    }
    AbstractNodeDocument* document() const
    {
        return qobject_cast<AbstractNodeDocument*>(probe().nodeDocument());
    }
    // Looked up by name on each call instead of keeping a pointer between tests.
    RoDidiNode* type() const { return nodeNamed(m_sample, QStringLiteral("SpindleComponentsType")); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void edits_data();
    void edits();
    void removeUnreferencedNodes();
};

void TestLockedEdits::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    const QString build = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    m_project = TwoModelProject::prepare(build, m_folder.path(), m_program);
    QVERIFY(!m_project.isEmpty());
    m_projectFolder = QFileInfo(m_project).absolutePath();
    // The prepared folder, not the build's, so that the shipped models the test compares are those
    // of its own copy.
    setProgramFolder(m_program);
    setWindowDialogs(std::make_unique<MainWindowDialogs>());
    m_window = std::make_unique<MainWindow>();
    m_ask = std::make_unique<AskRecorder>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(m_window->loadProject(m_project));
    m_sample = quint16(namespaceIndex(QString::fromLatin1(TwoModelProject::SampleUri)));
    m_plant = quint16(namespaceIndex(QString::fromLatin1(TwoModelProject::PlantUri)));
    // Index 0 is the base namespace, so a value above 0 shows that the sample was found, and the
    // second part that the plant model comes after it.
    QVERIFY(m_sample > 0 && m_plant > m_sample);
    // plant.xml becomes plant.ua once; from then on every file stays.
    QVERIFY(m_window->session()->saveAll());
    // Locked only after the first save. The second save then writes whatever the lock changes in
    // the files, so that it is already part of the contents recorded next.
    QVERIFY(ModelLocking::instance()->lock(m_sample));
    QVERIFY(m_window->session()->saveAll());
    m_files = TwoModelProject::files(m_projectFolder, m_program);
    // Questions from loading and saving do not count for the tests.
    m_ask->asked.clear();
}

void TestLockedEdits::cleanupTestCase()
{
    if (m_window && m_window->session()->isProjectOpen())
        QVERIFY(m_window->session()->closeProject(false));
    m_ask.reset();
    m_window.reset();
    setWindowDialogs(nullptr);
    setProgramFolder(QString());
}

void TestLockedEdits::edits_data()
{
    QTest::addColumn<QString>("edit");
    // The string picks the branch in edits(). The last row, "modifyNode", is handled by the
    // closing else, so a new kind of edit needs a branch of its own before that one.
    QTest::newRow("rename the type in its document") << "rename";
    QTest::newRow("add a child row to the type in its document") << "childRow";
    QTest::newRow("change the value of a declaration in its document") << "value";
    QTest::newRow("Delete Node on a declaration of the type") << "delete";
    QTest::newRow("Add Reference: a component of the type in the open model") << "reference";
    QTest::newRow("Add Node (Advanced): a variable of the type in the open model") << "addNode";
    QTest::newRow("Modify Node (Advanced) on a declaration") << "modifyNode";
}

// Each row tries one edit and checks how it is refused. All rows then share the same ending: equal
// snapshots, no marked model, and a save that leaves every file as it was.
void TestLockedEdits::edits()
{
    QFETCH(QString, edit);
    RoDidiNode* spindle = type();
    QVERIFY(spindle);
    RoDidiNode* mode = modelChildNamed(spindle, QStringLiteral("OperatingMode"));
    QVERIFY(mode);
    // Covers every model, so a change that lands in the open one instead of the locked one is
    // noticed too.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    const QString sampleUri = QString::fromLatin1(TwoModelProject::SampleUri);
    m_ask->asked.clear();

    if (edit == QLatin1String("rename") || edit == QLatin1String("childRow")) {
        select(spindle);
        probe().sltModifyType();
        AbstractNodeDocument* shown = document();
        QVERIFY(shown);
        QCOMPARE(shown->node(), spindle);
        const NodeDocumentForm& f = shown->form();
        if (edit == QLatin1String("rename")) {
            QVERIFY(!f.name->isEnabled());
            // The keys are sent although the field is disabled; the snapshots at the end show that
            // the name stayed.
            QTest::keyClicks(f.name, QStringLiteral("Renamed"));
        } else {
            // Neither the table nor its trailing row takes a new child.
            QTreeView* children = f.childrenView;
            QVERIFY(!children->viewport()->isEnabled());
            QAbstractItemModel* rows = children->model();
            QVERIFY(rows);
            const QModelIndex root = children->rootIndex();
            const int count = rows->rowCount(root);
            // Without any row the loop below would check nothing and still pass.
            QVERIFY(count > 0);
            for (int row = 0; row < count; ++row)
                QVERIFY(!(rows->flags(rows->index(row, 0, root)) & Qt::ItemIsEnabled));
            QVERIFY(!f.referencesView->isEnabled());
        }
        // OK on a document that could not be edited must count as no change, so it is pressed here
        // rather than Cancel.
        QTest::mouseClick(shown->form().ok, Qt::LeftButton);
    } else if (edit == QLatin1String("value")) {
        select(mode);
        probe().sltModifyInstanceDeclaration();
        AbstractNodeDocument* shown = document();
        QVERIFY(shown);
        QCOMPARE(shown->node(), mode);
        // Both the value and the table of children are closed in the declaration's document, not
        // only in that of its type.
        QVERIFY(!shown->form().value->isEnabled());
        QVERIFY(!shown->form().childrenView->viewport()->isEnabled());
        QTest::mouseClick(shown->form().ok, Qt::LeftButton);
    } else if (edit == QLatin1String("delete")) {
        select(mode);
        m_window->sltDeleteNode();
        QCOMPARE(m_ask->asked.size(), 1);
        QCOMPARE(m_ask->asked.first().kind, QuestionKind::Warning);
        // The warning has to name the model whose lock stands in the way.
        QVERIFY(m_ask->asked.first().informativeText.contains(sampleUri));
    } else if (edit == QLatin1String("reference")) {
        // The target lies in the open model, so the refusal can only come from the locked model of
        // the type at the other end.
        RoDidiNode* line2 = nodeNamed(m_plant, QStringLiteral("Line2"));
        QVERIFY(line2);
        QString result;
        // Has to exist before the command runs: the dialog is modal and the command returns only
        // once it is closed. The function fills in the dialog from inside, copies the result line
        // while the dialog still exists, and rejects it so that the command can return.
        ModalDriver driver([&result, line2](QWidget* modal) {
            auto* dialog = qobject_cast<DialogAddReference*>(modal);
            if (!dialog)
                return;
            dialog->referenceTypeField()->setNodeId(ns0(StandardNodeIds::HasComponent));
            dialog->targetField()->setNodeId(line2->nodeId());
            QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
            result = dialog->resultLine()->text();
            dialog->reject();
        });
        select(spindle);
        probe().sltAddReference();
        // Shows that a modal window appeared at all; without it the empty result would be harder
        // to explain.
        QVERIFY(driver.ran());
        QCOMPARE(result, QStringLiteral("Failed: The model %1 is locked.").arg(sampleUri));
    } else if (edit == QLatin1String("addNode")) {
        QString result;
        // A lambda cannot capture a member by name, so the index is copied into a local first.
        const quint16 plant = m_plant;
        ModalDriver driver([&result, plant](QWidget* modal) {
            auto* dialog = qobject_cast<DialogNodeManagement*>(modal);
            if (!dialog)
                return;
            dialog->nodeClassField()->setNodeClass(RoDidiNode::Variable);
            dialog->referenceTypeField()->setNodeId(ns0(StandardNodeIds::HasComponent));
            dialog->typeDefinitionField()->setNodeId(ns0(StandardNodeIds::BaseDataVariableType));
            // The new node itself would belong to the open model. The refusal therefore rests on
            // the locked parent alone, as the expected message says.
            dialog->nodeIdField()->setNamespaceIndex(plant);
            QTest::keyClicks(dialog->browseNameField()->findChild<QLineEdit*>(), QStringLiteral("Bed"));
            QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
            result = dialog->resultLine()->text();
            dialog->reject();
        });
        select(spindle);
        probe().sltAddNode();
        QVERIFY(driver.ran());
        QCOMPARE(result, QStringLiteral("Failed: The model %1 of the parent is locked.").arg(sampleUri));
    } else {
        select(mode);
        probe().sltChangeNode();
        QCOMPARE(m_ask->asked.size(), 1);
        QCOMPARE(m_ask->asked.first().text, QStringLiteral("Node of a locked model selected"));
        QVERIFY(m_ask->asked.first().informativeText.contains(sampleUri));
    }

    // Nothing changed, nothing marked, nothing written.
    const AddressSpaceSnapshot after = snapshotWholeAddressSpace();
    QCOMPARE(after.nodes, before.nodes);
    QCOMPARE(after.references, before.references);
    QCOMPARE(markedNamespaces(), QList<quint16>());
    // The save must succeed and still leave the contents byte for byte as recorded.
    QVERIFY(m_window->session()->saveAll());
    QCOMPARE(TwoModelProject::files(m_projectFolder, m_program), m_files);
}

// The command is run twice, first with the default answer and then with Yes, so that the same
// loose node shows both that asking alone deletes nothing and that consent reaches only the open
// model.
void TestLockedEdits::removeUnreferencedNodes()
{
    // One unreferenced node in each: the open model, the locked one, and
    // DI, whose lock is fixed.
    const quint16 di = quint16(namespaceIndex(QStringLiteral("http://opcfoundation.org/UA/DI/")));
    QVERIFY(di > 0);
    // A fixed lock is one that cannot be taken off, in a model that cannot be edited.
    QVERIFY(!ModelLocking::instance()->canUnlock(di) && !ModelLocking::instance()->isModelEditable(di));
    // The fixture gives the node no parent, which makes it unreferenced. The same number 5999 can
    // serve in both models because the namespace is part of the id.
    RoDidiNode* loose = HierarchyFixture::node(RoDidiNode::Object, UaNodeId(5999u, m_plant), QStringLiteral("Loose"));
    // A guarded pointer turns null when its node is deleted, so it can be asked afterwards whether
    // the node is still there.
    const QPointer<RoDidiNode> plantNode = loose->selfGuard();
    const QPointer<RoDidiNode> lockedNode =
        HierarchyFixture::node(RoDidiNode::Object, UaNodeId(5999u, m_sample), QStringLiteral("LooseLocked"))->selfGuard();
    const QList<QPointer<RoDidiNode>> found = m_window->findUnreferencedNodes();
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first(), plantNode);
    // Counts the registry's entries in the DI namespace, in a lambda called on the spot so that
    // the result can be const. The same count is taken again after the deletion.
    const qsizetype diNodes = [di]() {
        qsizetype count = 0;
        const NodeRegistry& registry = nodeRegistry();
        for (auto it = registry.cbegin(); it != registry.cend(); ++it)
            count += it.key().namespaceIndex() == di ? 1 : 0;
        return count;
    }();

    // Listed, asked, and No (the default) deletes nothing.
    m_ask->asked.clear();
    TraceCapture trace;
    probe().sltRemoveUnreferencedNodes();
    // Comparing the whole filtered list proves that the locked node is not listed either. With
    // plant at index 5 the line reads "Unreferenced node Loose (5:5999)".
    QCOMPARE(trace.lines().filter(QStringLiteral("Unreferenced node")),
             QStringList{QStringLiteral("Unreferenced node Loose (%1:5999)").arg(m_plant)});
    QCOMPARE(m_ask->lines(), QStringList{QStringLiteral("Remove unreferenced nodes|Do you want to delete the 1 "
                                                        "unreferenced node(s) listed in the output window?||14000")});
    QCOMPARE(m_ask->asked.first().kind, QuestionKind::Question);
    QCOMPARE(m_ask->asked.first().defaultButton, int(AskButton::No));
    // No answer was scripted, so the default No applied and both nodes must have survived.
    QVERIFY(plantNode && lockedNode);

    // Yes: only the open model's node goes.
    m_ask->asked.clear();
    // Scripts the answer for the next question only after the run with the default has been
    // checked.
    m_ask->answers = {AskButton::Yes};
    probe().sltRemoveUnreferencedNodes();
    QCOMPARE(m_ask->asked.size(), 1);
    QVERIFY(!plantNode);
    QVERIFY(lockedNode);
    qsizetype diAfter = 0;
    const NodeRegistry& registry = nodeRegistry();
    for (auto it = registry.cbegin(); it != registry.cend(); ++it)
        diAfter += it.key().namespaceIndex() == di ? 1 : 0;
    QCOMPARE(diAfter, diNodes);
    // The deletion marks the open model and no other.
    QCOMPARE(markedNamespaces(), QList<quint16>{m_plant});

    // Save writes plant only: the locked model and the shipped DI file stay.
    QVERIFY(m_window->session()->saveAll());
    const QMap<QString, QByteArray> saved = TwoModelProject::files(m_projectFolder, m_program);
    // Goes through the recorded files, so one that has vanished since shows up as empty contents
    // and fails. The plant model and the project file are left out because this save may rewrite
    // them.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String("/plant.ua")) && !it.key().endsWith(QLatin1String(".vo2pro")))
            QCOMPARE(saved.value(it.key()), it.value());
    }
    const QString diFile = m_program + QStringLiteral("/models/Opc.Ua.Di.NodeSet2.ua");
    // Guards the comparison that follows: if the path were wrong, both lookups would give empty
    // contents and agree.
    QVERIFY(m_files.contains(diFile));
    QCOMPARE(saved.value(diFile), m_files.value(diFile));

    // A locked model is never marked, whatever asks for it.
    ModifiedNamespaces::instance()->setModified(QList<quint16>{m_sample, di});
    QCOMPARE(markedNamespaces(), QList<quint16>());
}

QUORVELLE_TEST_MAIN(TestLockedEdits)
#include "tst_lockededits.moc"
