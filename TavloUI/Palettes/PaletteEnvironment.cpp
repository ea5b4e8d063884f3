#include "PaletteEnvironment.h"

PaletteWindowControllerInterface::~PaletteWindowControllerInterface() = default;
