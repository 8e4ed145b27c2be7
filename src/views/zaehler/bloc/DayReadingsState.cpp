/*
 * Backs the list of one day's logged readings. load reads the log for the shown day into the row
 * model and emits changed, and a StoreChangeFollower calls load again whenever the store changes.
 * The shown day is counted back from m_today by dayIndex, which the chooser sets. summary and
 * dayNames are computed anew on each read. openRow writes the row's place into the settings store
 * and returns what the screen should open. exportCsv writes the model's readings out as CSV.
 */
#include "views/zaehler/bloc/DayReadingsState.h"

#include "api/ReadingLog.h"
#include "platform/Platform.h"
#include "platform/SaveFileDialog.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/SessionBinding.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"
#include "views/lists/StoreChangeFollower.h"
#include "views/zaehler/bloc/DayReadingsCsv.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString dateFormat = QStringLiteral("dd.MM.yyyy");

// "1 Wert" and "2 Werte"; "1 wartet" and "2 warten".
QString counted(qsizetype count, const QString &one, const QString &many)
{
    // counted(1, "Wert", "Werte") gives "1 Wert"; counted(0, …) gives "0 Werte".
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// Written beside the target first and renamed over it, so that a failed write leaves no
// half file (and an older file of the name as it was).
bool writeSafely(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // The write succeeds only when open, the full write and commit all succeed; a short write
    // counts as a failure, and the target is then left untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    console::print(QStringLiteral("Export to %1 failed: %2").arg(path, file.errorString()));
    showErrorToast(QStringLiteral("Die Datei „%1“ konnte nicht gespeichert werden: %2")
                       .arg(QFileInfo(path).fileName(), file.errorString()));
    return false;
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the platform reports no documents location.
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

DayReadingsState::DayReadingsState(QObject *parent) : DayReadingsState(ServiceContext::app(), parent)
{
}

DayReadingsState::DayReadingsState(ServiceContext context, QObject *parent)
    : QObject(parent), m_context(std::move(context)), m_rows(new DayReadingsModel(this)),
      m_today(Clock::now().toLocalTime().date())
{
    // The states change as the sender reports (a confirmation takes the entry out of the queue).
    m_follower = new StoreChangeFollower(
        m_context.store, [this] { load(); }, this);
    load();
}

QDate DayReadingsState::shownDay() const
{
    return m_today.addDays(-m_dayIndex);
}

void DayReadingsState::setDayIndex(int index)
{
    // Only indices of the kept days are accepted, where 0 is today and ReadingLog::keptDays - 1 is
    // the oldest. Any other index, or the current one, changes nothing.
    if (index == m_dayIndex || index < 0 || index >= ReadingLog::keptDays)
        return;
    m_dayIndex = index;
    load();
}

void DayReadingsState::load()
{
    QList<LoggedReading> readings;
    if (m_context.store) {
        try {
            ReadingLog log(*m_context.store);
            // Pruning first drops entries older than the kept days before the day is read.
            log.prune();
            readings = log.readingsOf(SessionBinding::read().loginname, shownDay());
        } catch (const std::exception &error) {
            console::print(QStringLiteral("Exception reading log: ") + QString::fromUtf8(error.what()));
        }
    }
    m_rows->setReadings(std::move(readings));
    m_status = ListStatus::Loaded;
    Q_EMIT changed();
}

QString DayReadingsState::summary() const
{
    const QList<LoggedReading> &readings = m_rows->readings();
    if (readings.isEmpty())
        return {};
    const auto countOf = [&readings](LogState state) {
        return std::count_if(readings.cbegin(), readings.cend(),
                             [state](const LoggedReading &reading) { return reading.state == state; });
    };
    // With 34 readings (31 sent, 2 waiting, 1 refused) this gives "34 Werte: 31 übertragen, 2
    // warten, 1 abgelehnt". The three main counts show even when zero.
    QString line = counted(readings.size(), QStringLiteral("Wert"), QStringLiteral("Werte")) + QStringLiteral(": ") +
                   counted(countOf(LogState::Sent), QStringLiteral("übertragen"), QStringLiteral("übertragen")) +
                   QStringLiteral(", ") +
                   counted(countOf(LogState::Waiting), QStringLiteral("wartet"), QStringLiteral("warten")) +
                   QStringLiteral(", ") +
                   counted(countOf(LogState::Refused), QStringLiteral("abgelehnt"), QStringLiteral("abgelehnt"));
    // Rarer states only when they occur.
    for (const LogState state : {LogState::Discarded, LogState::Replaced, LogState::Deleted}) {
        // Discarded, replaced and deleted appear only with a count above zero, named by
        // logStateText for one and for many alike.
        if (const qsizetype count = countOf(state))
            line += QStringLiteral(", ") + counted(count, logStateText(state), logStateText(state));
    }
    return line;
}

QStringList DayReadingsState::dayNames() const
{
    QStringList names;
    for (int back = 0; back < ReadingLog::keptDays; ++back) {
        const QString date = m_today.addDays(-back).toString(dateFormat);
        names.append(back == 0   ? QStringLiteral("Heute, ") + date
                     : back == 1 ? QStringLiteral("Gestern, ") + date
                                 : date);
    }
    return names;
}

QVariant DayReadingsState::openRow(int row) const
{
    // A row outside the model gives an empty map, which the screen reads as nothing to open.
    if (row < 0 || row >= m_rows->count())
        return QVariantMap();
    const LoggedReading &reading = m_rows->readings().at(row);
    if (!m_context.store)
        return QVariantMap();
    // The property and apartment records come from the log for this reading, not from the current
    // choice.
    const ReadingPlace place = ReadingLog(*m_context.store).placeOf(reading);
    const QVariantMap &property = place.propertyRecord;
    const QVariantMap &apartment = place.apartmentRecord;
    // As the property and apartment lists store the choice.
    const SharedPref prefs;
    prefs.addStringValueToSF(settingskeys::lsNr, reading.change.lsNr);
    prefs.addStringValueToSF(settingskeys::abrVon, property.value(QStringLiteral("abrVon")).toString());
    prefs.addStringValueToSF(settingskeys::abrBis, property.value(QStringLiteral("abrBis")).toString());
    // The apartment is stored and returned only for apartment meters; property meters open from
    // the property's list.
    if (reading.change.isZaehler)
        prefs.addStringValueToSF(settingskeys::wohnungIdent, apartment.value(QStringLiteral("ident")).toString());
    // "screen" picks the apartment or the property meter list by isZaehler, and "propertyMeters"
    // is its inverse.
    QVariantMap opened{{QStringLiteral("screen"), reading.change.isZaehler ? QStringLiteral("ZaehlerScreen.qml")
                                                                           : QStringLiteral("LSZaehlerScreen.qml")},
                       {QStringLiteral("property"), property},
                       {QStringLiteral("meterToOpen"), reading.change.identZaehler},
                       {QStringLiteral("propertyMeters"), !reading.change.isZaehler}};
    if (reading.change.isZaehler)
        opened.insert(QStringLiteral("apartment"), apartment);
    return opened;
}

void DayReadingsState::exportCsv() const
{
    const QString name = dayreadingscsv::fileName(shownDay());
    const QByteArray bytes = dayreadingscsv::csv(m_rows->readings());
    // On phones and tablets the file goes straight into the documents folder, with no dialog.
    if (platform::isMobile()) {
        const QString folder = documentsFolder();
        QDir().mkpath(folder);
        if (writeSafely(QDir(folder).filePath(name), bytes))
            showSuccessToast(QStringLiteral("„%1“ wurde im Ordner Dokumente gespeichert.").arg(name));
        return;
    }
    SaveFileDialog *dialog = SaveFileDialog::current();
    // Without a current dialog nothing is written, and the user is told why.
    if (!dialog) {
        showErrorToast(QStringLiteral("Der Speichern-Dialog steht nicht zur Verfügung."));
        return;
    }
    // The dialog opens in the documents folder, made if this is the first file put there.
    const QString folder = documentsFolder();
    QDir().mkpath(folder);
    // The bytes are captured by value, so the callback does not depend on this call's locals. An
    // empty path writes nothing.
    dialog->ask(name, folder, [bytes](const QString &path) {
        if (!path.isEmpty() && writeSafely(path, bytes))
            showSuccessToast(QStringLiteral("„%1“ wurde gespeichert.").arg(QFileInfo(path).fileName()));
    });
}
