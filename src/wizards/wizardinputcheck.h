#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

// The checks of the new-project wizard's names that become files and
// namespaces. A check answers the reason the page shows, or an empty text
// when the input is fine (or empty: missing input keeps a page incomplete
// without a message).

// A file name is written into the folder chosen beside it, so it holds no
// path separator and is not "." or "..".
QString fileNameProblem(const QString& fileName);
// A namespace URI the user types: an absolute URI, a scheme with something
// after it ("urn:plant", "http://example.org/Plant/").
QString namespaceUriProblem(const QString& uri);
// A name proposed as a file name: every path separator becomes "_".
QString withoutPathSeparators(QString name);

// The label under a page's form that lists the reasons; hidden while there
// is none. The texts quote the user's input, so they are shown as plain
// text.
QLabel* createProblemLabel(QWidget* parent);
// Empty texts among `problems` are left out.
void showProblems(QLabel* label, const QStringList& problems);
