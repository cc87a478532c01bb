#pragma once

#include "core/values/iencodeable.h"
#include "core/values/rodidistructure.h"
#include "core/values/ualocalizedtext.h"
#include "core/values/uanodeid.h"

#include <QList>
#include <QString>

#include <functional>

class NodeDocumentation;

class UaArgumentPrivate : public RoDidiStructurePrivate
{
public:
    using DocumentationDeleter = void (*)(NodeDocumentation*);
    using DocumentationCopier = NodeDocumentation* (*)(const NodeDocumentation*);

    UaArgumentPrivate();
    // The copy owns a copy of the documentation: a handle detaches for any
    // change, and a renamed argument still has its documentation.
    UaArgumentPrivate(const UaArgumentPrivate& other);
    ~UaArgumentPrivate() override;

    QString property(const QString& name) const override;
    UaNodeId xmlEncodingId() const override;

    void setDocumentation(NodeDocumentation* documentation, DocumentationDeleter deleter,
                          DocumentationCopier copier);

    QString name;
    UaLocalizedText description;
    UaNodeId dataTypeId;
    qint32 valueRank = -1;
    QList<quint32> arrayDimensions;
    // Owned. The documentation class lives in a layer above this one, so the
    // record keeps the deleter and copier that the caller's inline code
    // supplied.
    NodeDocumentation* documentation = nullptr;
    DocumentationDeleter documentationDeleter = nullptr;
    DocumentationCopier documentationCopier = nullptr;

private:
    QString dataTypeProperty(const QString& name) const;
    QString printedDocumentation() const;
};

// A method argument (the OPC UA Argument structure, i=296), with the
// documentation that the code generator prints for it.
class UaArgument : public IEncodeable, public RoDidiStructure
{
public:
    UaArgument();
    UaArgument(const QString& name, const UaLocalizedText& description, const UaNodeId& dataTypeId,
               qint32 valueRank, const QList<quint32>& arrayDimensions);
    UaArgument(const UaArgument& other);
    UaArgument& operator=(const UaArgument& other);
    ~UaArgument() override;

    QString name() const;
    UaLocalizedText description() const;
    UaNodeId dataTypeId() const;
    qint32 valueRank() const;
    QList<quint32> arrayDimensions() const;
    int arrayDimensionsCount() const;
    // Null when none; the record keeps ownership.
    NodeDocumentation* documentation() const;

    void setName(const QString& name);
    void setDescription(const UaLocalizedText& description);
    void setDataTypeId(const UaNodeId& dataTypeId);
    void setValueRank(qint32 valueRank);
    void setArrayDimensions(const QList<quint32>& dimensions);
    void setArrayDimensions(int count, const quint32* dimensions);

    // Ownership passes to the record; the documentation held so far is
    // deleted. A handle that detaches (any setter of a shared record) gets
    // its own copy. Inline so that the deleter and the copier are made where
    // the documentation class is known.
    template<typename Documentation = NodeDocumentation>
    void setDocumentation(Documentation* documentation)
    {
        setDocumentationWith(
            documentation, [](NodeDocumentation* doc) { delete static_cast<Documentation*>(doc); },
            [](const NodeDocumentation* doc) -> NodeDocumentation* {
                return new Documentation(*static_cast<const Documentation*>(doc));
            });
    }

    // The documentation is not compared.
    bool operator==(const UaArgument& other) const;
    bool operator!=(const UaArgument& other) const { return !(*this == other); }

    // "Name", "Description", "DataTypeId", "ValueRank", "ArrayDimensions".
    // Decoding replaces the record (the documentation is lost); a DataTypeId
    // of namespace 65535 becomes BaseDataType.
    void encode(AbstractEncoder* encoder) override;
    void decode(AbstractDecoder* decoder) override;

private:
    friend class UaExtensionObject;
    explicit UaArgument(UaArgumentPrivate* record);
    UaArgumentPrivate* data() const { return static_cast<UaArgumentPrivate*>(d); }
    void detach();
    void setDocumentationWith(NodeDocumentation* documentation, UaArgumentPrivate::DocumentationDeleter deleter,
                              UaArgumentPrivate::DocumentationCopier copier);
};

// The printed documentation of an argument for templates: the documentation
// layer registers it (it picks the printer of the current template set).
// Unregistered, arguments print no documentation.
using ArgumentDocumentationPrint = std::function<QString(const NodeDocumentation* documentation)>;
void setArgumentDocumentationPrint(ArgumentDocumentationPrint print);
