/*
 * Flushes first, so a failed flush returns false before commit() runs.
 */
#include "core/values/savefilecommit.h"

#include <QSaveFile>

bool commitWhole(QSaveFile& file)
{
    return file.flush() && file.commit();
}
