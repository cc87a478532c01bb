/*
 * Follows two check boxes from the stored flags of a namespace, through the user's choice, to the
 * flags and update options afterwards. The choice is made from a modal driver while exec() runs.
 * Cancelling keeps the stored flags, yet the options still mirror the boxes as they were left. A
 * second test checks that the window size passes from one dialog to the next through the isolated
 * user settings.
 */
#include "dialogs/dialogupdateencodingnodes.h"

#include "core/model/modelcontentinformation.h"
#include "core/values/settingsaccessors.h"
#include "modaldriver.h"
#include "projectfixture.h"
#include "fieldprobe.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QCheckBox>
#include <QSettings>


// A namespace's dictionary and JSON flags: shown, written on OK, handed on
// as the options of the update.
class TestDialogUpdateEncodingNodes : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the test functions, so no dialog runs on settings that
    // were not isolated.
    void initTestCase() { QVERIFY(UserSettingsFile::isolate()); }
    void init() { ProjectFixture::reset(); }

    void boxes_data()
    {
        QTest::addColumn<bool>("dictionary");
        QTest::addColumn<bool>("json");
        QTest::addColumn<bool>("newDictionary");
        QTest::addColumn<bool>("newJson");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("withoutDictionary");
        QTest::addColumn<int>("jsonMode");
        // In the last two columns a ticked box gives 0 and a cleared one 1: dictionary kept is 0,
        // JSON cleared is 1.
        QTest::newRow("JSON cleared") << true << true << true << false << true << 0 << 1;
        QTest::newRow("dictionary cleared") << true << false << false << false << true << 1 << 1;
        QTest::newRow("both ticked") << false << false << true << true << true << 0 << 0;
        // The flags stay true and true because the dialog is rejected, but both options are 1, as
        // both boxes were cleared before that.
        QTest::newRow("cancelled") << true << true << false << false << false << 1 << 1;
    }

    void boxes()
    {
        QFETCH(bool, dictionary);
        QFETCH(bool, json);
        QFETCH(bool, newDictionary);
        QFETCH(bool, newJson);
        QFETCH(bool, accept);
        QFETCH(int, withoutDictionary);
        QFETCH(int, jsonMode);
        const quint16 ns = 2;
        ModelContentInformation* content = ModelContentInformation::instance();
        // The flags must be set before the dialog is built, since its boxes are compared with them
        // straight after construction.
        content->setHasDictionary(ns, dictionary);
        content->setHasJsonEncoding(ns, json);
        DialogUpdateEncodingNodes dialog(ns);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add / Remove dictionary nodes or encoding nodes"));
        QCOMPARE(FieldProbe::checkBox(&dialog, "Have Dictionary Nodes")->isChecked(), dictionary);
        QCOMPARE(FieldProbe::checkBox(&dialog, "Have JSON Encoding Nodes")->isChecked(), json);
        // exec() blocks, so the boxes are changed and the dialog ended from inside its event loop.
        // The captures by reference hold because everything named outlives the exec() call.
        ModalDriver driver([&](QWidget*) {
            FieldProbe::checkBox(&dialog, "Have Dictionary Nodes")->setChecked(newDictionary);
            FieldProbe::checkBox(&dialog, "Have JSON Encoding Nodes")->setChecked(newJson);
            if (accept)
                dialog.accept();
            else
                dialog.reject();
        });
        QCOMPARE(dialog.exec(), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(content->hasDictionary(ns), accept ? newDictionary : dictionary);
        QCOMPARE(content->hasJsonEncoding(ns), accept ? newJson : json);
        // Read after the dialog has closed; the object is still alive, so its boxes still hold the
        // last choice.
        const EncodingNodeOptions options = dialog.encodingNodeOptions();
        QCOMPARE(options.withoutDictionary(), withoutDictionary);
        QCOMPARE(options.jsonMode(), jsonMode);
    }

    void geometryKept()
    {
        {
            // The dialog is neither shown nor accepted. The size has to be stored by the time the
            // inner scope has destroyed it, as the check after the scope shows.
            DialogUpdateEncodingNodes dialog(1);
            dialog.resize(433, 211);
        }
        QVERIFY(openUserSettings()->contains(QStringLiteral("UpdateEncodingIdsDialog/WindowGeometry")));
        DialogUpdateEncodingNodes dialog(1);
        QCOMPARE(dialog.size(), QSize(433, 211));
    }
};

QUORVELLE_TEST_MAIN(TestDialogUpdateEncodingNodes)
#include "tst_dialogupdateencodingnodes.moc"
