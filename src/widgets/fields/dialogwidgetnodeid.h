#pragma once

#include "core/values/uanodeid.h"

#include <QWidget>

class DialogWidgetNamespace;
class QComboBox;
class QLineEdit;

// A one-line field for a whole NodeId: namespace, identifier text and
// identifier type. It answers every identifier type it was given; a text
// that does not read is drawn red and read as well as it goes.
class DialogWidgetNodeId : public QWidget
{
    Q_OBJECT
public:
    explicit DialogWidgetNodeId(QWidget* parent = nullptr);

    void setNodeId(const UaNodeId& id);
    UaNodeId nodeId() const;
    void setNamespaceIndex(quint16 index);
    quint16 namespaceIndex() const;
    void setMaximumNamespaceIndex(quint16 end);
    // Empties the identifier text; type and namespace stay.
    void clear();
    // The identifier and its type, not the namespace.
    void disableIdentifier();
    void enableIdentifier();

signals:
    // Also after a change made by the program.
    void sigNodeIdChanged();
    void sigNamespaceIndexChanged(int namespaceIndex);

private slots:
    void comboIndexChanged(int index);
    void sltIdentifierChanged(const QString& text);

private:
    void checkIdentifier();

    DialogWidgetNamespace* m_namespace;
    QLineEdit* m_identifier;
    QComboBox* m_type;
};
