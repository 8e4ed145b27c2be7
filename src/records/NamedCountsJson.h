#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A JSON object of names and whole numbers ({"Qundis":7,"Techem":2}), read in one
// pass, in the order of the text; a repeated name keeps its first place and takes
// its last count, as the general decoder does. Nothing when the text is anything
// else: an escape in a name, a count with a fraction or exponent, another kind of
// value, or text that is not JSON; the general decoder then decides.
using NamedCounts = QList<std::pair<QString, qint64>>;
std::optional<NamedCounts> readNamedCounts(QByteArrayView text);
