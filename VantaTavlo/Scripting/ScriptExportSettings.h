#pragma once
// Export settings as scripts see them: a settings object (the area, the image type of image
// maps, the scale, artboards, the resolution) and the record of one format's settings
// ("resolution", "scale", "includeborder"…). A document's export builds fresh settings from
// such a record, or takes a settings object as it is.

#include "ScriptClass.h"

#include <TavloShapes/Export/VTExportSettings.h>

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <memory>

class VANTATAVLOAPP_EXPORT ScriptExportSettings : public ScriptObject
{
public:
    explicit ScriptExportSettings(std::shared_ptr<VTExportSettings> settings) : m_settings(std::move(settings)) {}
    static const ScriptClass &classInfo();
    const ScriptClass &scriptClass() const override { return classInfo(); }
    bool isValid() const override { return m_settings != nullptr; }

    const std::shared_ptr<VTExportSettings> &settings() const { return m_settings; }

    /// The export type of a format's type identifier; error 6 for one that names no format.
    static ExportType requireFormat(const QJSValue &value, const QString &key);
    /// Sets the area of a word or code ("current canvas", 'VTe3'…); error 6 for others.
    static void setArea(VTExportSettings &settings, const QJSValue &value);
    /// Whether exports of `type` come in sizes (pictures, PDF, EPS, image maps), so a record's
    /// "scale" applies to them.
    static bool hasScale(ExportType type);
    /// The record of `type`'s settings: "resolution", and "scale" where it applies.
    static QJSValue formatRecord(ScriptEngine &engine, const VTExportSettings &settings, ExportType type);
    /// Applies a record of `type`'s settings; a missing key leaves its setting alone, a value
    /// of the wrong kind is error 6 and changes nothing.
    static void applyFormatRecord(VTExportSettings &settings, ExportType type, const QJSValue &record);

private:
    std::shared_ptr<VTExportSettings> m_settings;
};
