#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uanodeid.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

// One node listed by a data-model query, with the reference that led to it
// and its type definition, plus a text slot for the templates' own use. The
// nodes are held guarded: a node deleted meanwhile reads as null.
class BrowseRecord
{
public:
    BrowseRecord(const UaNodeId& startNodeId, RoDidiNode* targetNode, const UaNodeId& referenceTypeId,
                 RoDidiNode* referenceTypeNode, bool isForward, const UaNodeId& typeDefinitionId,
                 RoDidiNode* typeDefinitionNode);

    // The node the query started from (null for lists without a start; in a
    // flat browse the node the reference was followed from).
    const UaNodeId& startNodeId() const { return m_startNodeId; }
    RoDidiNode* targetNode() const { return m_targetNode.data(); }
    RoDidiNode* referenceTypeNode() const { return m_referenceTypeNode.data(); }
    RoDidiNode* typeDefinitionNode() const { return m_typeDefinitionNode.data(); }
    const UaNodeId& referenceTypeId() const { return m_referenceTypeId; }
    bool isForward() const { return m_isForward; }
    const UaNodeId& typeDefinitionId() const { return m_typeDefinitionId; }
    const QString& userData() const { return m_userData; }
    void setUserData(const QString& text) { m_userData = text; }

private:
    UaNodeId m_startNodeId;
    QPointer<RoDidiNode> m_targetNode;
    QPointer<RoDidiNode> m_referenceTypeNode;
    QPointer<RoDidiNode> m_typeDefinitionNode;
    UaNodeId m_referenceTypeId;
    bool m_isForward = true;
    UaNodeId m_typeDefinitionId;
    QString m_userData;
};

// Lists share their records: a copied list refers to the same records, and a
// record lives while any list holds it.
using BrowseRecordPointer = QSharedPointer<BrowseRecord>;
using BrowseRecordList = QList<BrowseRecordPointer>;
