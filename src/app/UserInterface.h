#pragma once

class QQmlEngine;

// Prepares Qt Quick and `engine` for the app's interface: the Material style, German
// number and date formats as the default locale, and the import path of the app's
// QML module. Call before the engine loads anything.
void prepareUserInterface(QQmlEngine &engine);
