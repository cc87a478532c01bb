#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The outputs of one model's generation, complete in the scratch folder and
// put in place together only once that generation succeeded: first each is
// copied beside its target (a failure there leaves every target as it was),
// then all are renamed over their targets.
class PendingOutputs
{
public:
    struct Output
    {
        QString temporary;
        QString target;
        // Read as text: "\r\n" becomes "\n" (the master's own output).
        bool textMode = false;
        // Reported with "File ... created.".
        bool announce = false;
    };

    // How to go on when an output could not be written beside its target.
    // Told also of a rename that failed at the end, which cannot be tried
    // again (`canRetry` false; the answer is not read).
    enum class Answer { Retry, Ignore, Cancel };
    using FailureHandler = std::function<Answer(const QString& target, const QString& reason, bool canRetry)>;

    // A later output to the same target takes the place of the earlier one.
    void add(const Output& output);
    bool isEmpty() const { return m_outputs.isEmpty(); }
    QStringList targets() const;

    // Leaves each temporary in the scratch folder under its target's name,
    // where the user can look at what was not written.
    void keepIn(const QString& scratchFolder);
    void clear() { m_outputs.clear(); }

    // Puts the outputs in place; `written` receives those put in place, in
    // order. False when the failure handler cancelled (nothing is replaced
    // then) or a rename failed; the list is empty afterwards.
    bool commit(const FailureHandler& failed, QList<Output>* written);

private:
    QList<Output> m_outputs;
};
