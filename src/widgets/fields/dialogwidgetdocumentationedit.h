#pragma once

#include <QWidget>

class NodeDocumentation;
class QPlainTextEdit;

// The editor of a node's documentation in its plain-text markup; it tells
// whether the user changed the text since it was filled.
class DialogWidgetDocumentationEdit : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetDocumentationEdit(QWidget* parent = nullptr);

    // Null shows an empty text. Neither marks the field modified nor emits.
    void setDocumentation(const NodeDocumentation* documentation);
    // Parsed from the text; null for a text without content. The caller owns
    // it.
    NodeDocumentation* documentation() const;
    bool isModified() const { return m_modified; }

    QSize sizeHint() const override;

    QPlainTextEdit* textEdit() const { return m_edit; }

signals:
    void modified();

public slots:
    void sltModified();

private:
    void setConnected(bool connected);

    bool m_modified = false;
    QPlainTextEdit* m_edit;
};
