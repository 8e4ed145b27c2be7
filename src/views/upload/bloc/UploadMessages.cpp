/*
 * Picks the German text for each way an upload can fail. serviceBreak maps the kind of break,
 * whether the whole file had gone out and the stall time to one message. The other functions wrap
 * a refusal, the offline state, a cancel and a refused host key. Texts where the service may
 * already hold the file end with a shared clause saying that this is unknown.
 */
#include "views/upload/bloc/UploadMessages.h"

namespace uploadmessages {

namespace {
// Shared tail for each message where the file may have reached the service, so the user does not
// take the file as surely lost.
const QString maybeTaken = QStringLiteral("ob der Dienst die Datei angenommen hat, ist unbekannt.");

// "1 Sekunde", "30 Sekunden": the stall time, rounded up to whole seconds.
QString seconds(std::chrono::milliseconds time)
{
    // Example: 1500 ms gives (1500 + 999) / 1000 = 2, "2 Sekunden"; 0 ms is raised to 1, so the
    // text never says 0.
    const qint64 whole = std::max<qint64>(1, (time.count() + 999) / 1000);
    return whole == 1 ? QStringLiteral("1 Sekunde") : QStringLiteral("%1 Sekunden").arg(whole);
}
} // namespace

QString serviceBreak(UploadControl::Break breakage, bool afterLastByte, std::chrono::milliseconds stall)
{
    switch (breakage) {
    case UploadControl::Break::FileUnreadable:
        return QStringLiteral("Die gewählte Datei kann nicht gelesen werden. Bitte wählen Sie sie erneut aus.");
    case UploadControl::Break::Stalled:
        if (afterLastByte)
            return QStringLiteral("Der Dienst hat nach der Übertragung %1 lang nicht geantwortet; ")
                       .arg(seconds(stall)) +
                   maybeTaken;
        return QStringLiteral("Die Verbindung zum Dienst ist stehen geblieben: %1 lang wurden keine Daten "
                              "übertragen. Die Datei wurde nicht hochgeladen.")
            .arg(seconds(stall));
    case UploadControl::Break::AnswerUnreadable:
        return QStringLiteral("Die Antwort des Dienstes auf den Upload ist unverständlich; ") + maybeTaken;
    case UploadControl::Break::Cancelled:
        return cancelled(afterLastByte);
    // None and ConnectionFailed fall through to the general text after the switch, which tells a
    // break before the last byte from one after it.
    case UploadControl::Break::None:
    case UploadControl::Break::ConnectionFailed:
        break;
    }
    if (afterLastByte)
        return QStringLiteral("Die Verbindung zum Dienst ist nach der Übertragung abgebrochen; ") + maybeTaken;
    return QStringLiteral("Die Verbindung zum Dienst ist abgebrochen; die Datei wurde nicht hochgeladen. Bitte "
                          "versuchen Sie es erneut.");
}

QString serviceRefusal(const QString &message)
{
    return QStringLiteral("Upload Fehlgeschlagen: ") + message;
}

QString offline()
{
    return QStringLiteral("Keine Internetverbindung: Die Datei wurde nicht hochgeladen.");
}

QString cancelled(bool afterLastByte)
{
    if (afterLastByte)
        return QStringLiteral("Der Upload wurde abgebrochen. Die Datei war schon übertragen; ") + maybeTaken;
    return QStringLiteral("Der Upload wurde abgebrochen; auf dem Server wurde nichts geändert.");
}

QString hostKeyRefused(const QString &server)
{
    return QStringLiteral("Dem Schlüssel des Servers %1 wurde nicht vertraut; es wurde keine Anmeldung versucht und "
                          "nichts hochgeladen.")
        .arg(server);
}

} // namespace uploadmessages
