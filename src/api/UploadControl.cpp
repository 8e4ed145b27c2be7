/*
 * cancel() flags the upload and aborts the attached reply if it still runs.
 */
#include "api/UploadControl.h"

#include <QNetworkReply>

void UploadControl::cancel()
{
    m_cancelled = true;
    if (m_reply && !m_reply->isFinished())
        m_reply->abort();
}

void UploadControl::attach(QNetworkReply *reply)
{
    m_reply = reply;
}
