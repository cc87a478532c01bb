#pragma once

#include "documents/abstractbitfielddocument.h"
#include "documents/abstractenumerateddatatypedocument.h"
#include "documents/enumerateddatatypemodel.h"
#include "widgets/fields/dialogwidgetnamespace.h"
#include "widgets/fields/dialogwidgetnodeididentifier.h"
#include "widgets/fields/dialogwidgetqualifiedname.h"
#include "widgets/values/dialogwidgetlocalizedtext.h"

#include <QLineEdit>

// Documents on the data-type bases for their tests: Add (the node is the
// supertype) or Modify (the node is the DataType, whose NodeId, names and
// namespace fill the form). The enumeration and option-set variants get
// their value table; validation chains the base's checks of the encoding
// ids, and of the values for an enumeration. Accepting applies nothing.
template <class Base>
class ProbeDataTypeDocumentOf : public Base
{
public:
    enum Mode { Add, Modify };

    ProbeDataTypeDocumentOf(Mode mode, RoDidiNode* node, QWidget* parent = nullptr) : Base(parent), m_mode(mode)
    {
        if (mode == Modify) {
            Base::m_node = guardOf(node);
            loadFromNode();
        } else {
            Base::setParentNode(node);
            Base::selectDefaultNamespace();
        }
        Base::setModified(false);
    }

    Mode mode() const { return m_mode; }
    int accepts() const { return m_accepts; }
    using Base::form;
    using Base::sltNamespaceChanged;

    bool validate() override
    {
        Base::commitPendingEdits();
        if constexpr (std::is_base_of_v<AbstractEnumeratedDataTypeDocument, Base>) {
            if (!Base::hasEnumValues()) {
                Base::warnNoEnumValues();
                return false;
            }
        }
        return m_mode == Add ? Base::validateNewEncodingIds() : Base::validateChangedEncodingIds();
    }
    void accept() override
    {
        ++m_accepts;
        if (validate())
            Base::setModified(false);
    }

protected:
    void loadFromNode() override
    {
        RoDidiNode* node = Base::m_node.data();
        if (m_mode != Modify || !node)
            return;
        NodeDocumentForm& f = Base::m_form;
        f.namespaceField->setNamespaceIndex(node->nodeId().namespaceIndex());
        f.nodeId->setNodeId(node->nodeId());
        f.name->setText(node->symbolicName());
        f.displayName->setLocalizedText(node->displayName());
        f.browseName->setQualifiedName(node->browseName());
        Base::setModified(false);
    }

private:
    Mode m_mode;
    int m_accepts = 0;
};

using ProbeDataTypeDocument = ProbeDataTypeDocumentOf<AbstractDataTypeDocument>;

// With an enumeration table, numbered as the buttons say.
class ProbeEnumerationDocument : public ProbeDataTypeDocumentOf<AbstractEnumeratedDataTypeDocument>
{
public:
    ProbeEnumerationDocument(Mode mode, RoDidiNode* node, QWidget* parent = nullptr);
    EnumeratedDataTypeModel* values() const;
    using AbstractEnumeratedDataTypeDocument::sltClicked;
};

// With an option table as wide as the supertype.
class ProbeBitfieldDocument : public ProbeDataTypeDocumentOf<AbstractBitfieldDocument>
{
public:
    ProbeBitfieldDocument(Mode mode, RoDidiNode* node, QWidget* parent = nullptr);
    OptionSetModel* options() const;
    using AbstractBitfieldDocument::sltClicked;
    using AbstractBitfieldDocument::sltParentChanged;
};
