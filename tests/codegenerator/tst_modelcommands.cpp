// The window's commands on whole models over the sample project (base model
// and DI as base models; Machinery and the sample's own model above them):
// removing and compressing with dependents, updating from a file, the save
// questions before a close, the exports and their file names, and the search
// for nodes the Root does not reach.

#include "codegenerator/mainwindow.h"
#include "codegenerator/projectsession.h"
#include "codegenerator/treeviewproject.h"

#include "core/model/encodingnodes.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "formats/nodeset/xmlschemas.h"
#include "formats/nodeset/xmlvalidation.h"
#include "hierarchyfixture.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "tracecapture.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const UaNodeId Objects(85u, 0);
const UaNodeId FolderType(61u, 0);

QString programFolderOfBuild()
{
    return QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
}

// Gives an empty array for a file that is missing or cannot be opened, so a comparison of two
// results proves something only if one is known to have bytes.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Drives the window's slots through probe() with scripted dialogs. A test queues the buttons to
// press in m_ask->answers and reads the questions put to the user from m_ask->asked; dialogs()
// holds the other dialogs' answers and records their calls. Each test function or data row has its
// own window and its own copy of the sample project, loaded by init(), so it may change models and
// files freely. In that project namespace 1 is DI, 2 Machinery and 3 the sample's own model.
class TestModelCommands : public ScriptedWindowTest
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_projectFolder;
    // Next numeric id for a node made by a test. It only grows and is not reset by init(), so ids
    // do not repeat within a run, and m_next - 1 is the id given last.
    quint32 m_next = 91000;

    ProjectModel* project() const { return MainWindow::currentProject(); }
    // The namespace index serves as position in the list of models, so a new model has to be
    // appended in step with addNamespace(), and ns must be below the number of models.
    ProjectModelNodeModel* entry(int ns) const { return project()->models().at(ns); }

    void selectModel(int ns)
    {
        const QModelIndex models = project()->modelsIndex();
        m_window->form()->tvProject->setCurrentIndex(project()->index(ns, 0, models));
        // Confirms that the selection reached the window, since the commands act on the current
        // entry. A QCOMPARE in a helper returns only from the helper: the failure is recorded, but
        // the calling test goes on.
        QCOMPARE(probe().currentModelEntry(), entry(ns));
    }

    // Makes an object of type FolderType with a fresh id, by default in the sample's namespace 3.
    // With a null parent no reference leads to it, which is how unreferencedNodes() gets its
    // orphans.
    RoDidiNode* folder(const QString& name, RoDidiNode* parent, quint16 ns = 3)
    {
        RoDidiNode* node = HierarchyFixture::node(RoDidiNode::Object, UaNodeId(m_next++, ns), name);
        node->setTypeDefinitionId(FolderType);
        if (parent)
            HierarchyFixture::link(parent, node, StandardIds::organizes());
        return node;
    }

    // A regular file where a folder is expected, so that writing below it
    // fails whoever runs the test.
    QString blockedPath(const QString& name)
    {
        // Made once in each project copy. For "Plant.ua" the result is blocker/Plant.ua below the
        // project folder, a path that cannot be created because blocker is a file.
        const QString blocker = m_projectFolder + QStringLiteral("/blocker");
        QFile file(blocker);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write("not a folder");
        return blocker + QLatin1Char('/') + name;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void removeIsBlockedByDependents_data();
    void removeIsBlockedByDependents();
    void compressLooksAtLockedDependents_data();
    void compressLooksAtLockedDependents();
    void externalUpdate();
    void closeQuestions_data();
    void closeQuestions();
    void failedCloseSaveKeepsEverything();
    void xmlEntryIsSavedAsBinary();
    void exportNames_data();
    void exportNames();
    void failedExportKeepsTheOldFile();
    void unreferencedNodes();
    void methodTypeDefinitionsAreRemoved();
    void addDocumentation_data();
    void addDocumentation();
};

void TestModelCommands::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    QVERIFY(m_folder.isValid());
    setProgramFolder(programFolderOfBuild());
}

void TestModelCommands::init()
{
    makeWindow();
    // The copy is named after the test function and the data row, spaces turned into underscores,
    // so rows do not share files. Without a data row the tag is empty and the name just ends in a
    // hyphen, as in "externalUpdate-".
    const QString name = QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-')
                         + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString file = WindowFixture::copySample(programFolderOfBuild(), m_folder, name);
    m_projectFolder = QFileInfo(file).absolutePath();
    QVERIFY(m_window->loadProject(file));
    for (int i = 0; i < 2; ++i)
        project()->markAsBaseModel(entry(i));
    // Empties the set of modified namespaces, and the next line the list of questions, so that a
    // test sees just the marks and questions it causes itself.
    ModifiedNamespaces::instance()->takeModified();
    m_ask->asked.clear();
}

void TestModelCommands::cleanup()
{
    QVERIFY(closeWindow());
}

void TestModelCommands::removeIsBlockedByDependents_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("No prints nothing") << int(AskButton::No);
    QTest::newRow("Yes prints the dependencies") << int(AskButton::Yes);
}

void TestModelCommands::removeIsBlockedByDependents()
{
    QFETCH(int, answer);
    selectModel(1);
    const int before = namespaceCount();
    m_ask->answers = {answer};
    TraceCapture trace;
    probe().sltRemoveModel();
    // lines() joins the parts of a question with bars: title, text, an empty part and the offered
    // buttons as a hexadecimal number, hence base 16 in arg().
    QCOMPARE(m_ask->lines(), QStringList{QStringLiteral("Cannot remove model.|Model is used by other models with higher "
                                                        "NamespaceIndex. Do you want to print the dependencies?||%1")
                                             .arg(AskButton::Yes | AskButton::No, 0, 16)});
    QCOMPARE(m_ask->asked.first().defaultButton, int(AskButton::No));
    QVERIFY(trace.lines(1).contains(
        QStringLiteral("Cannot remove model. Model is used by other models with higher NamespaceIndex.")));
    // The refusal is traced for both answers, the list of dependent nodes after Yes alone.
    const bool printed = !trace.lines(1).filter(QStringLiteral("Nodes base on nodes in namespace 1")).isEmpty();
    QCOMPARE(printed, answer == AskButton::Yes);
    QCOMPARE(namespaceCount(), before);
    QCOMPARE(project()->models().size(), before);
}

void TestModelCommands::compressLooksAtLockedDependents_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("lockSample");
    // Also steers the test: empty means that compressing is allowed, "Cannot compress model." has
    // the test build a locked model above the sample's, and "Model is locked" is expected when the
    // selected model itself is locked.
    QTest::addColumn<QString>("refusal");
    // A locked model is never renumbered, whatever lies above it.
    QTest::newRow("DI: locked itself") << 1 << false << "Model is locked";
    QTest::newRow("Machinery: locked itself, the sample model above it is not") << 2 << false << "Model is locked";
    QTest::newRow("the sample model: nothing above it") << 3 << false << "";
    QTest::newRow("the sample model, locked") << 3 << true << "Model is locked";
    QTest::newRow("the sample model: a locked model above it uses it") << 3 << false << "Cannot compress model.";
}

void TestModelCommands::compressLooksAtLockedDependents()
{
    QFETCH(int, model);
    QFETCH(bool, lockSample);
    QFETCH(QString, refusal);
    if (lockSample)
        QVERIFY(ModelLocking::instance()->lock(3));
    const bool dependent = refusal == QLatin1String("Cannot compress model.");
    if (dependent) {
        // A model above the sample's whose folder the sample's folder holds.
        const QString above = QStringLiteral("http://example.org/above/");
        // The namespace comes first and the entry is appended after it. With namespaces 0 to 3
        // taken, both the index and the position in the list are 4, as entry() needs.
        const quint16 ns = quint16(addNamespace(above));
        project()->appendModel(
            new ProjectModelNodeModel(QStringLiteral("above"), m_projectFolder + QStringLiteral("/above.ua"), above));
        // Objects organizes Below in namespace 3, and Below organizes Above in the new namespace.
        // This reference across the two models is what makes the upper one a user of the sample's.
        folder(QStringLiteral("Above"), folder(QStringLiteral("Below"), findNode(Objects)), ns);
        QVERIFY(ModelLocking::instance()->lock(ns));
    }
    selectModel(model);
    probe().sltCompress();
    const bool allowed = refusal.isEmpty();
    QCOMPARE(dialogs().calls, allowed ? QStringList{QStringLiteral("compress %1").arg(model)} : QStringList());
    QCOMPARE(m_ask->asked.size(), allowed ? 0 : 1);
    if (dependent) {
        QCOMPARE(m_ask->asked.first().title, refusal);
    } else if (!allowed) {
        QCOMPARE(m_ask->asked.first().text, refusal);
        QVERIFY(m_ask->asked.first().informativeText.contains(entry(model)->namespaceUri()));
    }
}

// Runs one command four times in the same window, each time one step further: refused at the first
// question, cancelled at the save question, stopped by a failing save, and carried out. The steps
// build on each other; for instance, the mark on namespace 3 set for the second is still there for
// the third and fourth.
void TestModelCommands::externalUpdate()
{
    selectModel(1);
    const QString diFile = entry(1)->fileName();
    const qsizetype diNodes = plainNamespaceNodes(1).size();

    // No ends it at the first question.
    m_ask->answers = {AskButton::No};
    TraceCapture trace;
    probe().sltExternalUpdate();
    QCOMPARE(m_ask->asked.size(), 1);
    QCOMPARE(m_ask->asked.first().title, QStringLiteral("Model dependencies"));
    QVERIFY(m_ask->asked.first().text.startsWith(QStringLiteral("Model is dependent on models\n- 2 (")));
    QVERIFY(m_ask->asked.first().text.endsWith(
        QStringLiteral("\nDo you want to update the model und reload the other models?")));
    QVERIFY(dialogs().calls.isEmpty());

    // Cancel at the save question of a modified dependent.
    ModifiedNamespaces::instance()->setModified(3);
    m_ask->asked.clear();
    m_ask->answers = {AskButton::Yes, AskButton::Cancel};
    probe().sltExternalUpdate();
    QCOMPARE(m_ask->asked.size(), 2);
    QCOMPARE(m_ask->asked.at(1).title, QStringLiteral("Model modified"));
    // The first 27 characters end just after "Model 3 ": 15 for "Modified model:", 1 for the line
    // break, 3 for " - " and 8 for "Model 3 ". The rest of the text is left open.
    QCOMPARE(m_ask->asked.at(1).text.left(27), QStringLiteral("Modified model:\n - Model 3 "));
    QVERIFY(dialogs().calls.isEmpty());
    QVERIFY(ModifiedNamespaces::instance()->isModified(3));

    // A save that fails stops the update, the edit still marked.
    const QString sampleFile = entry(3)->fileName();
    entry(3)->setFileName(blockedPath(QStringLiteral("SampleModel.ua")));
    m_ask->answers = {AskButton::Yes, AskButton::Yes};
    trace.clear();
    probe().sltExternalUpdate();
    QVERIFY(dialogs().calls.isEmpty());
    QVERIFY(ModifiedNamespaces::instance()->isModified(3));
    QVERIFY(!trace.lines(0).filter(QStringLiteral("is not updated")).isEmpty());

    // Saved, the model is reloaded from the chosen file with its dependents.
    entry(3)->setFileName(sampleFile);
    // This node exists in memory alone. It survives the reload only if the sample's model is saved
    // before it is read again, which is what findNode(editId) below proves.
    RoDidiNode* edit = folder(QStringLiteral("SavedEdit"), findNode(Objects));
    // Taken before the update, because the reload may delete the node and leave the edit pointer
    // dangling.
    const UaNodeId editId = edit->nodeId();
    m_ask->answers = {AskButton::Yes, AskButton::Yes};
    dialogs().modelFile = diFile;
    probe().sltExternalUpdate();
    QCOMPARE(dialogs().calls, QStringList{QStringLiteral("selectModelFile Select model|%1|Model Files (*.ua *.xml)")
                                              .arg(QDir::fromNativeSeparators(diFile))});
    QCOMPARE(plainNamespaceNodes(1).size(), diNodes);
    QVERIFY(findNode(editId));
    QVERIFY(!ModifiedNamespaces::instance()->isModified(3));
    // The chosen file is remembered under the model's namespace URI. The slashes in the URI act as
    // group separators to QSettings, so the same key has to be given to find the value.
    QCOMPARE(openUserSettings()->value(QStringLiteral("ExternalUpdate/") + entry(1)->namespaceUri()
                                       + QStringLiteral("/Filename")).toString(),
             diFile);
}

void TestModelCommands::closeQuestions_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("result");
    // Two Discards still give Save: the return value says that the close may go on, not that a
    // model was written.
    QTest::newRow("Discard the first: the second is asked")
        << QList<int>{AskButton::Discard, AskButton::Discard} << 2 << int(AskButton::Save);
    QTest::newRow("Cancel the first: nothing more is asked")
        << QList<int>{AskButton::Cancel} << 1 << int(AskButton::Cancel);
}

void TestModelCommands::closeQuestions()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, asked);
    QFETCH(int, result);
    // Machinery, whose lock is fixed, is never marked: a second model of the
    // user's stands beside the sample's.
    const QString second = QStringLiteral("http://example.org/second/");
    const quint16 secondNamespace = quint16(addNamespace(second));
    project()->appendModel(
        new ProjectModelNodeModel(QStringLiteral("second"), m_projectFolder + QStringLiteral("/second.ua"), second));
    // Of the three namespaces only 3 and 4 get marked, which is why two questions are the most
    // that can follow and the first is about the sample's model.
    ModifiedNamespaces::instance()->setModified(QList<quint16>{2, 3, secondNamespace});
    QVERIFY(!ModifiedNamespaces::instance()->isModified(2));
    m_ask->answers = answers;
    QCOMPARE(probe().maybeSaveModels(), result);
    QCOMPARE(m_ask->asked.size(), asked);
    QCOMPARE(m_ask->asked.first().text,
             QStringLiteral("The model with namespace URI \"%1\" has been modified.").arg(entry(3)->namespaceUri()));
    QCOMPARE(m_ask->asked.first().informativeText, QStringLiteral("Do you want to save your changes?"));
    QCOMPARE(m_ask->asked.first().buttons, AskButton::Save | AskButton::Discard | AskButton::Cancel);
    QVERIFY(ModifiedNamespaces::instance()->isModified(3));
    QVERIFY(ModifiedNamespaces::instance()->isModified(secondNamespace));
}

void TestModelCommands::failedCloseSaveKeepsEverything()
{
    folder(QStringLiteral("Unsaved"), findNode(Objects));
    ModifiedNamespaces::instance()->setModified(3);
    // Makes the recovery copies whose names are compared after the failed close. It runs while the
    // model still has its regular file name; the path is blocked only afterwards.
    probe().autoSave();
    const QStringList copies = QDir(m_window->session()->recoveryFolder().path()).entryList({QStringLiteral("*.ua")});
    QVERIFY(!copies.isEmpty());
    entry(3)->setFileName(blockedPath(QStringLiteral("SampleModel.ua")));
    m_ask->answers = {AskButton::Save};
    TraceCapture trace;

    QVERIFY(!m_window->session()->closeProject(true));

    QVERIFY(m_window->session()->isProjectOpen());
    QVERIFY(ModifiedNamespaces::instance()->isModified(3));
    QCOMPARE(QDir(m_window->session()->recoveryFolder().path()).entryList({QStringLiteral("*.ua")}), copies);
    // The writer's box, then why the project stays open.
    QCOMPARE(m_ask->asked.size(), 3);
    QCOMPARE(m_ask->asked.at(1).title, QStringLiteral("Output error"));
    QCOMPARE(m_ask->asked.at(2).title, QStringLiteral("Model not saved"));
    QVERIFY(!trace.lines(0).isEmpty());
}

void TestModelCommands::xmlEntryIsSavedAsBinary()
{
    const QString xml = m_projectFolder + QStringLiteral("/Plant.xml");
    QVERIFY(QFile::copy(m_projectFolder + QStringLiteral("/SampleModel.xml"), xml));
    const QByteArray xmlBytes = contents(xml);
    entry(3)->setFileName(xml);
    ModifiedNamespaces::instance()->setModified(3);
    m_ask->answers = {AskButton::Save};

    QCOMPARE(probe().maybeSaveModels(), int(AskButton::Save));

    QVERIFY(QFileInfo::exists(m_projectFolder + QStringLiteral("/Plant.ua")));
    // The ending is replaced, not extended: Plant.xml becomes Plant.ua and not Plant.xml.ua.
    QVERIFY(!QFileInfo::exists(xml + QStringLiteral(".ua")));
    QCOMPARE(contents(xml), xmlBytes);
    QCOMPARE(entry(3)->fileName(), m_projectFolder + QStringLiteral("/Plant.ua"));
    const QByteArray projectFile = contents(project()->fileName());
    QVERIFY(projectFile.contains("Plant.ua"));
    QVERIFY(!projectFile.contains("Plant.xml"));
}

void TestModelCommands::exportNames_data()
{
    QTest::addColumn<QString>("modelFile");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("csv");
    QTest::newRow("Plant.ua") << "Plant.ua" << "Plant.xml" << "Plant.csv";
    QTest::newRow("Plant.xml") << "Plant.xml" << "Plant.xml" << "Plant.csv";
    // The ending .ua is matched by case. "Plant.UA" does not match, so it is kept and the new
    // ending is added to it.
    QTest::newRow("Plant.UA") << "Plant.UA" << "Plant.UA.xml" << "Plant.UA.csv";
}

void TestModelCommands::exportNames()
{
    QFETCH(QString, modelFile);
    QFETCH(QString, xml);
    QFETCH(QString, csv);
    // With dictionaries, the .bsd and .xsd files go beside the XML.
    updateEncodingNodes(3, EncodingNodeOptions(0, 2));
    QVERIFY(hasBinaryDictionaryNode(3));
    entry(3)->setFileName(m_projectFolder + QLatin1Char('/') + modelFile);
    selectModel(3);

    probe().sltSaveXML();
    const QString target = m_projectFolder + QLatin1Char('/') + xml;
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Exported model to %1").arg(target));
    probe().sltExportNodeIds();
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Exported NodeIds to %1/%2").arg(m_projectFolder, csv));
    QVERIFY(validateXmlData(nodeSetEntrySchema(), contents(target), target));
    // Cuts "xml" and keeps the dot: Plant.UA.xml gives "Plant.UA." and from it Plant.UA.bsd and
    // Plant.UA.xsd.
    const QString base = target.left(target.size() - 3);
    QVERIFY(QFileInfo::exists(base + QStringLiteral("bsd")));
    QVERIFY(QFileInfo::exists(base + QStringLiteral("xsd")));
    QVERIFY(contents(m_projectFolder + QLatin1Char('/') + csv).contains(",Object"));
}

void TestModelCommands::failedExportKeepsTheOldFile()
{
    updateEncodingNodes(3, EncodingNodeOptions(0, 2));
    entry(3)->setFileName(m_projectFolder + QStringLiteral("/Old.ua"));
    selectModel(3);
    probe().sltSaveXML();
    const QString target = m_projectFolder + QStringLiteral("/Old.xml");
    const QByteArray before = contents(target);
    QVERIFY(!before.isEmpty());
    // The dictionary cannot be written: a folder stands where it goes.
    QVERIFY(QFile::remove(m_projectFolder + QStringLiteral("/Old.bsd")));
    QVERIFY(QDir().mkpath(m_projectFolder + QStringLiteral("/Old.bsd/x")));
    // Changes the model, so that a second XML would differ from the first. Without it an
    // overwritten file would look the same as an untouched one.
    folder(QStringLiteral("Later"), findNode(Objects));
    TraceCapture trace;

    probe().sltSaveXML();

    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Export of %1 failed").arg(target));
    QVERIFY(trace.lines(0).contains(QStringLiteral("Export of %1 failed").arg(target)));
    QCOMPARE(contents(target), before);

    // A folder that cannot hold the file at all.
    entry(3)->setFileName(blockedPath(QStringLiteral("Plant.ua")));
    probe().sltSaveXML();
    // The prefix is enough to tell failure from success, as the success message begins with
    // "Exported".
    QVERIFY(m_window->statusBar()->currentMessage().startsWith(QStringLiteral("Export of ")));
}

void TestModelCommands::unreferencedNodes()
{
    // The sample may have unreferenced nodes of its own; they are taken out of the later result so
    // that only the nodes made here are compared.
    const QList<QPointer<RoDidiNode>> already = m_window->findUnreferencedNodes();
    RoDidiNode* orphan = folder(QStringLiteral("Orphan"), nullptr);
    // Has a parent, but one that the Root does not reach, so a reference to a node is not enough
    // to spare it.
    RoDidiNode* child = folder(QStringLiteral("OrphanChild"), orphan);
    RoDidiNode* encoding = folder(QStringLiteral("Default Binary"), nullptr);
    // Nodes with type definition 76 or 77 of namespace 0 are left out by the search though nothing
    // refers to them; both must survive the removal.
    encoding->setTypeDefinitionId(UaNodeId(76u, 0));
    RoDidiNode* rule = folder(QStringLiteral("MyRule"), nullptr);
    rule->setTypeDefinitionId(UaNodeId(77u, 0));
    RoDidiNode* x = folder(QStringLiteral("LoopX"), nullptr);
    RoDidiNode* y = folder(QStringLiteral("LoopY"), x);
    // Closes the circle LoopX to LoopY to LoopX. Each has a reference from the other, so only a
    // walk from the Root finds them, not a look at their incoming references.
    HierarchyFixture::link(y, x, StandardIds::organizes());
    ModifiedNamespaces::instance()->takeModified();

    QList<RoDidiNode*> found;
    for (const QPointer<RoDidiNode>& node : m_window->findUnreferencedNodes()) {
        if (node && !already.contains(node))
            found.append(node);
    }
    QCOMPARE(found, (QList<RoDidiNode*>{orphan, child, x, y}));

    TraceCapture trace;
    probe().sltFindUnreferencedNodes();
    QVERIFY(trace.lines(1).contains(QStringLiteral("Unreferenced node OrphanChild (%1)").arg(child->nodeId().toShortString())));
    QVERIFY(!ModifiedNamespaces::instance()->isModified(3));

    // A QPointer becomes null when its object is deleted, while the plain pointers would dangle.
    // The guards are set up before the removal for that reason.
    const QPointer<RoDidiNode> guards[] = {orphan, child, x, y};
    // Asked first; Yes deletes them.
    m_ask->asked.clear();
    m_ask->answers = {AskButton::Yes};
    probe().sltRemoveUnreferencedNodes();
    QCOMPARE(m_ask->asked.size(), 1);
    QCOMPARE(m_ask->asked.first().title, QStringLiteral("Remove unreferenced nodes"));
    for (const QPointer<RoDidiNode>& guard : guards)
        QVERIFY(!guard);
    QVERIFY(findNode(encoding->nodeId()));
    QVERIFY(findNode(rule->nodeId()));
    QVERIFY(ModifiedNamespaces::instance()->isModified(3));
    // LoopY is gone by now, so its id cannot be asked from the node; it was the last one made by
    // folder(), hence m_next - 1.
    QVERIFY(trace.lines(1).contains(QStringLiteral("Delete node LoopY (%1)").arg(UaNodeId(m_next - 1, 3).toShortString())));
}

void TestModelCommands::methodTypeDefinitionsAreRemoved()
{
    RoDidiNode* objects = findNode(Objects);
    RoDidiNode* method = HierarchyFixture::node(RoDidiNode::Method, UaNodeId(m_next++, 3), QStringLiteral("Start"));
    HierarchyFixture::link(objects, method, StandardIds::hasComponent());
    RoDidiNode* other = HierarchyFixture::node(RoDidiNode::Method, UaNodeId(m_next++, 3), QStringLiteral("Other"));
    HierarchyFixture::link(method, other, StandardIds::hasTypeDefinition());
    // Building the nodes may mark the model; cleared here, the mark checked below can only come
    // from the command.
    ModifiedNamespaces::instance()->takeModified();
    TraceCapture trace;

    probe().sltRemoveHasTypeDefinitionMethod();

    QVERIFY(!method->findReference(other->nodeId(), StandardIds::hasTypeDefinition(), false));
    QVERIFY(ModifiedNamespaces::instance()->isModified(3));
    QVERIFY(trace.lines(1).contains(QStringLiteral("Removed reference from Start (%1) to Other (%2))")
                                        .arg(method->nodeId().toShortString(), other->nodeId().toShortString())));
}

void TestModelCommands::addDocumentation_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("imported");
    QTest::newRow("accepted") << true << QByteArray("/** \\node s:i=5002\n * \\brief The mill.\n */\n") << true;
    // The prefix q has no entry in the mappings, which know only s, so the import fails although
    // the dialog was accepted.
    QTest::newRow("a file that cannot be imported")
        << true << QByteArray("/** \\node q:i=5002\n * \\brief Unknown prefix.\n */\n") << false;
    QTest::newRow("cancelled") << false << QByteArray("/** \\node s:i=5002\n * \\brief Not read.\n */\n") << false;
}

void TestModelCommands::addDocumentation()
{
    QFETCH(bool, accepted);
    QFETCH(QByteArray, text);
    QFETCH(bool, imported);
    const QString file = m_projectFolder + QStringLiteral("/mill.dox");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    RoDidiNode* mill = findNode(UaNodeId(5002u, 3));
    QVERIFY(mill);
    QVERIFY(!mill->documentation());
    const QString projectFile = project()->fileName();
    const QByteArray before = contents(projectFile);
    dialogs().answers.insert(QStringLiteral("addDocumentation"), accepted);
    dialogs().documentationFile = file;
    // Maps the prefix s to namespace 3, so "s:i=5002" in the file means the node with id 5002 in
    // the sample's model, the mill looked up above.
    dialogs().documentationPrefixes = {{QStringLiteral("s"), 3}};

    probe().sltAddDocumentation();

    QCOMPARE(dialogs().calls, QStringList{QStringLiteral("addDocumentation")});
    QCOMPARE(mill->documentation() != nullptr, imported);
    const QList<DocumentationFile> recorded = project()->documentations();
    if (imported) {
        QCOMPARE(recorded.size(), 1);
        // The project keeps the full path, whereas the project file names mill.dox relative to its
        // own folder.
        QCOMPARE(recorded.first().path, file);
        QCOMPARE(recorded.first().mappings, (QMap<QString, quint16>{{"s", 3}}));
        // Recorded in the project file at once.
        QVERIFY(contents(projectFile).contains("DOCUMENTATIONS = mill.dox"));
        QVERIFY(m_ask->asked.isEmpty());
    } else {
        QVERIFY(recorded.isEmpty());
        QCOMPARE(contents(projectFile), before);
        QStringList titles;
        for (const UserQuestion& question : std::as_const(m_ask->asked))
            titles.append(question.title);
        // A failed import shows one box, a cancelled dialog none.
        QCOMPARE(titles, accepted ? QStringList{"Documentation not imported"} : QStringList{});
    }
}

QUORVELLE_TEST_MAIN(TestModelCommands)
#include "tst_modelcommands.moc"
