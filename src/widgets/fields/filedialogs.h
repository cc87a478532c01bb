#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a field asks for when it offers a file or a folder.
struct FileDialogRequest
{
    enum Kind { OpenFile, SaveFile, ExistingDirectory };

    Kind kind = OpenFile;
    QWidget* parent = nullptr;
    QString caption;
    QString startPath;
    QString filter;
};

// Every file and folder dialog of the fields goes through this one function,
// so that tests (and headless runs) answer it without a dialog. The answer is
// the chosen path, empty when nothing was chosen.
using FileDialogFunction = std::function<QString(const FileDialogRequest& request)>;

// An empty function puts the standard dialogs back.
void setFileDialogFunction(FileDialogFunction function);

// The registered function's answer; without one the standard dialog, and in
// batch mode nothing (an empty path).
QString askForPath(const FileDialogRequest& request);
