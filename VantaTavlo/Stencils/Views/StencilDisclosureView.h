#pragma once
// One canvas of a stencil as a section: a header with a chevron that folds the section's
// graphics away and back, the section's title (the stencil's title, " : " and the canvas's
// title when the stencil has several canvases, truncated at the head so the canvas's title
// stays readable) and a "…" menu shown while the pointer is over the header. While the
// palette's editing state names the canvas, the title is a field: Return renames the canvas
// (an unchanged or empty name changes nothing), leaving the field abandons the rename.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class StencilEditingState;
class VTModel;

class VANTATAVLOAPP_EXPORT StencilDisclosureView : public QWidget
{
    Q_OBJECT

public:
    using ContentFactory = std::function<QWidget *(QWidget *parent)>;
    using MenuFiller = std::function<void(QMenu &menu)>;
    /// Renames the canvas; called only with a new, non-empty name.
    using Renamer = std::function<void(const QString &name)>;

    /// `stencilTitle` may be empty (the canvas's title alone is shown); `canvasCount` is how
    /// many canvases the stencil shows.
    StencilDisclosureView(StencilEditingState &editingState, VTModel &canvas, const QString &stencilTitle,
                          int canvasCount, ContentFactory content, MenuFiller fillMenu, Renamer rename,
                          QWidget *parent = nullptr);

    /// The title as shown: see above.
    static QString displayTitle(const QString &stencilTitle, const QString &canvasTitle, int canvasCount);

    VTModel &canvas() const { return m_canvas; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    /// The graphics shown under the header, or null while folded.
    QWidget *content() const { return m_content; }
    QToolButton *chevron() const { return m_chevron; }
    QToolButton *menuButton() const { return m_menu; }
    QLabel *titleLabel() const { return m_title; }
    /// The rename field, or null.
    QLineEdit *renameField() const { return m_field; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// The header's (and the folded section's) menu: the same as its "…" button.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void editingDidChange();
    void commitRename();
    void showControls(bool shown);

    StencilEditingState &m_editingState;
    VTModel &m_canvas;
    QString m_stencilTitle;
    int m_canvasCount;
    ContentFactory m_makeContent;
    MenuFiller m_fillMenu;
    Renamer m_rename;
    bool m_expanded = true;
    QWidget *m_header = nullptr;
    QToolButton *m_chevron = nullptr;
    QLabel *m_title = nullptr;
    QPointer<QLineEdit> m_field;
    QToolButton *m_menu = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
};
