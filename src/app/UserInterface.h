#pragma once

// Prepares Qt Quick for the app's interface: the Material style, German number and
// date formats as the default locale, and the icon fonts. Call before the QML engine is made.
void prepareUserInterface();
