#pragma once

#include "core/values/uanodeid.h"

#include <QByteArray>
#include <QUuid>
#include <QWidget>

// What the node documents know of the editor of a NodeId's identifier; the
// namespace is chosen elsewhere and handed in.
class AbstractWidgetNodeIdentifier : public QWidget
{
    Q_OBJECT
public:
    explicit AbstractWidgetNodeIdentifier(QWidget* parent = nullptr) : QWidget(parent) {}

    // 0 numeric, 1 string, 2 GUID, 3 opaque.
    virtual int identifierType() const = 0;
    virtual UaNodeId nodeId() const = 0;
    virtual UaNodeId nodeId(quint16 namespaceIndex) const = 0;
    virtual void setNodeId(const UaNodeId& id) = 0;
    virtual void setNamespaceIndex(quint16 namespaceIndex) = 0;
    virtual void setNumeric(quint32 id) = 0;
    virtual void setString(const QString& id) = 0;
    virtual void setOpaque(const QByteArray& id) = 0;
    virtual void setGuid(const QUuid& id) = 0;
    virtual void setIdentifierTypeEnabled(bool enabled) = 0;
    virtual void clear() = 0;
    virtual bool isEmpty() const = 0;
    virtual bool isValid() const = 0;

signals:
    void identifierChanged();
};
