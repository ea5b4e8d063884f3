/*
 * Each setter ignores a value equal to the current one, stores a new one, registers an undo entry
 * that calls the same setter with the old value, and ends in didChange(). didChange() passes the
 * key to settingDidChange(), then posts the notification through the canvas's portfolio or the
 * default centre, then runs the after-change operation. copyFrom() goes through the setters, so it
 * leaves the same trail.
 */
#include "CanvasAppearanceSettings.h"

#include "FillStyleElement.h"

#include <TavloShapes/Graphics/VTMagnetSet.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/NotificationCenter.h>

namespace {
constexpr const char *DefaultMagnetSetKey = "defaultMagnetSet";
constexpr const char *CanvasFillKey = "canvasFill";
constexpr const char *PrintOnOnePageKey = "printCanvasOnOnePage";
} // namespace

std::shared_ptr<CanvasAppearanceSettings> CanvasAppearanceSettings::make()
{
    // The constructor is private, so std::make_shared cannot call it.
    return std::shared_ptr<CanvasAppearanceSettings>(new CanvasAppearanceSettings());
}

void CanvasAppearanceSettings::setDefaultMagnetSet(int code)
{
    if (code == m_defaultMagnetSet)
        return;
    const int old = m_defaultMagnetSet;
    m_defaultMagnetSet = code;
    // The lock answers null when no shared_ptr owns the object; the value then changes without an
    // undo entry. Capturing self by value keeps the settings alive as long as the entry exists.
    auto self = std::static_pointer_cast<CanvasAppearanceSettings>(weak_from_this().lock());
    if (self)
        registerUndo([self, old] { self->setDefaultMagnetSet(old); },
                     UndoStrings::tr(QT_TRANSLATE_NOOP("UndoStrings", "Change Default Magnets")));
    didChange(DefaultMagnetSetKey);
}

void CanvasAppearanceSettings::setPrintCanvasOnOnePage(bool onePage)
{
    if (onePage == m_printOnOnePage)
        return;
    m_printOnOnePage = onePage;
    auto self = std::static_pointer_cast<CanvasAppearanceSettings>(weak_from_this().lock());
    // A value that got past the check above is the opposite of the old one, so !onePage restores
    // it.
    if (self)
        registerUndo([self, onePage] { self->setPrintCanvasOnOnePage(!onePage); },
                     UndoStrings::tr(QT_TRANSLATE_NOOP("UndoStrings", "Change Print on One Page")));
    didChange(PrintOnOnePageKey);
}

std::shared_ptr<const FillStyleElement> CanvasAppearanceSettings::canvasFillStyle() const
{
    return m_canvasFill ? m_canvasFill : FillStyleElement::defaultElement();
}

void CanvasAppearanceSettings::setCanvasFillStyle(std::shared_ptr<const FillStyleElement> fill)
{
    const auto &shown = fill ? fill : FillStyleElement::defaultElement();
    // Fills are compared by value, with null standing for the default. With nothing stored, a
    // separate but equal solid white element returns here and m_canvasFill stays null.
    if (fill == m_canvasFill || *shown == *canvasFillStyle())
        return;
    auto old = m_canvasFill;
    m_canvasFill = std::move(fill);
    auto self = std::static_pointer_cast<CanvasAppearanceSettings>(weak_from_this().lock());
    if (self)
        registerUndo([self, old] { self->setCanvasFillStyle(old); },
                     UndoStrings::tr(QT_TRANSLATE_NOOP("UndoStrings", "Change Canvas Fill")));
    didChange(CanvasFillKey);
}

void CanvasAppearanceSettings::updateMagneticGraphic(VTMagneticGraphic &graphic) const
{
    if (m_defaultMagnetSet == VTMagnetSet::None || m_defaultMagnetSet == VTMagnetSet::Custom)
        return;
    graphic.setMagnetTag(m_defaultMagnetSet);
}

void CanvasAppearanceSettings::copyFrom(const CanvasAppearanceSettings &other)
{
    setDefaultMagnetSet(other.m_defaultMagnetSet);
    setCanvasFillStyle(other.m_canvasFill);
    setPrintCanvasOnOnePage(other.m_printOnOnePage);
}

void CanvasAppearanceSettings::didChange(const char *key)
{
    settingDidChange(key);
    const QString name = QString::fromLatin1(ModelNotifications::CanvasAppearanceSettingsDidChange);
    VTModel *canvas = model();
    // A canvas in a portfolio that disallows notifications gets no post, not even through the
    // default centre; the after-change operation below runs all the same.
    if (canvas && canvas->portfolio()) {
        if (canvas->allowsNotifications())
            canvas->portfolio()->post(ModelNotifications::CanvasAppearanceSettingsDidChange, this);
    } else {
        NotificationCenter::defaultCenter().post(name, this);
    }
    if (canvas && m_afterChange)
        m_afterChange(*canvas);
}
