#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

// One name of a count answer, as UTF-8 bytes inside the answer's text, and its count.
struct NamedCount {
    QByteArrayView name;
    bool ascii = true; // the name's bytes are all below 0x80
    qint64 count = 0;
};

// A JSON object of names and whole numbers ({"Qundis":7,"Techem":2}), read in one
// pass, in the order of the text; a repeated name keeps its first place and takes
// its last count, as the general decoder does. The names point into `text`. Nothing
// when the text is anything else: an escape in a name, a count with a fraction or
// exponent, another kind of value, or text that is not JSON; the general decoder
// then decides.
std::optional<QList<NamedCount>> readNamedCounts(QByteArrayView text);
