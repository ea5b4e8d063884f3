#pragma once
// The "Set Image" file dialog of the image palettes: one picture file, and below the files the
// choice to embed the picture in the document or link to the file. It is window-modal and
// answers through a callback; a file the document cannot use is reported in a message of the
// same window.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace ImageChooser {

/// Shows the dialog on `parent`'s window; `chosen` hears the file and whether to link it.
TAVLOUI_EXPORT void run(QWidget *parent, std::function<void(const QString &path, bool link)> chosen);
/// Tells that a chosen file was not used, and why.
TAVLOUI_EXPORT void reportRefusal(QWidget *parent, const QString &message);

} // namespace ImageChooser
