#pragma once
// The choice between one multi-page file and one file per page, offered while an export
// would put two or more pages into one file.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QWidget>

#include <functional>

class QRadioButton;

class VANTATAVLOAPP_EXPORT CreateOptionsView : public QWidget
{
    Q_OBJECT

public:
    explicit CreateOptionsView(QWidget *parent = nullptr);

    QRadioButton *firstOption() const { return m_firstOption; }
    QRadioButton *secondOption() const { return m_secondOption; }

    const std::function<void()> &settingsDidChange() const { return m_settingsDidChange; }
    void setSettingsDidChange(std::function<void()> callback) { m_settingsDidChange = std::move(callback); }

    /// On while the single-file button is on.
    bool createSinglePDF() const;
    /// Turns exactly one of the two buttons on; calls no callback.
    void setCreateSinglePDF(bool single);

    /// The numbers the two titles show: pages of the single file, files of one per page.
    void setCounts(int singleFilePageCount, int singlePageFileCount);

    void optionChanged(QObject *sender);

private:
    QRadioButton *m_firstOption;
    QRadioButton *m_secondOption;
    std::function<void()> m_settingsDidChange = [] {};
};
