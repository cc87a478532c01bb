#pragma once

#include <QPlainTextEdit>

// A plain-text editor for one XML fragment that writes the end tag of each
// start tag as its '>' is typed, and gives the first tag of the fragment the
// default namespace.
class XmlEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit XmlEditor(QWidget* parent = nullptr);

    void setDefaultNamespace(const QString& defaultNamespace) { m_defaultNamespace = defaultNamespace; }
    QString defaultNamespace() const { return m_defaultNamespace; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void completeEndTag();
    void addDefaultNamespace();

    QString m_defaultNamespace;
};
