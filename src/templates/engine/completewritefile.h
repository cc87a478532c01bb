#pragma once

#include <QFile>

// A file whose writes either store every byte or fail: a short write (a full
// disk, a size limit) is continued, and one that stores nothing is an error,
// so that a text stream over it sees the failure instead of losing the rest.
// Open it unbuffered; the stream buffers.
class CompleteWriteFile : public QFile
{
public:
    explicit CompleteWriteFile(const QString& name) : QFile(name) {}

    bool failed() const { return m_failed; }

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    bool m_failed = false;
};

// Writes what is left of the open input to the target through a save file:
// the old target stays whole until every byte is written. False on any read
// or write failure, the target then untouched; a failure on the target's side
// leaves its reason in `targetError` (when given), one of the input leaves it
// empty.
[[nodiscard]] bool replaceWithRest(QFile& input, const QString& target, QString* targetError = nullptr);
