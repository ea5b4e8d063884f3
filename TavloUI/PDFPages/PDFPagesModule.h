#pragma once
// The table of functions the poppler module (libTavloPDFPages.so) gives TavloUI's PDFPages:
// both sides are built together, so C++ types cross it; the version guards against a stale
// module beside a newer library.

#include <QtCore/QByteArray>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>

namespace PDFPagesModule {

inline constexpr int Version = 1;
inline constexpr const char *FileName = "libTavloPDFPages.so";
inline constexpr const char *EntryName = "vt_pdf_pages_functions";

struct Functions
{
    int version;
    QImage (*firstPage)(const QString &path, const QByteArray &data,
                        const std::function<double(const QSizeF &points)> &pixelsPerPoint);
    bool (*postScript)(const QByteArray &pdf, QByteArray *postScript, QString *reason);
};

} // namespace PDFPagesModule
