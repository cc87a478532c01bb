#pragma once

#include <QDomNode>
#include <QList>
#include <QWidget>

class DialogWidgetXmlEditor;
class QVBoxLayout;

// The custom extensions of a node or a model as a column of XML editors, one
// per extension, with buttons to add an empty one and to check them all. An
// emptied editor drops its extension.
class DialogWidgetSimpleExtensions : public QWidget
{
    Q_OBJECT

public:
    explicit DialogWidgetSimpleExtensions(const QString& defaultNamespace = QString(), QWidget* parent = nullptr);

    void setExtensions(const QList<QDomNode>& extensions);
    // The well-formed non-empty extensions in order; ok is false when one
    // does not parse.
    QList<QDomNode> extensions(bool& ok) const;
    bool isValid() const;
    bool isModified() const { return m_modified; }

    QSize sizeHint() const override;

    QList<DialogWidgetXmlEditor*> editors() const { return m_editors; }

public slots:
    // Editors that exist keep theirs.
    void setDefaultNamespace(const QString& defaultNamespace);

signals:
    void modified();

private slots:
    void sltModified();
    void sltAddExtionsion();
    void sltValidate();

private:
    QList<DialogWidgetXmlEditor*> m_editors;
    QString m_defaultNamespace;
    bool m_modified = false;
    QVBoxLayout* m_editorLayout;
};
