#pragma once
// The page layout panel of a document: paper size, orientation, margins and scale of its page
// setup, shown as a sheet on the document's window. OK gives the document the new page setup
// (one undo step, nothing when it is unchanged); Cancel changes nothing.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Document/PrintInfo.h>

#include <QtWidgets/QDialog>

class GraphDocument;
class QComboBox;
class QDoubleSpinBox;

class VANTATAVLOAPP_EXPORT PageLayoutPanel : public QDialog
{
    Q_OBJECT

public:
    /// The paper sizes offered, in points (portrait).
    struct Paper
    {
        const char *name;
        QSizeF size;
    };
    static const std::vector<Paper> &papers();

    PageLayoutPanel(GraphDocument &document, QWidget *parent = nullptr);

    /// The page setup the panel's fields describe.
    PrintInfo printInfo() const;
    /// Shows the panel on `window` (window-modal) for `document`; it deletes itself when closed.
    static PageLayoutPanel *runPageLayout(GraphDocument &document, QWidget *window);

    void accept() override;

private:
    void load(const PrintInfo &info);

    GraphDocument &m_document;
    PrintInfo m_original;
    QComboBox *m_paper = nullptr;
    QComboBox *m_orientation = nullptr;
    QDoubleSpinBox *m_margins[4] = {};
    QDoubleSpinBox *m_scale = nullptr;
};
