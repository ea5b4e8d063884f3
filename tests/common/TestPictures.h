#pragma once

// Pictures of what a test showed, for a person to look at. They are written only when
// VT_SCREENSHOT_DIR names a folder, and only there: a test run leaves no pictures behind.

#include <QtCore/QDir>
#include <QtCore/QString>

namespace TestPictures {

/// The folder pictures go to, or empty when none are wanted.
inline QString folder()
{
    return qEnvironmentVariable("VT_SCREENSHOT_DIR");
}

/// Saves \a picture (a QImage or QPixmap) as \a name in the pictures folder, if there is one.
template <typename Picture>
void save(const Picture &picture, const QString &name)
{
    const QString into = folder();
    if (into.isEmpty())
        return;
    QDir().mkpath(into);
    picture.save(QDir(into).filePath(name));
}

} // namespace TestPictures
