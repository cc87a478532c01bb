#include "templates/engine/completewritefile.h"

#include <QSaveFile>

qint64 CompleteWriteFile::writeData(const char* data, qint64 length)
{
    qint64 done = 0;
    while (done < length) {
        const qint64 written = QFile::writeData(data + done, length - done);
        if (written <= 0) {
            m_failed = true;
            return -1;
        }
        done += written;
    }
    return done;
}

bool replaceWithRest(QFile& input, const QString& target, QString* targetError)
{
    const auto failedOutput = [targetError](QSaveFile& output) {
        if (targetError)
            *targetError = output.errorString();
        output.cancelWriting();
        return false;
    };
    if (targetError)
        targetError->clear();
    // Unbuffered, so that a short write is seen here and not lost in a late
    // flush.
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failedOutput(output);
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(1 << 16);
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError) {
            output.cancelWriting();
            return false;
        }
        qsizetype done = 0;
        while (done < chunk.size()) {
            const qint64 written = output.write(chunk.constData() + done, chunk.size() - done);
            if (written <= 0)
                return failedOutput(output);
            done += qsizetype(written);
        }
    }
    return output.commit() || failedOutput(output);
}
