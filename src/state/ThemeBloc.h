#pragma once

#include "state/Bloc.h"
#include "utilities/AppTheme.h"
#include "utilities/AppThemes.h"

#include <QColor>

struct ThemeEvent {
    AppTheme theme;
    // Whether the settings store keeps the choice for the next start.
    bool keep = false;
};

inline QString eventName(const ThemeEvent &)
{
    return QStringLiteral("ThemeEvent");
}

struct ThemeState {
    AppThemes::Brightness brightness;
    bool operator==(const ThemeState &) const = default;
};

// The brightness the app is drawn in, and the colours of that brightness by their role
// (AppThemes::Palette): the one place QML takes its theme from. Starts dark; each
// ThemeEvent switches to the brightness of the chosen theme. One instance serves the
// whole app (QML: ThemeBloc).
class ThemeBloc : public StateNotifier, public Bloc<ThemeEvent, ThemeState>
{
    Q_OBJECT
    Q_PROPERTY(AppThemes::Brightness brightness READ brightness NOTIFY stateChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY stateChanged)
    Q_PROPERTY(QColor background READ background NOTIFY stateChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY stateChanged)
    Q_PROPERTY(QColor appBar READ appBar NOTIFY stateChanged)
    Q_PROPERTY(QColor text READ text NOTIFY stateChanged)
    Q_PROPERTY(QColor heading READ heading NOTIFY stateChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY stateChanged)
    Q_PROPERTY(QColor divider READ divider NOTIFY stateChanged)
    Q_PROPERTY(QColor outline READ outline NOTIFY stateChanged)
    Q_PROPERTY(QColor faintDivider READ faintDivider NOTIFY stateChanged)
    Q_PROPERTY(QColor inactive READ inactive NOTIFY stateChanged)
    Q_PROPERTY(QColor muted READ muted NOTIFY stateChanged)

public:
    // Takes a parent, so that QML does not make an instance of its own but takes the registry's.
    explicit ThemeBloc(QObject *parent);

    AppThemes::Brightness brightness() const { return state().brightness; }
    bool dark() const { return brightness() == AppThemes::Brightness::Dark; }
    const AppThemes::Palette &palette() const { return AppThemes::palette(brightness()); }

    QColor background() const { return palette().background; }
    QColor surface() const { return palette().surface; }
    QColor appBar() const { return palette().appBar; }
    QColor text() const { return palette().text; }
    QColor heading() const { return palette().heading; }
    QColor accent() const { return palette().accent; }
    QColor divider() const { return palette().divider; }
    QColor outline() const { return palette().outline; }
    QColor faintDivider() const { return palette().faintDivider; }
    QColor inactive() const { return palette().inactive; }
    QColor muted() const { return palette().muted; }

    // Sends ThemeEvent(theme): draws the app in it for this run.
    Q_INVOKABLE void selectTheme(AppTheme theme);
    // Sends ThemeEvent(theme, keep): draws the app in it and keeps the choice in the
    // settings store.
    Q_INVOKABLE void chooseTheme(AppTheme theme);
    // Sends the theme kept by the settings store, when it names one.
    Q_INVOKABLE void selectStoredTheme();

protected:
    QCoro::Task<> handle(ThemeEvent event) override;
};
