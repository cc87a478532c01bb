#include "core/model/modifiednamespaces.h"

#include "core/model/namespaceediting.h"
#include "core/model/namespacestate.h"
#include "core/values/debuglog.h"
#include "core/values/traceoutput.h"

namespace {

ModifiedNamespaces* s_instance = nullptr;

// Any program that links this object follows the namespace table.

} // namespace

ModifiedNamespaces::ModifiedNamespaces() = default;

ModifiedNamespaces::~ModifiedNamespaces() = default;

ModifiedNamespaces* ModifiedNamespaces::instance()
{
    if (!s_instance)
        s_instance = new ModifiedNamespaces();
    return s_instance;
}

ModifiedNamespaces* ModifiedNamespaces::existingInstance()
{
    return s_instance;
}

void ModifiedNamespaces::deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void ModifiedNamespaces::appendNamespace()
{
    m_modified.append(false);
    m_changedSinceAutoSave.append(false);
}

void ModifiedNamespaces::insertNamespace(quint16 index)
{
    // An index past the end appends, as the namespace table does.
    m_modified.insert(qMin<int>(index, m_modified.size()), false);
    m_changedSinceAutoSave.insert(qMin<int>(index, m_changedSinceAutoSave.size()), false);
}

void ModifiedNamespaces::removeNamespace(quint16 index)
{
    if (index < m_modified.size())
        m_modified.removeAt(index);
    if (index < m_changedSinceAutoSave.size())
        m_changedSinceAutoSave.removeAt(index);
}

bool ModifiedNamespaces::isModified(quint16 ns) const
{
    return m_modified.value(ns, false);
}

void ModifiedNamespaces::setModified(quint16 ns)
{
    // Callers pass registered namespaces; anything else is dropped rather
    // than written past the end of the lists.
    if (ns >= m_modified.size() || ns >= m_changedSinceAutoSave.size()) {
        qCDebug(lcDebugLog) << "ModifiedNamespaces::setModified: namespace" << ns << "is not registered";
        return;
    }
    // A locked or fixed model is never written: whatever marks it, its file
    // stays as it is.
    if (!canEditNamespace(ns))
        return;
    if (!m_modified.at(ns)) {
        m_modified[ns] = true;
        emit modificationStateChanged(ns);
    }
    m_changedSinceAutoSave[ns] = true;
}

void ModifiedNamespaces::setModified(const QList<quint16>& namespaces)
{
    for (quint16 ns : namespaces)
        setModified(ns);
}

void ModifiedNamespaces::setSaved(quint16 ns)
{
    if (ns >= m_modified.size() || ns >= m_changedSinceAutoSave.size()) {
        qCDebug(lcDebugLog) << "ModifiedNamespaces::setSaved: namespace" << ns << "is not registered";
        return;
    }
    if (m_modified.at(ns)) {
        m_modified[ns] = false;
        emit modificationStateChanged(ns);
    }
    m_changedSinceAutoSave[ns] = false;
}

void ModifiedNamespaces::setChangedSinceAutoSave(quint16 ns)
{
    if (ns < m_changedSinceAutoSave.size())
        m_changedSinceAutoSave[ns] = true;
}

QList<quint16> ModifiedNamespaces::takeModified()
{
    QList<quint16> result;
    for (int i = 0; i < m_modified.size(); ++i) {
        if (!m_modified.at(i))
            continue;
        result.append(quint16(i));
        m_modified[i] = false;
        // A slot may react at once, so each one is announced before the next
        // flag is looked at.
        emit modificationStateChanged(quint16(i));
    }
    return result;
}

QList<quint16> ModifiedNamespaces::takeChangedSinceAutoSave()
{
    QList<quint16> result;
    for (int i = 0; i < m_changedSinceAutoSave.size(); ++i) {
        if (!m_changedSinceAutoSave.at(i))
            continue;
        result.append(quint16(i));
        m_changedSinceAutoSave[i] = false;
    }
    return result;
}

void ModifiedNamespaces::dump()
{
    tracePrintLine(QStringLiteral("CurrentModied state"), 1);
    QString saved = QStringLiteral("  Saved         ");
    for (bool flag : qAsConst(m_modified))
        saved += QStringLiteral(" %1").arg(flag ? QStringLiteral("+") : QStringLiteral("-"));
    tracePrintLine(saved, 1);
    QString autoSaved = QStringLiteral("  AutoSaved ");
    for (bool flag : qAsConst(m_changedSinceAutoSave))
        autoSaved += QStringLiteral(" %1").arg(flag ? QStringLiteral("+") : QStringLiteral("-"));
    tracePrintLine(autoSaved, 1);
}

void appendNamespaceIndex(QList<quint16>& list, quint16 ns)
{
    if (!list.contains(ns))
        list.append(ns);
}
