#pragma once
// A list while a drag hovers over it, as a picture: how the list marks where the drop would go.

#include <QtGui/QDragEnterEvent>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

/// `shown` grabbed while `data` is dragged over `view` at `point` (in its viewport); the drag
/// then leaves. Also checks that the list took the drag and that its mark changed the picture.
inline QImage pictureOfDragOver(QAbstractItemView &view, QWidget &shown, const QMimeData &data, QPoint point)
{
    const QImage before = shown.grab().toImage();
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    EXPECT_TRUE(move.isAccepted()) << "the list refused the drag";
    const QImage during = shown.grab().toImage();
    QDragLeaveEvent leave;
    QApplication::sendEvent(view.viewport(), &leave);
    EXPECT_NE(during, before) << "nothing shows where the drop would go";
    return during;
}
