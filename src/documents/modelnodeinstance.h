#pragma once

#include "documents/modelnode.h"

// A child row of an instance document. Most children of an instance are its
// copies of the declarations of its type, whose names, types and rules the
// type prescribes; only rows the user adds (new) and rows whose name the user
// chooses (selected, such as the instances of placeholders) are free. Every
// constructor and copy clears the ModellingRule.
class ModelNodeInstance : public ModelNode
{
public:
    explicit ModelNodeInstance(bool isNew);
    ModelNodeInstance(int parentNodeClass, quint16 namespaceIndex, bool isNew);
    ModelNodeInstance(RoDidiNode* node, bool isNew);

    bool isNew() const { return m_new; }
    void setSelected(bool selected) { m_selected = selected; }
    // A row made empty takes a declaration (or child): it is no longer new,
    // stands for the node's own types and reads a Method's own arguments.
    void loadFromNode(RoDidiNode* node);

    QWidget* editor(int column, QWidget* parent) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    AbstractModelNode* clone(const QString& name) override;
    void setNamespaceIndex(quint16 namespaceIndex) override;
    UaNodeId creationSource() const override;
    void copyTo(ModelNode* target, const QString& name, bool keepSource, bool identityOnly) override;
    bool attributesEditable() const override { return m_new; }
    bool selected() const override { return m_selected; }

private:
    bool m_new;
    bool m_selected;
};
