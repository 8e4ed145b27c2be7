/*
 * Drives the device screen of one box. It asks the box for the scan list and the saved list
 * through a BoxRequestSender, and pushes the list to show into HinweisCubit's montage list. It
 * also filters that list by a typed number and adds meters from typed or scanned codes. Holders
 * come from the registry once in the constructor and are kept as QPointers, so each method checks
 * them before use. Request coroutines are started without being awaited. m_searchSource follows
 * the answers and decides which library list the search narrows. The loader starts on and is
 * turned off only by stopLoaderAndRequest.
 */
#include "features/bluetooth/screens/BleDeviceScreenState.h"

#include "features/bluetooth/holders/BLERequestRunningCubit.h"
#include "features/bluetooth/holders/BluetoothHolders.h"
#include "features/bluetooth/holders/BoxRequestSender.h"
#include "features/bluetooth/holders/HinweisCubit.h"
#include "features/bluetooth/link/BleFunctions.h"
#include "features/bluetooth/screens/MeterCodeRules.h"
#include "platform/Scanner.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"

#include <exception>

BleDeviceScreenState::BleDeviceScreenState(QObject *parent) : QObject(parent)
{
    // Without a running app (QML tools) the screen has no box to talk to.
    HolderRegistry *registry = bluetoothRegistry();
    // The sender is parented to this object, so it lives exactly as long as the screen state.
    m_sender = registry ? new BoxRequestSender(*registry, this) : new BoxRequestSender(this);
    m_sender->setCaller(BoxRequestSender::Caller::Device);
    if (registry) {
        m_functions = registry->get<BleFunctions>();
        m_running = registry->get<BLERequestRunningCubit>();
        m_hinweis = registry->get<HinweisCubit>();
    }
}

void BleDeviceScreenState::setDeviceId(const QString &deviceId)
{
    // Equal ids return early, so the sender is not reconfigured and no signal fires.
    if (m_deviceId == deviceId)
        return;
    m_deviceId = deviceId;
    m_sender->setDeviceId(deviceId);
    Q_EMIT deviceIdChanged();
}

void BleDeviceScreenState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

// Turns off this screen's loader and clears the shared request-running flag as well.
void BleDeviceScreenState::stopLoaderAndRequest()
{
    setLoading(false);
    if (m_running)
        m_running->updateRequestRunning(false);
}

// An absent list is shown as an empty one, which clears the montage list on screen.
void BleDeviceScreenState::showInMontageList(const std::optional<ZaehlerBoxList> &list)
{
    if (m_hinweis)
        m_hinweis->updateMontageList(list.value_or(ZaehlerBoxList{}));
}

void BleDeviceScreenState::open()
{
    // Without BleFunctions nothing is requested, and the loader stays on.
    if (!m_functions)
        return;
    setLoading(true);
    // Each list that is absent is requested. The tasks are not awaited, so open() goes on at once.
    if (!m_functions->scanZaehlerBoxList())
        bleGeraeteFunc(globals::scanlist, QString());
    if (!m_functions->zaehlerListeLangBoxList())
        bleGeraeteFunc(globals::zaehlerlistLang, QString());
    m_searchSource = SearchSource::Combined;
    showInMontageList(m_functions->combinedZaehlerBoxList());
    const bool requestRunning = m_running && m_running->requestRunning();
    console::print(QStringLiteral("init RequestRunning ") +
                   (requestRunning ? QStringLiteral("true") : QStringLiteral("false")));
    // If either list is present at this point, the loader stops now. Otherwise it stays on until
    // bleGeraeteFunc handles the saved list's answer or a failed command.
    if (m_functions->scanZaehlerBoxList() || m_functions->zaehlerListeLangBoxList())
        stopLoaderAndRequest();
}

void BleDeviceScreenState::loadMontageList()
{
    // Both requests are started without waiting, the scan list's first.
    bleGeraeteFunc(globals::scanlist, QString());
    bleGeraeteFunc(globals::zaehlerlistLang, QString());
}

void BleDeviceScreenState::refreshMontage()
{
    loadMontageList();
    m_searchSource = SearchSource::Combined;
    setLoading(true);
}

void BleDeviceScreenState::refreshSavedList()
{
    bleGeraeteFunc(globals::zaehlerlistLang, QString());
    setLoading(true);
}

QCoro::Task<> BleDeviceScreenState::bleGeraeteFunc(int id, QString input)
{
    // The QPointer notices if this object is destroyed while the request is awaited. After
    // resuming, members are touched only when it is still alive.
    QPointer<BleDeviceScreenState> self(this);
    try {
        const BoxReply reply = co_await m_sender->request(id, input);
        if (!self || !m_functions)
            co_return;
        // A command that failed stops the loader: the user was told, and pulling the tab asks again.
        if (reply.failed)
            stopLoaderAndRequest();
        if (!reply.answer)
            co_return;
        // The scan list replaces what is shown and the search switches to it, but the loader stays
        // on. Only the saved list's answer stops it. Answers to any other id show nothing.
        if (id == globals::scanlist) {
            m_searchSource = SearchSource::Scan;
            showInMontageList(m_functions->scanZaehlerBoxList());
        } else if (id == globals::zaehlerlistLang) {
            if (m_functions->combinedZaehlerBoxList()) {
                m_searchSource = SearchSource::Combined;
                showInMontageList(m_functions->combinedZaehlerBoxList());
            }
            stopLoaderAndRequest();
        }
    } catch (const std::exception &error) {
        // An exception ends the task after logging. The loader keeps whatever state it had.
        console::print(QStringLiteral("GERAETE EXCEPTION: ") + QString::fromUtf8(error.what()));
    }
}

void BleDeviceScreenState::searchZaehler(const QString &text)
{
    // The text is stored even when there is no list to search.
    if (m_searchText != text) {
        m_searchText = text;
        Q_EMIT searchTextChanged();
    }
    // The reference is fetched anew on each call, because the library's list can get fresh
    // storage.
    const std::optional<ZaehlerBoxList> &searchList = currentSearchList();
    if (!searchList)
        return;
    ZaehlerBoxList found;
    for (const ZaehlerBoxEntry &entry : *searchList) {
        // A plain, case-sensitive substring match on the number. For example, "123" keeps both
        // "00123456" and "12345678".
        if (entry->nr.value_or(QString()).contains(text))
            found.append(entry);
    }
    showInMontageList(found);
}

const std::optional<ZaehlerBoxList> &BleDeviceScreenState::currentSearchList() const
{
    // A static empty optional, so a reference can still be returned when there is no library.
    static const std::optional<ZaehlerBoxList> none;
    if (!m_functions)
        return none;
    return m_searchSource == SearchSource::Scan ? m_functions->scanZaehlerBoxList()
                                                : m_functions->combinedZaehlerBoxList();
}

void BleDeviceScreenState::scanMeterCode()
{
    scanNow();
}

QCoro::Task<> BleDeviceScreenState::scanNow()
{
    QPointer<BleDeviceScreenState> self(this);
    try {
        // Waits for the platform scanner, whose cancel button reads "Abbrechen".
        const std::optional<QString> scanned = co_await Scanner::current().scan(QStringLiteral("Abbrechen"));
        if (!self)
            co_return;
        // A scan the user cancelled reads as "-1".
        const QString code = scanned.value_or(QStringLiteral("-1"));
        // An 8-character code is taken as the meter number as it is, with no manufacturer. Any
        // other length goes through readMeterCode.
        if (code.size() == 8)
            addNewZaehlerToBox(code, QString());
        else
            checkForDiversityInScans(code);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("GERAETE EXCEPTION: ") + QString::fromUtf8(error.what()));
    }
}

void BleDeviceScreenState::checkForDiversityInScans(const QString &code)
{
    if (const std::optional<MeterCodeReading> reading = readMeterCode(code)) {
        addNewZaehlerToBox(reading->number, reading->manufacturer);
        return;
    }
    // "-1" has two characters and fits no layout, so a cancelled scan always ends here.
    if (code == QLatin1String("-1"))
        Q_EMIT snackBarRequested(QStringLiteral("Zähler scannen abgebrochen."));
    else
        Q_EMIT snackBarRequested(QStringLiteral("Bitte Prüfen Sie ob die Zähler-Nr auf dem Zähler mit dem Scan ") +
                                 code + QStringLiteral(" übereinstimmt."));
}

void BleDeviceScreenState::addNewZaehlerToBox(const QString &number, const QString &manufacturer)
{
    // Without a merged list, nothing is added and no message is shown.
    if (!m_functions || !m_functions->combinedZaehlerBoxList())
        return;
    if (!isListableMeterNumber(number)) {
        Q_EMIT snackBarRequested(QStringLiteral("Bitte Prüfen Sie ob die Zähler-Nr auf dem Zähler mit dem Scan ") +
                                 number + QStringLiteral(" übereinstimmt."));
        return;
    }
    bool known = false;
    for (const ZaehlerBoxEntry &entry : *m_functions->combinedZaehlerBoxList()) {
        if (entry->nr != number)
            continue;
        known = true;
        console::print(QStringLiteral("Zähler bereits vorhanden"));
        Q_EMIT snackBarRequested(QStringLiteral("Zähler ") + number +
                                 QStringLiteral(" befindet sich bereits in der Liste!"));
    }
    // A known number sends nothing. So does a false result from addWaitingNumber.
    if (known || !m_functions->addWaitingNumber(number))
        return;
    // Sends the whole merged list as it stands after addWaitingNumber accepted the number. The
    // request is not awaited, so the list is shown before the box answers.
    bleGeraeteFunc(globals::zaehlerlistSetzen, BleFunctions::addWhiteList(*m_functions->combinedZaehlerBoxList()));
    showInMontageList(m_functions->combinedZaehlerBoxList());
    Q_EMIT snackBarRequested(manufacturer + QStringLiteral(" Zähler ") + number + QStringLiteral(" hinzugefügt!"));
    // The search text is cleared and the field released, so the unfiltered merged list just shown
    // is not narrowed again.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
    }
    Q_EMIT searchFieldReleased();
}
