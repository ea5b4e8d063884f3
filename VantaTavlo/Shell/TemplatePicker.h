#pragma once
// The window in which the user chooses the template of a new document. It lists the built-in
// templates, the user's own and those of the connected folders that serve templates, grouped
// by folder; its delegate decides what choosing, dismissing and connecting folders do.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

class QLabel;
class QListWidget;
class QPushButton;

/// One template the picker offers.
struct VANTATAVLOAPP_EXPORT TemplateChoice
{
    QString name;   ///< the file name without extension
    QString group;  ///< the subfolder it lies in, relative to its template folder ("" at the top)
    QString path;
    friend bool operator==(const TemplateChoice &, const TemplateChoice &) = default;
};

/// Where the picker's templates come from.
class VANTATAVLOAPP_EXPORT TemplatePickerSource
{
public:
    virtual ~TemplatePickerSource();
    /// The template folders, in the order they are listed.
    virtual QStringList templateFolders() const;
    /// Every template file in the folders and their subfolders (hidden ones skipped), folder
    /// by folder, each folder's sorted by group and name.
    QList<TemplateChoice> templates() const;
};

class VANTATAVLOAPP_EXPORT TemplatePickerDelegate
{
public:
    virtual ~TemplatePickerDelegate();
    virtual const TemplatePickerSource &pickerSourceProvider() const = 0;
    virtual void choose(const QString &templatePath, const QVariantMap &userSettings) = 0;
    virtual void openConnectedFolders() = 0;
    virtual void dismiss() = 0;
    virtual QString pickerTitle() const = 0;
};

class VANTATAVLOAPP_EXPORT TemplatePicker : public QWidget
{
    Q_OBJECT

public:
    /// Makes a picker window for `delegate` and shows it; answers the window.
    static TemplatePicker *showPickerController(TemplatePickerDelegate &delegate);

    explicit TemplatePicker(TemplatePickerDelegate &delegate, QWidget *parent = nullptr);

    /// Lists the templates again (the connected folders may have changed).
    void reloadTemplates();
    const QList<TemplateChoice> &choices() const { return m_choices; }
    /// Selects the template with that path; false when it is not listed.
    bool selectTemplate(const QString &path);
    QString selectedTemplate() const;

    TemplatePickerDelegate &delegate() const { return m_delegate; }
    QListWidget *templateList() const { return m_list; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *connectedFoldersButton() const { return m_folders; }
    /// The chosen template's details (layout, size, units, grid, notes).
    QLabel *detailsLabel() const { return m_details; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void chooseSelected();

    TemplatePickerDelegate &m_delegate;
    QList<TemplateChoice> m_choices;
    QListWidget *m_list = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_folders = nullptr;
    QLabel *m_details = nullptr;
};
