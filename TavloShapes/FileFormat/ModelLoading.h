#pragma once
// Reads a canvas from its property list a part at a time, for a thread that must not be held
// long (the main thread while a person types): first the canvas's own settings and its layers,
// then its graphics, a few between two looks at the deadline, each placed on its layer as it is
// made, and last what joins them (connections, shared layers, theme). Run to its end at once,
// it is ModelCoding::loadPropertyListRepresentation, which then builds a long graphics list on
// several threads; a canvas read a part at a time equals the one read at once.
//
// The canvas, the property list and the context must outlive the loading and stay unchanged
// until it is done; nothing else may change the canvas meanwhile.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QDeadlineTimer>

#include <memory>
#include <vector>

class PropertyListImportContext;
class VTLayer;
class VTModel;

class TAVLOSHAPES_EXPORT ModelLoading
{
public:
    /// `model` is a new canvas with no layers, already given its portfolio, not yet inserted.
    ModelLoading(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context);
    ~ModelLoading();
    ModelLoading(const ModelLoading &) = delete;
    ModelLoading &operator=(const ModelLoading &) = delete;

    /// Reads on until the canvas is read or `deadline` has passed (at least one graphic is read
    /// each time); answers whether the canvas is read. A deadline that never passes reads the
    /// rest at once, a long graphics list on several threads.
    bool advance(const QDeadlineTimer &deadline);
    bool isDone() const { return m_step == Step::done; }
    /// Once done: false with `error` set when nothing usable could be read (the canvas is then
    /// left as far as it was read); problems that lost a part of it are the context's warnings.
    bool succeeded(Error *error = nullptr) const;

private:
    enum class Step { settings, graphics, joining, done };
    void readSettings();
    /// Reads every graphic left at once, on as many threads as the list is worth.
    void readRemainingGraphics();
    /// Puts `graphic` on the layer its entry of the graphics list names by `layerIndex`.
    void place(const GraphicPtr &graphic, qint64 layerIndex);
    void join();
    void fail(Error error);

    VTModel &m_model;
    const PlistDictionary &m_plist;
    PropertyListImportContext &m_context;
    Step m_step = Step::settings;
    std::vector<std::shared_ptr<VTLayer>> m_layers;
    size_t m_next = 0; ///< the next entry of the graphics list
    bool m_misplaced = false;
    Error m_error;
};
