#pragma once

#include "core/values/uanodeid.h"
#include "documents/tablecountsstamp.h"
#include "views/abstractmodelnode.h"
#include "views/abstractnodedocumentmodel.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// One field of a structure: its name (a symbolic name is stored only where
// it differs), DataType, array flag and dimensions, optional flag, maximum
// string length, description, and the access of the variable made for it.
// The trailing row has an empty field name.
class StructuredTypeModelNode : public AbstractModelNode
{
public:
    explicit StructuredTypeModelNode(quint16 namespaceIndex);

    QString fieldName() const { return m_fieldName; }
    // The symbolic name is left as it is.
    void setFieldName(const QString& name);
    // The stored one, or the field name when none is stored.
    QString symbolicName() const;
    // A text equal to the field name clears the stored one.
    void setSymbolicName(const QString& symbolicName);
    bool hasOwnSymbolicName() const { return !m_symbolicName.isEmpty(); }
    UaNodeId dataType() const { return m_dataType; }
    void setDataType(const UaNodeId& dataType) { m_dataType = dataType; }
    bool isArray() const { return m_isArray; }
    void setArray(bool isArray) { m_isArray = isArray; }
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }
    bool isOptional() const { return m_optional; }
    void setOptional(bool optional) { m_optional = optional; }
    QList<quint32> arrayDimensions() const { return m_arrayDimensions; }
    void setArrayDimensions(const QList<quint32>& dimensions) { m_arrayDimensions = dimensions; }
    quint32 maxStringLength() const { return m_maxStringLength; }
    void setMaxStringLength(quint32 length) { m_maxStringLength = length; }
    bool isReadable() const { return m_readable; }
    void setReadable(bool readable) { m_readable = readable; }
    bool isWriteable() const { return m_writeable; }
    void setWriteable(bool writeable) { m_writeable = writeable; }
    quint16 namespaceIndex() const { return m_namespaceIndex; }
    void setNamespaceIndex(quint16 namespaceIndex) { m_namespaceIndex = namespaceIndex; }

    QWidget* editor(int column, QWidget* parent) override;
    void setEditorData(QWidget* editor, const QModelIndex& index) override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    AbstractModelNode* clone(const QString& name) override;
    QString uniqueName() override;

    // String, ByteString or a subtype of either; a type not loaded is none.
    static bool isStringType(const UaNodeId& dataType);

private:
    QString m_symbolicName;
    QString m_fieldName;
    UaNodeId m_dataType;
    bool m_isArray = false;
    QString m_description;
    bool m_optional = false;
    QList<quint32> m_arrayDimensions;
    quint32 m_maxStringLength = 0;
    bool m_readable = true;
    bool m_writeable = false;
    quint16 m_namespaceIndex;
};

// The table of a structure's fields: one level of rows below the root,
// ending in the trailing row "< Add Name >". It marks field names that would
// break the generated code (not an identifier, repeated, inherited) and
// holds the check that refuses a structure containing itself. The name
// counts behind the marks are kept per change, so that painting a cell
// never scans the table.
class StructuredTypeModel : public AbstractNodeDocumentModel
{
    Q_OBJECT
public:
    enum NameCheck { NameFine = 0, NameInvalid = 1, NameDuplicate = 2, NameInherited = 3 };

    explicit StructuredTypeModel(quint16 namespaceIndex, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Sets the flag, then announces it whatever the value.
    void setModified(bool modified) override;
    void rowActivated(const QModelIndex& index) override;
    QList<int> iconColumns() const override { return {10, 11, 12, 13}; }

    bool readWriteColumns() const { return m_readWriteColumns; }
    void setReadWriteColumns(bool on);
    quint16 namespaceIndex() const { return m_namespaceIndex; }
    void setNamespaceIndex(quint16 namespaceIndex);
    QStringList supertypeFieldNames() const { return m_supertypeFieldNames; }
    void setSupertypeFieldNames(const QStringList& names);

    QList<StructuredTypeModelNode*> rows() const { return rowsAs<StructuredTypeModelNode>(); }
    StructuredTypeModelNode* rowAt(int row) const { return rowAs<StructuredTypeModelNode>(row); }
    int fieldNameCheck(const StructuredTypeModelNode* row) const;
    // A scalar mandatory field whose DataType is the structure, one of its
    // subtypes or a structure holding one of those by value; the finding
    // goes to the output window.
    bool hasRecursiveField(const UaNodeId& structure) const;

    void moveRowUp(const QModelIndex& index);
    void moveRowDown(const QModelIndex& index);

signals:
    void sigModified();

private:
    void refreshCounts() const;

    bool m_readWriteColumns = false;
    quint16 m_namespaceIndex;
    QStringList m_supertypeFieldNames;
    QSet<QString> m_supertypeNameSet;

    mutable TableCountsStamp m_counts;
    mutable QHash<QString, int> m_symbolicNameCounts;
};
