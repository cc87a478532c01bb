// The enumeration and option-set documents as a user meets them, in a real
// window on a (virtual) display over the build's sample: "Add New Enumerated
// DataType" on Enumeration and "Add New OptionSet DataType" on UInt32 are
// chosen from the context menu of the information-model tree, the name and
// two values are typed into the form and its table, and OK makes the DataType;
// opened once more, Cancel leaves the model as it was. "Modify Enumerated
// DataType" and "Modify OptionSet DataType" open the sample's own types, left
// with OK untouched and with Cancel after an edit, whose "Save Changes"
// question is answered Discard. A screen grab of each
// document shows something.

#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"

#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uadatatype.h"
#include "core/model/uareference.h"
#include "core/values/daenumeration.h"
#include "core/values/daenumvalue.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "documents/abstractnodedocument.h"
#include "documents/addbitfielddocument.h"
#include "documents/addenumerateddatatypedocument.h"
#include "documents/modifybitfielddocument.h"
#include "documents/modifyenumerateddatatypedocument.h"
#include "documents/nodedocumentform.h"
#include "documents/nodedocumentpane.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "views/uainformationmodel.h"
#include "views/uainformationmodelnode.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include "askrecorder.h"
#include "testmain.h"
#include "treefixture.h"
#include "usersettingsfile.h"
#include "windowfixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

UaNodeId ns0(quint32 id)
{
    return UaNodeId(id, 0);
}

// The subtype of the base with the BrowseName text; null when none.
RoDidiNode* subtypeNamed(RoDidiNode* base, const QString& name)
{
    for (const QPointer<UaReference>& reference : base->references()) {
        if (reference && reference->source().data() == base && reference->target()
            && reference->referenceTypeId() == ns0(StandardNodeIds::HasSubtype)
            && reference->target()->browseName().name() == name)
            return reference->target().data();
    }
    return nullptr;
}

QStringList definitionNames(RoDidiNode* node)
{
    QStringList names;
    if (const auto* definition = dynamic_cast<const DaEnumeration*>(asDataType(node)->definition())) {
        for (int i = 0; i < definition->childCount(); ++i)
            names.append(definition->child(i)->name());
    }
    return names;
}

} // namespace

class TestWindowValueTypesUser : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_copy;
    QString m_project;
    std::unique_ptr<MainWindow> m_window;

    UaInformationModel* tree() const
    {
        return WindowFixture::informationTree(m_window.get());
    }
    AbstractNodeDocument* document() const
    {
        return qobject_cast<AbstractNodeDocument*>(WindowProbe(m_window.get()).nodeDocument());
    }
    // The node's row, reached by expanding the tree from the top along its
    // supertypes, as a user does.
    QModelIndex rowOf(RoDidiNode* node)
    {
        QStringList path;
        for (RoDidiNode* type = node; type; type = type->supertype())
            path.prepend(type->displayName().text());
        for (const QString& top : {QStringLiteral("Root/Types/DataTypes"), QStringLiteral("Types/DataTypes"),
                                   QStringLiteral("DataTypes")}) {
            const QModelIndex index = TreeFixture::pathRow(*tree(), top + QLatin1Char('/') + path.join(QLatin1Char('/')));
            if (index.isValid())
                return index;
        }
        return QModelIndex();
    }
    void fromContextMenu(RoDidiNode* node, const QString& entry)
    {
        const QModelIndex index = rowOf(node);
        QVERIFY2(index.isValid(), qPrintable(node->browseName().name()));
        m_window->form()->tvInformationModel->expand(index.parent());
        WindowFixture::chooseInContextMenu(m_window->form()->tvInformationModel, index, entry);
        for (int i = 0; i < 100 && !document(); ++i)
            QTest::qWait(10);
    }
    // Types the name into the table's trailing row through the document's
    // own delegate, as its editor stores it.
    static void typeRow(AbstractNodeDocument* document, const QString& name)
    {
        QTreeView* view = document->form().childrenView;
        QAbstractItemModel* model = view->model();
        const QModelIndex trailing = model->index(model->rowCount(view->rootIndex()) - 1, 0, view->rootIndex());
        QAbstractItemDelegate* delegate = view->itemDelegate();
        QWidget* editor = delegate->createEditor(view->viewport(), QStyleOptionViewItem(), trailing);
        auto* line = qobject_cast<QLineEdit*>(editor);
        QVERIFY(line);
        delegate->setEditorData(editor, trailing);
        QTest::keyClicks(line, name);
        delegate->setModelData(editor, model, trailing);
        delete editor;
        QApplication::processEvents();
    }
    static RoDidiNode* sampleNode(const QString& name)
    {
        const quint16 ns = quint16(namespaceIndex(MainWindow::currentProject()->models().last()->namespaceUri()));
        for (RoDidiNode* node : plainNamespaceNodes(ns)) {
            if (node->browseName().name() == name)
                return node;
        }
        return nullptr;
    }
    void grab(QWidget* pane, const QString& name)
    {
        WindowFixture::verifyScreenGrab(*pane, m_buildFolder, name);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addThroughTheTree_data();
    void addThroughTheTree();
    void modifyThroughTheTree_data();
    void modifyThroughTheTree();
};

void TestWindowValueTypesUser::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    QVERIFY(UserSettingsFile::isolate() || qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    QVERIFY(m_copy.isValid());
    m_window = WindowFixture::openSample(m_buildFolder, m_copy, m_project);
    QVERIFY(m_window);
}

void TestWindowValueTypesUser::cleanupTestCase()
{
    WindowFixture::closeSample(m_window);
}

void TestWindowValueTypesUser::addThroughTheTree_data()
{
    QTest::addColumn<quint32>("base");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    QTest::newRow("enumeration") << quint32(StandardNodeIds::Enumeration) << "Add New Enumerated DataType"
                                 << "SpindleDirection" << "window-add-enumeration";
    QTest::newRow("option set") << quint32(StandardNodeIds::UInt32) << "Add New OptionSet DataType"
                                << "CoolantFlags" << "window-add-option-set";
}

void TestWindowValueTypesUser::addThroughTheTree()
{
    QFETCH(quint32, base);
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QString, picture);
    RoDidiNode* baseType = findNode(ns0(base));
    QVERIFY(baseType);

    fromContextMenu(baseType, entry);
    QPointer<AbstractNodeDocument> added = document();
    QVERIFY(added);
    if (base == StandardNodeIds::Enumeration)
        QVERIFY(qobject_cast<AddEnumeratedDataTypeDocument*>(added));
    else
        QVERIFY(qobject_cast<AddBitfieldDocument*>(added));
    QCOMPARE(added->parentNode(), baseType);
    added->form().toolBox->setCurrentIndex(3);
    QTest::keyClicks(added->form().name, name);
    typeRow(added, QStringLiteral("Left"));
    typeRow(added, QStringLiteral("Right"));
    grab(added, picture);
    QTest::mouseClick(added->form().ok, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!added);
    RoDidiNode* made = subtypeNamed(baseType, name);
    QVERIFY(made);
    QCOMPARE(definitionNames(made), QStringList({QStringLiteral("Left"), QStringLiteral("Right")}));
    QVERIFY(!tree()->findItems(made->nodeId()).isEmpty() || rowOf(made).isValid());

    // Opened again, typed into and cancelled: nothing more.
    const qsizetype count = baseType->references().size();
    fromContextMenu(baseType, entry);
    QPointer<AbstractNodeDocument> again = document();
    QVERIFY(again);
    QTest::keyClicks(again->form().name, name + QLatin1Char('2'));
    QTest::mouseClick(again->form().cancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!again);
    QCOMPARE(baseType->references().size(), count);
    QVERIFY(!subtypeNamed(baseType, name + QLatin1Char('2')));
}

void TestWindowValueTypesUser::modifyThroughTheTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("picture");
    QTest::newRow("enumeration") << "OperatingModeEnumeration" << "Modify Enumerated DataType"
                                 << "window-modify-enumeration";
    QTest::newRow("option set") << "SpindleStatusFlags" << "Modify OptionSet DataType" << "window-modify-option-set";
}

// The sample's own types: OK untouched and Cancel after an edit keep them.
void TestWindowValueTypesUser::modifyThroughTheTree()
{
    QFETCH(QString, name);
    QFETCH(QString, entry);
    QFETCH(QString, picture);
    RoDidiNode* dataType = sampleNode(name);
    QVERIFY(dataType);
    const QString description = dataType->description().text();

    fromContextMenu(dataType, entry);
    QPointer<AbstractNodeDocument> opened = document();
    QVERIFY(opened);
    if (name == QLatin1String("OperatingModeEnumeration"))
        QVERIFY(qobject_cast<ModifyEnumeratedDataTypeDocument*>(opened));
    else
        QVERIFY(qobject_cast<ModifyBitfieldDocument*>(opened));
    QCOMPARE(opened->node(), dataType);
    QVERIFY(!opened->isModified());
    opened->form().toolBox->setCurrentIndex(3);
    grab(opened, picture);
    QSignalSpy accepted(opened.data(), &NodeDocumentPane::ok);
    QTest::mouseClick(opened->form().ok, Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The types view shows the node again, in a document with nothing to save.
    if (AbstractNodeDocument* shown = document())
        QVERIFY(!shown->isModified());

    fromContextMenu(dataType, entry);
    QPointer<AbstractNodeDocument> again = document();
    QVERIFY(again);
    QTest::keyClicks(again->form().description->textEdit(), QStringLiteral(" (edited)"));
    QVERIFY(again->isModified());
    // Should the window ask about the edit left behind, it is discarded.
    AskRecorder ask;
    ask.answers = {AskButton::Discard};
    QSignalSpy cancelled(again.data(), &NodeDocumentPane::cancel);
    QTest::mouseClick(again->form().cancel, Qt::LeftButton);
    QCOMPARE(cancelled.count(), 1);
    QVERIFY(ask.asked.size() <= 1);
    if (!ask.asked.isEmpty())
        QCOMPARE(ask.asked.first().title, QStringLiteral("Save Changes"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(dataType->description().text(), description);
    if (AbstractNodeDocument* shown = document())
        QVERIFY(!shown->isModified());
}

QUORVELLE_TEST_MAIN(TestWindowValueTypesUser)
#include "tst_windowvaluetypesuser.moc"
