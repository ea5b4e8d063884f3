#pragma once
// The container of the style tray and of the style shelf: a rounded box (corner radius 3, a
// one-point border) in the colours "styleTrayBackground" and "styleTrayBorder", behind its
// content.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QWidget>

class VANTATAVLOAPP_EXPORT VTStyleBox : public QWidget
{
public:
    explicit VTStyleBox(QWidget *parent = nullptr);
    /// A box holding `content` with `margin` points around it.
    static VTStyleBox *around(QWidget *content, int margin, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
