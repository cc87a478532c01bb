#include "wizardfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace WizardFixture {

QString dataFile(const QString& relative)
{
    return QStringLiteral(QUORVELLE_TEST_DATA "/wizards/") + relative;
}

bool copyData(const QString& relative, const QString& target)
{
    return QDir().mkpath(QFileInfo(target).path()) && QFile::copy(dataFile(relative), target)
           && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

bool writeText(const QString& path, const QByteArray& text)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace WizardFixture

FileDialogScript::FileDialogScript(const QStringList& answers)
{
    m_state->answers = answers;
    auto state = m_state;
    setFileDialogFunction([state](const FileDialogRequest& request) {
        state->requests.append(request);
        return state->answers.isEmpty() ? QString() : state->answers.takeFirst();
    });
}

FileDialogScript::~FileDialogScript()
{
    setFileDialogFunction(FileDialogFunction());
}
