/*
 * Sets TZ to the system zone file when it is unset and, under glibc, raises the heap's mmap and
 * trim thresholds to 32 and 64 MB.
 */
#include "platform/process/ProcessSettings.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace process {

void prepare()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

} // namespace process
