#pragma once
// A layout that keeps its items in a list in the order they were added and owns them; the
// layouts built on it decide only where the items go.

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QLayout>

#include <vector>

class TAVLOUI_EXPORT ItemListLayout : public QLayout
{
    Q_OBJECT

public:
    explicit ItemListLayout(QWidget *parent = nullptr);
    ~ItemListLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

protected:
    const std::vector<QLayoutItem *> &items() const { return m_items; }

private:
    std::vector<QLayoutItem *> m_items;
};
