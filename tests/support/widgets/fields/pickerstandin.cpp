/*
 * Registers a picker factory that records each request and returns a dialog carrying the next
 * queued answer. Answers and requests are kept in static lists that install() and uninstall()
 * leave untouched, so clear() is what separates one test from the next.
 */
#include "pickerstandin.h"

#include <QTimer>

namespace {

QList<PickerStandIn::Answer>& answers()
{
    static QList<PickerStandIn::Answer> list;
    return list;
}

QList<NodePickerRequest>& recorded()
{
    static QList<NodePickerRequest> list;
    return list;
}

class StandInPicker : public NodePickerDialog
{
public:
    // The parent starts as the one in the request, so a rejected dialog still reports it from
    // parentNode().
    StandInPicker(const NodePickerRequest& request, const PickerStandIn::Answer& answer)
        : NodePickerDialog(request.parent), m_answer(answer), m_parent(request.currentParent)
    {
    }

    RoDidiNode* parentNode() const override { return m_parent; }

    int exec() override
    {
        // Answered from inside the modal loop, as a user would.
        QTimer::singleShot(0, this, [this] {
            if (!m_answer.accept) {
                reject();
                return;
            }
            // The signal goes out before accept(), so directly connected receivers run before
            // exec() returns. With `sendNode` true a null node is sent as well.
            if (m_answer.sendNode)
                emit signNode(m_answer.node);
            m_parent = m_answer.parent;
            accept();
        });
        return NodePickerDialog::exec();
    }

private:
    PickerStandIn::Answer m_answer;
    RoDidiNode* m_parent;
};

} // namespace

namespace PickerStandIn {

void install()
{
    setNodePickerFactory([](const NodePickerRequest& request) -> NodePickerDialog* {
        recorded().append(request);
        // The answer is taken when the dialog is created, not when it is executed, so queue() has
        // to come before the field opens its picker. A default Answer has `accept` false and
        // rejects.
        const Answer answer = answers().isEmpty() ? Answer() : answers().takeFirst();
        return new StandInPicker(request, answer);
    });
}

void uninstall()
{
    setNodePickerFactory({});
}

void queue(const Answer& answer)
{
    answers().append(answer);
}

void clear()
{
    answers().clear();
    recorded().clear();
}

QList<NodePickerRequest> requests()
{
    return recorded();
}

} // namespace PickerStandIn
