#pragma once
// A PDF's outline (its bookmarks): one item per page, in page order, each showing the top
// left corner of its page.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <optional>

namespace PDFOutline {

/// `pdf` with an outline of one item per title (item k goes to page k); titles beyond the
/// page count are dropped. None (with the error) when the PDF cannot be read.
TAVLOUI_EXPORT std::optional<QByteArray> withPageOutline(const QByteArray &pdf, const QStringList &titles,
                                                         Error *error = nullptr);

} // namespace PDFOutline
