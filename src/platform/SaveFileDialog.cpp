/*
 * Picks the test-set dialog first, then the window's. With neither set, current() returns null,
 * which callers must handle.
 */
#include "platform/SaveFileDialog.h"

namespace {
SaveFileDialog *chosen = nullptr;
SaveFileDialog *windowDialog = nullptr;
} // namespace

SaveFileDialog *SaveFileDialog::current()
{
    return chosen ? chosen : windowDialog;
}

void SaveFileDialog::setCurrent(SaveFileDialog *dialog)
{
    chosen = dialog;
}

void SaveFileDialog::setWindowDialog(SaveFileDialog *dialog)
{
    windowDialog = dialog;
}
