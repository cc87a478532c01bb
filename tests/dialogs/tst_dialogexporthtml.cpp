/*
 * Checks what DialogExportHtml offers, hands back and stores for an HTML documentation export. The
 * tests set the dialog's fields directly, call accept() or run it modally, and then read the
 * HtmlDocumentation settings group. Values below a namespace URI belong to one model, while values
 * directly in the group are shared or belong to an export without a model. The settings file is
 * removed before each test and data row, so stored values come only from the test itself. The
 * namespace table is filled once, before the first test.
 */
#include "dialogs/dialogexporthtml.h"

#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "modaldriver.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"

#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>

namespace {

// The order matters: the table is filled in this order, and the dialog is expected to list just
// the namespaces in front of the exported one.
const QStringList Uris{QStringLiteral("http://opcfoundation.org/UA/"), QStringLiteral("http://opcfoundation.org/UA/DI/"),
                       QStringLiteral("http://example.org/Machines/"), QStringLiteral("http://example.org/Pumps/")};

// File name, prefix (the location and Doxyfile fields are their own).
QList<QLineEdit*> editsOf(const QDialog& dialog)
{
    // Only direct children count, which leaves out the line edits nested in the location and
    // Doxyfile fields. Tests use index 0 for the file name and 1 for the prefix, so they depend on
    // the order of the children.
    return dialog.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}
QLineEdit* locationOf(const QDialog& dialog)
{
    return dialog.findChild<DialogWidgetDirectory*>()->lineEdit();
}
QLineEdit* doxyfileOf(const QDialog& dialog)
{
    for (DialogWidgetFilename* field : dialog.findChildren<DialogWidgetFilename*>()) {
        // A DialogWidgetDirectory is also found as a DialogWidgetFilename, so the location field
        // has to be skipped to reach the Doxyfile one.
        if (!qobject_cast<DialogWidgetDirectory*>(field))
            return field->lineEdit();
    }
    return nullptr;
}

QVariant stored(const QString& key)
{
    // A missing key gives an invalid QVariant whose toString() is empty. Checks that must tell
    // "not stored" from "stored empty" therefore use isValid().
    return openUserSettings()->value(QStringLiteral("HtmlDocumentation/") + key);
}

} // namespace

// The HTML export's settings, remembered per namespace.
class TestDialogExportHtml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(UserSettingsFile::isolate());
        clearNamespaces();
        for (const QString& uri : Uris)
            addNamespace(uri);
    }
    // Qt Test calls this before each test function and each data row, so no row sees the settings
    // of an earlier one.
    void init() { UserSettingsFile::remove(); }

    void firstExport_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("rows");
        // Only the base namespace comes with a prefix of its own. It has no namespace in front of
        // it, so no table is expected.
        QTest::newRow("base namespace") << Uris.at(0) << "OpcUa" << QStringList();
        QTest::newRow("namespace 3") << Uris.at(3) << "" << Uris.mid(0, 3);
        QTest::newRow("namespace 1") << Uris.at(1) << "" << Uris.mid(0, 1);
        QTest::newRow("no model") << "" << "" << QStringList();
    }

    void firstExport()
    {
        QFETCH(QString, uri);
        QFETCH(QString, prefix);
        QFETCH(QStringList, rows);
        DialogExportHtml dialog(uri);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export HTML documentation"));
        QCOMPARE(editsOf(dialog).at(0)->text(), QStringLiteral("doc4_uainformationmodels.dox"));
        QCOMPARE(locationOf(dialog)->text(), QString());
        QCOMPARE(editsOf(dialog).at(1)->text(), prefix);
        auto* table = dialog.findChild<QTableWidget*>();
        // The table exists only when there are rows for it; the loop below therefore also checks
        // the pointer.
        QCOMPARE(table != nullptr, !rows.isEmpty());
        QStringList shown;
        for (int row = 0; table && row < table->rowCount(); ++row) {
            shown.append(table->item(row, 0)->text());
            // The URI in column 0 is read-only, the prefix in column 1 can be typed.
            QVERIFY(!(table->item(row, 0)->flags() & Qt::ItemIsEditable));
            QVERIFY(table->item(row, 1)->flags() & Qt::ItemIsEditable);
        }
        QCOMPARE(shown, rows);
        // prefixes() is a QMap, whose keys come sorted, while the table keeps namespace order. For
        // namespace 3 the table starts with the UA URI, but the first key is the Machines one.
        QStringList sorted = rows;
        sorted.sort();
        QCOMPARE(dialog.prefixes().keys(), sorted);
    }

    void accepted()
    {
        UserSettingsFile::write("[HtmlDocumentation]\nDoxyfile=/docs/Doxyfile\n");
        {
            DialogExportHtml dialog(Uris.at(3));
            // The group's last Doxyfile is offered.
            QCOMPARE(doxyfileOf(dialog)->text(), QStringLiteral("/docs/Doxyfile"));
            editsOf(dialog).at(0)->setText(QStringLiteral("index"));
            locationOf(dialog)->setText(QStringLiteral("doc/html"));
            editsOf(dialog).at(1)->setText(QStringLiteral("Pumps"));
            auto* table = dialog.findChild<QTableWidget*>();
            // Row 1 is the namespace with index 1, so this types a prefix for Uris.at(1) while
            // Uris.at(3) is exported.
            table->item(1, 1)->setText(QStringLiteral("Di"));
            doxyfileOf(dialog)->clear();
            // The ending is added to the typed name: "index" becomes "index.dox".
            QCOMPARE(dialog.fileName(), QStringLiteral("index.dox"));
            // A relative location is resolved against the current directory.
            QCOMPARE(dialog.location(), QDir::currentPath() + QStringLiteral("/doc/html"));
            QCOMPARE(dialog.prefix(), QStringLiteral("Pumps"));
            // Namespaces left without a prefix are still in the map, with an empty value.
            const QMap<QString, QString> prefixes{{Uris.at(0), QString()}, {Uris.at(1), "Di"}, {Uris.at(2), QString()}};
            QCOMPARE(dialog.prefixes(), prefixes);
            dialog.accept();
        }
        const QString own = Uris.at(3) + QLatin1Char('/');
        QCOMPARE(stored(own + "Filename").toString(), QStringLiteral("index.dox"));
        QCOMPARE(stored(own + "LastPath").toString(), QDir::currentPath() + QStringLiteral("/doc/html"));
        QCOMPARE(stored(own + "Prefix").toString(), QStringLiteral("Pumps"));
        QCOMPARE(stored(own + "Doxyfile").toString(), QString());
        // An empty Doxyfile keeps the group's.
        QCOMPARE(stored("Doxyfile").toString(), QStringLiteral("/docs/Doxyfile"));
        QVERIFY(stored("Geometry").isValid());
        // A prefix typed in the table is the prefix of that namespace.
        QCOMPARE(stored(Uris.at(1) + "/Prefix").toString(), QStringLiteral("Di"));
        // Namespace 0 had an empty cell, and an empty cell writes no key at all.
        QVERIFY(!stored(Uris.at(0) + "/Prefix").isValid());

        {
            DialogExportHtml dialog(Uris.at(1));
            // The value typed in the other model's table now fills this model's own prefix field.
            QCOMPARE(editsOf(dialog).at(1)->text(), QStringLiteral("Di"));
            // Another model keeps its own file name.
            QCOMPARE(dialog.fileName(), QStringLiteral("doc4_uainformationmodels.dox"));
        }
        {
            DialogExportHtml dialog(Uris.at(3));
            QCOMPARE(editsOf(dialog).at(0)->text(), QStringLiteral("index.dox"));
            QCOMPARE(dialog.fileName(), QStringLiteral("index.dox"));
            auto* table = dialog.findChild<QTableWidget*>();
            QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Di"));
            // Clearing it in the table keeps what is stored.
            table->item(1, 1)->setText(QString());
            doxyfileOf(dialog)->setText(QStringLiteral("/docs/other/Doxyfile"));
            dialog.accept();
        }
        // The empty cell did not overwrite the prefix, so a stored one survives a later export
        // that leaves it blank.
        QCOMPARE(stored(Uris.at(1) + "/Prefix").toString(), QStringLiteral("Di"));
        QCOMPARE(stored("Doxyfile").toString(), QStringLiteral("/docs/other/Doxyfile"));
        QCOMPARE(stored(Uris.at(3) + "/Doxyfile").toString(), QStringLiteral("/docs/other/Doxyfile"));
    }

    void withoutModel()
    {
        {
            // The braces are needed: with parentheses this line would declare a function instead
            // of a dialog.
            DialogExportHtml dialog{QString()};
            editsOf(dialog).at(1)->setText(QStringLiteral("All"));
            dialog.accept();
        }
        // With an empty URI the values go directly into the group, without a namespace level.
        QCOMPARE(stored("Prefix").toString(), QStringLiteral("All"));
        QCOMPARE(stored("Filename").toString(), QStringLiteral("doc4_uainformationmodels.dox"));
    }

    void cancelled()
    {
        {
            DialogExportHtml dialog(Uris.at(2));
            editsOf(dialog).at(1)->setText(QStringLiteral("Machines"));
            // The driver must exist before exec(), which blocks until the dialog is closed.
            ModalDriver driver(ModalDriver::reject());
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        }
        // Cancelling writes nothing, not even the geometry that an accepted dialog stores.
        QVERIFY(openUserSettings()->allKeys().isEmpty());
    }
};

// The class has Q_OBJECT in a source file, so the moc output has to be included below it.
QUORVELLE_TEST_MAIN(TestDialogExportHtml)
#include "tst_dialogexporthtml.moc"
