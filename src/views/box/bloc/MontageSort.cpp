/*
 * Orders the box list in three groups: unsaved, saved, then saved of typ "00". Inside a group the
 * order goes by number. It also picks a cellular-signal glyph for an RSSI value.
 */
#include "views/box/bloc/MontageSort.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// An absent typ counts as not "00", so such a saved entry falls in group 1.
int groupOf(const ZaehlerBoxModel &entry)
{
    if (!entry.saved)
        return 0;
    return entry.typ.value_or(QString()) == QLatin1String("00") ? 2 : 1;
}

// Integers first, by value; then the other numbers by text.
bool numberBefore(const ZaehlerBoxModel &a, const ZaehlerBoxModel &b)
{
    bool aIsInteger = false;
    bool bIsInteger = false;
    const qlonglong aValue = a.nr.value_or(QString()).toLongLong(&aIsInteger);
    const qlonglong bValue = b.nr.value_or(QString()).toLongLong(&bIsInteger);
    // A text that parses as an integer, such as "12", comes before one that does not, such as
    // "A7". An absent nr is empty text, which does not parse, so it sorts among the texts.
    if (aIsInteger != bIsInteger)
        return aIsInteger;
    if (aIsInteger)
        return aValue < bValue;
    return a.nr.value_or(QString()) < b.nr.value_or(QString());
}

} // namespace

void sortNewSavedScan(ZaehlerBoxList &list)
{
    // stable_sort keeps the incoming order of entries that compare equal, such as two with the
    // same number in one group.
    std::stable_sort(list.begin(), list.end(), [](const ZaehlerBoxEntry &a, const ZaehlerBoxEntry &b) {
        const int groupA = groupOf(*a);
        const int groupB = groupOf(*b);
        return groupA != groupB ? groupA < groupB : numberBefore(*a, *b);
    });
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
    // The absolute value is used, so -65 and 65 both give three bars (65 ≤ 70). A value of -90
    // gives two bars, and -111 passes every step and gives zero bars.
    const qint64 level = std::llabs(*rssi);
    for (const Step &step : steps) {
        if (level <= step.weakestLevel)
            return step.glyph;
    }
    return 0xf0a8; // signal_cellular_0_bar: weaker than -110 dBm
}
