#pragma once
// The two commands over DocumentPictures. Each answers 0, or 1 after one line on `err`
// (2 for wrong arguments), and writes its output file atomically: a reader of OUTPUT sees
// the old file or the complete new one, and a failure leaves no partial file.
//
//   vantatavlo-thumbnailer -s SIZE INPUT OUTPUT   (PNG, the desktop thumbnailer convention)
//   vantatavlo-previewer INPUT OUTPUT             (PDF, one page per canvas)
//
// Both run without a display: unless the caller chose a platform, they use the offscreen one.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdio>

class Error;

namespace PictureCommands {

/// Chooses Qt's offscreen platform when QT_QPA_PLATFORM is unset or empty; call it before
/// the QGuiApplication is made.
void useOffscreenPlatformUnlessChosen();

/// Writes `data` to `path` through a temporary file in the same folder renamed over it.
bool writeFileAtomically(const QString &path, const QByteArray &data, Error *error);

int thumbnailerMain(int argc, char **argv, FILE *err = stderr);
int previewerMain(int argc, char **argv, FILE *err = stderr);

} // namespace PictureCommands
