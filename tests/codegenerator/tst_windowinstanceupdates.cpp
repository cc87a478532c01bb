// An edit of a type that reaches many instances, in a shown window over the
// sample project: the Output lines are painted with the next events, not each
// on its own; the update shows progress, writes every line and leaves the
// graphical view one page of the type's neighbours; and Cancel in the
// document that OK leaves open changes nothing and writes nothing.

#include "codegenerator/mainwindow.h"
#include "codegenerator/modelviewhost.h"
#include "codegenerator/outputedit.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeview.h"
#include "codegenerator/windowprogress.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "core/model/checkedreferences.h"
#include "core/model/hierarchyqueries.h"
#include "core/model/istantiator.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodefactory.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/standardnodeids.h"
#include "core/values/traceoutput.h"
#include "documentdriver.h"
#include "documents/modelnode.h"
#include "documents/modifynodedocument.h"
#include "documents/nodedocumentmodel.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "viewfixture.h"
#include "views/graphicsnode.h"
#include "views/modelview.h"
#include "views/uainformationmodel.h"
#include "windowfixture.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// Serves as the number of instances built, found again and reported in the output. It is far above
// the 12 items allowed in the graphical view, so a view that drew every instance would break that
// limit.
const int Instances = 150;

QString programFolderOfBuild()
{
    return QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    // Pass the viewport of a scrolling widget, since that is where its content is painted. Qt
    // drops the filter by itself when the counter is destroyed.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

// Counts text blocks, so a line holding the part twice still counts once.
int linesWith(const OutputEdit& output, const QString& part)
{
    int count = 0;
    for (QTextBlock block = output.document()->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(part))
            ++count;
    }
    return count;
}

} // namespace

// Every test gets a new shown window with the sample loaded and 150 instances of PumpType built
// directly in the model. The type is then edited through its document: openTypeDocument() brings
// it up, and addDeclaration() fills the trailing row and clicks OK. What follows is read from the
// Output text, the address space and the recorders for questions and progress.
class TestWindowInstanceUpdates : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<AskRecorder> m_ask;
    QPointer<RoDidiNode> m_type;
    quint16 m_ns = 0;

    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    OutputEdit* output() const { return probe().outputEdit(); }
    // Objects given to deleteLater() are not removed by a plain processEvents() call here, so
    // their deletion is forced. Without this, documents that have been replaced would linger.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // PumpType with a Mandatory Speed, and its instances below Objects.
    void buildInstances()
    {
        // The type gets 70000 and Speed 70001 as ids; the ids of the instances are left to the
        // Istantiator.
        quint32 next = 70000;
        RoDidiNode* type = createNode(RoDidiNode::ObjectType, UaNodeId(next++, m_ns));
        type->setBrowseName(UaQualifiedName(QStringLiteral("PumpType"), m_ns));
        type->setDisplayName(UaLocalizedText(QStringLiteral("PumpType"), QString()));
        addReferenceChecked(findNode(ns0(StandardNodeIds::BaseObjectType)), type, StandardIds::hasSubtype());
        RoDidiNode* speed = createNode(RoDidiNode::Variable, UaNodeId(next++, m_ns));
        speed->setBrowseName(UaQualifiedName(QStringLiteral("Speed"), m_ns));
        speed->setDisplayName(UaLocalizedText(QStringLiteral("Speed"), QString()));
        addReferenceChecked(type, speed, StandardIds::hasComponent());
        addReferenceChecked(speed, findNode(ns0(StandardNodeIds::BaseDataVariableType)),
                            StandardIds::hasTypeDefinition());
        addReferenceChecked(speed, findNode(ns0(StandardNodeIds::ModellingRule_Mandatory)),
                            StandardIds::hasModellingRule());
        speed->setModelParent(type);
        speed->setDataType(ns0(StandardNodeIds::Double));
        // The type must be complete by now, with Speed and its Mandatory rule attached, because
        // instances receive their children from the type's declarations when they are created.
        Istantiator istantiator;
        for (int i = 0; i < Instances; ++i) {
            RoDidiNode* pump = istantiator.createInstance(findNode(ns0(StandardNodeIds::ObjectsFolder)),
                                                          type->nodeId(), m_ns, false, StandardIds::organizes());
            QVERIFY(pump);
        }
        m_type = guardOf(type);
        // Taking the set of modified namespaces also empties it, so building the nodes does not
        // count as a change made by the test.
        ModifiedNamespaces::instance()->takeModified();
    }

    // The type's document in the types view, as "Modify Type" on its row
    // shows it.
    ModifyNodeDocument* openTypeDocument()
    {
        UaInformationModel* tree = WindowFixture::informationTree(m_window.get());
        if (!tree)
            return nullptr;
        const QModelIndex row = TreeFixture::pathRow(*tree, QStringLiteral("Types/ObjectTypes/BaseObjectType/PumpType"));
        if (!row.isValid())
            return nullptr;
        // The row is made current before the switch, because the types view opens the document of
        // the current node. A missing tree or row, or a document of another kind, gives null.
        m_window->form()->tvInformationModel->setCurrentIndex(row);
        probe().sltViewTypes();
        return qobject_cast<ModifyNodeDocument*>(probe().nodeDocument());
    }

    // A Mandatory Double Variable typed into the trailing row, and OK.
    bool addDeclaration(ModifyNodeDocument* document, const QString& name)
    {
        // The last child of the model is the blank row in which a user enters a new declaration.
        auto* model = qobject_cast<NodeDocumentModel*>(document->childModel());
        auto* row = model ? dynamic_cast<ModelNode*>(model->childNodes().last()) : nullptr;
        if (!row)
            return false;
        row->setNodeClass(RoDidiNode::Variable);
        row->setName(name, model);
        row->setTypeDefinition(ns0(StandardNodeIds::BaseDataVariableType));
        row->setDataType(ns0(StandardNodeIds::Double));
        row->setModellingRule(ns0(StandardNodeIds::ModellingRule_Mandatory));
        row->setReferenceType(ns0(StandardNodeIds::HasComponent));
        // Puts a new blank row at the end, so that the filled one is no longer the trailing row.
        model->insertRootChild(new ModelNode(RoDidiNode::ObjectType, m_ns, false), model->childCount());
        // The row was filled through its setters and not through the view's editors, so the model
        // is marked as modified here before OK is clicked.
        model->setModified(true);
        QTest::mouseClick(document->form().ok, Qt::LeftButton);
        // OK may replace the document, and this deletes the old one. Callers must not use their
        // document pointer afterwards but ask the probe for the current one.
        flushDeletes();
        return true;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void outputLinesArePaintedWithTheNextEvents();
    void typeEditReachesEveryInstanceWithProgress();
    void cancelAfterOkChangesNothing();
};

void TestWindowInstanceUpdates::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    setProgramFolder(programFolderOfBuild());
    // Each progress dialog comes up at once, however short the work.
    WindowProgress::setShowAfter(0);
}

void TestWindowInstanceUpdates::cleanupTestCase()
{
    // The setting is static and outlives the windows, so it is put back once the tests are done.
    WindowProgress::setShowAfter(200);
    setProgramFolder(QString());
}

void TestWindowInstanceUpdates::init()
{
    m_window = std::make_unique<MainWindow>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // After the window, whose own handler it replaces.
    m_ask = std::make_unique<AskRecorder>();
    const QString project = WindowFixture::copySample(programFolderOfBuild(), m_folder, QTest::currentTestFunction());
    QVERIFY(m_window->loadProject(project));
    // The index is known only after loading, and buildInstances() needs it for every node it
    // makes.
    m_ns = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
    buildInstances();
    // Loading and building may have written lines; the tests count only what comes after this.
    output()->clear();
}

void TestWindowInstanceUpdates::cleanup()
{
    if (m_window && m_window->session()->isProjectOpen())
        QVERIFY(m_window->session()->closeProject(false));
    // The window goes first, so a question asked while it is torn down still meets the recorder
    // and does not wait for a user.
    m_window.reset();
    m_ask.reset();
    flushDeletes();
}

void TestWindowInstanceUpdates::outputLinesArePaintedWithTheNextEvents()
{
    // Lets paints still pending from showing the window happen now, so that they are not counted
    // below.
    QCoreApplication::processEvents();
    QVERIFY(output()->isVisible());
    PaintCounter counter(output()->viewport());
    for (int i = 0; i < 50; ++i)
        tracePrintLine(QStringLiteral("line %1").arg(i), 1);
    // Written at once, painted once the events run.
    QCOMPARE(linesWith(*output(), QStringLiteral("line ")), 50);
    // No events have run since the counter was installed. A paint here would mean that writing a
    // line repaints the widget at once.
    QCOMPARE(counter.paints, 0);
    QTRY_VERIFY(counter.paints > 0);
    // The limit leaves room for a few repaints while staying far below one for each of the 50
    // lines.
    QVERIFY(counter.paints < 5);
}

void TestWindowInstanceUpdates::typeEditReachesEveryInstanceWithProgress()
{
    ModifyNodeDocument* document = openTypeDocument();
    QVERIFY(document);
    ProgressWatch progress;
    QVERIFY(addDeclaration(document, QStringLiteral("Pressure")));
    // Exactly one progress dialog for the whole update, not one for each instance.
    QCOMPARE(progress.titles, QStringList{QStringLiteral("Updating instances")});

    const QList<RoDidiNode*> instances = Istantiator::instancesOfType(m_type);
    QCOMPARE(instances.size(), Instances);
    for (RoDidiNode* instance : instances)
        QVERIFY(findModelChildByPath(instance, {UaQualifiedName(QStringLiteral("Pressure"), m_ns)}));
    // Together with the loop below this pins the report down: 150 lines in total and exactly one
    // for each instance, so none is left out or reported twice.
    QCOMPARE(linesWith(*output(), QStringLiteral("by modifying type")), Instances);
    for (RoDidiNode* instance : instances) {
        const QString line = QStringLiteral("%1 (%2) modified")
                                 .arg(instance->displayName().text(), instance->nodeId().toShortString());
        // The line names the instance by display name and node id; the id keeps apart instances
        // whose names are alike.
        QVERIFY2(linesWith(*output(), line) == 1, qPrintable(line));
    }
    // The graphical view shows one page of the type's neighbours.
    auto* host = qobject_cast<ModelViewHost*>(probe().modelView());
    QVERIFY(host);
    ModelView* view = host->view();
    QVERIFY(view->graphicsNode(m_type->nodeId()));
    QVERIFY(ViewFixture::itemCount(view->scene(), GraphicsNode::Type) <= 12);
    // The update must run through without asking the user anything.
    QVERIFY(m_ask->asked.isEmpty());
}

void TestWindowInstanceUpdates::cancelAfterOkChangesNothing()
{
    ModifyNodeDocument* document = openTypeDocument();
    QVERIFY(document);
    QVERIFY(addDeclaration(document, QStringLiteral("Pressure")));
    // OK in the types view shows the type's document again.
    auto* again = qobject_cast<ModifyNodeDocument*>(probe().nodeDocument());
    QVERIFY(again);
    QCOMPARE(again->node(), m_type.data());
    // Work that OK left in the event queue is finished here, so that it cannot be mistaken for an
    // effect of Cancel.
    QCoreApplication::processEvents();

    // From here to the click the starting point is set: modified namespaces emptied, models
    // exported, address space captured, and output and questions cleared. Everything compared
    // below is measured against this state.
    ModifiedNamespaces::instance()->takeModified();
    const QByteArray exported = DocumentDriver::exportedModels();
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    output()->clear();
    m_ask->asked.clear();
    ProgressWatch progress;
    QTest::mouseClick(again->form().cancel, Qt::LeftButton);
    // Deferred deletions and queued events run before the checks, so late effects of Cancel are
    // caught as well.
    flushDeletes();
    QCoreApplication::processEvents();
    QCOMPARE(output()->toPlainText(), QString());
    QCOMPARE(progress.titles, QStringList());
    QVERIFY2(m_ask->asked.isEmpty(), qPrintable(m_ask->lines().join(QLatin1Char('\n'))));

    const QStringList differences = compareSnapshots(before, snapshotWholeAddressSpace());
    // A failure prints the first ten differences at most, since a change to the type could touch
    // all 150 instances.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 10).join(QLatin1Char('\n'))));
    // Compares the exported bytes too, which covers what would be written to the model files and
    // not only the nodes in memory.
    QVERIFY(DocumentDriver::exportedModels() == exported);
    QVERIFY(ModifiedNamespaces::instance()->takeModified().isEmpty());
    QCOMPARE(m_window->viewMode(), int(MainWindow::TypesView));
}

QUORVELLE_TEST_MAIN(TestWindowInstanceUpdates)
#include "tst_windowinstanceupdates.moc"
