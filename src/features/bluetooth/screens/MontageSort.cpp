#include "features/bluetooth/screens/MontageSort.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

int groupOf(const ZaehlerBoxModel &entry)
{
    if (!entry.saved)
        return 0;
    return entry.typ.value_or(QString()) == QLatin1String("00") ? 2 : 1;
}

// What an entry is sorted by, read once per entry: a list of thousands of meters is
// compared many times more often than it has entries.
struct SortKey {
    int group;
    bool isInteger;
    qlonglong integer;
    QString number;
};

SortKey sortKeyOf(const ZaehlerBoxModel &entry)
{
    SortKey key{groupOf(entry), false, 0, entry.nr.value_or(QString())};
    key.integer = key.number.toLongLong(&key.isInteger);
    return key;
}

// By group; in a group integers first, by value; then the other numbers by text.
bool sortsBefore(const SortKey &a, const SortKey &b)
{
    if (a.group != b.group)
        return a.group < b.group;
    if (a.isInteger != b.isInteger)
        return a.isInteger;
    if (a.isInteger)
        return a.integer < b.integer;
    return a.number < b.number;
}

} // namespace

void sortNewSavedScan(ZaehlerBoxList &list)
{
    std::vector<std::pair<SortKey, ZaehlerBoxEntry>> keyed;
    keyed.reserve(list.size());
    for (const ZaehlerBoxEntry &entry : std::as_const(list))
        keyed.emplace_back(sortKeyOf(*entry), entry);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return sortsBefore(a.first, b.first); });
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i] = std::move(keyed[std::size_t(i)].second);
}

int signalGlyph(std::optional<qint64> rssi)
{
    if (!rssi)
        return 0xe1d0; // signal_cellular_off
    // Levels in dBm: nearer zero is stronger.
    struct Step {
        qint64 weakestLevel;
        int glyph;
    };
    static constexpr std::array<Step, 4> steps{{
        {50, 0xe1c8},  // signal_cellular_4_bar: -50 dBm or stronger
        {70, 0xe202},  // signal_cellular_alt (three bars)
        {90, 0xebe3},  // signal_cellular_alt_2_bar
        {110, 0xebdf}, // signal_cellular_alt_1_bar
    }};
    const qint64 level = std::llabs(*rssi);
    for (const Step &step : steps) {
        if (level <= step.weakestLevel)
            return step.glyph;
    }
    return 0xf0a8; // signal_cellular_0_bar: weaker than -110 dBm
}
