/*
 * Connects the platform save dialog to QML. ask() stores the callback and emits asked for the QML
 * dialog, which then calls answer() or cancel(). finish() hands the path to the stored callback at
 * most once; an empty path means cancelled.
 */
#include "widgets/SaveFileDialogRequests.h"

#include <QQmlEngine>

SaveFileDialogRequests *SaveFileDialogRequests::create(QQmlEngine *, QJSEngine *)
{
    // Made once for the process and owned by C++, so no QML engine deletes it. It registers itself
    // as the window's dialog when it is made.
    static SaveFileDialogRequests *instance = [] {
        auto *made = new SaveFileDialogRequests(nullptr);
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
        SaveFileDialog::setWindowDialog(made);
        return made;
    }();
    return instance;
}

void SaveFileDialogRequests::ask(const QString &suggestedName, const QString &folder, Answer answer)
{
    finish({}); // an earlier question left open counts as cancelled
    m_pending = std::move(answer);
    Q_EMIT asked(suggestedName, QUrl::fromLocalFile(folder));
}

void SaveFileDialogRequests::answer(const QUrl &file)
{
    finish(file.toLocalFile());
}

void SaveFileDialogRequests::cancel()
{
    finish({});
}

void SaveFileDialogRequests::finish(const QString &path)
{
    // Moves the callback out and clears the member before calling it. A callback that asks again
    // then keeps its new question, and a second finish finds nothing to call.
    Answer pending = std::move(m_pending);
    m_pending = nullptr;
    if (pending)
        pending(path);
}
