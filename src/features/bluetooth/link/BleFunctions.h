#pragma once

#include "features/bluetooth/link/BleCentral.h"
#include "features/bluetooth/link/BoxTimings.h"
#include "records/HerstellerData.h"
#include "records/ScanStatusModel.h"
#include "records/TypData.h"
#include "records/ZaehlerBoxModel.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <QCoroTask>

#include <exception>
#include <optional>

class BoxAnswerError;
class SerialRequestQueue;

// The box command protocol and the lists that hold the box's last answers. It
// holds no connection: each command is given the services just discovered on the
// connected box. One instance lives for the whole run.
class BleFunctions : public QObject
{
    Q_OBJECT
public:
    explicit BleFunctions(QObject *parent = nullptr);

    // Writes the command to the first matching characteristic and reads its
    // answer; nothing when the box offers no matching characteristic. An answer
    // that was interrupted, broken or not complete within the command's time
    // throws BoxAnswerError (or the decoder's JsonTypeError).
    // Commands from several screens take turns: each waits until the one before has its answer.
    QCoro::Task<std::optional<QString>> bleWriteReadLogic(BleCentral *central, int id, QString input,
                                                          QList<BleService> services);
    // Writes the chunks, then after a pause the end mark "#". A failed write ends the writing and is printed.
    QCoro::Task<> bluetoothContinousWrite(BleCentral *central, BleCharacteristic characteristic, QStringList chunks);
    // Reads and routes the answer to `id` until `deadline`. A read that failed
    // before the box gave any of its answer is tried again, at most `readAttempts`
    // times in all; any other failure ends the command: the box has moved on, and
    // reading again could only fetch the rest of the same answer.
    QCoro::Task<QString> bluetoothContinousRead(BleCentral *central, BleCharacteristic characteristic, int id,
                                                QDeadlineTimer deadline);

    // The scan entries whose number is not on the saved list (removed from `scan` in place), then the saved list.
    ZaehlerBoxList combinedList(ZaehlerBoxList &scan, const ZaehlerBoxList &saved);
    // The numbers of the saved entries, comma-joined in list order.
    static QString addWhiteList(const ZaehlerBoxList &list);
    // Empties the scanned codes and removes "inputsChecked" from the settings.
    void clearOutput();

    // The box's last answers; absent until the first answer of their command.
    const QByteArray &response() const { return m_response; }
    const std::optional<ZaehlerBoxList> &scanZaehlerBoxList() const { return m_scanZaehlerBoxList; }
    const std::optional<ZaehlerBoxList> &zaehlerListeLangBoxList() const { return m_zaehlerListeLangBoxList; }
    const std::optional<ZaehlerBoxList> &combinedZaehlerBoxList() const { return m_combinedZaehlerBoxList; }
    // The device screen appends numbers that the installer adds.
    void appendToCombinedList(const ZaehlerBoxEntry &entry);
    // Appends a saved entry of type "00" (waiting) for a number the installer added;
    // false while there is no merged list or when the number is on it already.
    bool addWaitingNumber(const QString &nr);
    const std::optional<QList<ScanStatusModel>> &statusZaehlerList() const { return m_statusZaehlerList; }
    const std::optional<QList<HerstellerData>> &statusHerstellerList() const { return m_statusHerstellerList; }

    // What the dashboard's charts show.
    const std::optional<QList<HerstellerData>> &chartData1() const { return m_chartData1; }
    void setChartData1(std::optional<QList<HerstellerData>> rows);
    const std::optional<QList<TypData>> &chartData2() const { return m_chartData2; }
    void setChartData2(std::optional<QList<TypData>> rows);

    bool isLoading() const { return m_isLoading; }
    void setLoading(bool loading);
    QSet<QString> &barcodeSet() { return m_barcodeSet; }

    void setTimings(const BoxTimings &timings) { m_timings = timings; }
    const BoxTimings &timings() const { return m_timings; }

Q_SIGNALS:
    void listsChanged();
    void chartDataChanged();
    void isLoadingChanged();

private:
    QCoro::Task<> exchangeNow(QPointer<BleCentral> central, int id, QString input, QList<BleService> services,
                              std::optional<QString> *answer, std::exception_ptr *failure);
    QCoro::Task<std::optional<QString>> writeAndRead(BleCentral *central, int id, QString input,
                                                     QList<BleService> services);
    // `taken` turns true once the box has given a value other than "not ready".
    QCoro::Task<QString> readAnswer(BleCentral *central, BleCharacteristic characteristic, QDeadlineTimer deadline,
                                    bool *taken);
    QCoro::Task<QString> readSingleValue(BleCentral *central, BleCharacteristic characteristic, bool *taken);
    void route(int id, const QString &answer);
    BoxAnswerError commandTimeOut() const;

    SerialRequestQueue *m_exchanges;
    BoxTimings m_timings;
    QByteArray m_response;
    std::optional<ZaehlerBoxList> m_scanZaehlerBoxList;
    std::optional<ZaehlerBoxList> m_zaehlerListeLangBoxList;
    std::optional<ZaehlerBoxList> m_combinedZaehlerBoxList;
    std::optional<QList<ScanStatusModel>> m_statusZaehlerList;
    std::optional<QList<HerstellerData>> m_statusHerstellerList;
    std::optional<QList<HerstellerData>> m_chartData1;
    std::optional<QList<TypData>> m_chartData2;
    bool m_isLoading = false;
    QSet<QString> m_barcodeSet;
};
