#pragma once

#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"
#include "views/abstractmodelnode.h"

#include <QList>

class ModelNode;
class UaArgument;

// One of the two argument groups of a Method child row ("InputArguments",
// "OutputArguments"): its children are the argument rows, the last one an
// empty row for adding an argument.
class ArgumentsNode : public AbstractModelNode
{
public:
    explicit ArgumentsNode(const QString& groupName);

    int columnCount() const override { return 6; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QWidget* editor(int, QWidget*) override { return nullptr; }

    // The Method row that holds the group.
    ModelNode* methodRow() const;
};

// One method argument (name, description, DataType, ValueRank,
// ArrayDimensions). Once it has a name it shows five attribute rows: Name,
// Description, DataType, ValueRank, ArrayDimensions, in that order.
class ArgumentNode : public AbstractModelNode
{
public:
    // The empty trailing row.
    ArgumentNode();
    ArgumentNode(const QString& name, const UaLocalizedText& description, const UaNodeId& dataType,
                 int valueRank, const QList<quint32>& arrayDimensions);

    // An empty argument while the name is empty.
    UaArgument argument() const;
    UaLocalizedText description() const { return m_description; }
    UaNodeId dataType() const { return m_dataType; }
    int valueRank() const { return m_valueRank; }
    QList<quint32> arrayDimensions() const { return m_arrayDimensions; }
    QString dataTypeText() const;

    // Builds the attribute rows with the first name and drops them with the
    // last; the caller announces them to a model.
    void setName(const QString& name);
    void setDescription(const UaLocalizedText& description) { m_description = description; }
    void setDataType(const UaNodeId& dataType);
    // Cuts or pads the dimensions to the rank (none for a rank below 1).
    void setValueRank(int valueRank);
    // A non-empty list gives the rank its length.
    void setArrayDimensions(const QList<quint32>& dimensions);
    // The row above hands its description, DataType and ValueRank to a row
    // that was just given its first name.
    void copyInto(ArgumentNode* target, const QString& name) const;

    // The group row; null outside one.
    ArgumentsNode* group() const;
    // The Method child row that holds the group.
    ModelNode* methodRow() const;

    QString name() const override { return AbstractModelNode::name(); }
    int columnCount() const override { return 2; }
    QWidget* editor(int column, QWidget* parent) override;
    void setEditorData(QWidget* editor, const QModelIndex& index) override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    AbstractModelNode* clone(const QString& name) override;
    QString uniqueName() override;

private:
    void buildRows();

    UaLocalizedText m_description;
    UaNodeId m_dataType;
    int m_valueRank = -1;
    QList<quint32> m_arrayDimensions;
};
