#pragma once
// The DOT filter's settings panel: one radio button per layout engine, tagged with the
// engine's index in DotParser::layoutEngines().

#include <QtWidgets/QWidget>

class QButtonGroup;

class DotFilterPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DotFilterPanel(QWidget *parent = nullptr);

    /// The tag of the selected button (0 "dot" unless the user picked another).
    int selectedTag() const;

private:
    QButtonGroup *m_engines;
};
