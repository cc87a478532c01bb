#pragma once

#include <QList>
#include <QObject>

// Which models have unsaved changes and which changed since the auto-save
// last looked. Both lists are indexed by namespace index and follow the
// namespace table (appends, inserts and removals; a cleared table leaves them
// alone, closing the project deletes the object instead).
class ModifiedNamespaces : public QObject
{
    Q_OBJECT
public:
    static ModifiedNamespaces* instance();
    // Never creates the object.
    static ModifiedNamespaces* existingInstance();
    static void deleteInstance();

    void appendNamespace();
    void insertNamespace(quint16 index);
    void removeNamespace(quint16 index);

    bool isModified(quint16 ns) const;
    // Leaves a model that may not be edited (canEditNamespace) unmarked.
    void setModified(quint16 ns);
    void setModified(const QList<quint16>& namespaces);
    void setSaved(quint16 ns);
    // Marks the namespace for the next auto-save only (a recovery copy that
    // could not be written), leaving its modified flag as it is.
    void setChangedSinceAutoSave(quint16 ns);

    // Ascending; clears the modified flags, announcing each one.
    QList<quint16> takeModified();
    // Ascending; clears the auto-save flags silently.
    QList<quint16> takeChangedSinceAutoSave();

    void dump();

    int count() const { return m_modified.size(); }

signals:
    void modificationStateChanged(quint16 ns);

private:
    ModifiedNamespaces();
    ~ModifiedNamespaces() override;

    QList<bool> m_modified;
    QList<bool> m_changedSinceAutoSave;
};

// Appends ns unless the list already holds it.
void appendNamespaceIndex(QList<quint16>& list, quint16 ns);
