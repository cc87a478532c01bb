/*
 * Tests the common base of the history documents through a small concrete subclass that opens its
 * protected parts. The tests check the form's fixed choices, the number of configurations counted
 * for a Variable, and the rows that the optional children dialog adds to and removes from the
 * child table. Each test, and each data row, makes a fresh Variable below the Objects folder, so
 * counts and rows do not carry over. The modal dialog is answered by a driver that must be set up
 * before the button is clicked.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/standardnodeids.h"
#include "dialogs/dialogaddoptional.h"
#include "documents/abstracthistorydocument.h"
#include "documents/modelnodeinstance.h"
#include "documents/nodedocumentmodel.h"
#include "widgets/fields/dialogwidgetnodeclass.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"

#include "documentfixture.h"
#include "modaldriver.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// A history document for the base's tests: Add below a Variable.
class ProbeHistoryDocument : public AbstractHistoryDocument
{
public:
    explicit ProbeHistoryDocument(RoDidiNode* variable)
    {
        setParentNode(variable);
        // Comes after the parent node is set, so that the document starts unmodified whatever that
        // call did.
        setModified(false);
    }
    // Accepts any input, as the tests here are about the form, the count and the rows, not about
    // validation.
    bool validate() override { return true; }
    // The child table as the concrete documents make it for the type.
    void chooseType(const UaNodeId& type)
    {
        // The type is chosen first, then a new child model is put in place, and last the type's
        // declarations are loaded, so that the rows land in the new model. The document is passed
        // as the model's parent and so owns it.
        m_form.typeDefinition->setNodeId(type);
        setChildModel(new NodeDocumentModelInstance(RoDidiNode::Object, namespaceIndex(), namespaceIndex(), this));
        loadDeclarationRows(findNode(type));
    }
    bool optionalChanged() const { return m_optionalChanged; }
};

QStringList rowNames(const AbstractNodeDocumentModel* model)
{
    QStringList names;
    const QList<AbstractModelNode*> children = model->childNodes();
    // The last child is left out because it is not a declaration row: of n + 1 children, n names
    // are returned. For an empty list the length becomes -1, which mid() takes as "to the end", so
    // the result is empty too. The cast is unchecked, so the other children must all be ModelNode
    // objects.
    for (AbstractModelNode* child : children.mid(0, children.size() - 1))
        names.append(static_cast<const ModelNode*>(child)->browseName().name());
    return names;
}

// Ticks or unticks the declaration in the dialog the button opens, then OK.
void tick(QPushButton* button, const QString& path, bool checked)
{
    // Must exist before the click: the click opens a modal dialog and does not return until that
    // is closed, so the ticking and the OK happen inside this callback.
    ModalDriver driver([path, checked](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddOptional*>(modal);
        if (!dialog)
            return;
        // The path starts with the type's name, for example
        // "HistoricalDataConfigurationType/MaxTimeInterval".
        const QModelIndex row = TreeFixture::pathRow(*dialog->model(), path);
        dialog->model()->setData(row, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        dialog->okButton()->click();
    });
    button->click();
    // Without this check a button that opens no dialog would go unnoticed here.
    QVERIFY(driver.ran());
}

} // namespace

// The history document base: a form fixed to configuration objects, the
// count of the configurations a Variable has, and the optional children its
// dialog adds and removes.
class TestHistoryDocument : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void formIsFixed();
    void configurationCount_data();
    void configurationCount();
    void optionalDialog();

private:
    RoDidiNode* m_objects = nullptr;
    // The next free id for test nodes. It is raised with each use, so that rows never make the
    // same node twice; the type nodes with fixed ids, 3997 to 3999, lie below its start.
    quint32 m_next = 4000;
};

void TestHistoryDocument::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    m_objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
}

void TestHistoryDocument::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestHistoryDocument::formIsFixed()
{
    RoDidiNode* variable = TreeFixture::child(m_objects, RoDidiNode::Variable, user(m_next++), QStringLiteral("Level"),
                                              ns0(StandardNodeIds::Organizes),
                                              ns0(StandardNodeIds::BaseDataVariableType));
    ProbeHistoryDocument document(variable);
    // A reference to the document's own form, so the checks after setupHistoryForm() below see its
    // current state.
    const NodeDocumentForm& f = document.form();
    QCOMPARE(f.nodeClass->nodeClass(), int(RoDidiNode::Object));
    QVERIFY(!f.nodeClass->isEnabled());
    // Switching the class does not happen behind the user's back either.
    QVERIFY(f.overrideButton->isHidden());
    QVERIFY(!f.selectOptional->isHidden());
    QCOMPARE(f.typeDefinition->rootNode(), findNode(ns0(StandardNodeIds::HistoricalDataConfigurationType)));
    QVERIFY(!f.typeDefinition->secondRootNode());
    // Nothing outside the configuration type's tree is offered.
    const RoDidiNode* root = f.typeDefinition->rootNode();
    auto* combo = f.typeDefinition->findChild<QComboBox*>();
    QVERIFY(combo);
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        // This entry opens a browser and stands for no node, so it has no id to look up.
        if (data.toString() == DialogWidgetType::browseNodeEntry)
            continue;
        const RoDidiNode* offered = findNode(UaNodeId::fromString(data.toString()));
        // An id that belongs to no node gives null and fails here, before it is used.
        QVERIFY(offered && offered->isSubtypeOf(root->nodeId(), true));
    }
    QCOMPARE(f.reference->rootNode(), findNode(ns0(StandardNodeIds::HasHistoricalConfiguration)));
    QCOMPARE(f.reference->nodeId(), ns0(StandardNodeIds::HasHistoricalConfiguration));
    // Applied again, as the Modify document does after a load: the same.
    document.setupHistoryForm();
    QCOMPARE(f.nodeClass->nodeClass(), int(RoDidiNode::Object));
    QVERIFY(!f.nodeClass->isEnabled());
}

void TestHistoryDocument::configurationCount_data()
{
    // An entry is split at the colon into a direction, seen from the Variable, and a short type
    // name that configurationCount() translates.
    QTest::addColumn<QStringList>("configurations"); // "forward:<type>" or "inverse:<type>"
    QTest::addColumn<int>("count");
    QTest::newRow("none") << QStringList() << 0;
    QTest::newRow("one") << QStringList{"forward:HistoricalDataConfigurationType"} << 1;
    QTest::newRow("a subtype of the type") << QStringList{"forward:Subtype"} << 1;
    QTest::newRow("two") << QStringList{"forward:HistoricalDataConfigurationType", "forward:Subtype"} << 2;
    QTest::newRow("another type") << QStringList{"forward:FolderType"} << 0;
    QTest::newRow("inverse") << QStringList{"inverse:HistoricalDataConfigurationType"} << 0;
    // Two types each the other's supertype: the walk up ends, and only the
    // real configuration counts.
    QTest::newRow("a looping type") << QStringList{"forward:Loop"} << 0;
    QTest::newRow("a looping type beside one") << QStringList{"forward:Loop", "forward:Subtype"} << 1;
}

void TestHistoryDocument::configurationCount()
{
    QFETCH(QStringList, configurations);
    QFETCH(int, count);
    // The test function runs once per data row, but these types have fixed ids, so they are made
    // in the first row and kept for the others.
    static RoDidiNode* subtype = nullptr;
    if (!subtype) {
        subtype = TreeFixture::node(RoDidiNode::ObjectType, user(3999), QStringLiteral("MyHistoryConfigurationType"));
        TreeFixture::subtype(ns0(StandardNodeIds::HistoricalDataConfigurationType), subtype);
    }
    static RoDidiNode* loop = nullptr;
    if (!loop) {
        loop = TreeFixture::node(RoDidiNode::ObjectType, user(3998), QStringLiteral("LoopType"));
        RoDidiNode* other = TreeFixture::node(RoDidiNode::ObjectType, user(3997), QStringLiteral("OtherLoopType"));
        // The first argument is the supertype: OtherLoopType goes below LoopType, and the next
        // line puts LoopType below OtherLoopType, which closes the circle.
        TreeFixture::subtype(loop->nodeId(), other);
        TreeFixture::subtype(other->nodeId(), loop);
    }
    RoDidiNode* variable = TreeFixture::child(m_objects, RoDidiNode::Variable, user(m_next++), QStringLiteral("Level"),
                                              ns0(StandardNodeIds::Organizes),
                                              ns0(StandardNodeIds::BaseDataVariableType));
    const UaNodeId reference = ns0(StandardNodeIds::HasHistoricalConfiguration);
    for (const QString& entry : configurations) {
        // Takes what follows the first colon: "forward:Subtype" gives "Subtype" and so the type
        // with id 3999. A name not matched below falls through to HistoricalDataConfigurationType.
        const QString typeName = entry.section(QLatin1Char(':'), 1);
        const UaNodeId type = typeName == QLatin1String("Subtype") ? subtype->nodeId()
                              : typeName == QLatin1String("Loop")   ? loop->nodeId()
                              : typeName == QLatin1String("FolderType")
                                  ? ns0(StandardNodeIds::FolderType)
                                  : ns0(StandardNodeIds::HistoricalDataConfigurationType);
        if (entry.startsWith(QLatin1String("forward"))) {
            // The Variable is the source of the reference, the direction that counts if the type
            // fits.
            TreeFixture::child(variable, RoDidiNode::Object, user(m_next++), QStringLiteral("HA Configuration"),
                               reference, type);
        } else {
            // The object hangs below the Objects folder and points at the Variable. Its type would
            // fit, so a count of 0 can come from the direction alone.
            RoDidiNode* other = TreeFixture::child(m_objects, RoDidiNode::Object, user(m_next++),
                                                   QStringLiteral("Elsewhere"), ns0(StandardNodeIds::Organizes), type);
            TreeFixture::reference(other, variable, reference);
        }
    }
    // Made once all references exist, so the count covers each of them.
    ProbeHistoryDocument document(variable);
    QCOMPARE(document.historicalConfigurationCount(), count);
}

void TestHistoryDocument::optionalDialog()
{
    RoDidiNode* variable = TreeFixture::child(m_objects, RoDidiNode::Variable, user(m_next++), QStringLiteral("Level"),
                                              ns0(StandardNodeIds::Organizes),
                                              ns0(StandardNodeIds::BaseDataVariableType));
    ProbeHistoryDocument document(variable);
    document.chooseType(ns0(StandardNodeIds::HistoricalDataConfigurationType));
    AbstractNodeDocumentModel* model = document.childModel();
    // The rows before the dialog is used, kept as the measure for both steps below.
    const QStringList loaded = rowNames(model);
    // Stepped is there without being ticked, whereas MaxTimeInterval, an optional declaration, has
    // to be chosen.
    QVERIFY(loaded.contains(QStringLiteral("Stepped")));
    QPushButton* button = document.form().selectOptional;
    const QString path = QStringLiteral("HistoricalDataConfigurationType/MaxTimeInterval");

    tick(button, path, true);
    QVERIFY(document.optionalChanged());
    // The new row goes behind the loaded ones. The same model pointer is used throughout, so the
    // dialog has to change the table in place and not replace it.
    QCOMPARE(rowNames(model), loaded + QStringList{"MaxTimeInterval"});
    // With n loaded rows the new one has index n; the extra last child that rowNames() leaves out
    // follows it.
    const auto* row = dynamic_cast<const ModelNodeInstance*>(model->childNodes().at(loaded.size()));
    QVERIFY(row);
    QCOMPARE(row->referenceType(), ns0(StandardNodeIds::HasProperty));
    QCOMPARE(row->modellingRule(), ns0(StandardNodeIds::ModellingRule_Optional));
    QCOMPARE(document.optionalSelection().size(), 1);

    // Unticking must undo the first step fully: the row goes, the loaded rows keep their order,
    // and the selection is empty again.
    tick(button, path, false);
    QCOMPARE(rowNames(model), loaded);
    QVERIFY(document.optionalSelection().isEmpty());
}

QUORVELLE_TEST_MAIN(TestHistoryDocument)
#include "tst_historydocument.moc"
