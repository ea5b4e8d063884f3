#pragma once
// The DOT filter's settings panel: one radio button per layout engine, tagged with the
// engine's index in DotParser::layoutEngines(). Built as a module of its own, made through
// vtMakeDotFilterPanel(); the filter reads the choice as the "selectedTag" property.

#include <QtWidgets/QWidget>

class QButtonGroup;

class DotFilterPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int selectedTag READ selectedTag)

public:
    explicit DotFilterPanel(QWidget *parent = nullptr);

    /// The tag of the selected button (0 "dot" unless the user picked another).
    int selectedTag() const;

private:
    QButtonGroup *m_engines;
};
