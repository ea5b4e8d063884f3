#include "GallerySheet.h"

#include <cstdio>

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

GallerySheet::GallerySheet(const QString &title, bool stateColumns) : m_grid(new QGridLayout(this))
{
    setAutoFillBackground(true);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(10);
    auto *heading = new QLabel(QStringLiteral("<b>%1</b>").arg(title), this);
    m_grid->addWidget(heading, 0, 0);
    if (!stateColumns)
        return;
    const char *states[] = {"one value", "mixed", "nothing inspected"};
    for (int column = 0; column < 3; ++column)
        m_grid->addWidget(new QLabel(QString::fromLatin1(states[column]), this), 0, column + 1);
}

void GallerySheet::addRow(const QString &name, const Maker &make)
{
    m_grid->addWidget(new QLabel(name, this), m_rows, 0);
    const InspectedState states[] = {InspectedState::One, InspectedState::Mixed, InspectedState::None};
    for (int column = 0; column < 3; ++column) {
        QWidget *control = make(states[column]);
        control->setParent(this);
        control->setMinimumWidth(std::max(control->minimumWidth(), 160));
        m_grid->addWidget(control, m_rows, column + 1);
    }
    ++m_rows;
}

void GallerySheet::addWideRow(const QString &name, QWidget *widget)
{
    m_grid->addWidget(new QLabel(name, this), m_rows, 0);
    widget->setParent(this);
    m_grid->addWidget(widget, m_rows, 1, 1, 3);
    ++m_rows;
}

bool GallerySheet::save(const QDir &folder, const QString &name)
{
    adjustSize();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}
