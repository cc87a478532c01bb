/*
 * Checks the form that edits a model's publication metadata, in both directions. One sample record
 * fills the dialog, the widgets are compared with it, and namespaceMetadata() turns the form back
 * into a record that must equal the sample. The range field gets cases of its own, since its text
 * is split at semicolons and unusable parts are dropped. Most tests read the dialog without
 * running it; the button test alone goes through exec().
 */
#include "dialogs/dialogpublishmodel.h"

#include "modaldriver.h"
#include "fieldprobe.h"
#include "testmain.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Needed for the test table: addColumn and QFETCH carry the list in a QVariant-like slot that
// requires a registered type.
Q_DECLARE_METATYPE(QList<NumericRange>)

namespace {

// The line edits in form order: Browse Name, Version, range, pattern.
QList<QLineEdit*> editsOf(const QDialog& dialog)
{
    // The search stops at direct children because a QDateTimeEdit has a line edit inside it, which
    // would otherwise join the list and break the count and the indexes used below.
    return dialog.findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}


NamespaceMetadata record()
{
    NamespaceMetadata metadata;
    metadata.setNamespaceUri(QStringLiteral("http://example.org/Pumps/"));
    metadata.setNamespaceVersion(QStringLiteral("1.02"));
    metadata.setPublicationDate(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7, 890), Qt::UTC));
    // The types stand in descending order on purpose of the round trip: the form has one box per
    // type and reads them back as 0, 3. In the form test these two numbers appear as the ticked
    // boxes Numeric and Opaque.
    metadata.setStaticNodeIdTypes({3, 0});
    metadata.setStaticNumericNodeIdRanges({NumericRange(1, 1000), NumericRange(2001, 3000)});
    metadata.setStaticStringNodeIdPattern(QStringLiteral("Pump%"));
    return metadata;
}

QList<NumericRange> ranges(const QString& text)
{
    NamespaceMetadata metadata;
    DialogPublishModel dialog(metadata);
    // Index 2 is the range field. The text is set on a dialog built from an empty record, so the
    // returned ranges come from parsing this text and from nothing else.
    editsOf(dialog).at(2)->setText(text);
    return dialog.namespaceMetadata().staticNumericNodeIdRanges();
}

} // namespace

// The metadata form: filled from a record, read back into one, the ranges
// parsed part by part.
class TestDialogPublishModel : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        DialogPublishModel dialog(record());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Publish Model"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        const QList<QLineEdit*> edits = editsOf(dialog);
        QCOMPARE(edits.size(), 4);
        QCOMPARE(edits.at(0)->text(), QStringLiteral("http://example.org/Pumps/"));
        QCOMPARE(edits.at(1)->text(), QStringLiteral("1.02"));
        QCOMPARE(edits.at(2)->text(), QStringLiteral("1:1000;2001:3000"));
        QCOMPARE(edits.at(3)->text(), QStringLiteral("Pump%"));
        QStringList ticked;
        for (const char* type : {"Numeric", "String", "Guid", "Opaque"}) {
            if (FieldProbe::checkBox(&dialog, QLatin1String(type))->isChecked())
                ticked.append(QLatin1String(type));
        }
        QCOMPARE(ticked, (QStringList{"Numeric", "Opaque"}));
        // Each field carries its label's tool tip.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            QVERIFY2(!label->toolTip().isEmpty(), qPrintable(label->text()));
        for (QLineEdit* edit : edits)
            QVERIFY(!edit->toolTip().isEmpty());
        // The current time is taken; the date cannot be edited.
        auto* date = dialog.findChild<QDateTimeEdit*>();
        QVERIFY(FieldProbe::checkBox(&dialog, "Use Current Time")->isChecked());
        QVERIFY(!date->isEnabled());
        FieldProbe::checkBox(&dialog, "Use Current Time")->setChecked(false);
        QVERIFY(date->isEnabled());
        QCOMPARE(date->dateTime(), record().publicationDate());
    }

    // An unchanged form with "Use Current Time" cleared gives the record
    // back; ticked, only the date is new.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("currentTime");
        QTest::newRow("date kept") << false;
        QTest::newRow("current time") << true;
    }

    void roundTrip()
    {
        QFETCH(bool, currentTime);
        DialogPublishModel dialog(record());
        FieldProbe::checkBox(&dialog, "Use Current Time")->setChecked(currentTime);
        // The dialog takes the current time while it builds the record, so the exact value is
        // unknown; it is held between two clock readings instead.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        NamespaceMetadata got = dialog.namespaceMetadata();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        if (currentTime) {
            QVERIFY(got.publicationDate() >= before && got.publicationDate() <= after);
            QCOMPARE(got.publicationDate().timeSpec(), Qt::UTC);
            // With the new date checked, the old one is put back, so that the comparison with the
            // whole record below still covers the remaining fields.
            got.setPublicationDate(record().publicationDate());
        }
        QCOMPARE(got.staticNodeIdTypes(), (QList<int>{0, 3}));
        got.setStaticNodeIdTypes({3, 0});
        QVERIFY(got == record());
    }

    void ranges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<NumericRange>>("expected");
        QTest::newRow("two") << "1:1000;2001:3000" << QList<NumericRange>{{1, 1000}, {2001, 3000}};
        // A single number is set through setValue() and not as a pair of equal ends: "7" is a
        // valid entry, while "5:5" is dropped.
        NumericRange seven;
        seven.setValue(7);
        QTest::newRow("one number") << "7" << QList<NumericRange>{seven};
        QTest::newRow("trailing semicolon") << "1:1000;" << QList<NumericRange>{{1, 1000}};
        QTest::newRow("empty") << "" << QList<NumericRange>{};
        // Split at the semicolons this gives 1000:1, 5:5, x, an empty part, 10:20 and 1:2:3. The
        // last has three numbers and is dropped as well, so 10:20 alone remains. A bad part does
        // not spoil its neighbours.
        QTest::newRow("reversed, equal ends, no number and empty parts dropped")
            << "1000:1;5:5;x;;10:20;1:2:3" << QList<NumericRange>{{10, 20}};
    }

    void ranges()
    {
        QFETCH(QString, text);
        QFETCH(QList<NumericRange>, expected);
        // The scope operator reaches the helper above; without it the name would resolve to this
        // test slot, which takes no argument.
        QCOMPARE(::ranges(text), expected);
    }

    void singleNumberShown()
    {
        NamespaceMetadata metadata;
        NumericRange seven;
        seven.setValue(7);
        metadata.setStaticNumericNodeIdRanges({seven, NumericRange(8, 9)});
        DialogPublishModel dialog(metadata);
        QCOMPARE(editsOf(dialog).at(2)->text(), QStringLiteral("7;8:9"));
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("Ok") << "&Ok" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "&Cancel" << int(QDialog::Rejected);
    }

    void buttons()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        DialogPublishModel dialog(record());
        // The loop may go on after the click, because the dialog is on the test's stack and its
        // buttons live until the test returns.
        ModalDriver driver([button](QWidget* modal) {
            for (QPushButton* b : modal->findChildren<QPushButton*>()) {
                if (b->text() == button)
                    b->click();
            }
        });
        QCOMPARE(dialog.exec(), result);
    }
};

QUORVELLE_TEST_MAIN(TestDialogPublishModel)
#include "tst_dialogpublishmodel.moc"
