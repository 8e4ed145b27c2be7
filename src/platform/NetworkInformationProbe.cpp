/*
 * Answers whether the device is online using Qt's network information backend. The backend is
 * loaded on the first call, and whether that worked is cached, so a failed load is never retried.
 * Without a backend, or with one that lacks reachability, the answer is Connected.
 */
#include "platform/NetworkInformationProbe.h"

#include <QNetworkInformation>

ConnectionType NetworkInformationProbe::connectionType() const
{
    if (!m_hasBackend) {
        m_hasBackend = QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
        if (QNetworkInformation *information = *m_hasBackend ? QNetworkInformation::instance() : nullptr) {
            // The link is tied to m_connections, so it ends with the probe. Every reachability
            // other than Disconnected, Unknown included, is reported as Connected.
            QObject::connect(information, &QNetworkInformation::reachabilityChanged, &m_connections,
                             [this](QNetworkInformation::Reachability reachability) {
                                 notifyChange(reachability == QNetworkInformation::Reachability::Disconnected
                                                  ? ConnectionType::None
                                                  : ConnectionType::Connected);
                             });
        }
    }
    const QNetworkInformation *information = *m_hasBackend ? QNetworkInformation::instance() : nullptr;
    if (information && information->supports(QNetworkInformation::Feature::Reachability) &&
        information->reachability() == QNetworkInformation::Reachability::Disconnected)
        return ConnectionType::None;
    return ConnectionType::Connected;
}
