/*
 * Loads the given data file into the service, then listens on loopback; a failure in either step
 * stays in m_error. Relative names resolve in the TESSARIA_TEST_DATA folder.
 */
#include "TestReadingService.h"

#include <QDir>

TestReadingService::TestReadingService(const QString &dataFile)
{
    const QString path = QDir::isAbsolutePath(dataFile) ? dataFile : dataPath(dataFile);
    if (!m_service.loadData(path, &m_error))
        return;
    if (m_service.listen() == 0)
        m_error = QStringLiteral("The reading service found no free loopback port.");
}

QUrl TestReadingService::url(const QString &path) const
{
    // Plain string joining, so path should begin with "/".
    return QUrl(baseUrl().toString() + path);
}

QString TestReadingService::dataPath(const QString &fileName)
{
    return QDir(qEnvironmentVariable("TESSARIA_TEST_DATA")).filePath(fileName);
}
