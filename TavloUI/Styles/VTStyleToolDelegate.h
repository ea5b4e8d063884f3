#pragma once
// What the style widget needs of the document window's controller: the serialised form of a
// dragged style, and the current tool and its prototype graphic. The window controller
// implements it; tests use a small stand-in.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>

#include <optional>

class VTModel;

class TAVLOUI_EXPORT VTStyleToolDelegate
{
public:
    virtual ~VTStyleToolDelegate();
    /// The style property list as a binary property list, or none when it cannot be written.
    virtual std::optional<QByteArray> dataForStyle(const PlistDictionary &style) = 0;
    /// The tool type of the current tool, 0 when there is none.
    virtual int currentToolType() const = 0;
    /// Whether the tool of that type is inspecting its prototype graphic.
    virtual bool isInspectingTool(int toolType) const = 0;
    /// That tool's prototype graphic for `canvas`, or null.
    virtual GraphicPtr prototypeFor(int toolType, VTModel *canvas) const = 0;
};

/// Implemented by a view that supplies the graphics whose styles the style widget shows
/// while it, or a view inside it, has the keyboard focus of its window.
class TAVLOUI_EXPORT VTStyleWidgetDataSource
{
public:
    virtual ~VTStyleWidgetDataSource();
    virtual GraphicList selectedGraphics() const = 0;
};
