#pragma once

#include "records/MeterScope.h"
#include "utilities/PackageInfo.h"
#include "utilities/WindowButtonColors.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QUuid>

// The app-wide values that never change during a run.
namespace globals {

// The transfer unit asked of the box, and the chunk length of box transfers.
inline constexpr int maxMTU = 240;

// The box's command ids, as sent on the wire.
inline constexpr int zaehlerlistKurz = 21;
inline constexpr int zaehlerlistLang = 22;
inline constexpr int zaehlerlistSetzen = 24;
inline constexpr int zaehlerLoesen = 25;
inline constexpr int zaehlerHinweis = 26;
inline constexpr int scanlistAnzahl = 30;
inline constexpr int scanlist = 31;
inline constexpr int scanStatusZaehler = 40;
inline constexpr int scanStatusHersteller = 41;
inline constexpr int statusZaehler = 42;
inline constexpr int statusHersteller = 43;

// The box's GATT service and characteristic; compare them as UUID values, not as texts.
inline const QUuid serviceUUID{QStringLiteral("0000fe80-cc7a-482a-984a-7f2ed5b3e58f")};
inline const QUuid charUUID{QStringLiteral("0000fe81-8e22-4541-9d4c-21edae82ed19")};

// The local store's collections.
inline const QString cacheCollection = QStringLiteral("testBox16");
inline const QString offlineQueueCollection = QStringLiteral("savePosts");
inline const QString takeOverCollection = QStringLiteral("saveZWUebernahme");

constexpr QColor fromArgb(quint32 argb)
{
    return QColor(int((argb >> 16) & 0xff), int((argb >> 8) & 0xff), int(argb & 0xff), int(argb >> 24));
}

inline constexpr QColor greyColor = fromArgb(0xFAFAFAFA);
inline constexpr QColor greenColor = fromArgb(0xFF5CB85C);
inline constexpr QColor yellowColor = fromArgb(0xFFF7BC5B);
inline constexpr QColor blackColor = fromArgb(0xFF000000);
inline constexpr QColor whiteColor = fromArgb(0xFFFFFFFF);
inline constexpr QColor darkColor = fromArgb(0xFF242424);
inline constexpr QColor stateColorGreen = fromArgb(0xFFC8E6C9); // a completed row
inline constexpr QColor borderDark = fromArgb(0x3DFFFFFF);      // white at 24 %

// Minimise and maximise buttons, and the close button, which turns red under the pointer.
inline const WindowButtonColors buttonColors{yellowColor, fromArgb(0xFFF6A00C), fromArgb(0xFF805306),
                                             fromArgb(0xFF805306), fromArgb(0xFFFFD500)};
inline const WindowButtonColors closeButtonColors{yellowColor, fromArgb(0xFFD32F2F), fromArgb(0xFFB71C1C), whiteColor,
                                                  whiteColor};

} // namespace globals

// The app-wide values that change during a run, and everything of the app-wide
// values that QML binds to. They start afresh at every launch. The colours that
// change with the theme are ThemeBloc's (AppThemes::Palette).
class Globals : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool isTest READ isTest NOTIFY isTestChanged)
    Q_PROPERTY(bool isZaehlerView READ isZaehlerView WRITE setIsZaehlerView NOTIFY isZaehlerViewChanged)
    Q_PROPERTY(bool isMieter READ isMieter WRITE setIsMieter NOTIFY isMieterChanged)
    Q_PROPERTY(bool kannAblesen READ kannAblesen WRITE setKannAblesen NOTIFY kannAblesenChanged)
    Q_PROPERTY(QString loginname READ loginname WRITE setLoginname NOTIFY loginnameChanged)
    Q_PROPERTY(bool requestLoading READ requestLoading WRITE setRequestLoading NOTIFY requestLoadingChanged)
    Q_PROPERTY(bool bleConnected READ bleConnected WRITE setBleConnected NOTIFY bleConnectedChanged)
    Q_PROPERTY(bool requestedMTU READ requestedMTU WRITE setRequestedMTU NOTIFY requestedMTUChanged)
    Q_PROPERTY(int maxMTU READ maxMTU CONSTANT)

    Q_PROPERTY(QColor greyColor READ greyColor CONSTANT)
    Q_PROPERTY(QColor greenColor READ greenColor CONSTANT)
    Q_PROPERTY(QColor yellowColor READ yellowColor CONSTANT)
    Q_PROPERTY(QColor blackColor READ blackColor CONSTANT)
    Q_PROPERTY(QColor whiteColor READ whiteColor CONSTANT)
    Q_PROPERTY(QColor darkColor READ darkColor CONSTANT)
    Q_PROPERTY(QColor stateColorGreen READ stateColorGreen CONSTANT)
    Q_PROPERTY(QColor borderDark READ borderDark CONSTANT)
    Q_PROPERTY(WindowButtonColors buttonColors READ buttonColors CONSTANT)
    Q_PROPERTY(WindowButtonColors closeButtonColors READ closeButtonColors CONSTANT)
    Q_PROPERTY(PackageInfo packageInfo READ packageInfo CONSTANT)

public:
    // The app uses instance(); tests may make their own. No default argument:
    // QML would then make a second instance instead of taking instance().
    explicit Globals(QObject *parent);

    static Globals &instance();

    bool isTest() const { return m_isTest; }
    // The app never changes it (it is a build switch); tests may.
    void setIsTest(bool value);

    bool isZaehlerView() const { return m_isZaehlerView; }
    // The same switch as the scope a service client is made for.
    MeterScope meterScope() const { return meterScopeOf(m_isZaehlerView); }
    void setIsZaehlerView(bool value);
    bool isMieter() const { return m_isMieter; }
    void setIsMieter(bool value);
    bool kannAblesen() const { return m_kannAblesen; }
    void setKannAblesen(bool value);
    QString loginname() const { return m_loginname; }
    void setLoginname(const QString &value);
    bool requestLoading() const { return m_requestLoading; }
    void setRequestLoading(bool value);
    bool bleConnected() const { return m_bleConnected; }
    void setBleConnected(bool value);
    bool requestedMTU() const { return m_requestedMTU; }
    void setRequestedMTU(bool value);
    int maxMTU() const { return globals::maxMTU; }

    QColor greyColor() const { return globals::greyColor; }
    QColor greenColor() const { return globals::greenColor; }
    QColor yellowColor() const { return globals::yellowColor; }
    QColor blackColor() const { return globals::blackColor; }
    QColor whiteColor() const { return globals::whiteColor; }
    QColor darkColor() const { return globals::darkColor; }
    QColor stateColorGreen() const { return globals::stateColorGreen; }
    QColor borderDark() const { return globals::borderDark; }
    WindowButtonColors buttonColors() const { return globals::buttonColors; }
    WindowButtonColors closeButtonColors() const { return globals::closeButtonColors; }
    PackageInfo packageInfo() const;

    // Three decimals, for showing meter values.
    Q_INVOKABLE double toPrecision(double value) const;
    // Opens the address; a failure is only written to the console.
    Q_INVOKABLE void launchURL(const QString &url) const;

Q_SIGNALS:
    void isTestChanged();
    void isZaehlerViewChanged();
    void isMieterChanged();
    void kannAblesenChanged();
    void loginnameChanged();
    void requestLoadingChanged();
    void bleConnectedChanged();
    void requestedMTUChanged();

private:
    template <typename T> void assign(T &field, const T &value, void (Globals::*changed)());

    bool m_isTest;
    bool m_isZaehlerView = false;
    bool m_isMieter = false;
    bool m_kannAblesen = false;
    QString m_loginname;
    bool m_requestLoading = false;
    bool m_bleConnected = false;
    bool m_requestedMTU = false;
};
