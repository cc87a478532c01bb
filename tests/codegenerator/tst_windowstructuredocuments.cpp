// The structure documents as a user meets them, in a real window on a
// (virtual) display over the build's sample: "Add New Structured DataType"
// and "Modify Structured DataType" are chosen from the context menu of the
// sample's structure in the information-model tree, each is filled in and
// accepted, then opened again and cancelled. Unchecking "Add VariableType"
// deletes the VariableType. The read-only document of Structure itself does
// not stay read-only when the tree moves on to the sample's structure. A
// screen grab of each document shows something.

#include "codegenerator/informationmodelaccess.h"
#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/dastructure.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/addstructuredocument.h"
#include "documents/modifystructuredocument.h"
#include "documents/structuredtypemodel.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "views/uainformationmodel.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Drives the two structure documents end to end, from the tree's context menu to the nodes that
// result. One window, opened once, serves all the tests, so what one accepts is still in the model
// for the next. A test picks a menu entry, asks the window for the document now shown, fills it
// in, presses OK or Cancel, and flushes deferred deletions before it looks at nodes, tree rows or
// field counts. Names and descriptions are typed as keys, while fields go straight into the
// document's field model.
UaNodeId ns0(quint32 id)
{
    // Index 0 is the OPC UA standard namespace, so ids from StandardNodeIds can be used directly.
    // The sample's own index has to be looked up by URI, as sampleStructure() does.
    return UaNodeId(id, 0);
}

const QString StructurePath = QStringLiteral("Types/DataTypes/BaseDataType/Structure");

} // namespace

class TestWindowStructureDocuments : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    // Declared before m_window: members are destroyed in reverse order, so a window still open
    // goes before its project folder is removed.
    QTemporaryDir m_copy;
    QString m_project;
    std::unique_ptr<MainWindow> m_window;

    WindowProbe probe() const { return WindowProbe(m_window.get()); }
    // Objects given to deleteLater() go only when control returns to the event loop, which does
    // not happen in the middle of a test function. The null receiver delivers the pending
    // deletions of every object.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QModelIndex row(const QString& path) const { return TreeFixture::pathRow(*probe().informationModel(), path); }
    // A failed check in here ends this helper alone and the calling test runs on, so each caller
    // checks the document it gets.
    void fromContextMenu(const QString& path, const QString& entry)
    {
        const QModelIndex index = row(path);
        QVERIFY2(index.isValid(), qPrintable(path));
        WindowFixture::chooseInContextMenu(m_window->form()->tvInformationModel, index, entry);
        flushDeletes();
    }
    void grab(QWidget* document, const QString& name)
    {
        WindowFixture::verifyScreenGrab(*document, m_buildFolder, name);
    }
    // The sample's user structure.
    RoDidiNode* sampleStructure() const
    {
        // Counts on the sample's own model being the last in the project. The index is found from
        // its URI, not written as a number.
        const quint16 ns = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            if (node->browseName().name() == QLatin1String("SpindleSettingsDataType"))
                return node;
        }
        return nullptr;
    }
    // Puts a field into the document's field model without going through the cell editors. The
    // structure's definition is a separate thing: the tests count its children to see that Cancel
    // left it alone.
    static void addField(AbstractStructuredDataTypeDocument* document, const QString& name, bool readable)
    {
        StructuredTypeModel* model = document->fieldModel();
        auto* field = new StructuredTypeModelNode(model->namespaceIndex());
        field->setFieldName(name);
        field->setDataType(ns0(StandardNodeIds::Double));
        field->setReadable(readable);
        model->insertRootChild(field, -1);
        model->setModified(true);
    }
    static RoDidiNode* subtypeNamed(RoDidiNode* type, const QString& name)
    {
        // The list can hold emptied pointers and references in which this type is the target,
        // hence the checks on the reference, its source and its target. The kind of reference is
        // not looked at: the first outgoing one whose target has the browse name wins.
        for (const QPointer<UaReference>& reference : type->references()) {
            if (reference && reference->source().data() == type && reference->target()
                && reference->target()->browseName().name() == name)
                return reference->target().data();
        }
        return nullptr;
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs the slots in the order declared here. modifyStructure() needs the types that
    // addStructure() leaves behind, so it has to come later.
    void addStructure();
    void modifyStructure();
    void ownStructureAfterStructureItself();
};

void TestWindowStructureDocuments::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    // Comes before the window is opened, so that the run works on settings of its own. A false
    // result is accepted if XDG_CONFIG_HOME is already set.
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    QVERIFY(m_copy.isValid());
    m_window = WindowFixture::openSample(m_buildFolder, m_copy, m_project);
    // Checked first because sampleStructure() dereferences the current project.
    QVERIFY(m_window);
    QVERIFY(sampleStructure());
}

void TestWindowStructureDocuments::cleanupTestCase()
{
    WindowFixture::closeSample(m_window);
}

void TestWindowStructureDocuments::addStructure()
{
    RoDidiNode* structure = findNode(ns0(StandardNodeIds::Structure));
    fromContextMenu(StructurePath, QStringLiteral("Add New Structured DataType"));
    auto* document = qobject_cast<AddStructureDocument*>(probe().nodeDocument());
    QVERIFY(document);
    QCOMPARE(document->parentNode(), structure);
    QTest::keyClicks(document->form().name, QStringLiteral("ToolOffsetDataType"));
    document->form().addVariableType->click();
    addField(document, QStringLiteral("Length"), true);
    addField(document, QStringLiteral("Radius"), false);
    grab(document, QStringLiteral("window-add-structure"));
    QTest::mouseClick(document->form().ok, Qt::LeftButton);
    flushDeletes();
    RoDidiNode* added = subtypeNamed(structure, QStringLiteral("ToolOffsetDataType"));
    QVERIFY(added);
    QVERIFY(row(StructurePath + QStringLiteral("/ToolOffsetDataType")).isValid());
    // The VariableType's name follows from the DataType's: "ToolOffsetDataType" gives
    // "ToolOffsetType".
    QVERIFY(subtypeNamed(findNode(ns0(StandardNodeIds::BaseDataVariableType)), QStringLiteral("ToolOffsetType")));

    // Opened again and cancelled: nothing more.
    fromContextMenu(StructurePath, QStringLiteral("Add New Structured DataType"));
    document = qobject_cast<AddStructureDocument*>(probe().nodeDocument());
    QVERIFY(document);
    QTest::keyClicks(document->form().name, QStringLiteral("Dropped"));
    addField(document, QStringLiteral("Gone"), false);
    QTest::mouseClick(document->form().cancel, Qt::LeftButton);
    flushDeletes();
    QVERIFY(!subtypeNamed(structure, QStringLiteral("Dropped")));
}

void TestWindowStructureDocuments::modifyStructure()
{
    RoDidiNode* node = sampleStructure();
    const QString path = StructurePath + QStringLiteral("/SpindleSettingsDataType");
    fromContextMenu(path, QStringLiteral("Modify Structured DataType"));
    auto* document = qobject_cast<ModifyStructureDocument*>(probe().nodeDocument());
    QVERIFY(document);
    QCOMPARE(document->node(), node);
    QTest::keyClicks(document->form().description->textEdit(), QStringLiteral("Spindle limits"));
    grab(document, QStringLiteral("window-modify-structure"));
    QTest::mouseClick(document->form().ok, Qt::LeftButton);
    flushDeletes();
    // Compares the end only, since the keys are added to whatever description the structure
    // already had.
    QVERIFY(node->description().text().endsWith(QStringLiteral("Spindle limits")));

    fromContextMenu(path, QStringLiteral("Modify Structured DataType"));
    document = qobject_cast<ModifyStructureDocument*>(probe().nodeDocument());
    QVERIFY(document);
    // Counted before the edit and read afresh from the node after Cancel: the added field must
    // have stayed in the document.
    const int fields = dynamic_cast<DaStructure*>(asDataType(node)->definition())->childCount();
    addField(document, QStringLiteral("Dropped"), false);
    QTest::mouseClick(document->form().cancel, Qt::LeftButton);
    flushDeletes();
    QCOMPARE(dynamic_cast<DaStructure*>(asDataType(node)->definition())->childCount(), fields);

    // The VariableType made above goes when its box is unchecked.
    RoDidiNode* added = subtypeNamed(findNode(ns0(StandardNodeIds::Structure)), QStringLiteral("ToolOffsetDataType"));
    QVERIFY(added);
    // A copy of the id, taken while the node exists. The node is deleted below, so a pointer to it
    // could not be used for the last check.
    const UaNodeId variableTypeId =
        subtypeNamed(findNode(ns0(StandardNodeIds::BaseDataVariableType)), QStringLiteral("ToolOffsetType"))->nodeId();
    fromContextMenu(StructurePath + QStringLiteral("/ToolOffsetDataType"), QStringLiteral("Modify Structured DataType"));
    document = qobject_cast<ModifyStructureDocument*>(probe().nodeDocument());
    QVERIFY(document);
    // click() toggles, so the box must start out checked for the next line to uncheck it.
    QVERIFY(document->form().addVariableType->isChecked());
    document->form().addVariableType->click();
    QTest::mouseClick(document->form().ok, Qt::LeftButton);
    flushDeletes();
    QVERIFY(!findNode(variableTypeId));
}

// "Edit Model" on Structure shows its read-only document; typing the name of
// the sample's structure into the tree moves there, and its document takes
// fields.
void TestWindowStructureDocuments::ownStructureAfterStructureItself()
{
    TreeView* tree = m_window->form()->tvInformationModel;
    const QModelIndex structureRow = row(StructurePath);
    QVERIFY(structureRow.isValid());
    // A tree view's keyboard search covers only rows that are laid out, so the children of
    // Structure must be expanded before a name is typed.
    tree->expand(structureRow);
    tree->setCurrentIndex(structureRow);
    m_window->form()->actViewTypes->trigger();
    flushDeletes();
    auto* readOnly = qobject_cast<ModifyStructureDocument*>(probe().nodeDocument());
    QVERIFY(readOnly);
    QCOMPARE(readOnly->node(), findNode(ns0(StandardNodeIds::Structure)));
    QVERIFY(!readOnly->form().childrenView->isEnabled());
    QVERIFY(!readOnly->form().ok->isEnabled());

    tree->setFocus();
    // A prefix is enough: "SpindleSettings" begins "SpindleSettingsDataType". The search moves the
    // current row, and the document has to follow it without another menu choice.
    QTest::keyClicks(tree, QStringLiteral("SpindleSettings"));
    flushDeletes();
    auto* document = qobject_cast<ModifyStructureDocument*>(probe().nodeDocument());
    QVERIFY(document);
    QCOMPARE(document->node(), sampleStructure());
    QVERIFY(document->form().childrenView->isEnabled());
    QVERIFY(document->form().name->isEnabled());
    QVERIFY(document->form().cancel->isEnabled());
    const int fields = dynamic_cast<DaStructure*>(asDataType(sampleStructure())->definition())->childCount();
    addField(document, QStringLiteral("Added"), false);
    // The counterpart of the disabled OK above: with a field added, this document can be accepted.
    QVERIFY(document->form().ok->isEnabled());
    grab(document, QStringLiteral("window-structure-after-structure"));
    QTest::mouseClick(document->form().cancel, Qt::LeftButton);
    flushDeletes();
    QCOMPARE(dynamic_cast<DaStructure*>(asDataType(sampleStructure())->definition())->childCount(), fields);
}

QUORVELLE_TEST_MAIN(TestWindowStructureDocuments)
#include "tst_windowstructuredocuments.moc"
