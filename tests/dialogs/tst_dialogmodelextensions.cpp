/*
 * Checks which pages the dialog builds under two settings switches, and what accepting or
 * rejecting it writes for one namespace. The extension nodes, the default access information and
 * the modified flag live in shared stores, which init() resets before each test. A test writes the
 * switches and a stored fragment first, then builds the dialog, edits through its child widgets
 * and compares the stores with their starting values.
 */
#include "dialogs/dialogmodelextensions.h"

#include "core/model/modelcontentinformation.h"
#include "core/model/modifiednamespaces.h"
#include "core/model/nodeaccessinfo.h"
#include "modaldriver.h"
#include "projectfixture.h"
#include "testmain.h"
#include "usersettingsfile.h"
#include "widgets/fields/dialogwidgetnodeaccessinfo.h"
#include "widgets/fields/dialogwidgetsimpleextensions.h"
#include "widgets/fields/dialogwidgetxmleditor.h"
#include "widgets/fields/lumotoolbox.h"
#include "widgets/fields/xmleditor.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QPushButton>
#include <QTextStream>

namespace {

// The namespace index used throughout; init() appends two namespaces before a test touches it.
const quint16 Ns = 1;

// The returned element outlives the local document because QDom nodes are reference-counted
// handles.
QDomNode fragment(const QString& text)
{
    QDomDocument document;
    document.setContent(text);
    return document.documentElement();
}

QStringList stored()
{
    QStringList texts;
    for (const QDomNode& node : modelExtensions(Ns)) {
        QString text;
        QTextStream stream(&text);
        // An indent of -1 adds no whitespace, so a fragment that was not touched serializes to the
        // same text as the literal it was parsed from.
        node.save(stream, -1);
        texts.append(text);
    }
    return texts;
}

QStringList buttonTexts(const QDialog& dialog)
{
    QStringList texts;
    // Looks at direct children only, which keeps buttons inside the embedded pages out of the
    // list. The result is therefore the dialog's own button row, in creation order.
    for (QPushButton* button : dialog.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        texts.append(button->text());
    return texts;
}

QPushButton* okOf(const QDialog& dialog)
{
    // Limited to direct children for the same reason as buttonTexts(): an "OK" deeper inside a
    // page must not be taken for the dialog's.
    for (QPushButton* button : dialog.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (button->text() == QLatin1String("OK"))
            return button;
    }
    return nullptr;
}

void setSwitches(bool accessInfo, bool extensions)
{
    // Replaces the settings text as a whole, so both switches are given each time.
    // setSwitches(true, false) writes Enabled=true for the access information and Enabled=false
    // for the extensions. Call it before building the dialog whose pages it should decide.
    UserSettingsFile::write(QStringLiteral("[NodeAccessInfo]\nEnabled=%1\nMode=1\n[SimpleExtensionsView]\nEnabled=%2\n")
                                .arg(accessInfo ? "true" : "false", extensions ? "true" : "false")
                                .toUtf8());
}

} // namespace

// A namespace's default access information and custom extensions: the pages
// the switches allow, and what OK writes.
class TestDialogModelExtensions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(UserSettingsFile::isolate()); }

    void init()
    {
        ProjectFixture::reset();
        ModelContentInformation::instance();
        ModifiedNamespaces::instance()->appendNamespace();
        ModifiedNamespaces::instance()->appendNamespace();
        removeModelExtensions(Ns);
        // Storing an empty value is the reset: the tests later expect isNull() for a namespace
        // whose access information was not edited.
        setDefaultNodeAccessInfo(Ns, NodeAccessInfo());
    }

    void pages_data()
    {
        QTest::addColumn<bool>("accessInfo");
        QTest::addColumn<bool>("extensions");
        QTest::addColumn<int>("pages");
        QTest::newRow("both off") << false << false << 0;
        QTest::newRow("access information") << true << false << 1;
        QTest::newRow("extensions") << false << true << 1;
        QTest::newRow("both") << true << true << 2;
    }

    void pages()
    {
        QFETCH(bool, accessInfo);
        QFETCH(bool, extensions);
        QFETCH(int, pages);
        setSwitches(accessInfo, extensions);
        // The stored fragment is there in each row, even with the extensions page switched off, so
        // accepting must also leave alone what the dialog does not show.
        addModelExtensions(Ns, {fragment(QStringLiteral("<Pump xmlns=\"urn:x\">1</Pump>"))});
        DialogModelExtensions dialog(Ns);
        QCOMPARE(buttonTexts(dialog), (QStringList{"OK", "Cancel"}));
        QCOMPARE(dialog.findChildren<LumoToolBoxPage*>().size(), pages);
        QCOMPARE(dialog.findChild<DialogWidgetNodeAccessInfo*>() != nullptr, accessInfo);
        QCOMPARE(dialog.findChild<DialogWidgetSimpleExtensions*>() != nullptr, extensions);
        // Holds for the row without pages too: nothing to edit does not block OK.
        QVERIFY(okOf(dialog)->isEnabled());
        // Accepted as it opened, nothing is written or marked.
        const QStringList before = stored();
        // Called directly, without exec() or a visible window; result() then tells whether the
        // dialog let it through.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(stored(), before);
        QVERIFY(defaultNodeAccessInfo(Ns).isNull());
        QVERIFY(!ModifiedNamespaces::instance()->isModified(Ns));
    }

    void malformedFragment()
    {
        setSwitches(false, true);
        addModelExtensions(Ns, {fragment(QStringLiteral("<Pump xmlns=\"urn:x\">1</Pump>"))});
        DialogModelExtensions dialog(Ns);
        DialogWidgetXmlEditor* editor = dialog.findChild<DialogWidgetXmlEditor*>();
        // The end tag does not match the start tag, so the text is not well-formed XML.
        editor->editor()->setPlainText(QStringLiteral("<Pump xmlns=\"urn:x\">2</Pum>"));
        QVERIFY(!okOf(dialog)->isEnabled());
        // Goes around the disabled button to test the dialog's own refusal. The result stays
        // Rejected, the value a dialog has until it is finished, and the stored fragment keeps its
        // 1.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(stored(), QStringList{QStringLiteral("<Pump xmlns=\"urn:x\">1</Pump>")});
        QVERIFY(!ModifiedNamespaces::instance()->isModified(Ns));
        // Mending the text is enough to enable OK again in the same dialog; the refused attempt
        // leaves no lasting state.
        editor->editor()->setPlainText(QStringLiteral("<Pump xmlns=\"urn:x\">2</Pump>"));
        QVERIFY(okOf(dialog)->isEnabled());
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(stored().size(), 1);
        // Only the ending is compared, which leaves the rest of the serialized form open.
        QVERIFY(stored().first().contains(QLatin1String(">2</Pump>")));
        QVERIFY(ModifiedNamespaces::instance()->isModified(Ns));
    }

    void accessInfoOnly()
    {
        // With both switches on, the extensions page exists but is not edited, so OK has to write
        // the access information alone.
        setSwitches(true, true);
        addModelExtensions(Ns, {fragment(QStringLiteral("<Pump xmlns=\"urn:x\">1</Pump>"))});
        const QList<QDomNode> before = modelExtensions(Ns);
        DialogModelExtensions dialog(Ns);
        auto* access = dialog.findChild<DialogWidgetNodeAccessInfo*>();
        access->specifyBox()->click();
        access->permissionRows().at(1)->otherBox()->click();
        dialog.accept();
        QVERIFY(!defaultNodeAccessInfo(Ns).isNull());
        // The very nodes stay.
        QCOMPARE(modelExtensions(Ns).size(), 1);
        // QDomNode equality means the same underlying node. A copy parsed again from equal text
        // would fail here, though it would pass a comparison of stored().
        QVERIFY(modelExtensions(Ns).first() == before.first());
        QVERIFY(ModifiedNamespaces::instance()->isModified(Ns));
    }

    void cancelled()
    {
        setSwitches(true, true);
        addModelExtensions(Ns, {fragment(QStringLiteral("<Pump xmlns=\"urn:x\">1</Pump>"))});
        DialogModelExtensions dialog(Ns);
        // The driver has to exist before exec(), which blocks until the dialog ends; the function
        // then works on the open dialog from inside that call.
        ModalDriver driver([](QWidget* modal) {
            modal->findChild<DialogWidgetNodeAccessInfo*>()->specifyBox()->click();
            // Well-formed on purpose: the edit could have been accepted, so the unchanged stores
            // below are due to the rejection and not to a malformed text.
            modal->findChild<DialogWidgetXmlEditor*>()->editor()->setPlainText(QStringLiteral("<Other/>"));
            qobject_cast<QDialog*>(modal)->reject();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(defaultNodeAccessInfo(Ns).isNull());
        QCOMPARE(stored(), QStringList{QStringLiteral("<Pump xmlns=\"urn:x\">1</Pump>")});
        QVERIFY(!ModifiedNamespaces::instance()->isModified(Ns));
    }
};

QUORVELLE_TEST_MAIN(TestDialogModelExtensions)
#include "tst_dialogmodelextensions.moc"
