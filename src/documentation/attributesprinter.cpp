/*
 * Builds the panel text by appending to m_text; each paragraph leaves it ending in one line break,
 * which text() cuts off only in the copy it returns.
 */
#include "documentation/attributesprinter.h"

void NodeDocumentation::AttributesPrinter::print(const NodeDocumentation* documentation)
{
    if (!documentation)
        return;
    QStringList paragraphs{documentation->brief()};
    paragraphs += documentation->details();
    for (const QString& paragraph : std::as_const(paragraphs)) {
        if (paragraph.isEmpty())
            continue;
        // The held text already ends in a break, so this second one makes the empty line.
        if (!m_text.isEmpty())
            m_text += QLatin1Char('\n');
        m_text += paragraph;
        m_text += QLatin1Char('\n');
    }
}

QString NodeDocumentation::AttributesPrinter::text() const
{
    if (m_text.endsWith(QLatin1Char('\n')))
        return m_text.chopped(1);
    return m_text;
}
