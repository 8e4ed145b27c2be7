/*
 * Carries out the box command protocol and keeps the lists parsed from its answers. Every command
 * from every screen passes through one serial exchange queue, so only one write-and-read is in
 * flight at a time. Inside its turn, the command is written in chunks followed by the "#" end
 * mark. The answer is then read piece by piece until its end mark, with retries limited by a
 * single deadline. Each finished answer goes to route, which parses it into the matching list and
 * emits listsChanged.
 */
#include "features/bluetooth/link/BleFunctions.h"

#include <algorithm>

#include "features/bluetooth/link/BoxAnswerError.h"
#include "features/bluetooth/link/BoxFraming.h"
#include "features/bluetooth/link/SerialRequestQueue.h"
#include "records/BoxAnswerJson.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/SharedPref.h"

#include <QDeadlineTimer>
#include <QPointer>

#include <exception>

using namespace globals;

namespace {

// This is the settings key that clearOutput removes.
const QString inputsCheckedKey = QStringLiteral("inputsChecked");

// Far above the longest list a box holds; a box that never ends its answer fails here.
constexpr qsizetype maxAnswerLength = 1'000'000;

// Returns the milliseconds left, never negative. QDeadlineTimer reports -1 for a deadline that
// never expires, and that becomes 0 here.
std::chrono::milliseconds remainingTime(const QDeadlineTimer &deadline)
{
    return std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime()));
}

// what() gives narrow bytes, which are decoded as UTF-8 for the console.
QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// The box's answer bytes as text, one character per byte.
QString asCharacters(const QByteArray &bytes)
{
    // Latin-1 maps each byte 0–255 to exactly one character, so no byte is dropped or merged.
    return QString::fromLatin1(bytes);
}

// The list is copied, but its entries are pointers, so the flag changes the shared entry objects
// seen by every list that holds them.
ZaehlerBoxList markedSaved(ZaehlerBoxList list, bool saved)
{
    for (const ZaehlerBoxEntry &entry : list)
        entry->saved = saved;
    return list;
}

} // namespace

// The exchange queue is a child of this object. Because one BleFunctions lives for the whole run,
// every caller's command lines up here.
BleFunctions::BleFunctions(QObject *parent) : QObject(parent), m_exchanges(new SerialRequestQueue(this))
{
}

QCoro::Task<std::optional<QString>> BleFunctions::bleWriteReadLogic(BleCentral *central, int id, QString input,
                                                                    QList<BleService> services)
{
    // The exchange fills these locals by reference. That is sound because this frame stays
    // suspended on run() until the exchange has ended.
    std::optional<QString> answer;
    std::exception_ptr failure;
    // The box takes one command at a time: the screens' queues take turns here.
    SerialRequestQueue::Request exchange = [this, central, id, input, services, &answer, &failure] {
        return exchangeNow(central, id, input, services, &answer, &failure);
    };
    // Resumes only after this command's own exchange has finished its turn.
    co_await m_exchanges->run(exchange);
    // exchangeNow stores the exception instead of throwing it into the queue, so it surfaces to
    // this caller after the turn.
    if (failure)
        std::rethrow_exception(failure);
    co_return answer;
}

// The central is held as a QPointer, so a central destroyed while the command waited in line is
// seen as null. Nothing is then sent and the answer stays empty.
QCoro::Task<> BleFunctions::exchangeNow(QPointer<BleCentral> central, int id, QString input, QList<BleService> services,
                                        std::optional<QString> *answer, std::exception_ptr *failure)
{
    try {
        if (central)
            *answer = co_await writeAndRead(central, id, input, services);
    } catch (...) {
        *failure = std::current_exception();
    }
}

// The loop does not stop at a match, so each characteristic matching both UUIDs gets the command,
// and the returned answer is the last one read.
QCoro::Task<std::optional<QString>> BleFunctions::writeAndRead(BleCentral *central, int id, QString input,
                                                               QList<BleService> services)
{
    // Any await may outlive this object, so each resumption checks self before touching members.
    QPointer<BleFunctions> self(this);
    std::optional<QString> answer;
    for (const BleService &service : services) {
        if (service.uuid != QBluetoothUuid(serviceUUID))
            continue;
        for (const BleCharacteristic &characteristic : service.characteristics) {
            if (characteristic.uuid != QBluetoothUuid(charUUID))
                continue;
            // One deadline from the write on: no answer keeps the box's one queue waiting longer.
            const QDeadlineTimer deadline(m_timings.commandLimit);
            // A box that granted a smaller unit than asked for still gets whole chunks.
            const int granted = central->transferUnit(characteristic.deviceId);
            // If the platform grants less than maxMTU, chunks use the granted size; if it grants 0
            // (unknown) or more, they use maxMTU.
            const int chunkLength = granted > 0 ? std::min(granted, maxMTU) : maxMTU;
            // The converted id goes before the formatted input in one string, which is then cut
            // into chunks.
            const QString message = convertIdToHex(id) + inputFormatieren(input);
            co_await bluetoothContinousWrite(central, characteristic, splitStringByLength(message, chunkLength));
            if (!self)
                co_return std::nullopt;
            co_await waitForBox(m_timings.beforeRead);
            if (!self)
                co_return std::nullopt;
            // The deadline started before the write, so the write and the pauses count against the
            // command limit.
            answer = co_await bluetoothContinousRead(central, characteristic, id, deadline);
            if (!self)
                co_return std::nullopt;
        }
    }
    co_return answer;
}

QCoro::Task<> BleFunctions::bluetoothContinousWrite(BleCentral *central, BleCharacteristic characteristic,
                                                    QStringList chunks)
{
    try {
        // Chunks go out as Latin-1, one byte per character. A throwing write skips the remaining
        // chunks and the end mark, but since it is only printed, the read still follows.
        for (const QString &chunk : chunks)
            co_await central->writeWithoutResponse(characteristic, chunk.toLatin1());
        co_await waitForBox(m_timings.beforeEndMark);
        co_await central->writeWithoutResponse(characteristic, QByteArrayLiteral("#"));
    } catch (const std::exception &error) {
        console::print(QStringLiteral("BLE CONTINOUS WRITE EXCEPTION: ") + errorText(error));
    }
}

// Each pass makes one whole read attempt. Only failures before the box gave anything are retried,
// and always within the shared deadline.
QCoro::Task<QString> BleFunctions::bluetoothContinousRead(BleCentral *central, BleCharacteristic characteristic, int id,
                                                          QDeadlineTimer deadline)
{
    QPointer<BleFunctions> self(this);
    QPointer<BleCentral> link(central);
    for (int attempt = 1;; ++attempt) {
        bool taken = false;
        try {
            // Each co_await in its own statement: GCC 12 destroys the result of a
            // co_await inside a conditional expression too early.
            QString answer;
            // The scanlistAnzahl command is answered by one plain read instead of a piece-by-piece
            // answer.
            if (id == scanlistAnzahl)
                answer = co_await readSingleValue(central, characteristic, &taken);
            else
                answer = co_await readAnswer(central, characteristic, deadline, &taken);
            if (!self)
                throw BoxAnswerError("box link closed");
            // Routing happens before returning, so the lists are updated by the time the caller
            // resumes.
            route(id, answer);
            co_return answer;
        } catch (const std::exception &error) {
            console::print(errorText(error));
            // With readAttempts 3, failures on attempts 1 and 2 with nothing taken are retried,
            // and a third failure is rethrown. A failure after taken is rethrown at once.
            if (taken || attempt >= m_timings.readAttempts || deadline.hasExpired())
                throw;
        }
        // The pause never runs past the deadline; near the end it shrinks to the time left.
        co_await waitForBox(std::min(m_timings.retryDelay, remainingTime(deadline)));
        // Reading again is pointless once the box is gone or the time is up.
        if (!self || !link || link->connectionState(characteristic.deviceId) != ble::ConnectionState::connected)
            throw BoxAnswerError("box link closed");
        // The wait may have used up the rest of the time, so expiry is checked again before the
        // next attempt.
        if (deadline.hasExpired())
            throw commandTimeOut();
    }
}

BoxAnswerError BleFunctions::commandTimeOut() const
{
    return BoxAnswerError("box answer not complete after " + std::to_string(m_timings.commandLimit.count()) + " ms");
}

QCoro::Task<QString> BleFunctions::readAnswer(BleCentral *central, BleCharacteristic characteristic,
                                              QDeadlineTimer deadline, bool *taken)
{
    QPointer<BleFunctions> self(this);
    QString answer;
    // This is a separate, shorter bound on consecutive reads that add nothing. It restarts
    // whenever a piece adds text.
    QDeadlineTimer notReadyDeadline(m_timings.notReadyLimit);
    for (;;) {
        if (deadline.hasExpired())
            throw commandTimeOut();
        const QByteArray value = co_await central->read(characteristic);
        if (!self)
            throw BoxAnswerError("box link closed");
        // m_response always holds the raw value of the latest read.
        m_response = value;
        console::print(QStringLiteral("TESSARIA BOX RESPONSE: ") + asCharacters(value));
        // "#" and an empty value carry nothing, and neither does a piece that decodes
        // to no bytes ("A"): each is waited out like "not ready", for a bounded time.
        bool addsNothing = isNotReady(value) || value.isEmpty();
        if (!addsNothing) {
            *taken = true;
            // The end mark appends one space. Pieces "ab" and "cd" give "abcd ", and an answer
            // with no pieces gives " ", which route treats as carrying no list.
            if (isEndOfAnswer(value)) {
                answer += u' ';
                break;
            }
            const QString piece = decodeAnswerPiece(value);
            // A piece that decodes to nothing still sets taken, so a failure after it is not
            // retried.
            addsNothing = piece.isEmpty();
            answer += piece;
        }
        if (addsNothing) {
            if (notReadyDeadline.hasExpired())
                throw BoxAnswerError("box not ready for " + std::to_string(m_timings.notReadyLimit.count()) + " ms");
            co_await waitForBox(m_timings.notReadyPace);
            continue;
        }
        // Reached only after a piece added text, which restarts the not-ready window.
        notReadyDeadline.setRemainingTime(m_timings.notReadyLimit);
        if (answer.size() > maxAnswerLength)
            throw BoxAnswerError("box answer longer than " + std::to_string(maxAnswerLength) + " characters");
    }
    // The box expects one more read after the end byte; its value is not used,
    // and the answer is complete even when this read fails.
    co_await waitForBox(m_timings.afterAnswer);
    try {
        const QByteArray closing = co_await central->read(characteristic);
        // The member is written only if the object survived the await.
        if (self)
            m_response = closing;
    } catch (const std::exception &error) {
        console::print(errorText(error));
    }
    co_return answer;
}

QCoro::Task<QString> BleFunctions::readSingleValue(BleCentral *central, BleCharacteristic characteristic, bool *taken)
{
    // The pause comes before the single read. taken is set only after the read succeeds, so a read
    // that throws is retried by the caller.
    co_await waitForBox(m_timings.beforeSingleRead);
    const QByteArray value = co_await central->read(characteristic);
    m_response = value;
    *taken = true;
    co_return singleBLECallResult(value);
}

// Parses the answer into the list for its id and emits listsChanged. Ids without a case return
// early and emit nothing.
void BleFunctions::route(int id, const QString &answer)
{
    const QByteArray json = answer.toUtf8();
    // A bare " " means the box sent no content, so no list is replaced. Combining and the signal
    // still follow.
    if (answer != QStringLiteral(" ")) {
        switch (id) {
        case scanStatusZaehler:
        case statusZaehler:
            m_statusZaehlerList = scanStatusTypModelFromJson(json);
            break;
        case scanStatusHersteller:
        case statusHersteller:
            m_statusHerstellerList = herstellerDataFromJson(json);
            break;
        case scanlist:
            // Scan entries are marked unsaved and long-list entries saved, on the shared entry
            // objects.
            m_scanZaehlerBoxList = markedSaved(zaehlerBoxModelFromJson(json), false);
            break;
        case zaehlerlistLang:
            m_zaehlerListeLangBoxList = markedSaved(zaehlerBoxModelFromJson(json), true);
            break;
        case zaehlerlistKurz:
            // Parsing still throws on a broken answer, which fails the command even though no list
            // keeps the result.
            boxAnswerJson(json); // read to find a broken answer, kept nowhere
            break;
        default:
            return; // the answers to 24, 25 and 26 are only logged
        }
    }
    // Combining runs only after a long-list answer and only once a scan list exists. A scan list
    // that arrives later does not recombine on its own.
    if (id == zaehlerlistLang && m_scanZaehlerBoxList && m_zaehlerListeLangBoxList)
        combinedList(*m_scanZaehlerBoxList, *m_zaehlerListeLangBoxList);
    Q_EMIT listsChanged();
}

// Works in place on scan: with scan [1,2,3] and saved [2,4], scan becomes [1,3] and the merged
// list is [1,3,2,4]. When called from route, m_scanZaehlerBoxList is trimmed as well.
ZaehlerBoxList BleFunctions::combinedList(ZaehlerBoxList &scan, const ZaehlerBoxList &saved)
{
    for (const ZaehlerBoxEntry &savedEntry : saved)
        scan.removeIf([&savedEntry](const ZaehlerBoxEntry &entry) { return entry->nr == savedEntry->nr; });
    m_combinedZaehlerBoxList = scan + saved;
    // Called from route, this makes listsChanged fire twice for one answer.
    Q_EMIT listsChanged();
    return *m_combinedZaehlerBoxList;
}

QString BleFunctions::addWhiteList(const ZaehlerBoxList &list)
{
    QStringList numbers;
    // A saved entry without a number adds an empty field: saved 1, unsaved 2, saved with no
    // number, saved 4 gives "1,,4".
    for (const ZaehlerBoxEntry &entry : list)
        if (entry->saved)
            numbers.append(entry->nr.value_or(QString()));
    return numbers.join(u',');
}

void BleFunctions::appendToCombinedList(const ZaehlerBoxEntry &entry)
{
    // This is a no-op until route has built the merged list once.
    if (!m_combinedZaehlerBoxList)
        return;
    m_combinedZaehlerBoxList->append(entry);
    Q_EMIT listsChanged();
}

bool BleFunctions::addWaitingNumber(const QString &nr)
{
    if (!m_combinedZaehlerBoxList)
        return false;
    // An entry with no number never equals nr, because an empty optional compares unequal to any
    // QString.
    if (std::any_of(m_combinedZaehlerBoxList->cbegin(), m_combinedZaehlerBoxList->cend(),
                    [&nr](const ZaehlerBoxEntry &e) { return e->nr == nr; }))
        return false;
    auto entry = std::make_shared<ZaehlerBoxModel>();
    entry->nr = nr;
    entry->hersteller = QString();
    entry->typ = QStringLiteral("00");
    entry->hinweis = QString();
    entry->datum = QString();
    entry->saved = true;
    appendToCombinedList(entry);
    return true;
}

void BleFunctions::clearOutput()
{
    m_barcodeSet.clear();
    // The settings key is removed only while the settings store is open. The barcode set is
    // emptied either way.
    if (SharedPref::isOpen())
        SharedPref().removeValueSF(inputsCheckedKey);
}

void BleFunctions::setChartData1(std::optional<QList<HerstellerData>> rows)
{
    // Unlike setLoading, the chart setters emit even when the rows are unchanged.
    m_chartData1 = std::move(rows);
    Q_EMIT chartDataChanged();
}

void BleFunctions::setChartData2(std::optional<QList<TypData>> rows)
{
    m_chartData2 = std::move(rows);
    Q_EMIT chartDataChanged();
}

void BleFunctions::setLoading(bool loading)
{
    // Emits only on a real change, so repeated calls with the same value stay silent.
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}
