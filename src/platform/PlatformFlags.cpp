/*
 * Copies every flag once, at construction, so a later overrideFormFactor leaves an existing
 * instance unchanged.
 */
#include "platform/PlatformFlags.h"

#include "platform/Platform.h"

PlatformFlags::PlatformFlags(QObject *parent)
    : QObject(parent), m_isMobile(platform::isMobile()), m_isDesktop(platform::isDesktop()), m_isWeb(platform::isWeb()),
      m_isWindows(platform::isWindows()), m_formFactor(platform::formFactorName(platform::formFactor()))
{
}
