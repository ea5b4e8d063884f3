#pragma once
// What the plug-in makes for the application's outliner paste, by the class names the
// application asks for: the reader of the clipboard's outliner document, and the builder of
// its shapes and lines with plain looks (no template, no column mapping).

#include "TPOutlinerImport.h"

#include <TavloShapes/Import/OutlinerPasteboard.h>

#include <QtCore/QObject>

class OutlinerPasteboardConverter : public QObject, public OutlinerXMLConverting
{
    Q_OBJECT
    Q_INTERFACES(OutlinerXMLConverting)

public:
    std::optional<PlistDictionary> loadXMLFromFileWrapper(const OutlinerPasteboard::FileWrapper &wrapper) override;
};

class OutlinerPasteboardImporter : public QObject, public OutlinerImporting
{
    Q_OBJECT
    Q_INTERFACES(OutlinerImporting)

public:
    void setModel(VTModel *model) override { m_builder.setModel(model); }
    GraphicList loadOutlineDictionary(const std::optional<PlistDictionary> &dictionary) override;

private:
    TPOutlinerImport m_builder;
};
