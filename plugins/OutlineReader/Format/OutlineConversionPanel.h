#pragma once
// The outliner import's settings panel: the template chooser, the template's preview, and
// the table mapping each template text to an outline column (or "<as is>").

#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QTableWidget;
class VTTreelaneFilter;

class OutlineConversionPanel : public QWidget
{
    Q_OBJECT

public:
    explicit OutlineConversionPanel(VTTreelaneFilter &filter, QWidget *parent = nullptr);

    /// Shows the filter's templates, preview and rows again.
    void reload();

private:
    void updatePreview();
    void reloadTable();

    VTTreelaneFilter &m_filter;
    QComboBox *m_stylePopUp;
    QLabel *m_outlinePreview;
    QTableWidget *m_styleMappingTable;
};
