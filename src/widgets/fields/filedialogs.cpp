/*
 * Routes each request for a path to a registered function, or else to the standard Qt dialog that
 * fits its kind.
 */
#include "widgets/fields/filedialogs.h"

#include "core/values/askuser.h"

#include <QFileDialog>

namespace {

FileDialogFunction& registeredFunction()
{
    // Created on first use, so registering works even during static initialisation.
    static FileDialogFunction function;
    return function;
}

} // namespace

void setFileDialogFunction(FileDialogFunction function)
{
    registeredFunction() = std::move(function);
}

QString askForPath(const FileDialogRequest& request)
{
    // Asked before the batch check, so a registered function also answers in batch mode.
    if (registeredFunction())
        return registeredFunction()(request);
    if (batchMode())
        return QString();
    switch (request.kind) {
    case FileDialogRequest::OpenFile:
        return QFileDialog::getOpenFileName(request.parent, request.caption, request.startPath, request.filter);
    case FileDialogRequest::SaveFile:
        return QFileDialog::getSaveFileName(request.parent, request.caption, request.startPath, request.filter);
    // The request's filter plays no part for a folder.
    case FileDialogRequest::ExistingDirectory:
        return QFileDialog::getExistingDirectory(request.parent, request.caption, request.startPath,
                                                 QFileDialog::ShowDirsOnly);
    }
    return QString();
}
