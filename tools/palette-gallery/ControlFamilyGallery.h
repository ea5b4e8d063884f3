#pragma once
// The sheets of the control families outside the palettes: the canvas selection view of the
// canvas-jump picker, the small form controls, the scale and ruler-units controls, and the
// image-filter controls.

#include <QtCore/QDir>

bool renderSelectionViewSheets(const QDir &folder);
bool renderSmallControlSheets(const QDir &folder);
bool renderScaleControlSheets(const QDir &folder);
bool renderImageFilterControlSheets(const QDir &folder);
