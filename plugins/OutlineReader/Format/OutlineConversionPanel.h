#pragma once
// The outliner import's settings panel: the template chooser (a pop-up of the layout styles,
// grouped, titled by the chosen template's category and name), the template's preview, and
// the table mapping each template text to an outline column (or "<as is>").

#include <QtWidgets/QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class VTTreelaneFilter;

class OutlineConversionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit OutlineConversionPanel(VTTreelaneFilter &filter, QWidget *parent = nullptr);

    /// Shows the filter's templates, preview and rows again.
    void reload();

    QPushButton *stylePopUp() const { return m_stylePopUp; }

private:
    void updatePreview();
    void reloadTable();

    VTTreelaneFilter &m_filter;
    void updateStyleTitle();

    QPushButton *m_stylePopUp;
    QMenu *m_styleMenu;
    QLabel *m_outlinePreview;
    QTableWidget *m_styleMappingTable;
};
