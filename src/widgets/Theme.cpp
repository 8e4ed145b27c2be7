/*
 * Serves each colour role to QML, either choosing between a light and a dark value by the
 * ThemeBloc's dark flag or returning one fixed value for both themes. The constructor forwards the
 * bloc's stateChanged to changed, which makes QML re-read every theme-dependent role. The fixed
 * roles never call dark(). Without a bloc, or once it is gone, dark() answers true and the dark
 * values apply.
 */
#include "widgets/Theme.h"

#include "state/HolderRegistry.h"
#include "state/ThemeBloc.h"
#include "utilities/Globals.h"

using globals::fromArgb;

namespace {

// Each role's colour in the light theme, then in the dark one.
QColor byTheme(bool dark, QColor light, QColor darkColor)
{
    return dark ? darkColor : light;
}

} // namespace

Theme::Theme(ThemeBloc *source, QObject *parent) : QObject(parent), m_source(source)
{
    // A null source gets no connection, so changed is never emitted and the roles keep their dark
    // values for the object's life.
    if (source)
        connect(source, &StateNotifier::stateChanged, this, &Theme::changed);
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    return new Theme(HolderRegistry::current()->get<ThemeBloc>());
}

bool Theme::dark() const
{
    // Reads the bloc on every call instead of caching, so a property read after changed sees the
    // new theme. m_source is a QPointer, so a destroyed bloc reads as null and yields true here.
    return !m_source || m_source->dark();
}

QColor Theme::screenBackground() const { return byTheme(dark(), globals::greyColor, globals::blackColor); }
QColor Theme::barBackground() const { return byTheme(dark(), globals::whiteColor, globals::blackColor); }
QColor Theme::cardBackground() const { return byTheme(dark(), globals::whiteColor, globals::darkColor); }
QColor Theme::cardBorder() const { return byTheme(dark(), fromArgb(0x1F000000), fromArgb(0x1FFFFFFF)); }
QColor Theme::divider() const { return byTheme(dark(), fromArgb(0x14000000), fromArgb(0x14FFFFFF)); }
QColor Theme::text() const { return byTheme(dark(), globals::blackColor, globals::whiteColor); }
QColor Theme::inactive() const { return byTheme(dark(), fromArgb(0xFF757575), fromArgb(0xFFBDBDBD)); }
// These two helpers are handed the opposite flag, true in the light theme, unlike byTheme, which
// takes the dark flag.
QColor Theme::accent() const { return globals::accentColor(!dark()); }
QColor Theme::inputBorder() const { return globals::border(!dark()).color; }

QColor Theme::primary() const { return fromArgb(0xFF2196F3); } // Material blue
QColor Theme::onAccent() const { return globals::blackColor; }
QColor Theme::positive() const { return globals::greenColor; }
QColor Theme::onPositive() const { return globals::whiteColor; }
QColor Theme::highlight() const { return globals::yellowColor; }
QColor Theme::onHighlight() const { return globals::blackColor; }
QColor Theme::completedRow() const { return globals::stateColorGreen; }
QColor Theme::onCompletedRow() const { return globals::blackColor; }
QColor Theme::error() const { return fromArgb(0xFFD32F2F); }
QColor Theme::errorText() const { return fromArgb(0xFFEF5350); }
QColor Theme::danger() const { return fromArgb(0xFFE53935); }
QColor Theme::disabled() const { return globals::borderDark; }
QColor Theme::focusHighlight() const { return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.2f); }
QColor Theme::messageSuccess() const { return fromArgb(0xFF81C784); }
QColor Theme::messageInfo() const { return fromArgb(0xFF64B5F6); }
QColor Theme::messageError() const { return fromArgb(0xFFEF5350); }
QColor Theme::bleAccent() const { return fromArgb(0xFFFFAB40); }
QColor Theme::bleForeground() const { return QColor::fromRgbF(1.0f, 0.671f, 0.251f, 0.7f); }
QColor Theme::barEdge() const { return globals::whiteColor; }
QColor Theme::onDanger() const { return globals::whiteColor; }
QColor Theme::onMessage() const { return globals::whiteColor; }
QColor Theme::sheetHandle() const { return fromArgb(0xFF808080); } // "grey"
QColor Theme::cameraBackground() const { return globals::blackColor; }
QColor Theme::cameraFrame() const { return globals::whiteColor; }

// The opacity goes unchanged into the alpha channel of pure black: shadow(0.25) gives black at
// alpha 0.25. Nothing here clamps it, so callers keep it in 0 to 1.
QColor Theme::shadow(qreal opacity) const
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}
