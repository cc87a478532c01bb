#pragma once

#include "core/model/rodidinode.h"
#include "core/values/uanodeid.h"
#include "views/abstractmodelnode.h"
#include "views/abstractnodedocumentmodel.h"

#include <QPointer>
#include <QString>

// One line of a placeholder table: the BrowseName text a child gets and its
// type definition, chosen below the declaration's type (the root type).
// Empty for the trailing "< Add Name >" line and for deleted lines.
class PlaceHolderModelNode : public AbstractModelNode
{
public:
    PlaceHolderModelNode(const QString& name, RoDidiNode* typeDefinition, RoDidiNode* rootType);

    QString name() const override { return m_name; }
    // A line edit for the name (column 0), a type chooser below the root type
    // (column 1).
    QWidget* editor(int column, QWidget* parent) override;
    void setEditorData(QWidget* editor, const QModelIndex& index) override;
    // The chooser's type is taken only when it is the root type or below
    // it; else the line keeps its type. A name typed into the trailing line
    // appends a new trailing line.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    AbstractModelNode* clone(const QString& name) override;
    // The next name after this line's that no line of the table has.
    QString uniqueName() override;

    void setName(const QString& name) { m_name = name; }
    RoDidiNode* typeDefinition() const { return m_typeDefinition.data(); }
    RoDidiNode* rootType() const { return m_rootType.data(); }

private:
    QString m_name;
    QPointer<RoDidiNode> m_typeDefinition;
    QPointer<RoDidiNode> m_rootType;
};

// The table of one placeholder declaration: its children's names and type
// definitions, an add and a delete icon on each line but the trailing one.
// Lines are never taken out; a deleted line is hidden and loses its name.
class PlaceHolderModel : public AbstractNodeDocumentModel
{
    Q_OBJECT
public:
    PlaceHolderModel(RoDidiNode* typeDefinition, const UaNodeId& modellingRule, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QList<int> iconColumns() const override;

    // A line at the end; without a type definition the declaration's.
    void addRow(const QString& name, RoDidiNode* typeDefinition);
    // Empty name and null for a row that holds no line.
    void rowInfo(int row, QString& name, RoDidiNode*& typeDefinition) const;
    void clearName(int row);
    int namedRowCount() const;

    RoDidiNode* typeDefinition() const { return m_typeDefinition.data(); }
    UaNodeId modellingRule() const { return m_modellingRule; }

private:
    PlaceHolderModelNode* line(int row) const;
    PlaceHolderModelNode* lineOf(const QModelIndex& index) const;
    bool isLastLine(const QModelIndex& index) const;

    QPointer<RoDidiNode> m_typeDefinition;
    UaNodeId m_modellingRule;
};
