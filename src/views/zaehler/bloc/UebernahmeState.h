#pragma once

#include "api/ServiceContext.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The take-over of the chosen property's readings into billing, as the reading
// screen offers it. Made with the screen: it reads whether the info dialog is
// switched off ("zwDialog") and whether the property still has readings waiting
// for their take-over (the marker). The button itself follows the app-wide
// ZWUebernahmeCubit and the marker.
class UebernahmeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool marker READ marker NOTIFY markerChanged)
    Q_PROPERTY(bool dialogOff READ dialogOff NOTIFY dialogOffChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit UebernahmeState(QObject *parent = nullptr);
    UebernahmeState(ServiceContext context, QObject *parent);

    bool marker() const { return m_marker; }
    bool dialogOff() const { return m_dialogOff; }
    // A take-over is under way: the button stays hidden, also while the marker is set.
    bool running() const { return m_running; }

    // The button: without a connection only a hint; with one the take-over at once
    // when the info dialog is switched off, otherwise dialogRequested().
    Q_INVOKABLE void press();
    // The dialog's "Info nicht mehr anzeigen": kept at once, for this run and the next.
    Q_INVOKABLE void setDialogOffChoice(bool off);
    // Starts the take-over and returns; the outcome comes as a message and the button.
    Q_INVOKABLE void takeOver();

Q_SIGNALS:
    void markerChanged();
    void dialogOffChanged();
    void runningChanged();
    void dialogRequested();

private:
    QCoro::Task<> runPress();
    QCoro::Task<> runTakeOver();
    void setMarker(bool marker);
    void setDialogOff(bool off);
    void setRunning(bool running);

    ServiceContext m_context;
    bool m_marker = false;
    bool m_dialogOff = false;
    bool m_checking = false; // a press waits for the connection check
    bool m_running = false;
};
