#pragma once

#include "BoxSimulator.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

// The main function of a test that talks to the simulated box: the environment
// that points Qt's Bluetooth at the private bus is set before the application
// object (of type App) exists.
#define BOX_SIMULATOR_TEST_MAIN_WITH(App, TestObject)                                                                  \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        BoxSimulator::prepareEnvironment();                                                                            \
        App app(argc, argv);                                                                                           \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

#define BOX_SIMULATOR_TEST_MAIN(TestObject) BOX_SIMULATOR_TEST_MAIN_WITH(QCoreApplication, TestObject)
// For a test that draws QML (UiHarness).
#define BOX_SIMULATOR_GUI_TEST_MAIN(TestObject) BOX_SIMULATOR_TEST_MAIN_WITH(QGuiApplication, TestObject)
