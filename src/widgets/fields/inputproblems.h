#pragma once

#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

// The checks of names that become files and namespaces, shared by the
// new-project wizard and the model dialogs. A check answers the reason the
// form shows, or an empty text when the input is fine (or empty: what is
// missing, each form names itself).

// A file name is written into the folder chosen beside it, so it holds no
// path separator and is not "." or "..".
QString fileNameProblem(const QString& fileName);
// A namespace URI the user types: an absolute URI, a scheme with something
// after it ("urn:plant", "http://example.org/Plant/").
QString namespaceUriProblem(const QString& uri);
// A name proposed as a file name: every path separator becomes "_".
QString withoutPathSeparators(QString name);
// A name proposed as one path segment of a namespace URI: what a URI cannot
// hold, and "/", is percent-encoded, so that the proposal is a valid URI.
QString uriPathSegment(const QString& name);

// The label under a form (or one of its fields) that lists the reasons;
// hidden while there is none. The texts quote the user's input, so they are
// shown as plain text.
QLabel* createProblemLabel(QWidget* parent);
// Empty texts among `problems` are left out.
void showProblems(QLabel* label, const QStringList& problems);
