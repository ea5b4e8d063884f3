#pragma once
// The canvas styles section, the first group of the canvas appearance palette: its header
// "Canvas Styles".

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

#include <memory>

class TavloViewModel;
class ThemeViewModel;

class TAVLOUI_EXPORT ThemeSection : public QWidget
{
    Q_OBJECT

public:
    ThemeSection(TavloViewModel *dataSource, std::shared_ptr<ThemeViewModel> themeViewModel, QWidget *parent = nullptr);

private:
    TavloViewModel *m_dataSource;
    std::shared_ptr<ThemeViewModel> m_themeViewModel;
};
