#pragma once
// The open panel of Place Image: picture and SVG files, and below the file list the choice
// between copying the pictures into the document and linking to their files.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QUrl>
#include <QtWidgets/QFileDialog>

#include <functional>

class QRadioButton;

class VANTATAVLOAPP_EXPORT PlaceImagePanel : public QFileDialog
{
    Q_OBJECT

public:
    explicit PlaceImagePanel(QWidget *parent = nullptr);

    /// The "Link to Files" choice.
    bool linksFiles() const;
    void setLinksFiles(bool link);
    QRadioButton *linkButton() const { return m_link; }

    /// Shows a panel over `parent`; `chosen` hears the files and the choice once the panel is
    /// accepted, nothing when it is cancelled.
    static PlaceImagePanel *open(QWidget *parent, std::function<void(const QList<QUrl> &, bool link)> chosen);

private:
    QRadioButton *m_copy;
    QRadioButton *m_link;
};
