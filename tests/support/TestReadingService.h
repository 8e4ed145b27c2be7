#pragma once

#include "ReadingService.h"

#include <QString>
#include <QUrl>

// The reading service for a test: loads a data file from tests/data (or an absolute
// path) and listens on a free loopback port. Check isReady() before using it.
class TestReadingService
{
public:
    // The small fixed data set of the network tests.
    static constexpr const char *defaultDataFile = "reading-service.json";

    explicit TestReadingService(const QString &dataFile = QString::fromLatin1(defaultDataFile));

    bool isReady() const { return m_error.isEmpty(); }
    // Why the service could not start.
    QString error() const { return m_error; }

    ReadingService &service() { return m_service; }
    ReadingService *operator->() { return &m_service; }

    // "http://127.0.0.1:<port>", the base URL the app's service client is given.
    QUrl baseUrl() const { return m_service.baseUrl(); }
    // The base URL followed by the endpoint path.
    QUrl url(const QString &path) const;

    // The path of a file in tests/data.
    static QString dataPath(const QString &fileName);

private:
    ReadingService m_service;
    QString m_error;
};
