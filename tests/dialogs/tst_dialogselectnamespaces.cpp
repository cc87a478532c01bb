/*
 * Clicks through the namespace selection dialog's own check boxes and compares the tristate box
 * and the returned selection with fixed expectations. One table of three namespaces is filled
 * before the first test and shared by the rest, so expected indices are positions 0 to 2 in it.
 * Two helpers tell the namespace boxes from the tristate box by child order alone. Each test
 * builds its own dialog, which starts with all boxes ticked.
 */
#include "dialogs/dialogselectnamespaces.h"

#include "core/values/namespacetable.h"
#include "testmain.h"

#include <QCheckBox>

// addColumn() needs a metatype, and QList<Qt::CheckState> becomes one once its element type is
// declared.
Q_DECLARE_METATYPE(Qt::CheckState)

namespace {

QList<QCheckBox*> namespaceBoxes(const QDialog& dialog)
{
    QList<QCheckBox*> boxes = dialog.findChildren<QCheckBox*>();
    // The tristate box must be the last one found. A check box added after it in the dialog would
    // shift both helpers, and removeLast() needs a list that is not empty.
    boxes.removeLast();
    return boxes;
}

QCheckBox* selectAll(const QDialog& dialog)
{
    return dialog.findChildren<QCheckBox*>().last();
}

} // namespace

// The namespace filter of the tree: the tristate box against the namespace
// boxes, and the selection handed back.
class TestDialogSelectNamespaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Emptied first so that the three URIs get the indices 0, 1 and 2 that the tests expect.
        clearNamespaces();
        for (const char* uri : {"http://opcfoundation.org/UA/", "http://example.org/A/", "http://example.org/B/"})
            addNamespace(QLatin1String(uri));
    }

    void form()
    {
        DialogSelectNamespaces dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Namespace for TreeView"));
        QStringList texts;
        for (QCheckBox* box : namespaceBoxes(dialog)) {
            texts.append(box->text());
            QVERIFY(box->isChecked());
        }
        // The texts were gathered in box order, so this checks number and order as well as
        // wording.
        QCOMPARE(texts, (QStringList{"http://opcfoundation.org/UA/", "http://example.org/A/", "http://example.org/B/"}));
        QCOMPARE(selectAll(dialog)->text(), QStringLiteral("(De)Select All"));
        QVERIFY(selectAll(dialog)->isTristate());
        QCOMPARE(selectAll(dialog)->checkState(), Qt::Checked);
    }

    // Clicks, by the index of a namespace box or -1 for "(De)Select All";
    // the tristate box and the ticked namespaces after each.
    void clicks_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QList<Qt::CheckState>>("states");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QList<quint16>>("indices");
        // From all ticked, clicking 1 leaves {0, 2} and 0 leaves {2}, both partial; 2 leaves none.
        // Ticking 0 and 1 is partial again, and 2 completes the set.
        QTest::newRow("clear one, then the others, then tick all again")
            << QList<int>{1, 0, 2, 0, 1, 2}
            << QList<Qt::CheckState>{Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Unchecked, Qt::PartiallyChecked,
                                     Qt::PartiallyChecked, Qt::Checked}
            << true << QList<quint16>{0, 1, 2};
        QTest::newRow("(De)Select All while partly ticked ticks all")
            << QList<int>{2, -1} << QList<Qt::CheckState>{Qt::PartiallyChecked, Qt::Checked} << true
            << QList<quint16>{0, 1, 2};
        QTest::newRow("(De)Select All while all are ticked clears all")
            << QList<int>{-1} << QList<Qt::CheckState>{Qt::Unchecked} << false << QList<quint16>{};
        // A plain tristate QCheckBox steps from unchecked to partially checked on a click.
        // Expecting Checked after the second click pins down that the dialog skips that middle
        // state.
        QTest::newRow("(De)Select All while none is ticked ticks all")
            << QList<int>{-1, -1} << QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked} << true
            << QList<quint16>{0, 1, 2};
        QTest::newRow("one left") << QList<int>{0, 2} << QList<Qt::CheckState>{Qt::PartiallyChecked, Qt::PartiallyChecked}
                                  << false << QList<quint16>{1};
    }

    void clicks()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QList<Qt::CheckState>, states);
        QFETCH(bool, all);
        QFETCH(QList<quint16>, indices);
        DialogSelectNamespaces dialog;
        const QList<QCheckBox*> boxes = namespaceBoxes(dialog);
        // A negative entry clicks the tristate box. Each row needs as many states as clicks, since
        // both lists are read at the same i.
        for (int i = 0; i < clicks.size(); ++i) {
            (clicks.at(i) < 0 ? selectAll(dialog) : boxes.at(clicks.at(i)))->click();
            QCOMPARE(selectAll(dialog)->checkState(), states.at(i));
        }
        // Both start out wrong on purpose: a call that left them alone would fail, and so would
        // one that appended to the 99 instead of replacing it.
        bool gotAll = !all;
        QList<quint16> got{99};
        dialog.selectedNamespaces(gotAll, got);
        QCOMPARE(gotAll, all);
        QCOMPARE(got, indices);
    }

    // A selection lasts no longer than its dialog: box 0 is cleared in the first one, which is
    // destroyed at the end of the inner scope, and the next one still reports all three.
    void reopenedAllTicked()
    {
        {
            DialogSelectNamespaces dialog;
            namespaceBoxes(dialog).at(0)->click();
        }
        DialogSelectNamespaces dialog;
        bool all = false;
        QList<quint16> indices;
        dialog.selectedNamespaces(all, indices);
        QVERIFY(all);
        QCOMPARE(indices, (QList<quint16>{0, 1, 2}));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QUORVELLE_TEST_MAIN(TestDialogSelectNamespaces)
#include "tst_dialogselectnamespaces.moc"
