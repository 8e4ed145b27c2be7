#pragma once

#include "platform/SaveFileDialog.h"

#include <QStringList>

// For tests: records the names it is asked to save and answers `path` at once
// (empty: the user cancelled).
class FakeSaveFileDialog : public SaveFileDialog
{
public:
    void ask(const QString &suggestedName, const QString &folder, Answer answer) override
    {
        asked.append(suggestedName);
        folders.append(folder);
        answer(path);
    }

    QString path;
    QStringList asked;
    QStringList folders;
};
