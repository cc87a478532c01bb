#pragma once

#include <sys/resource.h>

// Obstacles that make a test's writes fail. Root writes through permission
// bits, so a test that must fail a write where CI runs uses an obstacle that
// holds for root too: a file-size limit (a full disk), a folder where the
// file goes, a regular file where a folder goes.

// While it lives, no file of the process grows beyond `bytes`: a write
// beyond fails as on a full disk (EFBIG), for root too. 0 is a disk without
// room; new empty files can still be made.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes = 0);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// Whether a folder without write permission stops this user's writes (not
// so for root): rows that rely on permission bits are only listed then.
bool permissionBitsHold();
