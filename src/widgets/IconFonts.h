#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The two icon fonts that ship as resources: Google's Material Icons and the
// community Material Design Icons. QML sets a text's font family to
// IconFonts.material or IconFonts.community and its text to the glyph.
class IconFonts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString material READ material CONSTANT)
    Q_PROPERTY(QString community READ community CONSTANT)

public:
    using QObject::QObject;

    // The family of each font; the font is added to the application at the first
    // call. A missing font leaves its icons empty but is not an error: the
    // resources hold only what the build found.
    static QString material();
    static QString community();
};
