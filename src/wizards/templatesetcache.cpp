/*
 * Answers from memory while path, size and modification time match the last call, a failed read
 * included. The returned pointer is owned here and dies at the next mismatch.
 */
#include "wizards/templatesetcache.h"

#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"

#include <QFileInfo>

TemplateSetCache::TemplateSetCache() = default;
TemplateSetCache::~TemplateSetCache() = default;

const TemplateSetInfo* TemplateSetCache::read(const QString& path)
{
    const QFileInfo file(path);
    const QDateTime modified = path.isEmpty() ? QDateTime() : file.lastModified();
    const qint64 size = path.isEmpty() ? -1 : file.size();
    // A new cache already matches an empty path (no date, size -1); m_filled tells that state from
    // a remembered answer.
    if (m_filled && path == m_path && modified == m_modified && size == m_size)
        return m_info.get();
    m_path = path;
    m_modified = modified;
    m_size = size;
    m_filled = true;
    m_info.reset(TemplateSetReader().read(path));
    if (!path.isEmpty())
        ++m_reads;
    return m_info.get();
}
