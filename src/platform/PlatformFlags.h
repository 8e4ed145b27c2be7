#pragma once

#include <QObject>
#include <QString>

// The platform flags for QML, as "Platform.isWindows" and so on. Each engine
// reads them once, when it first uses the singleton.
class PlatformFlags : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isMobile MEMBER m_isMobile CONSTANT)
    Q_PROPERTY(bool isDesktop MEMBER m_isDesktop CONSTANT)
    Q_PROPERTY(bool isWeb MEMBER m_isWeb CONSTANT)
    Q_PROPERTY(bool isWindows MEMBER m_isWindows CONSTANT)
    Q_PROPERTY(QString formFactor MEMBER m_formFactor CONSTANT)

public:
    explicit PlatformFlags(QObject *parent = nullptr);

private:
    bool m_isMobile;
    bool m_isDesktop;
    bool m_isWeb;
    bool m_isWindows;
    QString m_formFactor;
};
