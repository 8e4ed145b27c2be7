/*
 * Declares the QML singleton that maps colour roles to colours. The dark and light flags and the
 * surface and text roles carry NOTIFY changed, so bindings re-evaluate when the ThemeBloc switches
 * themes. Every other role is CONSTANT, so QML reads it once. Each getter is a plain const method,
 * and shadow is the one invocable that takes an argument. QML gets its instance through create,
 * while C++ can build one directly with any bloc or with none.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;
class ThemeBloc;

// The colours of the app by their role, for the theme ThemeBloc holds (QML: Theme.accent,
// Theme.cardBackground, ...). Screens take every colour from here: no colour literals and
// no light/dark conditions of their own. The roles are listed in docs/ARCHITECTURE.md.
class Theme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool light READ light NOTIFY changed)

    // Surfaces and text, by theme.
    Q_PROPERTY(QColor screenBackground READ screenBackground NOTIFY changed)
    Q_PROPERTY(QColor barBackground READ barBackground NOTIFY changed)
    Q_PROPERTY(QColor cardBackground READ cardBackground NOTIFY changed)
    Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY changed)
    Q_PROPERTY(QColor divider READ divider NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor inactive READ inactive NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor inputBorder READ inputBorder NOTIFY changed)

    // The same in both themes.
    Q_PROPERTY(QColor primary READ primary CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor positive READ positive CONSTANT)
    Q_PROPERTY(QColor onPositive READ onPositive CONSTANT)
    Q_PROPERTY(QColor highlight READ highlight CONSTANT)
    Q_PROPERTY(QColor onHighlight READ onHighlight CONSTANT)
    Q_PROPERTY(QColor completedRow READ completedRow CONSTANT)
    Q_PROPERTY(QColor onCompletedRow READ onCompletedRow CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor errorText READ errorText CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor disabled READ disabled CONSTANT)
    Q_PROPERTY(QColor focusHighlight READ focusHighlight CONSTANT)
    Q_PROPERTY(QColor messageSuccess READ messageSuccess CONSTANT)
    Q_PROPERTY(QColor messageInfo READ messageInfo CONSTANT)
    Q_PROPERTY(QColor messageError READ messageError CONSTANT)
    Q_PROPERTY(QColor bleAccent READ bleAccent CONSTANT)
    Q_PROPERTY(QColor bleForeground READ bleForeground CONSTANT)
    Q_PROPERTY(QColor barEdge READ barEdge CONSTANT)
    Q_PROPERTY(QColor onDanger READ onDanger CONSTANT)
    Q_PROPERTY(QColor onMessage READ onMessage CONSTANT)
    Q_PROPERTY(QColor sheetHandle READ sheetHandle CONSTANT)
    Q_PROPERTY(QColor cameraBackground READ cameraBackground CONSTANT)
    Q_PROPERTY(QColor cameraFrame READ cameraFrame CONSTANT)

public:
    // The source may be null; the theme then reports dark and never emits changed. The parent
    // defaults to none.
    explicit Theme(ThemeBloc *source, QObject *parent = nullptr);
    // One per QML engine, following the app's ThemeBloc.
    static Theme *create(QQmlEngine *, QJSEngine *);

    // True when there is no ThemeBloc, so light is false then.
    bool dark() const;
    // Derived from dark, so the two never disagree and share the one changed signal.
    bool light() const { return !dark(); }

    QColor screenBackground() const;
    QColor barBackground() const;
    QColor cardBackground() const;
    QColor cardBorder() const;
    QColor divider() const;
    QColor text() const;
    QColor inactive() const;
    QColor accent() const;
    QColor inputBorder() const;

    QColor primary() const;
    QColor onAccent() const;
    QColor positive() const;
    QColor onPositive() const;
    QColor highlight() const;
    QColor onHighlight() const;
    QColor completedRow() const;
    QColor onCompletedRow() const;
    QColor error() const;
    QColor errorText() const;
    QColor danger() const;
    QColor disabled() const;
    QColor focusHighlight() const;
    QColor messageSuccess() const;
    QColor messageInfo() const;
    QColor messageError() const;
    QColor bleAccent() const;
    QColor bleForeground() const;
    QColor barEdge() const;
    QColor onDanger() const;
    QColor onMessage() const;
    QColor sheetHandle() const;
    QColor cameraBackground() const;
    QColor cameraFrame() const;

    // Black at `opacity` (0 to 1): the shadows under raised surfaces.
    Q_INVOKABLE QColor shadow(qreal opacity) const;

Q_SIGNALS:
    // Emitted for every stateChanged of the bloc, whatever part of its state changed; QML then
    // re-reads all eleven NOTIFY properties, the two flags included.
    void changed();

private:
    // A guarded pointer: when the bloc is deleted it turns null instead of dangling, and dark()
    // treats that like a missing bloc.
    QPointer<ThemeBloc> m_source;
};
