#pragma once

#include "StartScreenFixture.h"

#include <QString>

class GetZWBloc;
class QQuickItem;

// Opens the reading screen of a running app as a meter list does: the property,
// apartment and meter list come from the reading service (and so are cached), the
// tapped meter is stored under "zaehlerIdent" and the screen is pushed onto the
// tab's navigator. Without an apartment the property's own meters are read.
struct ReadingScreen {
    QString lsNr;
    QString wohnungIdent;
    int index = 0;
    QString tab = QStringLiteral("Ablesen");

    bool open(StartScreenFixture &app) const;
};

// The latest user message, or an empty one when there was none.
inline Messages::Message lastShown()
{
    return shown().isEmpty() ? Messages::Message{} : shown().constLast();
}

// The reading screen's own GetZWBloc.
GetZWBloc *readingBloc(StartScreenFixture &app);
// Waits until the history shows a row for the date; null after the time-out.
QQuickItem *historyRow(StartScreenFixture &app, const QString &date);
// Waits until the dialog (a popup, not an item) with this objectName is open, or shut.
bool dialogOpens(StartScreenFixture &app, const QString &objectName);
bool dialogCloses(StartScreenFixture &app, const QString &objectName);
// The number of rows the history list holds now.
int historyRows(StartScreenFixture &app);
