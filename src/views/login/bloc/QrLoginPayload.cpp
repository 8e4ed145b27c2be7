/*
 * Takes the text after the last "/" of a scan.
 */
#include "views/login/bloc/QrLoginPayload.h"

QString qrLoginName(const QString &scanned)
{
    // With no "/", lastIndexOf gives -1 and mid(0) keeps everything. "a/b/c" gives "c".
    return scanned.mid(scanned.lastIndexOf(u'/') + 1);
}
