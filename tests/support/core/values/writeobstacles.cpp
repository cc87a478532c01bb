/*
 * Lowers the process's soft file-size limit while an object lives and puts it back afterwards, and
 * probes a private folder once to learn whether permission bits stop writes.
 */
#include "writeobstacles.h"

#include <QFile>
#include <QTemporaryDir>

#include <csignal>

#include <unistd.h>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    // Without this the kernel ends the process at the first write beyond.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes back before the handler: the other way round, a write in between could still
    // end the process.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

bool permissionBitsHold()
{
    static const bool hold = [] {
        QTemporaryDir folder;
        if (!folder.isValid() || !QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner))
            return false;
        const bool refused = ::access(QFile::encodeName(folder.path()).constData(), W_OK) != 0;
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return refused;
    }();
    return hold;
}
