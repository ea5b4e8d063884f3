#pragma once
// The views of the stencil outline's rows: the header of a source (its title, and while the
// pointer is over it the source's "More" menu and a chevron that folds the source), a group or
// stencil row (its name, editable in place when the item may be renamed, and for stencils the
// favourite heart), the search results' row and the get-more entry.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilViewRowData.h"

#include "Stencils/Library/StencilSelection.h"

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class PaletteNSOutlineView;
class PaletteOutlineRowTextView;
class PaletteStencilOutlineViewCoordinator;
class QLabel;
class QMenu;
class QToolButton;
class StencilViewDataSource;

class VANTATAVLOAPP_EXPORT PaletteOutlineHeader : public QWidget
{
    Q_OBJECT

public:
    PaletteOutlineHeader(StencilDomain domain, PaletteStencilOutlineViewCoordinator &coordinator, bool expanded,
                         QWidget *parent = nullptr);

    StencilDomain domain() const { return m_domain; }
    bool showsControls() const { return m_showControls; }
    bool isExpanded() const { return m_expanded; }
    QToolButton *chevron() const { return m_chevron; }
    QToolButton *moreButton() const { return m_more; }
    /// Folds or unfolds the source, as a click on the chevron does.
    void toggleExpansion();
    /// Pinned at the top of the outline over the rows scrolling by: a line below parts them.
    void setFloating(bool floating);
    bool isFloating() const { return m_floating; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setShowControls(bool show);
    void showChevron();

    StencilDomain m_domain;
    QPointer<PaletteStencilOutlineViewCoordinator> m_coordinator;
    QToolButton *m_more = nullptr;
    QToolButton *m_chevron = nullptr;
    bool m_showControls = false;
    bool m_expanded;
    bool m_floating = false;
};

class VANTATAVLOAPP_EXPORT PaletteStencilRow : public QWidget
{
    Q_OBJECT

public:
    PaletteStencilRow(StencilViewRowData rowData, PaletteStencilOutlineViewCoordinator &coordinator, QWidget *parent = nullptr);

    const StencilViewRowData &rowData() const { return m_rowData; }
    /// The item's name as it is shown: a stencil's file name without extension, else the row's name.
    QString currentName() const;
    /// The name field of a renamable row, or null.
    PaletteOutlineRowTextView *nameField() const { return m_field; }
    QLabel *nameLabel() const { return m_label; }
    /// The favourite heart of a stencil row, or null.
    QToolButton *heart() const { return m_heart; }
    /// The information button of a stencil row (shown while the pointer is over the row), or null.
    QToolButton *infoButton() const { return m_info; }
    /// What the information button does: show the information of `stencil` by the row.
    using InfoAction = std::function<void(QWidget &row, const StencilSelection &stencil)>;
    static void setInfoAction(InfoAction action);
    bool rowHover() const { return m_hover; }
    /// Puts the current name back into the field.
    void resetRowText();
    /// Renames the file or folder to the text of the field.
    void commitRename();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showHeart();
    static InfoAction &infoAction();

    StencilViewRowData m_rowData;
    QPointer<PaletteStencilOutlineViewCoordinator> m_coordinator;
    PaletteOutlineRowTextView *m_field = nullptr;
    QLabel *m_label = nullptr;
    QToolButton *m_heart = nullptr;
    QToolButton *m_info = nullptr;
    NotificationToken m_favorites;
    std::shared_ptr<QString> m_rowText;
    bool m_hover = false;
    bool m_heartHover = false;
};

/// The row of the search results ("Matching Objects"), with a small spinner after the title
/// while asked for. The outline shows it without one.
class VANTATAVLOAPP_EXPORT StencilGraphicSearchRow : public QWidget
{
    Q_OBJECT

public:
    explicit StencilGraphicSearchRow(bool showSpinner, StencilViewDataSource *dataSource, QWidget *parent = nullptr);

    bool showsSpinner() const { return m_showSpinner; }
    StencilViewDataSource *dataSource() const { return m_dataSource; }

private:
    bool m_showSpinner;
    StencilViewDataSource *m_dataSource;
};

/// The entry that opens the stencil-sharing site.
class VANTATAVLOAPP_EXPORT GetMoreStencilsRow : public QWidget
{
    Q_OBJECT

public:
    GetMoreStencilsRow(std::function<void()> open, QWidget *parent = nullptr);
};
