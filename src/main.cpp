#include "app/StartUp.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(TessariaPlugin)

int main(int argc, char *argv[])
{
    return startUp(argc, argv);
}
