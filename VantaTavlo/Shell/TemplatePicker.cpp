/*
 * Finds template files on disk and lets the user choose one for a new document. The source walks
 * its folders into TemplateChoice values, the picker turns these into list rows that carry the
 * path, and the selected row's path goes to the delegate. The list is filled on construction and
 * again at each show event, keeping the selected path if it is still listed. The buttons only call
 * the delegate, which is held by reference and so must outlive the window.
 */
#include "TemplatePicker.h"

#include "ResourceNames.h"
#include "ThemeScan.h"

#include "Documents/ResourceDetails.h"

#include <TavloUI/Templates/TemplateSource.h>

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

// Written without a dot, as QFileInfo::suffix() answers it; the package test in templates() adds
// the dot. Both comparisons are case-sensitive.
const QString TemplateExtension = QStringLiteral("ttemplate");
// The path has its own role because the row's text is a localized name, which cannot lead back to
// the file.
constexpr int PathRole = Qt::UserRole + 1;

} // namespace

TemplatePickerSource::~TemplatePickerSource() = default;

QStringList TemplatePickerSource::templateFolders() const
{
    return TemplateSource::templateFolders();
}

QList<TemplateChoice> TemplatePickerSource::templates() const
{
    QList<TemplateChoice> result;
    // Goes through the virtual templateFolders(), so a subclass that answers other folders changes
    // the listing without touching the scan.
    for (const QString &folder : templateFolders()) {
        // A folder that is missing, or is really a file, adds nothing and does not stop the scan.
        if (!QFileInfo(folder).isDir())
            continue;
        QList<TemplateChoice> found;
        // Templates may be packages (folders): an entry with the extension is taken whole and
        // not entered.
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            if (info.suffix() != TemplateExtension || isHiddenInside(folder, path))
                continue;
            // The parent path serves as both group and package test. With folder /T,
            // /T/Home/Plan.ttemplate gives "Home" and is kept as "Plan" in group "Home";
            // /T/Plan.ttemplate gives ".", which becomes an empty group.
            const QString parent = QDir(folder).relativeFilePath(info.absolutePath());
            const QStringList parents = parent.split(QLatin1Char('/'), Qt::SkipEmptyParts);
            // The iterator still walks into packages, so their contents are dropped here:
            // /T/Plan.ttemplate/Old.ttemplate has the parent "Plan.ttemplate" and is skipped.
            if (std::any_of(parents.begin(), parents.end(), [](const QString &part) {
                    return part.endsWith(QLatin1Char('.') + TemplateExtension);
                }))
                continue; // inside a template package
            // Only the last extension is cut, so "A4.v2.ttemplate" is named "A4.v2".
            found << TemplateChoice{info.completeBaseName(), parent == QLatin1String(".") ? QString() : parent,
                                    QDir::cleanPath(path)};
        }
        // Sorting each folder's finds before appending them keeps the folder order. The names
        // compared are those on disk, not the localized ones the picker shows.
        std::sort(found.begin(), found.end(), [](const TemplateChoice &a, const TemplateChoice &b) {
            const int byGroup = a.group.localeAwareCompare(b.group);
            return byGroup != 0 ? byGroup < 0 : a.name.localeAwareCompare(b.name) < 0;
        });
        result << found;
    }
    return result;
}

TemplatePickerDelegate::~TemplatePickerDelegate() = default;

TemplatePicker *TemplatePicker::showPickerController(TemplatePickerDelegate &delegate)
{
    auto *picker = new TemplatePicker(delegate);
    // Closing hides the window without deleting it, so the caller can show the answered pointer
    // again.
    picker->setAttribute(Qt::WA_DeleteOnClose, false);
    picker->show();
    picker->raise();
    picker->activateWindow();
    return picker;
}

TemplatePicker::TemplatePicker(TemplatePickerDelegate &delegate, QWidget *parent)
    : QWidget(parent, Qt::Window), m_delegate(delegate)
{
    setWindowTitle(m_delegate.pickerTitle());
    m_list = new QListWidget(this);
    m_choose = new QPushButton(tr("Choose"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_folders = new QPushButton(tr("Connected Folders…"), this);
    m_choose->setDefault(true);
    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("templateDetails"));
    m_details->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_folders);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_choose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_details);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(m_choose, &QPushButton::clicked, this, &TemplatePicker::chooseSelected);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_delegate.dismiss(); });
    connect(m_folders, &QPushButton::clicked, this, [this] { m_delegate.openConnectedFolders(); });
    connect(m_list, &QListWidget::itemActivated, this, &TemplatePicker::chooseSelected);
    // Keeps the button and the details in step with the current row. When nothing can be read for
    // the row, the label is cleared so that the former template's details do not linger.
    connect(m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) {
                m_choose->setEnabled(current != nullptr);
                const std::optional<ResourceDetails> details = ResourceDetailsReader::inspect(selectedTemplate());
                m_details->setText(details ? details->summary() : QString());
            });
    // Comes after the connections, so that selecting the first row already fills the details
    // through the handler above.
    reloadTemplates();
}

void TemplatePicker::showEvent(QShowEvent *event)
{
    // Picks up files and connected folders that changed while the window was hidden.
    reloadTemplates();
    QWidget::showEvent(event);
}

void TemplatePicker::reloadTemplates()
{
    // Must be read before clear(), which removes the current item and with it the path.
    const QString selected = selectedTemplate();
    m_choices = m_delegate.pickerSourceProvider().templates();
    m_list->clear();
    for (const TemplateChoice &choice : std::as_const(m_choices)) {
        // Stock templates and their folders show in the user's language.
        const QString name = ResourceNames::localizedNameForResource(choice.name);
        // Passing the list as parent appends the row and gives the list ownership. Without
        // translations, name "Plan" in group "Home" reads "Home / Plan".
        auto *item = new QListWidgetItem(
            choice.group.isEmpty() ? name : ResourceNames::localizedNameForResource(choice.group) + QStringLiteral(" / ") + name,
            m_list);
        item->setData(PathRole, choice.path);
        item->setToolTip(choice.path);
    }
    // Falls back to the first row when nothing was selected or the former template is gone; an
    // empty list keeps no selection.
    if (!selectTemplate(selected) && m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Needed when the first fill finds no templates: the current item then never changes, so the
    // handler would not disable the button.
    m_choose->setEnabled(m_list->currentItem() != nullptr);
}

bool TemplatePicker::selectTemplate(const QString &path)
{
    for (int row = 0; row < m_list->count(); ++row) {
        // An empty path matches no row, so a reload without a former selection gets false and
        // takes the first row.
        if (!path.isEmpty() && m_list->item(row)->data(PathRole).toString() == path) {
            m_list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

QString TemplatePicker::selectedTemplate() const
{
    const QListWidgetItem *item = m_list ? m_list->currentItem() : nullptr;
    return item ? item->data(PathRole).toString() : QString();
}

void TemplatePicker::chooseSelected()
{
    // Reached from both the Choose button and activating a row; with nothing selected the delegate
    // is not called.
    const QString path = selectedTemplate();
    if (!path.isEmpty())
        m_delegate.choose(path, {});
}
