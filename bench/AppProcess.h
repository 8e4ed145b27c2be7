#pragma once

// The environment in which the benchmarks start the app and the minimal Qt Quick
// program as processes of their own: offscreen, with the settings, the data and the
// cache in the folder `home`, and the reading service at `serviceUrl`.
#include <QProcessEnvironment>
#include <QString>

namespace bench {

inline QProcessEnvironment appEnvironment(const QString &home, const QString &serviceUrl)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("TESSARIA_BASE_URL"), serviceUrl);
    return environment;
}

} // namespace bench
