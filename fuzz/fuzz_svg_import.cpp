// fuzz-links: TavloShapes
// fuzz-sources: TavloShapes/Import/SVG/SVGImporter.cpp TavloShapes/Import/SVG/SVGPathData.cpp TavloShapes/Import/SVG/SVGSelector.cpp TavloShapes/Import/SVG/SVGStyleSheet.cpp
// Feeds arbitrary bytes to the SVG importer on a fresh canvas, and the same bytes to the
// path, transform and length parsers on their own. A refusal must say why; an import must
// stay within the graphic limit and give graphics with finite bounds.

#include "GuiFuzzing.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Import/SVG/SVGImporter.h>
#include <TavloShapes/Import/SVG/SVGPathData.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startGuiFuzzing(argc, argv);
    // Every skipped element is logged; the log would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

namespace {

int countAll(const GraphicList &graphics)
{
    int count = 0;
    for (const GraphicPtr &graphic : graphics) {
        const QRectF bounds = graphic->geometricBounds();
        if (!std::isfinite(bounds.x()) || !std::isfinite(bounds.y()) || !std::isfinite(bounds.width())
            || !std::isfinite(bounds.height()))
            __builtin_trap();
        ++count;
        if (auto group = std::dynamic_pointer_cast<Group>(graphic))
            count += countAll(group->graphics());
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(input);
    SVGPathData::parsePath(text);
    SVGPathData::parseTransform(text);
    SVGPathData::parseLength(text, 0.0, 100.0);

    VTPortfolio portfolio;
    UndoManager undo;
    portfolio.setUndoManager(&undo);
    VTModel *canvas = nullptr;
    VFWithoutUndo(&undo, [&] { canvas = portfolio.addModel(); });
    SVGImporter importer(canvas, true);
    if (!importer.importSVGData(input)) {
        if (importer.errorString().isEmpty() || !importer.importedGraphics().empty())
            __builtin_trap(); // a refusal always says why, and gives nothing
        return 0;
    }
    if (countAll(importer.importedGraphics()) > 2 * SVGImporter::MaximumGraphics)
        __builtin_trap();
    return 0;
}
