#pragma once

#include "core/values/uanodeid.h"
#include "documentation/io/htmlexportsettings.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class RoDidiNode;

// Writes the documentation of one model as pages for Doxygen into a folder:
// a page per namespace listing its types, a page per type, a root page over
// every namespace page of the folder (so that exports add up) and a Doxyfile
// beside them. Labels and file names hold only [A-Za-z0-9_]; texts are
// escaped so that nothing in a model can end a comment or start a command.
class DocumentationExporter
{
public:
    // Subtypes of these types (namespace 0) show the members they inherit.
    explicit DocumentationExporter(const QList<UaNodeId>& inheritingTypes);

    // False, with a level-0 line, when a page could not be written.
    [[nodiscard]] bool exportDocumentation(const HtmlExportSettings& settings, quint16 namespaceIndex);

    // The name of the Doxyfile written beside the pages.
    static QString doxyfileName(const HtmlExportSettings& settings);
    // [A-Za-z0-9_] only; anything else becomes "_".
    static QString labelText(const QString& text);
    // Safe inside a Doxygen comment block and a Markdown table cell.
    static QString escapeText(const QString& text);
    // The page label of each type of the namespace, unique within it.
    static QMap<UaNodeId, QString> typeLabels(quint16 namespaceIndex, const QString& prefix);

private:
    QString typePage(RoDidiNode* type, const QString& label, const HtmlExportSettings& settings);
    QString referenceTo(RoDidiNode* node, const HtmlExportSettings& settings);
    bool writePage(const QString& path, const QString& text);
    bool writeRoot(const HtmlExportSettings& settings);
    bool writeDoxyfile(const HtmlExportSettings& settings);

    QList<UaNodeId> m_inheritingTypes;
    // Labels by namespace index, made once per export.
    QMap<quint16, QMap<UaNodeId, QString>> m_labels;
    QMap<quint16, QString> m_prefixes;
};
