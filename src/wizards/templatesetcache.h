#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class TemplateSetInfo;

// A template set that a page asks for again and again (a wizard asks for the
// next page at every update of its buttons): read once per change of the
// file's path, size or modification time.
class TemplateSetCache
{
public:
    TemplateSetCache();
    ~TemplateSetCache();

    // Null when the file cannot be read; the cache keeps the record.
    const TemplateSetInfo* read(const QString& path);
    // How often the file was really read.
    int reads() const { return m_reads; }

private:
    QString m_path;
    QDateTime m_modified;
    qint64 m_size = -1;
    bool m_filled = false;
    std::unique_ptr<TemplateSetInfo> m_info;
    int m_reads = 0;
};
