/*
 * Exercises the documentation dialog through its widgets: the path it builds, the state of its Ok
 * button, the file chooser, the prefix table and the folder it remembers. The helpers look widgets
 * up by type, position or caption, so the tests rest on the form's layout and button texts. One
 * existing file, docs/pumps.dox, is written once into a folder shared by the test run, while
 * settings, file dialog function and namespace table are set afresh before each test. The
 * functions ending in _data supply the rows for the test of the same name.
 */
#include "dialogs/dialogadddocumentation.h"

#include "core/values/namespacetable.h"
#include "fieldprobe.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetfilename.h"
#include "widgets/fields/dialogwidgetnamespacebrowsename.h"
#include "widgets/fields/filedialogs.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

QLineEdit* fileNameEdit(const DialogAddDocumentation& dialog)
{
    // The first line edit of the form; the folder field's own comes later.
    return dialog.findChildren<QLineEdit*>().first();
}

DialogWidgetDirectory* locationField(const DialogAddDocumentation& dialog)
{
    return dialog.findChild<DialogWidgetDirectory*>();
}

QTableWidget* table(const DialogAddDocumentation& dialog)
{
    return dialog.findChild<QTableWidget*>();
}

// Captions are compared exactly, ampersand included, so the Ok button is found as "&Ok" and not as
// "Ok". Without a match the result is null, which form() uses to check that a button exists.
QPushButton* button(const DialogAddDocumentation& dialog, const QString& text)
{
    for (QPushButton* candidate : dialog.findChildren<QPushButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

// The table takes ownership of the new item and deletes the one it replaces, so a pointer to the
// earlier item of a cell must not be kept across this call.
void setCell(QTableWidget* table, int row, int column, const QString& text)
{
    table->setItem(row, column, new QTableWidgetItem(text));
}

// A palette holds a colour per group. Testing the three groups makes sure the text stays red when
// the window loses focus or the field is disabled, not just while it is active.
bool drawnRed(const QLineEdit* edit)
{
    return edit->palette().color(QPalette::Active, QPalette::Text) == QColor(Qt::red)
           && edit->palette().color(QPalette::Inactive, QPalette::Text) == QColor(Qt::red)
           && edit->palette().color(QPalette::Disabled, QPalette::Text) == QColor(Qt::red);
}

} // namespace

class TestDialogAddDocumentation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void form();
    void filePath_data();
    void filePath();
    void okFollowsTheFile();
    void choosingTheFile();
    void tableGrows();
    void namespacePrefixes_data();
    void namespacePrefixes();
    void indexEditor();
    void lastPath();

private:
    QTemporaryDir m_folder;
};

void TestDialogAddDocumentation::initTestCase()
{
    // Isolation comes first, because init() overwrites the settings file before every test and
    // lastPath() reads it back.
    QVERIFY(UserSettingsFile::isolate());
    QVERIFY(ProjectFixture::writeFile(m_folder.filePath(QStringLiteral("docs/pumps.dox")), "\\node 1:5001\n"));
}

// Runs before each data row as well. Three namespaces are registered so that index 2, which
// indexEditor() selects, has an entry.
void TestDialogAddDocumentation::init()
{
    UserSettingsFile::write("");
    setFileDialogFunction(FileDialogFunction());
    clearNamespaces();
    for (const char* uri : {"http://opcfoundation.org/UA/", "urn:a", "urn:b"})
        addNamespace(QString::fromLatin1(uri));
}

void TestDialogAddDocumentation::form()
{
    DialogAddDocumentation dialog;
    QTableWidget* mappings = table(dialog);
    QCOMPARE(mappings->rowCount(), 1);
    QCOMPARE(mappings->columnCount(), 2);
    QCOMPARE(mappings->horizontalHeaderItem(0)->text(), QStringLiteral("Prefix"));
    QCOMPARE(mappings->horizontalHeaderItem(1)->text(), QStringLiteral("NamespaceIndex"));
    // Checked on its own first, because the next line dereferences the result of the same lookup.
    QVERIFY(button(dialog, QStringLiteral("...")));
    QVERIFY(button(dialog, QStringLiteral("...")) ->maximumWidth() <= 40);
    QVERIFY(button(dialog, QStringLiteral("&Cancel")));
    // Nothing chosen: the folder field reads as the root folder.
    QCOMPARE(dialog.filePath(), QStringLiteral("/"));
}

void TestDialogAddDocumentation::filePath_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::newRow("absolute") << "/data/docs" << "a.dox" << "/data/docs/a.dox";
    QTest::newRow("a trailing slash") << "/data/docs/" << "a.dox" << "/data/docs/a.dox";
    // A relative folder is resolved against the working directory of the test process, so the
    // expected path is computed instead of written out.
    QTest::newRow("relative") << "docs/more" << "a.dox" << QDir::currentPath() + "/docs/more/a.dox";
    QTest::newRow("dots and doubled separators") << "/data//x/../docs" << "./a.dox" << "/data/docs/a.dox";
    // Backslashes become slashes, and "C:" is then an ordinary folder name, so the path counts as
    // relative and gets the working directory in front. The row describes a platform without drive
    // letters.
    QTest::newRow("backslashes") << "C:\\data\\docs\\" << "a.dox" << QDir::currentPath() + "/C:/data/docs/a.dox";
    // With no file name only the folder is left, and its trailing slash is cleaned away.
    QTest::newRow("empty file name") << "/data/docs/" << "" << "/data/docs";
}

void TestDialogAddDocumentation::filePath()
{
    QFETCH(QString, location);
    QFETCH(QString, file);
    DialogAddDocumentation dialog;
    locationField(dialog)->setText(location);
    fileNameEdit(dialog)->setText(file);
    QTEST(dialog.filePath(), "path");
}

// Ok and the red text follow whether the combined path exists. Each step changes just one of the
// two fields, which shows that either of them triggers the check.
void TestDialogAddDocumentation::okFollowsTheFile()
{
    DialogAddDocumentation dialog;
    QPushButton* ok = button(dialog, QStringLiteral("&Ok"));
    QLineEdit* name = fileNameEdit(dialog);
    locationField(dialog)->setText(m_folder.filePath(QStringLiteral("docs")));
    // The folder itself exists.
    QVERIFY(ok->isEnabled());
    // With an empty name the path is the docs folder, so an existing folder is enough to enable
    // Ok.
    QVERIFY(!drawnRed(name));
    QTest::keyClicks(name, QStringLiteral("missing.dox"));
    QVERIFY(!ok->isEnabled());
    QVERIFY(drawnRed(name));
    name->setText(QStringLiteral("pumps.dox"));
    QVERIFY(ok->isEnabled());
    QVERIFY(!drawnRed(name));
    locationField(dialog)->setText(m_folder.filePath(QStringLiteral("elsewhere")));
    QVERIFY(!ok->isEnabled());
}

void TestDialogAddDocumentation::choosingTheFile()
{
    DialogAddDocumentation dialog;
    locationField(dialog)->setText(m_folder.path());
    QList<FileDialogRequest> requests;
    QString answer = m_folder.filePath(QStringLiteral("docs/pumps.dox"));
    // The function captures the locals by reference: clearing answer further down makes the same
    // function report a cancelled dialog. It must not be called after this test ends, and init()
    // replaces it before the next one.
    setFileDialogFunction([&](const FileDialogRequest& request) {
        requests.append(request);
        return answer;
    });
    button(dialog, QStringLiteral("..."))->click();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().caption, QStringLiteral("Documentation File"));
    QCOMPARE(requests.first().filter, QStringLiteral("Documentation File *.dox"));
    QCOMPARE(requests.first().startPath, m_folder.path() + QLatin1Char('/'));
    QCOMPARE(fileNameEdit(dialog)->text(), QStringLiteral("pumps.dox"));
    // The chosen path is split at its last separator: "docs/" goes to the folder field with the
    // slash kept, "pumps.dox" to the name field.
    QCOMPARE(locationField(dialog)->text(), m_folder.filePath(QStringLiteral("docs")) + QLatin1Char('/'));
    QVERIFY(button(dialog, QStringLiteral("&Ok"))->isEnabled());

    // Cancelled: both stay.
    answer.clear();
    button(dialog, QStringLiteral("..."))->click();
    QCOMPARE(fileNameEdit(dialog)->text(), QStringLiteral("pumps.dox"));
    QCOMPARE(dialog.filePath(), m_folder.filePath(QStringLiteral("docs/pumps.dox")));
}

// A new row appears once both cells of the last row hold text. The index alone, or an index beside
// an empty prefix, leaves the count as it is.
void TestDialogAddDocumentation::tableGrows()
{
    DialogAddDocumentation dialog;
    QTableWidget* mappings = table(dialog);
    setCell(mappings, 0, 0, QStringLiteral("di"));
    QCOMPARE(mappings->rowCount(), 1);
    setCell(mappings, 0, 1, QStringLiteral("2"));
    QCOMPARE(mappings->rowCount(), 2);
    // The free row stays the only free one.
    setCell(mappings, 1, 1, QStringLiteral("1"));
    QCOMPARE(mappings->rowCount(), 2);
    setCell(mappings, 1, 0, QString());
    QCOMPARE(mappings->rowCount(), 2);
    setCell(mappings, 1, 0, QStringLiteral("m"));
    QCOMPARE(mappings->rowCount(), 3);
}

void TestDialogAddDocumentation::namespacePrefixes_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("mapping");
    QTest::newRow("one") << QStringList{"di=2"} << "di=2";
    QTest::newRow("empty prefix left out") << QStringList{"=2", "m=1"} << "m=1";
    QTest::newRow("index not a number") << QStringList{"di=x", "m=1"} << "m=1";
    QTest::newRow("negative index") << QStringList{"di=-1"} << "";
    // 65535 is the largest quint16. 65536 would wrap to 0 if it were simply cast, so the row shows
    // that such an index is dropped.
    QTest::newRow("index beyond 16 bits") << QStringList{"di=65536", "m=65535"} << "m=65535";
    // The pairs come out in key order of the QMap, hence "di=4" before "m=1" although the second
    // di row stands last in the table.
    QTest::newRow("the later of two wins") << QStringList{"di=2", "m=1", "di=4"} << "di=4,m=1";
}

void TestDialogAddDocumentation::namespacePrefixes()
{
    QFETCH(QStringList, rows);
    DialogAddDocumentation dialog;
    QTableWidget* mappings = table(dialog);
    for (int row = 0; row < rows.size(); ++row) {
        // The table adds a row by itself only after a complete one. After "=2" it still has a
        // single row, so the row for "m=1" has to be inserted here.
        if (mappings->rowCount() <= row)
            mappings->insertRow(row);
        setCell(mappings, row, 0, rows.at(row).section(QLatin1Char('='), 0, 0));
        // Takes everything after the first equals sign, so "=2" gives an empty prefix and the
        // index "2".
        setCell(mappings, row, 1, rows.at(row).section(QLatin1Char('='), 1));
    }
    QStringList pairs;
    const QMap<QString, quint16> prefixes = dialog.namespacePrefixes();
    for (auto it = prefixes.cbegin(); it != prefixes.cend(); ++it)
        pairs.append(it.key() + QLatin1Char('=') + QString::number(it.value()));
    QTEST(pairs.join(QLatin1Char(',')), "mapping");
}

// Calls the delegate directly instead of opening editors in the view. Each editor is a child of
// the viewport but owned by a unique_ptr declared after the dialog, so it is destroyed before its
// parent and not deleted twice.
void TestDialogAddDocumentation::indexEditor()
{
    DialogAddDocumentation dialog;
    QTableWidget* mappings = table(dialog);
    QAbstractItemDelegate* delegate = mappings->itemDelegate();
    QVERIFY(dynamic_cast<DialogAddDocumentationDelegate*>(delegate));
    const QModelIndex prefixCell = mappings->model()->index(0, 0);
    const QModelIndex indexCell = mappings->model()->index(0, 1);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> plain(delegate->createEditor(mappings->viewport(), option, prefixCell));
    QVERIFY(!qobject_cast<DialogWidgetNamespaceBrowseName*>(plain.get()));

    // An empty cell starts at 0.
    std::unique_ptr<QWidget> editor(delegate->createEditor(mappings->viewport(), option, indexCell));
    auto* chooser = qobject_cast<DialogWidgetNamespaceBrowseName*>(editor.get());
    QVERIFY(chooser);
    delegate->setEditorData(chooser, indexCell);
    QCOMPARE(chooser->namespaceIndex(), quint16(0));
    chooser->setNamespaceIndex(2);
    delegate->setModelData(chooser, mappings->model(), indexCell);
    QCOMPARE(mappings->item(0, 1)->text(), QStringLiteral("2"));

    // A number in the cell is where the next editor starts.
    setCell(mappings, 0, 1, QStringLiteral("1"));
    std::unique_ptr<QWidget> again(delegate->createEditor(mappings->viewport(), option, indexCell));
    // Read without a call to setEditorData, so createEditor itself must have taken the value from
    // the cell. Text that is no number, like "x" below, gives 0.
    QCOMPARE(qobject_cast<DialogWidgetNamespaceBrowseName*>(again.get())->namespaceIndex(), quint16(1));
    setCell(mappings, 0, 1, QStringLiteral("x"));
    std::unique_ptr<QWidget> text(delegate->createEditor(mappings->viewport(), option, indexCell));
    QCOMPARE(qobject_cast<DialogWidgetNamespaceBrowseName*>(text.get())->namespaceIndex(), quint16(0));
}

// Each dialog lives in its own block, so it is gone before the settings are read. Rejecting stores
// nothing, which is why the second dialog starts at the root folder. Accepting stores the folder
// with a trailing slash, though it was entered without one, and leaves the file name out.
void TestDialogAddDocumentation::lastPath()
{
    const QString docs = m_folder.filePath(QStringLiteral("docs"));
    {
        DialogAddDocumentation dialog;
        locationField(dialog)->setText(docs);
        dialog.reject();
    }
    QVERIFY(!FieldProbe::settingsText().contains("LastPath"));
    {
        DialogAddDocumentation dialog;
        QCOMPARE(locationField(dialog)->text(), QStringLiteral("/"));
        locationField(dialog)->setText(docs);
        fileNameEdit(dialog)->setText(QStringLiteral("pumps.dox"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY(FieldProbe::settingsText().contains("[AddDocumentation]\nLastPath=" + docs.toUtf8() + "/\n"));
    DialogAddDocumentation next;
    QCOMPARE(locationField(next)->text(), docs + QLatin1Char('/'));
    QCOMPARE(fileNameEdit(next)->text(), QString());
}

// The test class is defined in this source file, so the moc output for its Q_OBJECT has to be
// included here, after the class.
QUORVELLE_TEST_MAIN(TestDialogAddDocumentation)
#include "tst_dialogadddocumentation.moc"
