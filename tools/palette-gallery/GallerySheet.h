#pragma once
// One sheet of the gallery: a grid with a row per control and a column per inspected state
// (one value, a mixed selection, nothing inspected).

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

class QGridLayout;

enum class InspectedState { One, Mixed, None };

class GallerySheet : public QWidget
{
public:
    using Maker = std::function<QWidget *(InspectedState)>;

    /// With `stateColumns` the sheet heads a column per inspected state; without, its rows are
    /// all wide.
    explicit GallerySheet(const QString &title, bool stateColumns = true);
    /// Adds a row showing `make` for each state.
    void addRow(const QString &name, const Maker &make);
    /// Adds a row with one widget spanning the state columns.
    void addWideRow(const QString &name, QWidget *widget);
    /// Writes the sheet as NAME.png into `folder` and prints the path; false when it cannot.
    bool save(const QDir &folder, const QString &name);

private:
    QGridLayout *m_grid;
    int m_rows = 1;
};
