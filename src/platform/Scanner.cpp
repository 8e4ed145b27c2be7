#include "platform/Scanner.h"

#include "platform/CameraScanner.h"

namespace {
Scanner *chosen = nullptr;
}

Scanner &Scanner::current()
{
    return chosen ? *chosen : CameraScanner::instance();
}

void Scanner::setCurrent(Scanner *scanner)
{
    chosen = scanner;
}
