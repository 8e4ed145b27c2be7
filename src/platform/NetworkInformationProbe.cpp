#include "platform/NetworkInformationProbe.h"

#include <QNetworkInformation>

ConnectionType NetworkInformationProbe::connectionType() const
{
    if (!m_hasBackend)
        m_hasBackend = QNetworkInformation::instance() || QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation *information = *m_hasBackend ? QNetworkInformation::instance() : nullptr;
    if (information && information->supports(QNetworkInformation::Feature::Reachability)
        && information->reachability() == QNetworkInformation::Reachability::Disconnected)
        return ConnectionType::None;
    return ConnectionType::Connected;
}
