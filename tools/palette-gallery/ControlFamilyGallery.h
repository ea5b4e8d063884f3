#pragma once
// The sheets of the control families outside the palettes: the canvas selection view of the
// canvas-jump picker, the small form controls, and the image-filter controls.

#include <QtCore/QDir>

bool renderSelectionViewSheets(const QDir &folder);
bool renderSmallControlSheets(const QDir &folder);
bool renderImageFilterControlSheets(const QDir &folder);
