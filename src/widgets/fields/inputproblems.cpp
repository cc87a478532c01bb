/*
 * Checks names that users type and turns free names into usable proposals. The checks return a
 * translated reason or an empty text, and showProblems() filters out the empty ones, so a form can
 * pass on the results of its checks unsorted.
 */
#include "widgets/fields/inputproblems.h"

#include <QCoreApplication>
#include <QLabel>
#include <QUrl>

#include <algorithm>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("InputProblems", text);
}

bool isPathSeparator(QChar c)
{
    // "\" separates folders wherever paths come from the user (the path
    // fields read it as "/").
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

} // namespace

QString fileNameProblem(const QString& fileName)
{
    if (std::any_of(fileName.cbegin(), fileName.cend(), isPathSeparator) || fileName == QLatin1String(".")
        || fileName == QLatin1String(".."))
        return tr("The file name \"%1\" is refused: it must not contain \"/\" or \"\\\" and must not be \".\" or "
                  "\"..\", as the file is written into the folder given as Location.")
            .arg(fileName);
    return QString();
}

QString namespaceUriProblem(const QString& uri)
{
    if (uri.isEmpty())
        return QString();
    const QUrl url(uri, QUrl::StrictMode);
    // The scheme alone is not enough: "http:" has neither host nor path and is refused, while
    // "urn:example:model" has no host but passes with the path "example:model".
    if (url.isValid() && !url.scheme().isEmpty() && (!url.host().isEmpty() || !url.path().isEmpty()))
        return QString();
    return tr("The namespace URI \"%1\" is refused: it must be an absolute URI with a scheme, such as "
              "http://example.org/Model/ or urn:example:model.")
        .arg(uri);
}

QString withoutPathSeparators(QString name)
{
    // Replaced one for one, so the length stays: "a/b\c" becomes "a_b_c".
    for (QChar& c : name) {
        if (isPathSeparator(c))
            c = QLatin1Char('_');
    }
    return name;
}

QString uriPathSegment(const QString& name)
{
    // The listed characters stay as they are, besides letters, digits and "-._~". "/" is not
    // listed, so "A/B C" becomes "A%2FB%20C".
    return QString::fromLatin1(QUrl::toPercentEncoding(name, "!$&'()*+,;=:@"));
}

QLabel* createProblemLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("problems"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // Starts hidden; showProblems() reveals it once there is a reason.
    label->hide();
    return label;
}

void showProblems(QLabel* label, const QStringList& problems)
{
    QStringList shown = problems;
    shown.removeAll(QString());
    label->setText(shown.join(QLatin1Char('\n')));
    label->setVisible(!shown.isEmpty());
}
