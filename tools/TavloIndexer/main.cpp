#include "TavloIndexer.h"

int main(int argc, char **argv)
{
    return tavloIndexerMain(argc, argv);
}
