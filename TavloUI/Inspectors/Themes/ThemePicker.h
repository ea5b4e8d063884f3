#pragma once
// The theme picker: a sheet on the document window listing the themes the document's canvases
// use, the user's custom themes and the built-in ones, six to a page, and applying the one
// chosen to the inspected canvases through the window's theme view model. Themes are listed
// only when they have exactly one layer. "Save" (or a double click, or Return) applies the
// selection; with canvases of mixed theme scopes it says so and stays open. "Cancel" (or
// Escape) changes nothing. After a Save the window's style inspectors refresh on a later turn.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtWidgets/QDialog>

#include <functional>
#include <vector>

class InspectorViewModel;
class QLabel;
class TavloViewModel;

namespace ThemePickerPaging {
/// Themes on one page (two rows of three).
inline constexpr int pageSize = 6;
/// The index of the last page of `count` themes (0 without themes).
inline int lastPage(int count) { return count > 0 ? (count - 1) / pageSize : 0; }
} // namespace ThemePickerPaging

/// One section's grid of themes with its back and forward chevrons.
class TAVLOUI_EXPORT ThemePalettePage : public QWidget
{
    Q_OBJECT

public:
    ThemePalettePage(std::vector<VTModelPtr> themes, std::function<VTModelPtr()> selection,
                     std::function<void(const VTModelPtr &)> select, std::function<void()> doubleAction,
                     QWidget *parent = nullptr);

    const std::vector<VTModelPtr> &themes() const { return m_themes; }
    int currentPage() const { return m_page; }
    bool canGoBack() const { return m_page > 0; }
    bool canGoForward() const { return (m_page + 1) * ThemePickerPaging::pageSize < int(m_themes.size()); }
    void goBack();
    void goForward();
    /// The themes the six cells show (null for a placeholder).
    std::vector<VTModelPtr> shownThemes() const;
    /// Redraws the highlight after the picker's selection changed.
    void refreshSelection();

private:
    void rebuild();

    std::vector<VTModelPtr> m_themes;
    std::function<VTModelPtr()> m_selection;
    std::function<void(const VTModelPtr &)> m_select;
    std::function<void()> m_doubleAction;
    int m_page = 0;
    QLabel *m_back;
    QLabel *m_forward;
    QWidget *m_grid;
};

class TAVLOUI_EXPORT ThemePicker : public QDialog
{
    Q_OBJECT

public:
    ThemePicker(QWidget *presentingWindow, TavloViewModel &dataSource);

    const std::vector<VTModelPtr> &documentThemes() const { return m_documentThemes; }
    const VTModelPtr &theme() const { return m_theme; }
    void setTheme(const VTModelPtr &theme);
    /// The sections shown, in order: "Themes Used in this Document", "Custom Themes",
    /// "Built-In Themes" (the first two only when they have themes).
    QList<ThemePalettePage *> pages() const { return m_pages; }
    QStringList sectionTitles() const;
    /// What "Save" does: applies the selection and closes, unless the scopes are mixed.
    void save();
    /// The note shown when Save cannot apply the theme, empty otherwise.
    QString note() const;

private:
    void addSection(const QString &title, const std::vector<VTModelPtr> &themes);

    TavloViewModel &m_dataSource;
    std::vector<VTModelPtr> m_documentThemes;
    VTModelPtr m_theme;
    QList<ThemePalettePage *> m_pages;
    QStringList m_titles;
    QLabel *m_note = nullptr;
};

/// Shows the theme picker on the document window of `viewModel`'s window; nothing without a
/// window view model, a window controller or a window. Answers the sheet, or null.
TAVLOUI_EXPORT ThemePicker *presentThemePickerSheet(const InspectorViewModel &viewModel);
