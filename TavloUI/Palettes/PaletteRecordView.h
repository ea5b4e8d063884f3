#pragma once
// The base of the palette views: a widget that shows layout records and builds its content again
// after any of them changed. Rebuilding waits for the next turn of the event loop, so an edit made
// from inside the view (a drop, a click) never tears down the widget that is handling it, and
// several changes in one turn rebuild once.

#include "PaletteEnvironment.h"
#include "PaletteObservable.h"

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <vector>

class TAVLOUI_EXPORT PaletteRecordView : public QWidget
{
    Q_OBJECT

public:
    explicit PaletteRecordView(const PaletteEnvironment &environment, QWidget *parent = nullptr);
    const PaletteEnvironment &environment() const { return m_environment; }
    /// Builds the content now (also what the first show does).
    void rebuildNow();

protected:
    /// Fills the view; the view is empty (no layout items, no watched records) when it is called.
    virtual void build() = 0;
    /// Rebuilds after a change of `record`.
    void watch(const PaletteObservable &record);
    /// Rebuilds after a change of `record` that changes what `value` answers (read now and
    /// after each change).
    void watch(const PaletteObservable &record, std::function<int()> value);
    void scheduleRebuild();

private:
    PaletteEnvironment m_environment;
    std::vector<NotificationToken> m_tokens;
    bool m_rebuildScheduled = false;
};
