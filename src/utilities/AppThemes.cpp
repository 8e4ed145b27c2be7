#include "utilities/AppThemes.h"

namespace AppThemes {

Brightness appThemeData(AppTheme theme)
{
    return theme == AppTheme::lightTheme ? Brightness::Light : Brightness::Dark;
}

} // namespace AppThemes
