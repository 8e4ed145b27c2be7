/*
 * Hands the command line to startUp and returns its exit code.
 */
#include "app/StartUp.h"

int main(int argc, char *argv[])
{
    return startUp(argc, argv);
}
