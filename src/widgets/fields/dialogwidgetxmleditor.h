#pragma once

#include <QDomNode>
#include <QWidget>

class XmlEditor;
class XmlHighlighter;

// The field of one XML fragment (a custom extension): shows a DOM node as
// indented text and parses the text back. The check, the message and the
// parsed node all come from one reading of the same text.
class DialogWidgetXmlEditor : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetXmlEditor(QWidget* parent = nullptr);
    explicit DialogWidgetXmlEditor(const QString& defaultNamespace, QWidget* parent = nullptr);

    // Shows the node as the NodeSet file stores it.
    void setNode(const QDomNode& node);
    // The parsed document (not its element), or a null node with ok false.
    QDomNode node(bool& ok) const;
    // No character at all.
    bool isEmpty() const;
    bool isWellFormed() const;
    // "<message> in line <l> and column <c>" when the text does not parse.
    bool validate(QString& message) const;

    XmlEditor* editor() const { return m_editor; }

signals:
    void modified();

private:
    bool parse(QDomDocument& document, QString* message) const;

    XmlEditor* m_editor;
    XmlHighlighter* m_highlighter;
};
