#pragma once
// The row of one canvas in the canvas list: its editable title, its thumbnail and its page and
// size lines, or in the compact form a canvas glyph, the title and the page count. The symbols
// canvas is titled "Symbols" and cannot be renamed.

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class CanvasIcon;
class CanvasInfo;
class PaletteOutlineRowTextView;
class QLabel;
class QStackedLayout;
class TavloViewModel;

class TAVLOUI_EXPORT PaletteCanvasOutlineRow : public QWidget
{
    Q_OBJECT

public:
    /// The title of the symbols canvas.
    static QString referenceObjectsTitle();
    /// The side of a canvas thumbnail at the palette control size: 24, 48 or 72 points.
    static int canvasThumbnailSize();
    /// The height of a canvas row without the list's margins: 24 without thumbnails, else 51, 75 or 99.
    static int rowHeight();
    /// The information block shows only in rows wider than this.
    static constexpr int InfoMinimumWidth = 150;

    PaletteCanvasOutlineRow(TavloViewModel &viewModel, VTModelPtr model, bool outlineRowIsSelected,
                            CanvasIcon &canvasIconGenerator, QWidget *parent = nullptr);
    ~PaletteCanvasOutlineRow() override;

    VTModel *model() const { return m_model.lock().get(); }
    /// The title field; null for the symbols canvas.
    PaletteOutlineRowTextView *nameField() const { return m_name; }
    QLabel *thumbnail() const { return m_thumbnail; }
    CanvasInfo *info() const { return m_info; }
    QLabel *pageCount() const { return m_pageCount; }
    bool isCompact() const { return m_compact; }
    /// Reads the canvas again (the title is left alone while edited).
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;
    /// The glyphs are drawn again in a new palette's colours.
    void changeEvent(QEvent *event) override;

private:
    void build();
    void showIcon();
    bool isReferenceCanvas() const;

    TavloViewModel &m_viewModel;
    std::weak_ptr<VTModel> m_model;
    bool m_outlineRowIsSelected;
    // The list's icon of the canvas; the list may let it go before a rebuild of the row posted earlier.
    QPointer<CanvasIcon> m_generator;
    bool m_compact = false;
    PaletteOutlineRowTextView *m_name = nullptr;
    QLabel *m_thumbnail = nullptr;
    CanvasInfo *m_info = nullptr;
    QLabel *m_pageCount = nullptr;
    QWidget *m_content = nullptr;
    std::vector<NotificationToken> m_tokens;
};
