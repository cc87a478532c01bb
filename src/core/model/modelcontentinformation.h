#pragma once

#include "core/model/nodeaccessinfo.h"

#include <QDomNode>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>

// Per model of the project: whether its structured data types get "Default
// JSON" encodings and whether their binary encodings are described in the
// namespace's type dictionary. Entry i belongs to namespace index i; entries
// follow the models of the project (added by the project model, removed when
// the project announces a removed model).
class ModelContentInformation : public QObject
{
    Q_OBJECT
public:
    static ModelContentInformation* instance();
    static void deleteInstance();

    // Called with every new singleton, so that the project layer can connect
    // its model-removal signal to modelRemoved. When an instance already
    // exists the hook is called for it at once.
    using CreationHook = std::function<void(ModelContentInformation*)>;
    static void setCreationHook(CreationHook hook);

    bool hasJsonEncoding(quint16 ns) const;
    void setHasJsonEncoding(quint16 ns, bool json);
    bool hasDictionary(quint16 ns) const;
    void setHasDictionary(quint16 ns, bool dictionary);

    int count() const { return m_entries.size(); }

public slots:
    void newModelAdded(quint16 ns);
    void existingModelAdded(quint16 ns);
    // The model at ns was removed and the namespaces above it moved down.
    void modelRemoved(quint16 ns);

private:
    struct ContentFlags
    {
        bool json = true;
        bool dictionary = true;
    };

    ModelContentInformation();
    ~ModelContentInformation() override;

    void insertEntry(quint16 ns, const ContentFlags& flags);
    void padTo(int size);

    QList<ContentFlags> m_entries;
};

// Looks at the namespace's first structured data type (found below Structure,
// depth first) and, when there is one, sets json and dictionary from its
// encoding objects; otherwise leaves both as they are.
void detectStructureEncodings(quint16 ns, bool& json, bool& dictionary);

// Default access information of a namespace: applies to its nodes without
// their own. Keyed by namespace index; the keys follow the namespace table.
NodeAccessInfo defaultNodeAccessInfo(quint16 ns);
void setDefaultNodeAccessInfo(quint16 ns, const NodeAccessInfo& info);
void removeDefaultNodeAccessInfo(quint16 ns);
// Every stored default by namespace index, for renumbering users and groups.
QMap<quint16, NodeAccessInfo> defaultNodeAccessInfos();
QStringList defaultUserNames(quint16 ns);
QStringList defaultGroupNames(quint16 ns);

// XML fragments that belong to a model as a whole, in the order added. Keyed
// by namespace index; the keys follow the namespace table.
QList<QDomNode> modelExtensions(quint16 ns);
void addModelExtension(quint16 ns, const QDomNode& extension);
void addModelExtensions(quint16 ns, const QList<QDomNode>& extensions);
void removeModelExtensions(quint16 ns);

void clearModelExtensionsAndDefaultAccessInfo();
