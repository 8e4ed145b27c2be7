#pragma once

#include "BoxSimulator.h"

#include <QCoreApplication>
#include <QTest>

// The main function of a test that talks to the simulated box: the environment
// that points Qt's Bluetooth at the private bus is set before the application object exists.
#define BOX_SIMULATOR_TEST_MAIN(TestObject)                                                                       \
    int main(int argc, char *argv[])                                                                              \
    {                                                                                                             \
        BoxSimulator::prepareEnvironment();                                                                       \
        QCoreApplication app(argc, argv);                                                                         \
        TestObject test;                                                                                          \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                   \
    }
