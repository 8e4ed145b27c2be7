/*
 * Keeps the run-time switches that QML binds to in one long-lived object, and forwards QML's
 * helper calls to the free functions of Extensions.h. Every setter goes through assign(), so a
 * change signal is emitted only when the stored value really differs. The test flag starts from
 * the build configuration.
 */
#include "utilities/Globals.h"

#include "BuildConfig.h"
#include "utilities/Console.h"
#include "utilities/Extensions.h"

#include <stdexcept>

// m_isTest is copied from the build switch here; the other fields keep their in-class defaults,
// false and an empty name.
Globals::Globals(QObject *parent) : QObject(parent), m_isTest(buildconfig::isTest)
{
}

Globals &Globals::instance()
{
    // It is created on the first call and never deleted, so the reference stays valid until the
    // process ends; with a null parent, no QObject owns it.
    static Globals *globals = new Globals(nullptr);
    return *globals;
}

template <typename T> void Globals::assign(T &field, const T &value, void (Globals::*changed)())
{
    // Writing an equal value emits nothing, so bound QML properties are re-evaluated only on a
    // real change.
    if (field == value)
        return;
    field = value;
    // The signal is called through the member pointer after the field already holds the new value,
    // so a slot that reads the getter sees the new value.
    Q_EMIT(this->*changed)();
}

void Globals::setIsTest(bool value)
{
    assign(m_isTest, value, &Globals::isTestChanged);
}

void Globals::setIsZaehlerView(bool value)
{
    assign(m_isZaehlerView, value, &Globals::isZaehlerViewChanged);
}

void Globals::setIsMieter(bool value)
{
    assign(m_isMieter, value, &Globals::isMieterChanged);
}

void Globals::setKannAblesen(bool value)
{
    assign(m_kannAblesen, value, &Globals::kannAblesenChanged);
}

void Globals::setLoginname(const QString &value)
{
    assign(m_loginname, value, &Globals::loginnameChanged);
}

void Globals::setRequestLoading(bool value)
{
    assign(m_requestLoading, value, &Globals::requestLoadingChanged);
}

void Globals::setBleConnected(bool value)
{
    assign(m_bleConnected, value, &Globals::bleConnectedChanged);
}

void Globals::setRequestedMTU(bool value)
{
    assign(m_requestedMTU, value, &Globals::requestedMTUChanged);
}

PackageInfo Globals::packageInfo() const
{
    // Not cached: each read builds a fresh PackageInfo through initPackageInfo().
    return initPackageInfo();
}

double Globals::toPrecision(double value) const
{
    return ::toPrecision(value);
}

void Globals::launchURL(const QString &url) const
{
    try {
        ::launchURL(url);
    } catch (const std::runtime_error &error) {
        // Only std::runtime_error is caught; its text, such as "Could not launch " followed by the
        // address, goes to the console, and the caller learns nothing.
        console::print(QString::fromStdString(error.what()));
    }
}
