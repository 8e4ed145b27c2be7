/*
 * Backs the montage list screen. A ZaehlerBoxListModel is refilled from HinweisCubit's montage
 * list whenever that state changes: sorted by sortNewSavedScan, then reversed. Toggling a row's
 * saved state or storing a note changes the shared entry and sends a command to the box through a
 * BoxRequestSender. Without a registry, only the empty model and the sender exist, and the
 * handlers return early.
 */
#include "features/bluetooth/screens/MontageListState.h"

#include "features/bluetooth/holders/BLEConnectedCubit.h"
#include "features/bluetooth/holders/BluetoothHolders.h"
#include "features/bluetooth/holders/BoxRequestSender.h"
#include "features/bluetooth/holders/HinweisCubit.h"
#include "features/bluetooth/link/BleFunctions.h"
#include "features/bluetooth/screens/MontageSort.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"

#include <algorithm>
#include <exception>

MontageListState::MontageListState(QObject *parent) : QObject(parent), m_rows(new ZaehlerBoxListModel(this))
{
    HolderRegistry *registry = bluetoothRegistry();
    m_sender = registry ? new BoxRequestSender(*registry, this) : new BoxRequestSender(this);
    m_sender->setCaller(BoxRequestSender::Caller::Montage);
    if (!registry)
        return;
    m_functions = registry->get<BleFunctions>();
    m_connected = registry->get<BLEConnectedCubit>();
    m_hinweis = registry->get<HinweisCubit>();
    // Refills on every state change, then once now for the current state.
    connect(m_hinweis, &HinweisCubit::stateChanged, this, &MontageListState::refill);
    refill();
}

void MontageListState::setDeviceId(const QString &deviceId)
{
    if (m_deviceId == deviceId)
        return;
    m_deviceId = deviceId;
    m_sender->setDeviceId(deviceId);
    Q_EMIT deviceIdChanged();
}

void MontageListState::refill()
{
    if (!m_hinweis)
        return;
    ZaehlerBoxList sorted = m_hinweis->montageList();
    sortNewSavedScan(sorted);
    // Shows sortNewSavedScan's order reversed.
    std::reverse(sorted.begin(), sorted.end());
    m_rows->setEntries(sorted);
}

void MontageListState::toggleSaved(int row)
{
    if (row < 0 || row >= m_rows->count() || !m_functions)
        return;
    // The copied handle shares the entry, so flipping saved changes it wherever that entry is
    // listed.
    const ZaehlerBoxEntry entry = m_rows->entries().at(row);
    entry->saved = !entry->saved;
    m_functions->setLoading(true);
    // Saving sends the whole merged list, while unsaving sends only this number with
    // zaehlerLoesen.
    if (entry->saved)
        bleCreateAndDeleteZaehler(
            globals::zaehlerlistSetzen,
            BleFunctions::addWhiteList(m_functions->combinedZaehlerBoxList().value_or(ZaehlerBoxList{})));
    else
        bleCreateAndDeleteZaehler(globals::zaehlerLoesen, entry->nr.value_or(QString()));
    // The row moves into the group of its new state.
    refill();
}

void MontageListState::storeNote(int row, const QString &text)
{
    if (row < 0 || row >= m_rows->count() || !m_functions || !m_hinweis)
        return;
    const ZaehlerBoxEntry entry = m_rows->entries().at(row);
    // An unchanged note sends nothing.
    if (entry->hinweis.value_or(QString()) == text)
        return;
    const QString nr = entry->nr.value_or(QString());
    // For example, number "12345678" and note "defekt" give "12345678,defekt".
    const QString payload = nr + u',' + text;
    // Only the first merged entry with this number receives the note.
    for (const ZaehlerBoxEntry &combined : m_functions->combinedZaehlerBoxList().value_or(ZaehlerBoxList{})) {
        if (combined->nr == nr) {
            combined->hinweis = text;
            break;
        }
    }
    // A search may show an entry that is not on the merged list; its row shows the note too.
    m_rows->setHinweis(row, text);
    // Hands the same list to HinweisCubit again, so its listeners get the change.
    m_hinweis->updateMontageList(m_hinweis->montageList());
    bleCreateAndDeleteZaehler(globals::zaehlerHinweis, payload);
}

int MontageListState::signalGlyph(const QVariant &rssi) const
{
    // A null or invalid value counts as no signal strength.
    if (rssi.isNull() || !rssi.isValid())
        return ::signalGlyph(std::nullopt);
    return ::signalGlyph(rssi.toLongLong());
}

QCoro::Task<> MontageListState::bleCreateAndDeleteZaehler(int id, QString input)
{
    QPointer<MontageListState> self(this);
    try {
        // The reply itself is not read.
        co_await m_sender->request(id, input);
        // Nothing was sent without a connection: the loading flag stays as it was.
        if (self && m_connected && m_connected->isConnected() && m_functions)
            m_functions->setLoading(false);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("GERAETE EXCEPTION: ") + QString::fromUtf8(error.what()));
    }
}
