/*
 * Turns a DOM node into indented text for an editor and parses the edited text back. setNode()
 * writes the node through a temporary document, while node(), isWellFormed() and validate() all go
 * through parse(), each on a fresh document, so no parsed state is kept between calls. They differ
 * in what a failure leaves behind: node() and validate() trace it, isWellFormed() only answers
 * false.
 */
#include "widgets/fields/dialogwidgetxmleditor.h"

#include "core/values/traceoutput.h"
#include "formats/nodeset/nodesettexts.h"
#include "widgets/fields/xmleditor.h"
#include "widgets/fields/xmlhighlighter.h"

#include <QBuffer>
#include <QDomDocument>
#include <QHBoxLayout>
#include <QTextStream>

DialogWidgetXmlEditor::DialogWidgetXmlEditor(QWidget* parent) : DialogWidgetXmlEditor(QString(), parent) {}

DialogWidgetXmlEditor::DialogWidgetXmlEditor(const QString& defaultNamespace, QWidget* parent)
    : QWidget(parent), m_editor(new XmlEditor(this)), m_highlighter(new XmlHighlighter(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);
    m_highlighter->setDocument(m_editor->document());
    m_editor->setDefaultNamespace(defaultNamespace);
    connect(m_editor, &XmlEditor::textChanged, this, &DialogWidgetXmlEditor::modified);
}

void DialogWidgetXmlEditor::setNode(const QDomNode& node)
{
    // Saved as a document, the fragment starts at the left margin.
    QDomDocument document;
    document.appendChild(cloneIntoNodeSetNamespace(document, node));
    QByteArray bytes;
    {
        // The stream writes its buffered text out when it is destroyed, so bytes is complete only
        // after this block ends.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextStream stream(&buffer);
        stream.setEncoding(QStringConverter::Utf8);
        document.save(stream, 2);
    }
    QString text = QString::fromUtf8(bytes);
    // Drops the newline that ends the saved document, which would show as an empty last line.
    if (!text.isEmpty())
        text.chop(1);
    m_editor->setPlainText(text);
}

bool DialogWidgetXmlEditor::parse(QDomDocument& document, QString* message) const
{
    QString error;
    int line = 0;
    int column = 0;
    // The true turns on namespace processing, so prefixes are resolved while reading. The message
    // is written only on failure, and callers that don't need it pass null.
    if (document.setContent(m_editor->toPlainText(), true, &error, &line, &column))
        return true;
    if (message)
        *message = QStringLiteral("%1 in line %2 and column %3").arg(error).arg(line).arg(column);
    return false;
}

QDomNode DialogWidgetXmlEditor::node(bool& ok) const
{
    QDomDocument document;
    QString message;
    ok = parse(document, &message);
    if (!ok) {
        tracePrintLine(tr("Extension content not valid: %1").arg(message), 1);
        return QDomNode();
    }
    // DOM nodes are shared handles, so the tree outlives the local document.
    return document;
}

bool DialogWidgetXmlEditor::isEmpty() const
{
    return m_editor->document()->isEmpty();
}

bool DialogWidgetXmlEditor::isWellFormed() const
{
    QDomDocument document;
    return parse(document, nullptr);
}

bool DialogWidgetXmlEditor::validate(QString& message) const
{
    QDomDocument document;
    if (parse(document, &message))
        return true;
    tracePrintLine(message, 1);
    return false;
}
