#include <QtQml/qqmlextensionplugin.h>

// Makes the app's QML module available to every test that links the test support.
Q_IMPORT_QML_PLUGIN(TessariaPlugin)
