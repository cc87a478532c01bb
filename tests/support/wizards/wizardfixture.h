#pragma once

#include "widgets/fields/filedialogs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Files the wizard tests build their program folders and trees from.
namespace WizardFixture {

// tests/data/wizards/<relative>.
QString dataFile(const QString& relative);
// Copies a fixture file to the path, making its folder first.
[[nodiscard]] bool copyData(const QString& relative, const QString& target);
[[nodiscard]] bool writeText(const QString& path, const QByteArray& text);

} // namespace WizardFixture

// Answers the fields' file and folder dialogs from a queue while it lives
// (an empty path, as a cancelled dialog, once the queue is empty) and keeps
// what each one asked.
class FileDialogScript
{
public:
    explicit FileDialogScript(const QStringList& answers = {});
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void append(const QString& answer) { m_state->answers.append(answer); }
    const QList<FileDialogRequest>& requests() const { return m_state->requests; }

private:
    struct State
    {
        QStringList answers;
        QList<FileDialogRequest> requests;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
