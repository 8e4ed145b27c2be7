/*
 * Looks up a meter number in the cached meter lists of the chosen property, either typed or from a
 * barcode scan. runScan() blocks a second scan with the scanning flag, waits for the scanner and
 * hands the result to find(). find() normalises the number, walks the property's apartments and
 * then the property's own list. It then either emits found() or shows a German error toast that
 * counts the apartments whose lists are not cached.
 */
#include "views/zaehler/bloc/MeterFinder.h"

#include "api/ReadingProgress.h"
#include "api/ServiceContext.h"
#include "platform/Scanner.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"
#include "views/lists/RecordMaps.h"

#include <QPointer>

#include <exception>

namespace {

// Meter numbers compare without blanks and without regard to case: a label and a
// barcode may write them either way.
QString comparable(const QString &number)
{
    // E.g. " ab 12 34 " becomes "AB1234"; only the plain space is removed everywhere, other
    // whitespace only at the ends.
    QString kept = number;
    kept.remove(QChar(u' '));
    return kept.trimmed().toUpper();
}

// The meter of the number in the list; nothing when it is not there.
std::optional<QString> identOf(const std::optional<QList<ZaehlerModel>> &meters, const QString &number)
{
    // The number must already be normalised; an uncached list counts as empty.
    for (const ZaehlerModel &meter : meters.value_or(QList<ZaehlerModel>())) {
        // Meters without a number are skipped; a matching meter without ident still counts as
        // found, with an empty ident.
        if (meter.zNr && comparable(*meter.zNr) == number)
            return meter.ident.value_or(QString());
    }
    return std::nullopt;
}

} // namespace

void MeterFinder::scan()
{
    runScan();
}

QCoro::Task<> MeterFinder::runScan()
{
    // While a scan is open, further calls return at once.
    if (m_scanning)
        co_return;
    // The scanner await may outlast this object, so the guard is checked before members are
    // touched again.
    QPointer<MeterFinder> alive(this);
    setScanning(true);
    std::optional<QString> scanned;
    const QString cancelLabel = QStringLiteral("Abbrechen");
    try {
        // A thrown scanner error is only logged and leaves scanned empty, ending like a cancelled
        // scan.
        scanned = co_await Scanner::current().scan(cancelLabel, ScanCodes::MeterNumbers);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception scan: ") + QString::fromUtf8(error.what()));
    }
    // Once the finder is destroyed, nothing more happens.
    if (!alive)
        co_return;
    // Reset before find(), so the flag is already false when found() or the toast follows.
    setScanning(false);
    if (scanned)
        find(*scanned);
}

bool MeterFinder::find(const QString &number)
{
    const QString wanted = comparable(number);
    // Input of only blanks finds nothing and shows no toast.
    if (wanted.isEmpty())
        return false;
    const QString lsNr = SharedPref().getStringValueSF(settingskeys::lsNr).value_or(QString());
    int notLoaded = 0;
    // Without a progress store, no list is searched and the toast carries no count of unloaded
    // apartments.
    if (const auto progress = ReadingProgress::current(ServiceContext::app().store)) {
        for (const WohnungModel &apartment : progress->apartments(lsNr).value_or(QList<WohnungModel>())) {
            const QString wohnungIdent = apartment.ident.value_or(QString());
            const auto meters = progress->apartmentMeters(wohnungIdent);
            // Counts apartments whose meter list is not cached.
            notLoaded += meters ? 0 : 1;
            if (const auto ident = identOf(meters, wanted)) {
                // Stored before emitting, so receivers of found() read the matching wohnungIdent.
                SharedPref().addStringValueToSF(settingskeys::wohnungIdent, wohnungIdent);
                Q_EMIT found(recordmaps::toMap(apartment), *ident, false);
                return true;
            }
        }
        // Searched only after every apartment, so a number present in both resolves to the
        // apartment.
        if (const auto ident = identOf(progress->propertyMeters(lsNr), wanted)) {
            Q_EMIT found(QVariantMap(), *ident, true);
            return true;
        }
    }
    // The reader sees the number as given, only trimmed, not its normalised form.
    QString message =
        QStringLiteral("Der Zähler mit der Nummer „%1“ gehört nicht zu dieser Liegenschaft.").arg(number.trimmed());
    // Only the cached lists are searched: the reader may open the others first.
    if (notLoaded == 1)
        message += QStringLiteral(" Die Zähler einer Wohnung sind noch nicht geladen.");
    else if (notLoaded > 1)
        message += QStringLiteral(" Die Zähler von %1 Wohnungen sind noch nicht geladen.").arg(notLoaded);
    // E.g. notLoaded 3 adds the sentence naming 3 apartments; notLoaded 0 adds nothing.
    showErrorToast(message);
    return false;
}

void MeterFinder::setScanning(bool scanning)
{
    // scanningChanged is emitted only on a real change.
    if (scanning == m_scanning)
        return;
    m_scanning = scanning;
    Q_EMIT scanningChanged();
}
