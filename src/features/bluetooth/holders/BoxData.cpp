/*
 * Wraps BleFunctions for QML. Loading and chart signals pass straight through, and each
 * listsChanged from the functions refills the three list models before this object emits its own.
 * The chart getters turn the functions' row lists into lists of maps, and the installation-list
 * actions push one list into the HinweisCubit found through the running app's registry.
 */
#include "features/bluetooth/holders/BoxData.h"

#include "features/bluetooth/holders/BluetoothHolders.h"
#include "features/bluetooth/holders/HinweisCubit.h"
#include "features/bluetooth/link/BleFunctions.h"
#include "features/bluetooth/link/BoxFraming.h"
#include "features/bluetooth/link/ZaehlerBoxListModel.h"

// The three models are children of this object, so they live exactly as long as it does.
BoxData::BoxData(BleFunctions *functions, QObject *parent)
    : QObject(parent), m_functions(functions), m_scanList(new ZaehlerBoxListModel(this)),
      m_savedList(new ZaehlerBoxListModel(this)), m_combinedList(new ZaehlerBoxListModel(this))
{
    connect(functions, &BleFunctions::isLoadingChanged, this, &BoxData::isLoadingChanged);
    connect(functions, &BleFunctions::chartDataChanged, this, &BoxData::chartDataChanged);
    connect(functions, &BleFunctions::listsChanged, this, &BoxData::refillLists);
    // Filled once here so that the models hold entries before the first change signal.
    refillLists();
}

void BoxData::refillLists()
{
    // An absent list shows as an empty model; hasScanList and its siblings tell empty from absent.
    const ZaehlerBoxList none;
    m_scanList->setEntries(m_functions->scanZaehlerBoxList().value_or(none));
    m_savedList->setEntries(m_functions->zaehlerListeLangBoxList().value_or(none));
    m_combinedList->setEntries(m_functions->combinedZaehlerBoxList().value_or(none));
    Q_EMIT listsChanged();
}

bool BoxData::isLoading() const
{
    return m_functions->isLoading();
}

void BoxData::setLoading(bool loading)
{
    m_functions->setLoading(loading);
}

QVariant BoxData::chartData1() const
{
    // An invalid QVariant reaches QML as null, not an empty list, while there is no chart.
    if (!m_functions->chartData1())
        return {};
    QVariantList rows;
    for (const HerstellerData &row : *m_functions->chartData1())
        rows.append(QVariantMap{{QStringLiteral("label"), row.hersteller}, {QStringLiteral("anzahl"), row.anzahl}});
    return rows;
}

QVariant BoxData::chartData2() const
{
    if (!m_functions->chartData2())
        return {};
    QVariantList rows;
    for (const TypData &row : *m_functions->chartData2())
        rows.append(QVariantMap{{QStringLiteral("label"), row.typ},
                                {QStringLiteral("anzahl"), row.anzahl},
                                {QStringLiteral("color"), row.color}});
    return rows;
}

bool BoxData::hasScanList() const
{
    return m_functions->scanZaehlerBoxList().has_value();
}

bool BoxData::hasSavedList() const
{
    return m_functions->zaehlerListeLangBoxList().has_value();
}

bool BoxData::hasCombinedList() const
{
    return m_functions->combinedZaehlerBoxList().has_value();
}

void BoxData::showManufacturerCounts()
{
    m_functions->setChartData1(m_functions->statusHerstellerList());
}

void BoxData::showTypeCounts()
{
    // Manufacturer counts are taken as they are; type counts first go through getZaehlerTyp.
    m_functions->setChartData2(getZaehlerTyp(m_functions->statusZaehlerList()));
}

QString BoxData::whiteList() const
{
    // With no merged list the whitelist is built from an empty list.
    return BleFunctions::addWhiteList(m_functions->combinedZaehlerBoxList().value_or(ZaehlerBoxList{}));
}

bool BoxData::addNumber(const QString &nr)
{
    return m_functions->addWaitingNumber(nr);
}

void BoxData::showCombinedInMontageList()
{
    // The holder is looked up in the running app's registry, not in the one this object was built
    // from.
    bluetoothRegistry()->get<HinweisCubit>()->updateMontageList(
        m_functions->combinedZaehlerBoxList().value_or(ZaehlerBoxList{}));
}

void BoxData::showScanInMontageList()
{
    bluetoothRegistry()->get<HinweisCubit>()->updateMontageList(
        m_functions->scanZaehlerBoxList().value_or(ZaehlerBoxList{}));
}

QString BoxData::removeLeadingZeros(const QString &text) const
{
    // The leading :: reaches the free function, which this member's name would otherwise hide.
    return ::removeLeadingZeros(text);
}
