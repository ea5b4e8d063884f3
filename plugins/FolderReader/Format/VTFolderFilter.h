#pragma once
// Imports a folder as a tree: the opened folder and the files and folders below it become
// icon shapes labelled with their names and linked to their files, with a line from each
// folder to each of its entries, laid out as a hierarchy. The tree is bounded by the limits
// of FolderLimits, which a small panel edits before every import.
//
// The plug-in's object is the filter itself: a QObject that is a VTImportFilter.

#include "FolderLevels.h"
#include "FolderLimits.h"

#include <TavloShapes/Import/VTImportFilter.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>


class VTFolderFilter : public QObject, public VTImportFilter
{
public:
    /// Horizontal and vertical step between entries before layout, points.
    static constexpr double PlacementStep = 50.0;

    VTFolderFilter();
    ~VTFolderFilter() override;

    bool initialSettingsWereComplete() const { return m_initialSettingsWereComplete; }
    void setInitialSettingsWereComplete(bool complete) { m_initialSettingsWereComplete = complete; }

    /// Builds the graphics of `levels`: every entry placed at (50 x level, 50 x its index in
    /// the level), handed to addOther; lines from folders to entries handed to addLine.
    void buildGraphics(const FolderLevels &levels);

    FolderLimitsPanel *panel() const { return m_panel; }

protected:
    bool setupForURL(const QUrl &url, const PlistDictionary &settings, Error *error) override;
    bool settingsAreComplete() override;
    bool loadNib() override;
    void updateUI() override;
    QObject *settingsPanel() override;
    bool readFromFileWithError(Error *error) override;

private:
    bool m_initialSettingsWereComplete = false;
    QPointer<FolderLimitsPanel> m_panel;
};
