#pragma once

#include "state/Bloc.h"
#include "utilities/AppTheme.h"
#include "utilities/AppThemes.h"

class QQmlEngine;
class QJSEngine;

struct ThemeEvent {
    AppTheme theme;
};

inline QString eventName(const ThemeEvent &)
{
    return QStringLiteral("ThemeEvent");
}

struct ThemeState {
    AppThemes::Brightness brightness;
    bool operator==(const ThemeState &) const = default;
};

// The brightness the app is drawn in. Starts dark; each ThemeEvent switches to the
// brightness of the chosen theme. One instance serves the whole app (QML: ThemeBloc).
class ThemeBloc : public StateNotifier, public Bloc<ThemeEvent, ThemeState>
{
    Q_OBJECT
    Q_PROPERTY(AppThemes::Brightness brightness READ brightness NOTIFY stateChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY stateChanged)

public:
    // Takes a parent, so that QML does not make an instance of its own but asks create().
    explicit ThemeBloc(QObject *parent);

    // The registry's instance.
    static ThemeBloc *create(QQmlEngine *, QJSEngine *);

    AppThemes::Brightness brightness() const { return state().brightness; }
    bool dark() const { return brightness() == AppThemes::Brightness::Dark; }

    // Sends ThemeEvent(theme).
    Q_INVOKABLE void selectTheme(AppTheme theme);
    // Sends the theme kept by the settings store, when it names one.
    Q_INVOKABLE void selectStoredTheme();

protected:
    QCoro::Task<> handle(ThemeEvent event) override;
};
