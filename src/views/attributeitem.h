#pragma once

#include <QList>
#include <QString>

class UaGenericValue;
class UaNodeId;
class UaValue;

// One row of the attribute panel: a name, a value text and what the row
// stands for. Rows hold plain texts taken when they were built, never a node,
// so a panel whose node is gone still reads safely. A row owns its children.
class AttributeItem
{
public:
    // What a row stands for. The view remembers expanded rows by these
    // numbers and paints some of them wrapped, so they must not change.
    enum Kind {
        // Categories and Extensions of a node or model entry, element rows
        // of arrays, the members of engineering units.
        PlainKind = 0,
        NodeIdKind = 1,
        NamespaceIndexKind = 2,
        IdentifierKind = 3,
        IdentifierTypeKind = 4,
        NodeClassKind = 5,
        BrowseNameKind = 6,
        // Name and Text children, Category, Documentation, extension rows.
        TextKind = 7,
        DisplayNameKind = 8,
        LocaleKind = 9,
        DescriptionKind = 11,
        WriteMaskKind = 12,
        EventNotifierKind = 13,
        IsAbstractKind = 14,
        // Value; also structure fields, the union's field and NodeId elements.
        ValueKind = 15,
        DataTypeKind = 16,
        ValueRankKind = 17,
        ArrayDimensionsKind = 18,
        AccessLevelKind = 19,
        AccessLevelExKind = 20,
        MinimumSamplingIntervalKind = 21,
        IsHistorizingKind = 22,
        ExecutableKind = 23,
        SymmetricKind = 24,
        InverseNameKind = 25,
        ContainsNoLoopsKind = 26,
        CategoryDescriptionKind = 27,
        ProjectNameKind = 28,
        ProjectFileNameKind = 29,
        OutputPathKind = 30,
        TemplateSetKind = 31,
        ProjectVariableKind = 32,
        ModelFileNameKind = 33,
        NamespaceUriKind = 34,
        ModelNamespaceIndexKind = 35,
        ModelVariableKind = 36,
        CategoriesKind = 37,
        TemplateSetDescriptionKind = 39,
        TemplateVariableKind = 40
    };

    AttributeItem() = default;
    AttributeItem(const QString& name, const QString& value, int kind);
    ~AttributeItem();

    AttributeItem(const AttributeItem&) = delete;
    AttributeItem& operator=(const AttributeItem&) = delete;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString value() const { return m_value; }
    void setValueText(const QString& value) { m_value = value; }
    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    AttributeItem* parent() const { return m_parent; }

    // Takes the row and becomes its parent; the new number of children.
    int appendChild(AttributeItem* child);
    // A new row appended to this one.
    AttributeItem* addChild(const QString& name, const QString& value, int kind);
    // Null outside 0 to childCount() - 1.
    AttributeItem* child(int index) const;
    int childCount() const { return int(m_children.size()); }
    // 0 without a parent, -1 when the parent does not hold this row.
    int row() const;
    void clearChildren();
    void reserveChildren(qsizetype count) { m_children.reserve(count); }

    // Makes this new row the "Value" row of the value, whose attribute has
    // the DataType: its text and a child row per element, field or member.
    void setValue(const UaValue& value, const UaNodeId& dataTypeId);
    // A child row per field of the structure value, the supertypes' fields
    // first; `counter` is the position in the value's field list and moves
    // on by the fields of each definition met.
    void addStructureFields(const UaGenericValue& value, const UaNodeId& dataTypeId, int& counter);

    // The NodeId's identifier as the panel writes it: numbers in decimal,
    // strings as they are, GUIDs braced in lower case, opaque bytes as 8-bit
    // text up to the first zero byte.
    static QString identifierText(const UaNodeId& id);
    // Appends the NamespaceIndex, Identifier and IdentifierType rows.
    void addNodeIdChildren(const UaNodeId& id);

private:
    void setScalarValue(const UaValue& value, const UaNodeId& dataTypeId);
    void setArrayValue(const UaValue& value, const UaNodeId& dataTypeId);
    void setExtensionObjectArray(const UaValue& value);

    QString m_name;
    QString m_value;
    int m_kind = PlainKind;
    // Where appendChild put the row: rows are never moved, and a parent
    // with a million element rows must not be searched for each question.
    int m_row = 0;
    AttributeItem* m_parent = nullptr;
    QList<AttributeItem*> m_children;
};
