/*
 * Defines the interface's virtual destructor out of line, in this source.
 */
#include "VTTextEditorInterface.h"

VTTextEditorInterface::~VTTextEditorInterface() = default;
