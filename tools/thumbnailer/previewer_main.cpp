/*
 * Hands the process arguments to the PDF command, reporting on stderr.
 */
#include "PictureCommands.h"

int main(int argc, char **argv)
{
    return PictureCommands::previewerMain(argc, argv);
}
