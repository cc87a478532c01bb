/*
 * Checks the dialog that asks from which identifier a model's numeric NodeIds are compressed, and
 * that its answers are remembered per model. Each test starts with fresh settings and a table of
 * three namespaces, then opens the dialog by namespace index. Values accepted in one dialog are
 * looked for in a later one, also after the table has been reordered. The last test types into the
 * spin box to see its limits at work.
 */
#include "dialogs/dialogcompress.h"

#include "core/values/namespacetable.h"
#include "fieldprobe.h"
#include "modaldriver.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// An unnamed findChild() returns the first match, so this holds while the dialog has a single spin
// box; startBox() relies on the same for its check box.
QSpinBox* identifierBox(const DialogCompress& dialog)
{
    return dialog.findChild<QSpinBox*>();
}

QCheckBox* startBox(const DialogCompress& dialog)
{
    return dialog.findChild<QCheckBox*>();
}

// The table is emptied first and filled in list order, so a URI's position in the list is its
// namespace index: the second entry becomes 1.
void setTable(const QStringList& uris)
{
    clearNamespaces();
    for (const QString& uri : uris)
        addNamespace(uri);
}

} // namespace

class TestDialogCompress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(UserSettingsFile::isolate()); }
    void init()
    {
        // Settings kept by an earlier test would change the defaults that a later one expects, so
        // they are reset along with the table.
        UserSettingsFile::write("");
        setTable({"http://opcfoundation.org/UA/", "http://test.org/pumps/", "http://test.org/tanks/"});
    }
    void firstOpening();
    void keptPerNamespaceUri();
    void rejectedWritesNothing();
    void range_data();
    void range();
};

void TestDialogCompress::firstOpening()
{
    DialogCompress dialog(1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Compress Model"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.findChildren<QLabel*>().first()->text(),
             QStringLiteral("The numeric NodeIds of the model 1 (http://test.org/pumps/) will be compressed.\n"
                            "NodeIds with an identifier greater or equal than set in Identifier get updated.\n"
                            "Depending on setting in \"Start at 1\" the new identifiers will be used starting with 1 or\n"
                            "the value set in Identifier."));
    QCOMPARE(dialog.identifier(), 1);
    QVERIFY(dialog.startAtOne());
    QCOMPARE(startBox(dialog)->text(), QStringLiteral("Start at 1"));
}

void TestDialogCompress::keptPerNamespaceUri()
{
    {
        DialogCompress dialog(1);
        identifierBox(dialog)->setValue(5000);
        startBox(dialog)->setChecked(false);
        // Accepting through exec() is what stores the values; setting the boxes alone does not, as
        // rejectedWritesNothing() shows.
        ModalDriver driver(ModalDriver::accept());
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.identifier(), 5000);
        QVERIFY(!dialog.startAtOne());
    }
    // The same model, wherever the table puts it now.
    setTable({"http://opcfoundation.org/UA/", "http://test.org/tanks/", "http://test.org/pumps/"});
    // The pumps model has moved from index 1 to 2 and still gets 5000, while index 1, now the
    // tanks model, gets the defaults. Settings keyed by index would give the opposite result.
    DialogCompress same(2);
    QCOMPARE(same.identifier(), 5000);
    QVERIFY(!same.startAtOne());
    DialogCompress other(1);
    QCOMPARE(other.identifier(), 1);
    QVERIFY(other.startAtOne());
}

void TestDialogCompress::rejectedWritesNothing()
{
    DialogCompress dialog(2);
    identifierBox(dialog)->setValue(77);
    startBox(dialog)->setChecked(false);
    ModalDriver driver(ModalDriver::key(Qt::Key_Escape));
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(FieldProbe::settingsText(), QByteArray());
    DialogCompress next(2);
    QCOMPARE(next.identifier(), 1);
}

void TestDialogCompress::range_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("zero") << "0" << 1;
    // The spin box refuses a key that would exceed the maximum. Typing 1000001 gives 100000 after
    // six digits; the final 1 would make it larger than 1000000 and is dropped, so 100000 remains.
    QTest::newRow("above the highest") << "1000001" << 100000;
    QTest::newRow("the highest") << "1000000" << 1000000;
}

void TestDialogCompress::range()
{
    QFETCH(QString, typed);
    DialogCompress dialog(1);
    QSpinBox* box = identifierBox(dialog);
    QCOMPARE(box->minimum(), 1);
    QCOMPARE(box->maximum(), 1000000);
    // Selecting the text makes the first key replace the initial 1; otherwise the digits would be
    // added to it.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTEST(box->value(), "value");
}

QUORVELLE_TEST_MAIN(TestDialogCompress)
#include "tst_dialogcompress.moc"
