/*
 * Connects the application's outliner paste to the XML converter and the shape builder. A document
 * that cannot be read becomes an empty optional, which the importer in turn answers with no
 * graphics.
 */
#include "OutlinerPasteboardServices.h"

#include "VTOutlinerXMLConverter.h"

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(outlinerPaste, "vantatavlo.outliner.paste", QtWarningMsg)
} // namespace

std::optional<PlistDictionary> OutlinerPasteboardConverter::loadXMLFromFileWrapper(const OutlinerPasteboard::FileWrapper &wrapper)
{
    VTOutlinerXMLConverter converter;
    Error error;
    std::optional<PlistDictionary> outline = converter.loadXMLFromFileWrapper(wrapper, &error);
    // The category starts at warning level, so this reason appears only when debug output is
    // enabled for it.
    if (!outline)
        qCDebug(outlinerPaste).noquote() << QStringLiteral("outliner paste: %1").arg(error.toString());
    return outline;
}

GraphicList OutlinerPasteboardImporter::loadOutlineDictionary(const std::optional<PlistDictionary> &dictionary)
{
    if (!dictionary || !m_builder.model())
        return {};
    return m_builder.loadOutlineDictionary(*dictionary);
}
