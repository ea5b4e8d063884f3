// The process entry point: everything happens in the explicit start-up sequence.
#include "Shell/StartupSequence.h"

int main(int argc, char **argv)
{
    return StartupSequence::run(argc, argv);
}
