/*
 * Renders the documentation of arguments as Doxygen paragraphs or as .NET XML comment lines. The
 * name of the template set's folder picks the printer, and the path comes from a hook set from
 * outside. The installed print function asks for that path on each call, so a changed template set
 * takes effect without installing again.
 */
#include "documentation/argumentdocumentationprinter.h"

#include "core/values/uaargument.h"
#include "documentation/nodedocumentation.h"

#include <QStringList>

#include <memory>

namespace {

// A function-local static exists from its first use, so the hook can be set whatever the order of
// static initialisation.
TemplateSetPathHook& pathHook()
{
    static TemplateSetPathHook hook;
    return hook;
}

// Empty only for null documentation; otherwise the brief comes first and the details follow.
QStringList paragraphs(const NodeDocumentation* documentation)
{
    QStringList result;
    if (!documentation)
        return result;
    result.append(documentation->brief());
    result += documentation->details();
    return result;
}

} // namespace

ArgumentDocumentationPrinter::~ArgumentDocumentationPrinter() = default;

void DoxygenArgumentPrinter::print(const NodeDocumentation* documentation)
{
    const QStringList parts = paragraphs(documentation);
    if (parts.isEmpty())
        return;
    // A brief "A" with details "B" and "C" becomes three paragraphs parted by blank lines, with no
    // line break at the end.
    m_text += parts.join(QStringLiteral("\n\n"));
}

void DotNetArgumentPrinter::print(const NodeDocumentation* documentation)
{
    if (!documentation)
        return;
    const QString prefix = QStringLiteral("        ///");
    QStringList lines;
    // Every line needs the prefix, or the comment block would break off. Details "B" and "C" join
    // to "B", an empty line and "C"; the empty one becomes the bare prefix without a trailing
    // space.
    auto addText = [&](const QString& text) {
        const QStringList textLines = text.split(QLatin1Char('\n'));
        for (const QString& line : textLines)
            lines.append(line.isEmpty() ? prefix : prefix + QLatin1Char(' ') + line);
    };
    lines.append(prefix + QStringLiteral(" <summary>"));
    addText(documentation->brief());
    lines.append(prefix + QStringLiteral(" </summary>"));
    const QStringList details = documentation->details();
    if (!details.isEmpty()) {
        lines.append(prefix + QStringLiteral(" <remarks>"));
        addText(details.join(QStringLiteral("\n\n")));
        lines.append(prefix + QStringLiteral(" </remarks>"));
    }
    m_text += lines.join(QLatin1Char('\n'));
}

void setTemplateSetPathHook(TemplateSetPathHook hook)
{
    pathHook() = std::move(hook);
}

QString templateSetPath()
{
    // Without a hook the path is empty, which leads to the Doxygen printer below.
    return pathHook() ? pathHook()() : QString();
}

ArgumentDocumentationPrinter* createArgumentDocumentationPrinter()
{
    // Only the last path segment counts, and case matters: "sets/dotnet" gives the .NET printer,
    // "net/cpp" the Doxygen one. The caller owns the printer returned.
    const QString last = templateSetPath().section(QLatin1Char('/'), -1);
    if (last.contains(QLatin1String("net")))
        return new DotNetArgumentPrinter;
    return new DoxygenArgumentPrinter;
}

void installArgumentDocumentationPrint()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    setArgumentDocumentationPrint([](const NodeDocumentation* documentation) {
        // A new printer for each call, so no text carries over from an earlier argument.
        std::unique_ptr<ArgumentDocumentationPrinter> printer(createArgumentDocumentationPrinter());
        printer->clear();
        printer->print(documentation);
        return printer->text();
    });
}
