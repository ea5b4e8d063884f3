#include "TavloFile.h"

int main(int argc, char **argv)
{
    return tavloFileMain(argc, argv);
}
