#include "widgets/SearchFieldState.h"

#include "utilities/Messages.h"
#include "utilities/SharedPref.h"

void SearchFieldState::validateSearchField(const QString &text)
{
    if (text.size() == 1 || text.size() == 2)
        showInfoToast(QStringLiteral("Bitte mindestens drei Zeichen in das Suchfeld eingeben."));
}

bool SearchFieldState::storeSearchText(const QString &key, const QString &text)
{
    // QML hands an empty text over as a null one; the store keeps an empty text.
    return SharedPref().addStringValueToSF(key, text.isNull() ? QStringLiteral("") : text);
}
