/*
 * Fills in the forms of the add and modify documents for ReferenceTypes, applies them, and checks
 * the signals sent, the attributes of the node and, where the type is refused, that the model
 * stayed the same. One data table feeds both symmetry tests, and each combination goes through OK,
 * Save Changes and Add Subtype. Settings and the record of modified namespaces are reset before
 * each data row, and types made by a test are deleted at its end, so a row does not build on the
 * one before.
 */
#include "core/model/modifiednamespaces.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/standardnodeids.h"
#include "documents/addreferencetypedocument.h"
#include "documents/modifyreferencetypedocument.h"
#include "treefixture.h"
#include "widgets/fields/dialogwidgetparent.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "addressspacecomparison.h"
#include "askrecorder.h"
#include "documentdriver.h"
#include "documentfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using DocumentFixture::ns0;
using DocumentFixture::user;

namespace {

// A field can be made of several widgets with the focus on an inner one, so a focused descendant
// counts too. Without any focused widget the answer is false.
bool hasFocus(QWidget* field)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

// QApplication::focusWidget() needs an active window, so a document whose focus is checked has to
// be shown and activated first. A failed QVERIFY leaves only this helper; the calling test goes
// on, already marked as failed.
void showActive(QWidget& document)
{
    document.show();
    QApplication::setActiveWindow(&document);
    QVERIFY(QTest::qWaitForWindowActive(&document));
}

// The three attributes of the symmetry rule, set as a user sets them.
void setSymmetry(const NodeDocumentForm& f, bool isAbstract, bool symmetric, bool inverseName)
{
    // click() toggles, so it is used only where the state differs: clicking a box that is already
    // as wanted would turn it the wrong way.
    if (f.isAbstract->isChecked() != isAbstract)
        f.isAbstract->click();
    if (f.symmetric->isChecked() != symmetric)
        f.symmetric->click();
    // clear() does not send textEdited, the signal for input by the user. Typing sends it for each
    // key; for an empty name it is emitted by hand, so that the document notices the change in
    // both cases.
    f.inverseName->textEdit()->clear();
    if (inverseName)
        QTest::keyClicks(f.inverseName->textEdit(), QStringLiteral("IsConnectedBy"));
    else
        emit f.inverseName->textEdited(QString());
}

// Gives the type of the first reference that leads from source to target, or null if there is
// none. Of two references between the same nodes only the first in the list is seen. Entries are
// weak pointers and can be null, hence the test before use.
RoDidiNode* referenceFrom(RoDidiNode* source, RoDidiNode* target)
{
    for (const QPointer<UaReference>& reference : source->references()) {
        if (reference && reference->source() == source && reference->target() == target)
            return findNode(reference->referenceTypeId());
    }
    return nullptr;
}

} // namespace

// The ReferenceType documents: a symmetric type has no InverseName, a
// concrete non-symmetric one has one; neither OK, nor "Save Changes", nor
// "Add Subtype" applies a type that breaks it.
class TestReferenceTypeDocuments : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void symmetryRule_data();
    void symmetryRule();
    void addedBelowTheOpeningTypeWhateverTheParentField();
    void modifiedSymmetryRule_data();
    void modifiedSymmetryRule();
    void moveRemovesOnlyTheSupertypeLink();
    void untouchedReferenceTypesChangeNothing();
};

void TestReferenceTypeDocuments::initTestCase()
{
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(DocumentFixture::load());
}

void TestReferenceTypeDocuments::cleanupTestCase()
{
    DocumentFixture::unload();
}

void TestReferenceTypeDocuments::init()
{
    UserSettingsFile::remove();
    // Called to empty the record, and its result is dropped. A namespace found modified later in
    // the test was then marked by that test.
    ModifiedNamespaces::instance()->takeModified();
}

void TestReferenceTypeDocuments::symmetryRule_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("isAbstract");
    QTest::addColumn<bool>("symmetric");
    QTest::addColumn<bool>("inverseName");
    // The state of the OK button and the outcome are separate columns because they differ in one
    // combination: an abstract, symmetric type with an InverseName has the button enabled and is
    // refused all the same.
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<bool>("applied");
    // Three ways times eight combinations give 24 rows, each named after both, such as "OK,
    // concrete, symmetric, inverse".
    for (const QString& way : {QStringLiteral("OK"), QStringLiteral("Save Changes"), QStringLiteral("Add Subtype")}) {
        // Starts a row and fills its first column with the way, so the calls below add only the
        // remaining five values.
        const auto row = [&way](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(way, QLatin1String(name)))) << way;
        };
        row("concrete, symmetric, no inverse") << false << true << false << true << true;
        row("concrete, symmetric, inverse") << false << true << true << false << false;
        row("concrete, non-symmetric, inverse") << false << false << true << true << true;
        row("concrete, non-symmetric, no inverse") << false << false << false << false << false;
        // The OK button lets an abstract type through; a symmetric one with
        // an InverseName is still refused when it is applied.
        row("abstract, symmetric, no inverse") << true << true << false << true << true;
        row("abstract, symmetric, inverse") << true << true << true << true << false;
        row("abstract, non-symmetric, inverse") << true << false << true << true << true;
        row("abstract, non-symmetric, no inverse") << true << false << false << true << true;
    }
}

void TestReferenceTypeDocuments::symmetryRule()
{
    QFETCH(QString, way);
    QFETCH(bool, isAbstract);
    QFETCH(bool, symmetric);
    QFETCH(bool, inverseName);
    QFETCH(bool, okEnabled);
    QFETCH(bool, applied);
    RoDidiNode* connects = findNode(ns0(StandardNodeIds::NonHierarchicalReferences));
    AddReferenceTypeDocument document(connects);
    // Shown only where the focus is looked at.
    if (!applied)
        showActive(document);
    const NodeDocumentForm& f = document.form();
    // isVisibleTo() asks whether the field would be visible if the document were, so it also works
    // in the rows where the document is not shown.
    QVERIFY(f.symmetric->isVisibleTo(&document));
    QVERIFY(f.inverseName->isVisibleTo(&document));
    QTest::keyClicks(f.name, QStringLiteral("Connects"));
    setSymmetry(f, isAbstract, symmetric, inverseName);
    QCOMPARE(f.ok->isEnabled(), okEnabled);
    // Moves the focus away from the InverseName, so that finding it there later proves that the
    // refusal put it there.
    f.cancel->setFocus();

    QSignalSpy added(&document, &NodeDocumentPane::referenceTypeAdded);
    QSignalSpy ok(&document, &NodeDocumentPane::ok);
    QSignalSpy subtype(&document, &NodeDocumentPane::sigAddSubtype);
    AskRecorder recorder;
    // The snapshot is compared only in the refused rows, so the applied ones do without it.
    const AddressSpaceSnapshot before = applied ? AddressSpaceSnapshot() : snapshotWholeAddressSpace();
    bool saved = false;
    // accept is invoked by name because a click on a disabled OK button does nothing. In this way
    // the rule is tested in accept itself, also in the rows where the button is off.
    if (way == QLatin1String("OK"))
        QMetaObject::invokeMethod(&document, "accept");
    else if (way == QLatin1String("Save Changes"))
        saved = document.save();
    else
        f.addSubtype->click();
    QVERIFY(recorder.asked.isEmpty());
    if (!applied) {
        QCOMPARE(added.count(), 0);
        // Neither signal may be sent. Counts are never negative, so a sum of 0 means that both are
        // 0.
        QCOMPARE(ok.count() + subtype.count(), 0);
        QVERIFY(!saved);
        QVERIFY(document.isModified());
        QVERIFY(hasFocus(f.inverseName));
        QVERIFY(compareSnapshots(before, snapshotWholeAddressSpace()).isEmpty());
        return;
    }
    QCOMPARE(added.count(), 1);
    // Saving ends with the ok signal just as OK does; only Add Subtype sends its own signal
    // instead.
    QCOMPARE(way == QLatin1String("Add Subtype") ? subtype.count() : ok.count(), 1);
    // The signal carries the parent type first and the new node second.
    auto* node = added.first().at(1).value<RoDidiNode*>();
    QCOMPARE(added.first().at(0).value<RoDidiNode*>(), connects);
    QCOMPARE(node->nodeClass(), RoDidiNode::ReferenceType);
    QCOMPARE(node->isAbstract(), isAbstract);
    QCOMPARE(node->symmetric(), symmetric);
    QCOMPARE(node->inverseName().text().isEmpty(), !inverseName);
    QCOMPARE(referenceFrom(connects, node), findNode(ns0(StandardNodeIds::HasSubtype)));
    QVERIFY(ModifiedNamespaces::instance()->isModified(DocumentFixture::userNamespace()));
    QVERIFY(!document.isModified());
    // The new type outlives the document's work on it, so it is removed here; the next row adds
    // "Connects" below the same parent again.
    delete node;
}

void TestReferenceTypeDocuments::addedBelowTheOpeningTypeWhateverTheParentField()
{
    RoDidiNode* connects = findNode(ns0(StandardNodeIds::NonHierarchicalReferences));
    AddReferenceTypeDocument document(connects);
    const NodeDocumentForm& f = document.form();
    // Names a parent other than the type the document was opened on. The new type is still
    // expected below the opening type and not below this one.
    f.parent->setParentNode(findNode(ns0(StandardNodeIds::HierarchicalReferences)));
    f.name->setText(QStringLiteral("Feeds"));
    // An abstract type without an InverseName passes whether symmetric or not, so this one click
    // is enough to make OK usable.
    f.isAbstract->click();
    QSignalSpy added(&document, &NodeDocumentPane::referenceTypeAdded);
    f.ok->click();
    QCOMPARE(added.count(), 1);
    auto* node = added.first().at(1).value<RoDidiNode*>();
    QVERIFY(referenceFrom(connects, node));
    QVERIFY(!referenceFrom(findNode(ns0(StandardNodeIds::HierarchicalReferences)), node));
    QCOMPARE(node->nodeId().namespaceIndex(), DocumentFixture::userNamespace());
    delete node;
}

void TestReferenceTypeDocuments::modifiedSymmetryRule_data()
{
    // The rule is the same for a new type and an existing one, so both tests take the same 24
    // rows.
    symmetryRule_data();
}

void TestReferenceTypeDocuments::modifiedSymmetryRule()
{
    QFETCH(QString, way);
    QFETCH(bool, isAbstract);
    QFETCH(bool, symmetric);
    QFETCH(bool, inverseName);
    QFETCH(bool, okEnabled);
    QFETCH(bool, applied);
    // The fixed id can be used in each row because the node is deleted at the end of the test.
    RoDidiNode* feeds = TreeFixture::node(RoDidiNode::ReferenceType, user(5001), QStringLiteral("Feeds"));
    TreeFixture::subtype(ns0(StandardNodeIds::NonHierarchicalReferences), feeds);
    // The starting point satisfies the rule: concrete, non-symmetric, with an InverseName. Even
    // the row that asks for the same combination is a change, since "FedBy" becomes
    // "IsConnectedBy".
    feeds->setInverseName(UaLocalizedText(QStringLiteral("FedBy"), QString()));
    {
        // The inner block ends the document before the node it works on is deleted.
        ModifyReferenceTypeDocument document(feeds);
        if (!applied)
            showActive(document);
        const NodeDocumentForm& f = document.form();
        QVERIFY(!document.isModified());
        QCOMPARE(f.inverseName->text(), QStringLiteral("FedBy"));
        setSymmetry(f, isAbstract, symmetric, inverseName);
        QCOMPARE(f.ok->isEnabled(), okEnabled);
        // Created after the edits, so the log holds only what applying sends.
        DocumentSignals log(&document);
        AskRecorder recorder;
        bool saved = false;
        if (way == QLatin1String("OK"))
            QMetaObject::invokeMethod(&document, "accept");
        else if (way == QLatin1String("Save Changes"))
            saved = document.save();
        else
            f.addSubtype->click();
        QVERIFY(recorder.asked.isEmpty());
        if (applied) {
            const QString last = way == QLatin1String("Add Subtype") ? QStringLiteral("sigAddSubtype")
                                                                     : QStringLiteral("ok");
            // The order matters: the change is announced first, and the signal that ends the
            // editing or asks for a subtype follows.
            QCOMPARE(log.names, (QStringList{QStringLiteral("typeModified"), last}));
            QCOMPARE(feeds->isAbstract(), isAbstract);
            QCOMPARE(feeds->symmetric(), symmetric);
            QCOMPARE(feeds->inverseName().text().isEmpty(), !inverseName);
        } else {
            QVERIFY(log.names.isEmpty());
            QVERIFY(!saved);
            QVERIFY(document.isModified());
            QVERIFY(hasFocus(f.inverseName));
            // Checks the node and not the form: the refused values stay in the fields while the
            // type keeps its old ones.
            QCOMPARE(feeds->inverseName().text(), QStringLiteral("FedBy"));
            QVERIFY(!feeds->symmetric());
        }
    }
    delete feeds;
}

void TestReferenceTypeDocuments::moveRemovesOnlyTheSupertypeLink()
{
    RoDidiNode* oldParent = findNode(ns0(StandardNodeIds::NonHierarchicalReferences));
    RoDidiNode* newParent = findNode(ns0(StandardNodeIds::HasEventSource));
    RoDidiNode* feeds = TreeFixture::node(RoDidiNode::ReferenceType, user(5002), QStringLiteral("Feeds"));
    TreeFixture::subtype(oldParent->nodeId(), feeds);
    // A second reference between the same two nodes. Moving the type has to drop the HasSubtype
    // reference and leave this one, so removing everything between the pair would be wrong.
    TreeFixture::reference(oldParent, feeds, ns0(StandardNodeIds::HasDescription));
    feeds->setInverseName(UaLocalizedText(QStringLiteral("FedBy"), QString()));
    {
        ModifyReferenceTypeDocument document(feeds);
        QCOMPARE(document.parentNode(), oldParent);
        document.form().parent->setParentNode(newParent);
        // As the parent picker announces a new parent.
        emit document.form().parent->parentChanged();
        // The signal has two forms, one without arguments and one with the old and new parent.
        // Both are sent, so that whatever listens to either of them is told.
        emit document.form().parent->parentChanged(oldParent, newParent);
        QVERIFY(document.isModified());
        DocumentSignals log(&document);
        // The button can be clicked because the type, concrete and non-symmetric, has its
        // InverseName.
        document.form().ok->click();
        QCOMPARE(log.names, (QStringList{"typeModified", "ok"}));
    }
    QCOMPARE(referenceFrom(newParent, feeds), findNode(ns0(StandardNodeIds::HasSubtype)));
    // Finding HasDescription here shows that the other reference was kept; the new supertype is
    // checked separately below.
    QCOMPARE(referenceFrom(oldParent, feeds), findNode(ns0(StandardNodeIds::HasDescription)));
    QCOMPARE(feeds->supertype(), newParent);
    delete feeds;
}

void TestReferenceTypeDocuments::untouchedReferenceTypesChangeNothing()
{
    QList<RoDidiNode*> nodes;
    for (RoDidiNode* node : plainNamespaceNodes(0)) {
        if (node->nodeClass() == RoDidiNode::ReferenceType)
            nodes.append(node);
    }
    // Guards against a test that passes on nothing: with an empty list there would be no type to
    // check, and first() on the next line needs at least one.
    QVERIFY(nodes.size() > 20);
    // Opened on the first type; the driver then takes this one document through the whole list and
    // expects no change from any of them.
    ModifyReferenceTypeDocument document(nodes.first());
    DocumentDriver::leaveEachUnchanged(document, nodes, false);
}

QUORVELLE_TEST_MAIN(TestReferenceTypeDocuments)
#include "tst_referencetypedocuments.moc"
