#pragma once

#include <QString>

// What the upload screens tell from a file's name alone.
namespace filekind {

// The extension of a file name, from its last "." on (".csv"); "" when it has none.
QString extensionOf(const QString &fileName);
// The community Material Design icon of the extension, compared exactly (case
// included); 0 when the extension has no icon.
int iconFor(const QString &extension);
// Whether "*" followed by the name's extension is exactly the data point's filter.
bool fitsFilter(const QString &fileName, const QString &filter);

} // namespace filekind
