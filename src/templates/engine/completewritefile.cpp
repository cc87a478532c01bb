#include "templates/engine/completewritefile.h"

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
