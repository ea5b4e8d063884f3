/*
 * Exits with the PNG command's status; its messages go to stderr.
 */
#include "PictureCommands.h"

int main(int argc, char **argv)
{
    return PictureCommands::thumbnailerMain(argc, argv);
}
