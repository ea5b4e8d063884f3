#pragma once
// The themes the program offers: the built-in ones, read from the theme document shipped with
// the program, and the user's own, read from the user's themes file. Each theme is a canvas of
// its document, in document order, named by its canvas title.
//
// The listed themes belong to the manager. A canvas is given a copy (VTModel::themeCopy()),
// whose originalState() is the listed theme, so edits on a canvas never reach the list.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QString>

#include <memory>
#include <vector>

class Error;
class GraphDocument;

class TAVLOSHAPES_EXPORT ThemeManager
{
public:
    /// The type identifier of theme documents.
    static const QString TavloThemeUTType;
    /// The name of the built-in theme document.
    static const QString builtInThemesFileName;

    ThemeManager();
    ~ThemeManager();
    ThemeManager(const ThemeManager &) = delete;
    ThemeManager &operator=(const ThemeManager &) = delete;

    /// The process's manager. It starts with no themes until configured.
    static ThemeManager &shared();

    /// Reads the built-in themes from the theme document at `path`, replacing the list. On
    /// failure the list is unchanged and `error` says why.
    bool configureWithBuiltInThemesFrom(const QString &path, Error *error);
    /// Reads the user's themes from `path` (default: themesURL()). A missing file means no
    /// custom themes and is no error.
    bool loadCustomThemes(const QString &path, Error *error);
    bool loadCustomThemes(Error *error) { return loadCustomThemes(themesURL(), error); }
    /// Replaces the custom themes by the canvases of `folderDocuments`, document by document,
    /// then those of the user's themes file `userDocument` (either may be empty or null), which
    /// becomes customThemesDocument().
    void setCustomThemeDocuments(std::vector<std::unique_ptr<GraphDocument>> folderDocuments,
                                 std::unique_ptr<GraphDocument> userDocument);

    const std::vector<VTModelPtr> &builtInThemes() const { return m_builtInThemes; }
    const std::vector<VTModelPtr> &customThemes() const { return m_customThemes; }
    /// The first built-in theme, else the first custom theme, else null.
    VTModelPtr defaultTheme() const;
    /// The built-in or custom theme titled `title`, or null.
    VTModelPtr themeNamed(const QString &title) const;
    /// The document holding the custom themes, or null before they were read.
    GraphDocument *customThemesDocument() const { return m_customDocument.get(); }

    /// The user's themes file: "Themes.ttheme" in the program's data folder, or the older
    /// "Themes.tavlo" when only that one exists.
    static QString themesURL();
    /// Where an installed program finds its built-in theme document.
    static QString builtInThemesPath();
    /// Whether a theme picker offers the theme (themes with exactly one layer).
    static bool isPickable(const VTModel &theme) { return theme.layers().size() == 1; }

private:
    std::unique_ptr<GraphDocument> m_builtInDocument;
    std::unique_ptr<GraphDocument> m_customDocument;
    std::vector<std::unique_ptr<GraphDocument>> m_otherCustomDocuments;
    std::vector<VTModelPtr> m_builtInThemes;
    std::vector<VTModelPtr> m_customThemes;
};
