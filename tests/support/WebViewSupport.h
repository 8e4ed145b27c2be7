#pragma once

#include <QCoreApplication>

#include <unistd.h>

// For a test's static initMain(), before the application object exists: lets the
// statistics page make its web view as the app does at start-up. Qt WebEngine (under
// Qt WebView) also refuses its sandbox to root, as CI runs.
inline void prepareWebView()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
