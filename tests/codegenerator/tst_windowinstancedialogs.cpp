// The instance dialogs as a user meets them, in a real window on a (virtual)
// display over a copy of the build's sample with a small model added (a type
// with a Method, an instance of it lacking its Optional child, a historical
// configuration): "Add Arguments", "Additional References...", "Add/Remove
// Children" and "Select Aggregates" are each chosen from a row's context
// menu in the information-model tree, used and accepted, then opened again
// and left without OK, which changes nothing anywhere. A screen grab of each
// dialog shows something.

#include "codegenerator/mainwindow.h"
#include "codegenerator/treeview.h"

#include "addressspacecomparison.h"
#include "core/model/noderegistry.h"
#include "core/model/rodidinode.h"
#include "core/model/uareference.h"
#include "core/values/namespacetable.h"
#include "core/values/standardnodeids.h"
#include "core/values/uaextensionobject.h"
#include "dialogs/dialogaddadditionalreferences.h"
#include "dialogs/dialogaddarguments.h"
#include "dialogs/dialogaggregates.h"
#include "dialogs/dialogcheckchildren.h"
#include "modaldriver.h"
#include "testmain.h"
#include "treefixture.h"
#include "widgets/values/dialogwidgetargument.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Must equal the namespace URI in InstanceDialogs.xml. The index behind it is settled only when
// the project is loaded, so modelNode() looks it up on each call.
const char* const ModelUri = "http://quorvelle.example.org/InstanceDialogs/";

// Adds the model file beside the project and to its list of models.
bool addInstanceModel(const QString& project)
{
    const QString folder = QFileInfo(project).absolutePath();
    // QFile::copy() does not overwrite, so this also fails if the project folder already holds a
    // file of that name.
    if (!QFile::copy(QStringLiteral(QUORVELLE_TEST_DATA "/windowdialogs/InstanceDialogs.xml"),
                     folder + QStringLiteral("/InstanceDialogs.xml")))
        return false;
    QFile file(project);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // The anchor is the last entry of the model list with the blank line and COLORS after it. If
    // the sample's project file is laid out differently, the function returns false and leaves the
    // project file as it was.
    const QString last = QStringLiteral("    SampleModel.ua\n\nCOLORS");
    if (!text.contains(last))
        return false;
    // A trailing backslash continues the list, so the former last entry gains one and the new last
    // entry goes without. The blank line that ends the list stays.
    text.replace(last, QStringLiteral("    SampleModel.ua \\\n    InstanceDialogs.xml\n\nCOLORS"));
    // The whole text is written back, so the old content is truncated first.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // write() returns the number of bytes, or -1 on an error, so both an error and an empty write
    // count as failure.
    return file.write(text.toUtf8()) > 0;
}

// Clicks the box where a user does: on its indicator (a box without text
// takes clicks only there).
void clickBox(QCheckBox* box)
{
    // The style works out the indicator's place from the box's current size, state and direction,
    // which initFrom() copies. The resulting rectangle is in the box's own coordinates, as
    // mouseClick() expects. The box must already be laid out, or the point is wrong.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

// Browse names of the nodes that this node refers to with exactly the given type; subtypes of that
// type do not count. A node's list also holds references that arrive at it, so the source is
// compared with the node. Null references and targets are skipped.
QStringList forwardReferences(const RoDidiNode* node, const UaNodeId& type)
{
    QStringList names;
    for (const QPointer<UaReference>& reference : node->references()) {
        if (reference && reference->source().data() == node && reference->referenceTypeId() == type
            && reference->target())
            names.append(reference->target()->browseName().name());
    }
    // Sorted, so that callers can compare with a fixed list whatever order the references were
    // added in.
    names.sort();
    return names;
}

} // namespace

// All tests share one window and one project, and what they accept stays in the address space.
// They keep apart by node and reference type: additionalReferences() adds an Organizes reference
// to Valve1, while addRemoveChildren() looks only at its HasComponent references. Each test first
// accepts a dialog and checks the references, then goes through leaveWithoutOk().
class TestWindowInstanceDialogs : public QObject
{
    Q_OBJECT

private:
    QString m_buildFolder;
    QTemporaryDir m_copy;
    std::unique_ptr<MainWindow> m_window;

    RoDidiNode* modelNode(quint32 id) const
    {
        return findNode(UaNodeId(id, quint16(namespaceIndex(QString::fromLatin1(ModelUri)))));
    }
    // Opens the context menu of the row at the path and takes the entry.
    void fromContextMenu(const QString& path, const QString& entry)
    {
        // Choosing the entry opens a modal dialog, so the caller must have its ModalDriver in
        // place before calling this.
        const QModelIndex row = TreeFixture::pathRow(*WindowProbe(m_window.get()).informationModel(), path);
        QVERIFY2(row.isValid(), qPrintable(path));
        WindowFixture::chooseInContextMenu(m_window->form()->tvInformationModel, row, entry);
    }
    void grab(QWidget* dialog, const QString& name)
    {
        WindowFixture::verifyScreenGrab(*dialog, m_buildFolder, name);
    }
    // Opens the entry again and leaves the dialog the way given; nothing in
    // the address space changes.
    void leaveWithoutOk(const QString& path, const QString& entry, const ModalDriver::Action& way)
    {
        // The snapshot covers the whole address space, not just the row's node, so a side effect
        // on a type or on another instance is noticed too.
        const AddressSpaceSnapshot before = snapshotWholeAddressSpace();
        ModalDriver driver(way);
        fromContextMenu(path, entry);
        QVERIFY(driver.ran());
        // The comparison yields one text per difference, so a failure shows what changed; an empty
        // list means that nothing did.
        QCOMPARE(compareSnapshots(before, snapshotWholeAddressSpace()), QStringList());
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addArguments();
    void additionalReferences();
    void addRemoveChildren();
    void selectAggregates();
};

void TestWindowInstanceDialogs::initTestCase()
{
    // The tests send real clicks and keys and grab the screen, so another platform plugin will not
    // do. A skip in initTestCase() skips the whole class.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs a display (ctest runs this test under xvfb-run)");
    const QString project = WindowFixture::prepareSample(QStringLiteral(QUORVELLE_PROGRAM), m_copy);
    QVERIFY(!project.isEmpty());
    m_buildFolder = QFileInfo(QStringLiteral(QUORVELLE_PROGRAM)).absolutePath();
    // The model has to be in the project file before the window loads it.
    QVERIFY(addInstanceModel(project));
    m_window = WindowFixture::showWindowWithDialogs();
    QVERIFY(m_window);
    // The added model is converted to the program's own format on opening,
    // which the window says in a box; the models before it take a while to
    // load in a sanitizer build.
    ModalDriver conversion(ModalDriver::accept(), 120000);
    QVERIFY(m_window->loadProject(project));
    QVERIFY(conversion.ran());
    // Node 7001 is the Method that addArguments() edits. Finding it shows that the added model was
    // loaded and its namespace registered.
    QVERIFY(modelNode(7001));
}

void TestWindowInstanceDialogs::cleanupTestCase()
{
    WindowFixture::closeSample(m_window);
}

void TestWindowInstanceDialogs::addArguments()
{
    const QString path = QStringLiteral("Types/ObjectTypes/BaseObjectType/ValveType/Open");
    const QString entry = QStringLiteral("Add Arguments");
    // The driver is declared before the menu entry is chosen, because the dialog is handled inside
    // that call. A modal widget of another type is ignored.
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddArguments*>(modal);
        if (!dialog)
            return;
        // The Method starts with one input argument, Target, and the dialog shows exactly that
        // line. The outputs have a line to type into although no output has been named yet.
        QCOMPARE(dialog->inputLines().size(), 1);
        QCOMPARE(dialog->inputLines().first()->name(), QStringLiteral("Target"));
        // The first field of an argument line is its Name.
        auto* name = qobject_cast<QLineEdit*>(dialog->outputLines().first()->fields().first());
        QTest::keyClicks(name, QStringLiteral("Reached"));
        grab(dialog, QStringLiteral("window-add-arguments"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    fromContextMenu(path, entry);
    QVERIFY(driver.ran());
    RoDidiNode* open = modelNode(7001);
    // InputArguments was there before; OutputArguments is the property that accepting the dialog
    // created for the typed name.
    QCOMPARE(forwardReferences(open, StandardIds::hasProperty()),
             QStringList({"InputArguments", "OutputArguments"}));
    RoDidiNode* output = nullptr;
    for (const QPointer<UaReference>& reference : open->references()) {
        if (reference && reference->target() && reference->target()->browseName().name() == "OutputArguments")
            output = reference->target().data();
    }
    QVERIFY(output);
    // The property's value holds one extension object for each named argument, so the single name
    // typed gives a single entry.
    QCOMPARE(output->value().extensionObjects().size(), 1);
    QCOMPARE(output->value().extensionObjects().first().toArgument().name(), QStringLiteral("Reached"));

    // Every input Name cleared: the property goes, and so does the one of
    // the instance's Method, which the window brings in line.
    const QPointer<RoDidiNode> instanceInputs = guardOf(modelNode(6011));
    QVERIFY(instanceInputs);
    ModalDriver clearing([](QWidget* modal) {
        if (auto* dialog = qobject_cast<DialogAddArguments*>(modal)) {
            // A line without a name is no argument. Target is the only input, so clearing it
            // leaves none and the whole InputArguments property is removed.
            qobject_cast<QLineEdit*>(dialog->inputLines().first()->fields().first())->clear();
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        }
    });
    fromContextMenu(path, entry);
    QVERIFY(clearing.ran());
    QCOMPARE(forwardReferences(open, StandardIds::hasProperty()), QStringList({"OutputArguments"}));
    QVERIFY(!instanceInputs);

    // With the inputs gone, the dialog still offers a line to type into. The name is typed there
    // and must be lost on Cancel.
    leaveWithoutOk(path, entry, [](QWidget* modal) {
        if (auto* dialog = qobject_cast<DialogAddArguments*>(modal)) {
            QTest::keyClicks(qobject_cast<QLineEdit*>(dialog->inputLines().first()->fields().first()),
                             QStringLiteral("Lost"));
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
    });
}

void TestWindowInstanceDialogs::additionalReferences()
{
    const QString path = QStringLiteral("Objects/Valve1");
    const QString entry = QStringLiteral("Additional References...");
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAddAdditionalReferences*>(modal);
        if (!dialog)
            return;
        // Ticked as a user does: the row made current, then Space.
        const QModelIndex row = TreeFixture::pathRow(*dialog->view()->model(), QStringLiteral("Valve1/Position"));
        // The dialog has its own tree whose top row is Valve1, so the path starts there and not at
        // Objects.
        QVERIFY(row.isValid());
        dialog->view()->setCurrentIndex(row);
        QTest::keyClick(dialog->view(), Qt::Key_Space);
        // Checked before OK, so that a key press which did not tick the row fails here and not
        // later as a missing reference.
        QCOMPARE(row.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        grab(dialog, QStringLiteral("window-additional-references"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    fromContextMenu(path, entry);
    QVERIFY(driver.ran());
    // Position is already a component of Valve1; ticking it adds a second reference to the same
    // node, of type Organizes, and makes no new node.
    QCOMPARE(forwardReferences(modelNode(5001), StandardIds::organizes()), QStringList({"Position"}));

    leaveWithoutOk(path, entry, [](QWidget* modal) {
        if (auto* dialog = qobject_cast<DialogAddAdditionalReferences*>(modal)) {
            const QModelIndex row = TreeFixture::pathRow(*dialog->view()->model(), QStringLiteral("Valve1/Open"));
            dialog->view()->setCurrentIndex(row);
            QTest::keyClick(dialog->view(), Qt::Key_Space);
            // Closing the dialog window is a further way of leaving, beside the Cancel button and
            // the Escape key used in other tests.
            dialog->close();
        }
    });
}

void TestWindowInstanceDialogs::addRemoveChildren()
{
    const QString path = QStringLiteral("Objects/Valve1");
    const QString entry = QStringLiteral("Add/Remove Children");
    QStringList rows;
    ModalDriver driver([this, &rows](QWidget* modal) {
        auto* dialog = qobject_cast<DialogCheckChildren*>(modal);
        if (!dialog)
            return;
        // clickBox() depends on the laid-out geometry of the boxes, so the dialog must be on the
        // screen first.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCheckBox* actuator = nullptr;
        const QList<RoDidiNode*> declarations = dialog->declarations();
        // Declarations and check boxes run in parallel: box i belongs to declaration i.
        for (int i = 0; i < declarations.size(); ++i) {
            const QCheckBox* box = dialog->checkBoxes().at(i);
            // The state is written down before the click changes it, as name, checked and enabled.
            // A child that is missing but may be added gives "Actuator 0 1".
            rows.append(QStringLiteral("%1 %2 %3")
                            .arg(declarations.at(i)->browseName().name())
                            .arg(box->isChecked())
                            .arg(box->isEnabled()));
            if (declarations.at(i)->browseName().name() == QLatin1String("Actuator"))
                actuator = dialog->checkBoxes().at(i);
        }
        QVERIFY(actuator);
        clickBox(actuator);
        grab(dialog, QStringLiteral("window-add-remove-children"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    fromContextMenu(path, entry);
    QVERIFY(driver.ran());
    // The Mandatory children are there and cannot go; the Optional one was missing.
    rows.sort();
    // "Open 1 0" and "Position 1 0" are ticked boxes that cannot be changed, while Actuator is
    // free to be ticked.
    QCOMPARE(rows, QStringList({"Actuator 0 1", "Open 1 0", "Position 1 0"}));
    // Actuator was created on OK and the two Mandatory children were left in place.
    QCOMPARE(forwardReferences(modelNode(5001), StandardIds::hasComponent()),
             QStringList({"Actuator", "Open", "Position"}));

    leaveWithoutOk(path, entry, [](QWidget* modal) {
        if (auto* dialog = qobject_cast<DialogCheckChildren*>(modal)) {
            clickBox(dialog->checkBoxes().last());
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
}

void TestWindowInstanceDialogs::selectAggregates()
{
    const QString path = QStringLiteral("Objects/History/AggregateFunctions");
    const QString entry = QStringLiteral("Select Aggregates");
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<DialogAggregates*>(modal);
        if (!dialog)
            return;
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* area = dialog->findChild<QScrollArea*>();
        QVERIFY(area);
        // Each box is checked for being off as the loop reaches it. Boxes after Average are thus
        // looked at once Average is on, which shows that ticking one does not tick those that
        // follow.
        for (QCheckBox* box : dialog->checkBoxes()) {
            QVERIFY(!box->isChecked());
            if (box->text() == QLatin1String("Average")) {
                // The boxes sit in a scroll area, so Average may lie outside the visible part; it
                // is brought into view before the click and the screen grab.
                area->ensureWidgetVisible(box);
                clickBox(box);
                QVERIFY(box->isChecked());
            }
        }
        grab(dialog, QStringLiteral("window-select-aggregates"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    fromContextMenu(path, entry);
    QVERIFY(driver.ran());
    // The folder had no Organizes references before, as the unticked boxes showed, so the list
    // holds just the one chosen function.
    QCOMPARE(forwardReferences(modelNode(5101), StandardIds::organizes()), QStringList({"Average"}));

    leaveWithoutOk(path, entry, [](QWidget* modal) {
        if (auto* dialog = qobject_cast<DialogAggregates*>(modal)) {
            // By now Average is ticked. Whichever box comes first, its change must be dropped by
            // Cancel.
            clickBox(dialog->checkBoxes().first());
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        }
    });
}

QUORVELLE_TEST_MAIN(TestWindowInstanceDialogs)
#include "tst_windowinstancedialogs.moc"
