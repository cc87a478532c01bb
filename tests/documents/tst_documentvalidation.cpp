/*
 * Drives node documents with key strokes, focus moves and clicks, then compares what the checks
 * return, which questions they ask and what the address space holds afterwards. One fixture serves
 * the whole run: PumpType with its Motor declaration is parent, taken NodeId and taken type name
 * at once, so a test must leave both as they are. Each test builds its own document and shows it
 * active, since focus can be asserted in an active window only. An AskRecorder is created right
 * before the step whose questions count. Settings are written before the document that should obey
 * them is built, and init() removes them again.
 */
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/values/askuser.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/model/uareference.h"
#include "documents/addnodedocument.h"
#include "documents/modelnode.h"
#include "documents/addinstancedocument.h"
#include "documents/modifysimpledatatypedocument.h"
#include "documents/nodedocumentmodel.h"
#include "documents/propertynode.h"
#include "views/abstractnodedelegate.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/fields/dialogwidgettypedoubleroot.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "probedocument.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// Composite fields hand the focus to a line edit inside them, so focus on a descendant counts as
// focus on the field. With no active window there is no focus widget, and the answer is false.
bool hasFocus(QWidget* field)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

// A shown, active document, so that the checks can move the focus.
void showActive(QWidget& document)
{
    document.show();
    QApplication::setActiveWindow(&document);
    // A failure here leaves this helper only: the test is marked as failed, but its caller runs
    // on.
    QVERIFY(QTest::qWaitForWindowActive(&document));
}

QLineEdit* textOf(DialogWidgetLocalizedText* field)
{
    return field->textEdit();
}

// The search stops at direct children, so a line edit nested inside another child widget of the
// field is not taken for the name.
QLineEdit* nameOf(DialogWidgetQualifiedName* field)
{
    return field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// Nothing a user types reaches the model before the checks pass: the name
// coupling while typing, the red Name, each check's refusal with its focus
// and message, and the window's question through save().
class TestDocumentValidation : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order of declaration. initTestCase and cleanupTestCase run
    // once, init before each test function and again before each data row, and a slot ending in
    // _data supplies the rows for its namesake.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void namesFollowTheNameField();
    void invalidNameTurnsRed_data();
    void invalidNameTurnsRed();
    void checkNamesFocus_data();
    void checkNamesFocus();
    void nodeIdMustBeFree();
    void typeNameCheck_data();
    void typeNameCheck();
    void refusedSaveChangesNothing();
    void openEditorIsCommitted();
    void parentDeletedUnderAnOpenDocument();
    void typedReference_data();
    void typedReference();

private:
    // Set once by initTestCase and shared by the tests that follow. A test that has to delete its
    // parent makes a type of its own instead.
    RoDidiNode* m_pumpType = nullptr;
};

void TestDocumentValidation::initTestCase()
{
    // Comes before the first init(), which already removes the settings file, and before the tests
    // that write one.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
    m_pumpType = DocumentFixture::type(RoDidiNode::ObjectType, 1000, QStringLiteral("PumpType"),
                                       ns0(StandardNodeIds::BaseObjectType));
    // Motor's identifier 1001 is typed again in nodeIdMustBeFree as the NodeId of another node;
    // the two numbers have to stay equal.
    DocumentFixture::declaration(m_pumpType, RoDidiNode::Object, 1001, QStringLiteral("Motor"),
                                 ns0(StandardNodeIds::HasComponent), ns0(StandardNodeIds::BaseObjectType),
                                 ns0(StandardNodeIds::ModellingRule_Mandatory));
}

void TestDocumentValidation::cleanupTestCase()
{
    DocumentFixture::unload();
}

// Without this a setting would leak from one data row into the next, and the row of typeNameCheck
// that has no setting would run with the one before it.
void TestDocumentValidation::init()
{
    UserSettingsFile::remove();
}

// DisplayName and BrowseName each follow the Name until edited themselves, and the couplings end
// separately. After "Valve" all three agree. "!" makes the DisplayName "Valve!", so "Type" moves
// the BrowseName alone to "ValveType". "X" makes that "ValveTypeX", and the Backspace that
// shortens the Name to "ValveTyp" then moves neither.
void TestDocumentValidation::namesFollowTheNameField()
{
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, m_pumpType);
    showActive(document);
    const NodeDocumentForm& f = document.form();
    // Read before typing: the coupling may replace the text of the DisplayName but has to keep its
    // locale.
    const QString locale = f.displayName->locale();
    QTest::keyClicks(f.name, QStringLiteral("Valve"));
    QCOMPARE(f.displayName->localizedText(), UaLocalizedText(QStringLiteral("Valve"), locale));
    QCOMPARE(f.browseName->qualifiedName(), UaQualifiedName(QStringLiteral("Valve"), DocumentFixture::userNamespace()));
    QVERIFY(document.isModified());
    // One keystroke in the DisplayName ends its coupling.
    QTest::keyClicks(textOf(f.displayName), QStringLiteral("!"));
    QTest::keyClicks(f.name, QStringLiteral("Type"));
    QCOMPARE(f.displayName->text(), QStringLiteral("Valve!"));
    QCOMPARE(f.browseName->name(), QStringLiteral("ValveType"));
    // And one in the BrowseName ends the other.
    QTest::keyClicks(nameOf(f.browseName), QStringLiteral("X"));
    QTest::keyClick(f.name, Qt::Key_Backspace);
    QCOMPARE(f.name->text(), QStringLiteral("ValveTyp"));
    QCOMPARE(f.browseName->name(), QStringLiteral("ValveTypeX"));
    QCOMPARE(f.displayName->text(), QStringLiteral("Valve!"));
}

// The red rows break one rule each: "1Valve" starts with a digit, "Big Valve" holds a blank, and
// "class" is well formed but reserved.
void TestDocumentValidation::invalidNameTurnsRed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("red");
    QTest::newRow("identifier") << "Valve" << false;
    QTest::newRow("digit first") << "1Valve" << true;
    QTest::newRow("reserved word") << "class" << true;
    QTest::newRow("blank inside") << "Big Valve" << true;
}

void TestDocumentValidation::invalidNameTurnsRed()
{
    QFETCH(QString, typed);
    QFETCH(bool, red);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, m_pumpType);
    showActive(document);
    QLineEdit* name = document.form().name;
    QTest::keyClicks(name, typed);
    // Comparing two booleans lets one line serve both kinds of row; a row that is not red accepts
    // whatever other colour the palette has.
    QCOMPARE(name->palette().color(QPalette::Text) == QColor(Qt::red), red);
    // Clearing the Name clears the coupled names too, and the colour.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    // No key went to these two fields, so they are still coupled and have to follow the Name down
    // to nothing as well.
    QVERIFY(document.form().browseName->name().isEmpty());
    QVERIFY(document.form().displayName->text().isEmpty());
}

// The rows fix the order in which gaps are reported: the Name first when all three are missing,
// and the DisplayName before the BrowseName when both are, as "Name only" shows.
void TestDocumentValidation::checkNamesFocus_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("browseName");
    QTest::addColumn<QString>("focus");
    QTest::newRow("BrowseName missing") << "Valve" << "Valve" << "" << "browseName";
    QTest::newRow("DisplayName missing") << "Valve" << "" << "Valve" << "displayName";
    QTest::newRow("all empty") << "" << "" << "" << "name";
    QTest::newRow("Name only") << "Valve" << "" << "" << "displayName";
    QTest::newRow("complete") << "Valve" << "Valve" << "Valve" << "";
}

void TestDocumentValidation::checkNamesFocus()
{
    QFETCH(QString, name);
    QFETCH(QString, displayName);
    QFETCH(QString, browseName);
    QFETCH(QString, focus);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, m_pumpType);
    showActive(document);
    const NodeDocumentForm& f = document.form();
    // The Name is set first because the other two are still coupled to it; the row's own texts for
    // them have to be the last ones written.
    f.name->setText(name);
    f.displayName->setLocalizedText(UaLocalizedText(displayName, QString()));
    f.browseName->setName(browseName);
    // Parks the focus away from the three names, so that finding it on one of them proves
    // checkNames() moved it there.
    f.ok->setFocus();
    AskRecorder recorder;
    // A row that names no field to focus is the one where the check has to pass.
    QCOMPARE(document.checkNames(), focus.isEmpty());
    // A missing name is shown by the focus alone; no question is asked, unlike with a taken NodeId
    // or type name.
    QVERIFY(recorder.asked.isEmpty());
    if (focus == QLatin1String("browseName"))
        QVERIFY(hasFocus(f.browseName));
    else if (focus == QLatin1String("displayName"))
        QVERIFY(hasFocus(f.displayName));
    else if (focus == QLatin1String("name"))
        QVERIFY(hasFocus(f.name));
    // A locale alone counts as a DisplayName.
    f.displayName->setLocalizedText(UaLocalizedText(QString(), QStringLiteral("en")));
    // In the "all empty" row nothing has filled the Name by now, yet the check has to pass: the
    // DisplayName and the BrowseName are what it insists on.
    f.browseName->setName(QStringLiteral("Valve"));
    QVERIFY(document.checkNames());
}

// Covers two entry points: checkNodeIdUnused() judges a NodeId handed to it and here serves the
// Add document, while checkNodeId() reads the fields of a Modify document and has to tolerate the
// NodeId of the node being edited.
void TestDocumentValidation::nodeIdMustBeFree()
{
    // Written before the document is built, since the NodeId field is expected to be enabled as
    // soon as the document is shown.
    UserSettingsFile::write("[NodeDocument]\nNodeIdEditable=true\n");
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, m_pumpType);
    showActive(document);
    const NodeDocumentForm& f = document.form();
    QVERIFY(f.nodeId->isEnabled());
    // An empty field asks for the first free NodeId: it never clashes.
    QVERIFY(document.checkNodeIdUnused(document.nodeIdFromFields(RoDidiNode::ObjectType, document.namespaceIndex())));
    // PumpType's own NodeId is taken from the point of view of a document that adds a new node.
    f.nodeId->setNodeId(m_pumpType->nodeId());
    f.ok->setFocus();
    AskRecorder recorder;
    // Taken after the field was filled and right before the check, so a difference found later
    // could come from the check alone.
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    QVERIFY(!document.checkNodeIdUnused(document.nodeIdFromFields(RoDidiNode::ObjectType, document.namespaceIndex())));
    // A recorded line holds the title, the text, a third part that is empty here and the buttons
    // as a hexadecimal number, parted by bars.
    QCOMPARE(recorder.lines(),
             QStringList{QStringLiteral("NodeId exists|The NodeId you have chosen already exists in the current "
                                        "model. Choose another identifier.||%1")
                             .arg(QString::number(AskButton::Ok, 16))});
    QCOMPARE(recorder.asked.first().kind, QuestionKind::Warning);
    QVERIFY(hasFocus(f.nodeId));
    QVERIFY(compareSnapshots(before, snapshotWholeAddressSpace()).isEmpty());

    // A Modify document passes its node's own NodeId, and refuses another
    // node's.
    ProbeDocument modify(ProbeDocument::Modify, RoDidiNode::ObjectType, m_pumpType);
    QVERIFY(modify.checkNodeId());
    modify.form().nodeId->setNodeId(ns0(StandardNodeIds::BaseObjectType));
    modify.form().nodeId->setNamespaceIndex(DocumentFixture::userNamespace());
    // The field now holds the number of BaseObjectType but the user's namespace. No node has that
    // pair, so it passes: a clash needs both the number and the namespace to match.
    QVERIFY(modify.checkNodeId());
    modify.form().nodeId->setNumeric(1001);
    QVERIFY(!modify.checkNodeId());
    // The recorder has served both documents: one question from the Add document, one from the
    // Modify document for 1001. The checks that passed added none.
    QCOMPARE(recorder.asked.size(), 2);
}

void TestDocumentValidation::typeNameCheck_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("passes");
    // Type=0 compares with the types of the document's own namespace, 1 with those of every
    // namespace, and 2 switches the comparison off. So FolderType is refused under 1 alone, and
    // PumpType under both 0 and 1.
    const QByteArray sameOnly("[TypeNameCheck]\nType=0\n");
    const QByteArray every("[TypeNameCheck]\nType=1\n");
    const QByteArray none("[TypeNameCheck]\nType=2\n");
    // PumpType is a type of the user's namespace, FolderType one of the
    // base namespace.
    QTest::newRow("0, same namespace") << sameOnly << "PumpType" << false;
    QTest::newRow("0, other namespace") << sameOnly << "FolderType" << true;
    // With no setting PumpType has to be refused, just as under 0.
    QTest::newRow("no setting, same namespace") << QByteArray() << "PumpType" << false;
    QTest::newRow("1, same namespace") << every << "PumpType" << false;
    QTest::newRow("1, other namespace") << every << "FolderType" << false;
    QTest::newRow("2, same namespace") << none << "PumpType" << true;
    QTest::newRow("2, other namespace") << none << "FolderType" << true;
    // The free names guard against a check that refuses whatever it is given.
    QTest::newRow("0, free name") << sameOnly << "ValveType" << true;
    QTest::newRow("1, free name") << every << "ValveType" << true;
}

void TestDocumentValidation::typeNameCheck()
{
    QFETCH(QByteArray, setting);
    QFETCH(QString, name);
    QFETCH(bool, passes);
    if (!setting.isEmpty())
        UserSettingsFile::write(setting);
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, m_pumpType);
    showActive(document);
    QTest::keyClicks(document.form().name, name);
    // Unlike the checks of the names and the NodeId, this one leaves the focus alone; OK gets it
    // first so that a move would show.
    document.form().ok->setFocus();
    AskRecorder recorder;
    QCOMPARE(document.checkTypeNameUnique(), passes);
    if (passes) {
        QVERIFY(recorder.asked.isEmpty());
        return;
    }
    // The text has to match letter for letter, so a change to the message needs the same change
    // here.
    QCOMPARE(recorder.lines(), QStringList{QStringLiteral("TypeName already exists|The chosen name for the type is "
                                                          "already used be another type||%1")
                                               .arg(QString::number(AskButton::Ok, 16))});
    // The focus stays where it was.
    QVERIFY(hasFocus(document.form().ok));
}

void TestDocumentValidation::refusedSaveChangesNothing()
{
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, m_pumpType);
    showActive(document);
    QTest::keyClicks(document.form().name, QStringLiteral("PumpType"));
    // The spies, the recorder and the snapshot start after typing, so the counts below belong to
    // save() and the click alone.
    QSignalSpy ok(&document, &NodeDocumentPane::ok);
    QSignalSpy cancel(&document, &NodeDocumentPane::cancel);
    AskRecorder recorder;
    const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
    QVERIFY(!document.save());
    QCOMPARE(ok.count(), 0);
    QCOMPARE(cancel.count(), 0);
    // save() runs the checks before accept(), so a refusal leaves the count at zero. The click on
    // OK further down raises it to one although it is refused too: accepts() counts calls, not
    // successes.
    QCOMPARE(document.accepts(), 0);
    QVERIFY(document.isModified());
    QCOMPARE(recorder.asked.size(), 1);
    QVERIFY(compareSnapshots(before, snapshotWholeAddressSpace()).isEmpty());
    // OK runs the same chain.
    QTest::mouseClick(document.form().ok, Qt::LeftButton);
    QCOMPARE(ok.count(), 0);
    QCOMPARE(document.accepts(), 1);
    // With a free name it passes; discard() rejects.
    document.form().name->setText(QStringLiteral("FreeType"));
    QVERIFY(document.save());
    QCOMPARE(ok.count(), 1);
    QVERIFY(!document.isModified());
    // cancel is emitted even though the save has just cleared the modified state.
    document.discard();
    QCOMPARE(cancel.count(), 1);
}

// A text still standing in an open cell editor has not reached the model. commitPendingEdits() has
// to write it to the row and close the editor.
void TestDocumentValidation::openEditorIsCommitted()
{
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, m_pumpType);
    showActive(document);
    NodeDocumentModel* model = document.children();
    // A new document already holds one child row; it is given a node class before its name is
    // edited.
    auto* row = dynamic_cast<ModelNode*>(model->childNodes().first());
    row->setNodeClass(RoDidiNode::Object);
    QTreeView* view = document.form().childrenView;
    const QModelIndex name = model->index(0, 1, model->rootIndex());
    // Every trigger edits: making the cell current opens its editor.
    view->setCurrentIndex(name);
    // indexWidget() gives the editor while the cell is open and null once it is closed, so it
    // serves for both checks.
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(name));
    QVERIFY(editor);
    editor->setText(QStringLiteral("Inlet"));
    document.commitPendingEdits();
    QCOMPARE(row->name(), QStringLiteral("Inlet"));
    QVERIFY(!view->indexWidget(name));
    // Committing keeps the cell current, so the user's place in the table is not lost, but leaves
    // nothing selected.
    QCOMPARE(view->currentIndex(), name);
    QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
}

void TestDocumentValidation::parentDeletedUnderAnOpenDocument()
{
    // A type of its own, because deleting PumpType would pull the shared fixture from under the
    // other tests.
    RoDidiNode* parent = DocumentFixture::type(RoDidiNode::ObjectType, 1100, QStringLiteral("DoomedType"),
                                               m_pumpType->nodeId());
    ProbeDocument document(ProbeDocument::Add, RoDidiNode::ObjectType, parent);
    showActive(document);
    NodeDocumentModel* model = document.children();
    auto* row = dynamic_cast<ModelNode*>(model->childNodes().first());
    row->setNodeClass(RoDidiNode::Object);
    QTest::keyClicks(document.form().name, QStringLiteral("Sub"));
    // The test tells nobody about the deletion: document and model have to notice it themselves
    // and give null from here on.
    delete parent;
    QCOMPARE(document.parentNode(), nullptr);
    QCOMPARE(model->parentNode(), nullptr);
    // The next keystrokes and an edit of a child's BrowseName read no freed
    // node.
    QTest::keyClicks(document.form().name, QStringLiteral("Type"));
    // Row 3 below the first child is its BrowseName, column 1 the value.
    const QModelIndex browseName = model->index(3, 1, model->index(0, 0, model->rootIndex()));
    ChildDelegate* delegate = document.form().childrenDelegate;
    // The delegate is called directly, without a view opening the cell, so the test also has to
    // store the text and delete the editor itself.
    QWidget* editor = delegate->createEditor(document.form().childrenView->viewport(), QStyleOptionViewItem(),
                                             browseName);
    QVERIFY(editor);
    qobject_cast<DialogWidgetQualifiedName*>(editor)->setName(QStringLiteral("Motor"));
    delegate->setModelData(editor, model, browseName);
    delete editor;
    QCOMPARE(row->browseName().name(), QStringLiteral("Motor"));
    AskRecorder recorder;
    QSignalSpy ok(&document, &NodeDocumentPane::ok);
    // With its parent gone the document still accepts and emits ok.
    document.accept();
    QCOMPARE(ok.count(), 1);
}

namespace {

// The reference type of the hierarchical reference from the parent to it.
UaNodeId referenceTypeTo(RoDidiNode* node, RoDidiNode* parent)
{
    // Entries can have become null, hence the first test. Both ends are compared, so a reference
    // from another parent or one leading away from the node is passed over. Without a match the
    // result is a null NodeId, which differs from each type an accepted row expects.
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->target().data() == node && reference->source().data() == parent)
            return reference->referenceTypeId();
    }
    return UaNodeId();
}

} // namespace

void TestDocumentValidation::typedReference_data()
{
    // "add type", "add instance" or "modify data type".
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    // Tab leaves the field before OK; otherwise OK is clicked at once.
    QTest::addColumn<bool>("tab");
    // The reference type the node gets; null: OK is refused.
    QTest::addColumn<UaNodeId>("taken");

    const UaNodeId refused;
    const UaNodeId hasSubtype = ns0(StandardNodeIds::HasSubtype);
    // Add New Type on BaseObjectType offers HasSubtype only.
    QTest::newRow("new type, no such name, Tab") << "add type" << "NoSuchRef" << true << refused;
    // The same text can arrive in two ways: Tab ends the editing before OK is pressed, while a
    // direct click finds the field still being edited. Both have to be refused.
    QTest::newRow("new type, no such name, OK") << "add type" << "NoSuchRef" << false << refused;
    // HasComponent does exist as a reference type. It is refused because the field does not offer
    // it here, so being known is not enough.
    QTest::newRow("new type, a reference type not offered") << "add type" << "HasComponent" << true << refused;
    QTest::newRow("new type, the offered one") << "add type" << "HasSubtype" << false << hasSubtype;
    // Add Instance on the Objects folder offers Organizes and HasComponent.
    QTest::newRow("new instance, no such name") << "add instance" << "NoSuchRef" << true << refused;
    QTest::newRow("new instance, a type not offered") << "add instance" << "HasSubtype" << false << refused;
    QTest::newRow("new instance, a type offered")
        << "add instance" << "HasComponent" << true << ns0(StandardNodeIds::HasComponent);
    // A Modify document with nothing else edited.
    QTest::newRow("data type, no such name, Tab") << "modify data type" << "NoSuchRef" << true << refused;
    QTest::newRow("data type, no such name, OK") << "modify data type" << "NoSuchRef" << false << refused;
    QTest::newRow("data type, the offered one") << "modify data type" << "HasSubtype" << true << hasSubtype;
}

// A name typed into the Reference field is the reference type OK uses, or OK
// is refused with a warning naming the text; it is never dropped unseen.
void TestDocumentValidation::typedReference()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(bool, tab);
    QFETCH(UaNodeId, taken);

    RoDidiNode* objects = findNode(ns0(StandardNodeIds::ObjectsFolder));
    RoDidiNode* baseObjectType = findNode(ns0(StandardNodeIds::BaseObjectType));
    RoDidiNode* real = findNode(ns0(StandardNodeIds::Double));
    RoDidiNode* percent = nullptr;
    std::unique_ptr<AbstractNodeDocument> document;
    RoDidiNode* parent = nullptr;
    if (kind == QLatin1String("add type")) {
        parent = baseObjectType;
        document = std::make_unique<AddNodeDocument>(parent);
        QTest::keyClicks(document->form().name, QStringLiteral("ValveType"));
    } else if (kind == QLatin1String("add instance")) {
        parent = objects;
        document = std::make_unique<AddInstanceDocument>(parent);
        document->form().typeDefinition->setNodeId(m_pumpType->nodeId());
        QTest::keyClicks(document->form().name, QStringLiteral("Pump1"));
    } else {
        parent = real;
        percent = TreeFixture::node(RoDidiNode::DataType, user(4000), QStringLiteral("Percent"));
        TreeFixture::subtype(real->nodeId(), percent);
        document = std::make_unique<ModifySimpleDataTypeDocument>(percent);
        // Nothing is edited yet, so the modified state checked after typing can come from the
        // Reference text alone.
        QVERIFY(!document->isModified());
    }
    const NodeDocumentForm& f = document->form();
    showActive(*document);
    // What the field held before typing; a refused OK has to leave this in place.
    const UaNodeId before = f.reference->nodeId();

    auto* line = f.reference->findChild<QLineEdit*>();
    QVERIFY(line);
    QVERIFY(f.reference->isEnabled());
    line->setFocus();
    QVERIFY(QTest::qWaitFor([line] { return line->hasFocus(); }));
    line->selectAll();
    QTest::keyClicks(line, typed);
    // An open completer popup would catch the Tab or the click on OK, so it is hidden first.
    if (QCompleter* completer = line->completer())
        completer->popup()->hide();
    if (tab) {
        QTest::keyClick(line, Qt::Key_Tab);
        QVERIFY(QTest::qWaitFor([line] { return !line->hasFocus(); }));
    }
    QVERIFY(document->isModified());

    DocumentSignals log(document.get());
    AskRecorder recorder;
    QTest::mouseClick(f.ok, Qt::LeftButton);
    // The data type exists already; otherwise the node is the first one the signals brought. After
    // a refusal there is none, and value(0) gives null.
    RoDidiNode* node = percent ? percent : log.seconds.value(0);
    if (taken.isNull()) {
        QCOMPARE(recorder.asked.size(), 1);
        QCOMPARE(recorder.asked.first().title, QStringLiteral("Unknown ReferenceType"));
        QVERIFY2(recorder.asked.first().text.contains(QLatin1Char('"') + typed + QLatin1Char('"')),
                 qPrintable(recorder.asked.first().text));
        QVERIFY2(log.names.isEmpty(), qPrintable(log.names.join(QLatin1Char(' '))));
        QCOMPARE(f.reference->nodeId(), before);
        // The focus had left by Tab or gone to the OK button; the refusal has to bring it back to
        // the text that needs mending.
        QVERIFY(hasFocus(f.reference));
        // The reference made during the setup has to survive the refusal.
        if (percent)
            QCOMPARE(referenceTypeTo(percent, real), ns0(StandardNodeIds::HasSubtype));
    } else {
        QVERIFY2(recorder.asked.isEmpty(), qPrintable(recorder.lines().join(QLatin1Char('\n'))));
        QVERIFY2(log.names.contains(QStringLiteral("ok")), qPrintable(log.names.join(QLatin1Char(' '))));
        QVERIFY(node);
        QCOMPARE(referenceTypeTo(node, parent), taken);
    }
    // The document goes first, so that it is not left open over a deleted node.
    document.reset();
    // What a refused OK made nothing of: only a made node or the fixture goes.
    delete node;
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included at the end
// under this file's own name.
QUORVELLE_TEST_MAIN(TestDocumentValidation)
#include "tst_documentvalidation.moc"
