/*
 * Gives the abstract canvas interface its virtual destructor, defined out of line.
 */
#include "CanvasInterface.h"

CanvasInterface::~CanvasInterface() = default;
