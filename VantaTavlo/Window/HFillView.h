#pragma once
// A row that lays its views out left to right: fixed views keep their width, flexible ones
// share what is left. When the row is too narrow, its optional views give way one after another
// (hidden, their room given to the others) and come back when it widens. Views that are not in
// the row (added as plain children) are never moved. Layout requests of one turn are coalesced.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class VANTATAVLOAPP_EXPORT HFillView : public QWidget
{
    Q_OBJECT

public:
    enum class Sizing { Fixed, Flexible };

    explicit HFillView(QWidget *parent = nullptr);
    ~HFillView() override;

    /// Adds `view` at the end of the row (it becomes a child of the row).
    void addRowView(QWidget *view, Sizing sizing);
    /// The views that may be hidden when the row is too narrow, in the order they give way.
    /// The same list again changes nothing; an empty list clears it without a new layout.
    void setOptionalSubviews(const QList<QWidget *> &views);
    QList<QWidget *> optionalSubviews() const;

    /// Asks for a layout at the end of the current turn (several requests give one).
    void setNeedsTile();
    /// Lays the row out now.
    void tile();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RowView
    {
        QPointer<QWidget> view;
        Sizing sizing = Sizing::Fixed;
    };
    bool isOptional(const QWidget *view) const;

    QList<RowView> m_row;
    QList<QPointer<QWidget>> m_optional;
    bool m_tilePending = false;
    bool m_tiling = false;
    bool m_deallocating = false;
};
