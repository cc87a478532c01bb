/*
 * Lets the user pick consistency tests for one namespace and runs them when OK is pressed. The
 * table below drives it: the constructor makes a check box from each entry and files it under its
 * test number, and accept runs the ticked ones and writes each outcome to the trace output. The
 * dialog itself hands no result back.
 */
#include "dialogs/dialogconsistencycheck.h"

#include "core/model/consistencytests.h"
#include "core/values/traceoutput.h"
#include "dialogs/waitcursor.h"
#include "widgets/fields/dialogrows.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// `label` is shown and translated, `name` is the fixed word that appears in the trace, and
// `ticked` is the state the box opens with.
struct TestBox
{
    const char* label;
    int test;
    const char* name;
    bool ticked;
};

// In the order on screen.
const TestBox testBoxes[] = {
    {QT_TRANSLATE_NOOP("DialogConsistencyCheck", "Instances are congruent to types"), ConsistencyTestNumber::Congruency,
     "Congruency", true},
    {QT_TRANSLATE_NOOP("DialogConsistencyCheck", "All types are inherited by the BaseTypes of UA"),
     ConsistencyTestNumber::TypesAreInherited, "TypesAreInherited", true},
    {QT_TRANSLATE_NOOP("DialogConsistencyCheck", "All Type names are unique"), ConsistencyTestNumber::UniqueTypeNames,
     "UniqueTypeNames", true},
    {QT_TRANSLATE_NOOP("DialogConsistencyCheck", "ReferenceTypes are valid"), ConsistencyTestNumber::References,
     "References", false},
    {QT_TRANSLATE_NOOP("DialogConsistencyCheck", "DataTypes of Variables are valid"),
     ConsistencyTestNumber::VariableDataTypes, "VariableDataTypes", false},
    {QT_TRANSLATE_NOOP("DialogConsistencyCheck", "Values have suitable types"), ConsistencyTestNumber::VariableValues,
     "VariableValues", false},
    {QT_TRANSLATE_NOOP("DialogConsistencyCheck", "All Types are strongly typed"), ConsistencyTestNumber::StronglyTyped,
     "StronglyTyping", false},
    {QT_TRANSLATE_NOOP("DialogConsistencyCheck", "Names are not empty"), ConsistencyTestNumber::NoEmptyNames,
     "NoEmptyNames", false},
    {QT_TRANSLATE_NOOP("DialogConsistencyCheck", "All Variables have values"),
     ConsistencyTestNumber::VariablesHaveValues, "VariablesHaveValues", false},
};

} // namespace

DialogConsistencyCheck::DialogConsistencyCheck(quint16 namespaceIndex, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_namespaceIndex(namespaceIndex)
{
    setWindowTitle(tr("Check Consistency"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Select tests"), this));
    for (const TestBox& entry : testBoxes) {
        // The table only marks its labels for translation; the look-up happens here, when the
        // dialog is made and the language is known.
        auto* box = new QCheckBox(tr(entry.label), this);
        // The trace name travels with the box, so accept needs only the box and its key and not
        // the table.
        box->setProperty("Name", QString::fromLatin1(entry.name));
        box->setChecked(entry.ticked);
        layout->addWidget(box);
        m_boxes.insert(entry.test, box);
    }
    const OkCancelRow buttons = addOkCancelRow(this, layout);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
}

DialogConsistencyCheck::~DialogConsistencyCheck() = default;

// A failed test neither stops the ones after it nor keeps the dialog open. With no box ticked
// nothing runs and the dialog is still accepted.
void DialogConsistencyCheck::accept()
{
    {
        // Lives only in this inner block, so the wait cursor ends before the dialog closes.
        const WaitCursor wait;
        for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it) {
            const QCheckBox* box = it.value();
            if (!box->isEnabled() || !box->isChecked())
                continue;
            const QString name = box->property("Name").toString();
            // Fresh for each test, so that a failure prints its own findings only. After a success
            // the text is dropped.
            QString report;
            if (runConsistencyTest(m_namespaceIndex, it.key(), report)) {
                tracePrintLine(tr("Test %1 succeeded.").arg(name), 1);
            } else {
                tracePrintLine(tr("Test %1 failed").arg(name), 0);
                tracePrint(report, 0);
            }
        }
    }
    QDialog::accept();
}
