#pragma once
// The DOT import filter: reads a Graphviz graph file into a canvas and lays it out with the
// engine the file's first statement names ("layout"), else the one chosen in the settings
// panel ("dot" when no panel can be shown). A QObject so the plug-in's factory can hand it
// out; the application uses it through VTImportFilter.

#include <TavloShapes/Import/VTImportFilter.h>

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>


class VTDotFilter : public QObject, public VTImportFilter
{
    Q_OBJECT

public:
    /// The type every file this filter reads conforms to.
    static constexpr const char *DotType = "com.vantaworks.foreign-types.graphviz-dot";

    VTDotFilter();
    ~VTDotFilter() override;

    /// The engine named by the file itself, empty when it names none.
    QString fileIncludedEngine() const { return m_fileIncludedEngine; }

protected:
    bool setupForURL(const QUrl &url, const PlistDictionary &settings, Error *error) override;
    bool settingsAreComplete() override;
    /// Makes the engine panel; false when there is no widget application to show it in, or
    /// the panel's module cannot be loaded.
    bool loadNib() override;
    QObject *settingsPanel() override;
    bool readFromFileWithError(Error *error) override;

private:
    /// The read itself: parses the text, builds the graph on the canvas and lays it out.
    bool readIntoCanvas(Error *error);
    /// The engine to lay out with: the file's, else the panel's choice, else "dot"; empty
    /// when the panel's choice is out of range.
    QString chosenEngine() const;

    QString m_text;
    bool m_haveText = false;
    QString m_fileIncludedEngine;
    std::unique_ptr<QObject> m_engineMatrix; // a DotFilterPanel, from the panel's module
};
