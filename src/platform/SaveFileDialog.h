#pragma once

#include <QString>

#include <functional>

// Asks the user where to save a file (desktops). The window's dialog is installed by the
// screen that shows it; tests set a fake in its place.
class SaveFileDialog
{
public:
    // The chosen local path; empty when the user cancelled.
    using Answer = std::function<void(const QString &path)>;

    virtual ~SaveFileDialog() = default;

    // Offers `suggestedName` in `folder`; `answer` is called once, later or at once.
    virtual void ask(const QString &suggestedName, const QString &folder, Answer answer) = 0;

    // The dialog in use: the one a test set, else the window's; null when there is none.
    static SaveFileDialog *current();
    // Replaces the dialog in use (nullptr restores the window's); it must outlive its use.
    static void setCurrent(SaveFileDialog *dialog);
    static void setWindowDialog(SaveFileDialog *dialog);
};
