#pragma once

#include "core/model/encodingids.h"
#include "documents/abstractnodedocument.h"

class DialogWidgetNodeIdIdentifier;
class EnumeratedDataTypeModel;
class UaDataType;
class UaLocalizedText;

// The base of every document that adds or changes a DataType: the form
// shaped for DataTypes, the three encoding NodeIds ("Default Binary", "Default
// XML", "Default JSON") shown, read back, cleared where a new namespace has
// them taken and checked before accept, and the namespace of an existing
// DataType bounded by the namespaces of the nodes that use it.
class AbstractDataTypeDocument : public AbstractNodeDocument
{
    Q_OBJECT
public:
    explicit AbstractDataTypeDocument(QWidget* parent = nullptr);

    void setEncodingIdsVisible(bool visible);
    void setEncodingIds(const EncodingIds& ids);
    // A field left empty gives a null NodeId (the program picks one); the
    // others are taken in the namespace of the Namespace field.
    EncodingIds encodingIds() const;
    // An encoding id taken in a new namespace is cleared.
    void clearTakenEncodingIds(quint16 namespaceIndex);
    // For a new DataType: none of the ids may exist, equal the DataType's
    // NodeId or another of them.
    bool validateNewEncodingIds();
    // For an existing DataType: only the ids that differ from the ones it has.
    bool validateChangedEncodingIds();
    // The Namespace field offers no namespace above the lowest one a user
    // of the DataType lies in (variables, variable types, method arguments,
    // structure fields).
    void restrictNamespaceToUsers();

signals:
    void typeMoved(quint16 oldNamespaceIndex, RoDidiNode* node);

protected slots:
    void sltNamespaceChanged(quint16 namespaceIndex) override;

protected:
    // The value table of an enumeration or option set; null for another
    // child model.
    EnumeratedDataTypeModel* valueModel() const;
    // The icons of the value table: up, down, copy and remove, each only
    // where its cell is enabled; the table is marked modified after one.
    void clickValueRow(const QModelIndex& index);
    // One text per row with a name, in row order, without a locale.
    QList<UaLocalizedText> valueNames() const;
    // The old definition goes; the new one holds one value per row with a
    // name, its symbolic name made valid where it is not.
    void buildValueDefinition(UaDataType* dataType) const;

    // After an accepted Add: the flags of the document and both tables are
    // cleared, the namespace is marked, and the supertype's when it is the
    // higher one (the HasSubtype reference joins them).
    void finishNewDataType(quint16 namespaceIndex, const RoDidiNode* supertype);
    // Missing type dictionaries of the namespace are made and announced as
    // added below their type systems.
    void addMissingTypeDictionaries(quint16 namespaceIndex);

private:
    // The field's NodeId in the Namespace field's namespace; null when empty.
    UaNodeId encodingFieldId(const DialogWidgetNodeIdIdentifier* field) const;
    // The NodeId field's NodeId in the Namespace field's namespace.
    UaNodeId dataTypeFieldId() const;
    bool refuse(DialogWidgetNodeIdIdentifier* field, const QString& title, const QString& text);
};
