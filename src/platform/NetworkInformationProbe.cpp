#include "platform/NetworkInformationProbe.h"

#include <QNetworkInformation>

NetworkInformationProbe::NetworkInformationProbe()
    : m_hasBackend(QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend())
{
}

ConnectionType NetworkInformationProbe::connectionType() const
{
    const QNetworkInformation *information = m_hasBackend ? QNetworkInformation::instance() : nullptr;
    if (information && information->supports(QNetworkInformation::Feature::Reachability)
        && information->reachability() == QNetworkInformation::Reachability::Disconnected)
        return ConnectionType::None;
    return ConnectionType::Connected;
}
