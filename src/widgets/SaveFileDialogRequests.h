#pragma once

#include "platform/SaveFileDialog.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The window's save dialog: hands each question to the QML dialog of SaveFileDialogHost
// and its answer back. Made once, when QML first uses it, it becomes the window's dialog.
class SaveFileDialogRequests : public QObject, public SaveFileDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static SaveFileDialogRequests *create(QQmlEngine *, QJSEngine *);

    void ask(const QString &suggestedName, const QString &folder, Answer answer) override;
    // The user chose `file`.
    Q_INVOKABLE void answer(const QUrl &file);
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void asked(const QString &suggestedName, const QUrl &folder);

private:
    explicit SaveFileDialogRequests(QObject *parent) : QObject(parent) {}
    void finish(const QString &path);

    Answer m_pending;
};
