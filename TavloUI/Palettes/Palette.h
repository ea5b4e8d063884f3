#pragma once
// One placed palette: a palette kind with what belongs to this placement (its identity, the
// display mode the user chose, whether it is hidden, the stencil file of a single-stencil palette
// and whether it takes the spare height of its column). Shared by reference between its group,
// drag payloads and popovers; observers hear of every change of a stored field.

#include "DisplayMode.h"
#include "PaletteObservable.h"
#include "PaletteType.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QList>
#include <QtCore/QSizeF>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

#include <memory>
#include <optional>

class QJsonValue;
class QWidget;
struct PaletteEnvironment;

class TAVLOUI_EXPORT Palette : public PaletteObservable
{
public:
    explicit Palette(PaletteType type);
    Palette(PaletteType type, DisplayMode mode, bool hidden);
    /// A single-stencil palette (kind stencilURL) showing the stencil file `stencilURL`.
    Palette(const QUrl &stencilURL, DisplayMode mode);

    static std::shared_ptr<Palette> make(PaletteType type) { return std::make_shared<Palette>(type); }

    const QUuid &id() const { return m_id; }
    void setId(const QUuid &id) { store(m_id, id); }
    PaletteType type() const { return m_type; }
    DisplayMode userDisplayMode() const { return m_userDisplayMode; }
    /// Stores the mode; a canvas palette takes the spare height exactly in the full mode.
    void setUserDisplayMode(DisplayMode mode);
    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden) { store(m_hidden, hidden); }
    /// The stencil file of a single-stencil palette; empty for none.
    const QUrl &stencilURL() const { return m_stencilURL; }
    void setStencilURL(const QUrl &url) { store(m_stencilURL, url); }
    bool flexibleHeight() const { return m_flexibleHeight; }
    void setFlexibleHeight(bool flexible) { store(m_flexibleHeight, flexible); }

    /// The stencil file's name without extension for a single-stencil palette with a file;
    /// otherwise the kind's title.
    QString title() const;
    /// "PalettePopover." + title + ".size": where the popovers keep the size the user gave.
    QString popoverSizeKey() const;
    /// The saved popover size: a text of two decimal numbers joined by one blank; none otherwise.
    std::optional<QSizeF> savedPopoverSize() const;
    /// The text the popovers store under popoverSizeKey() for `size` ("320.0 480.0").
    static QString popoverSizeText(const QSizeF &size);
    static std::optional<QSizeF> parsePopoverSize(const QString &text);

    /// The inspector view of this palette for its window (its kind chooses the view).
    QWidget *contentView(const PaletteEnvironment &environment) const;

    /// Equal when id, hidden flag and kind are equal; display mode and stencil file do not count.
    bool operator==(const Palette &other) const
    {
        return m_id == other.m_id && m_hidden == other.m_hidden && m_type == other.m_type;
    }

    /// The palette's JSON object: "id", "type", "userDisplayMode", "hidden" and, for a palette
    /// with a stencil file, "stencilURL" (the file URL as data).
    QByteArray toJson() const;
    /// Reads a palette object; throws PaletteDecodeError. A stencil file that no longer exists
    /// reads as none.
    static std::shared_ptr<Palette> fromJson(const QJsonValue &value);

private:
    void deriveFlexibleHeight();

    QUuid m_id = QUuid::createUuid();
    PaletteType m_type;
    DisplayMode m_userDisplayMode = DisplayMode::full;
    bool m_hidden = false;
    QUrl m_stencilURL;
    bool m_flexibleHeight = false;
};

using PalettePtr = std::shared_ptr<Palette>;
using PaletteList = QList<PalettePtr>;

/// Palette equality through the pointers (null equals only null).
TAVLOUI_EXPORT bool samePalette(const PalettePtr &a, const PalettePtr &b);
/// Same length and pairwise equal palettes.
TAVLOUI_EXPORT bool samePalettes(const PaletteList &a, const PaletteList &b);
/// "[fill 1A2B…, stroke …]" for log messages.
TAVLOUI_EXPORT QString describePalettes(const PaletteList &palettes);
