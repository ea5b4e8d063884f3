#include "ColorListSheets.h"

#include <TavloUI/ColorPicker/ColorList.h>
#include <TavloUI/ColorPicker/ColorListServices.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>

#include <Vanta/Error.h>

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolTip>

namespace {

constexpr int sheetWidth = 250;

/// The window a sheet goes over: the palette's own, or, for a palette in a popover, the
/// window the popover belongs to.
QWidget *sheetHost(QWidget *from)
{
    QWidget *host = from ? from->window() : nullptr;
    while (host && host->windowType() == Qt::Popup && host->parentWidget())
        host = host->parentWidget()->window();
    return host;
}

QString listName(const ColorList *list)
{
    return list && !list->name().isEmpty() ? list->name() : QObject::tr("<unknown>");
}

struct Sheet
{
    QDialog *dialog;
    QLineEdit *field;
};

/// Title, field, "Cancel" (also Ctrl+Escape) and the action button (Return).
Sheet makeSheet(QWidget *from, const QString &name, const QString &title, const QString &action, const QString &text,
                std::function<void(Sheet)> act, ColorListSheets::Done done)
{
    auto *dialog = new QDialog(sheetHost(from));
    dialog->setObjectName(name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setWindowTitle(title);
    auto *stack = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title);
    heading->setAlignment(Qt::AlignHCenter);
    stack->addWidget(heading);
    auto *field = new QLineEdit(text);
    field->setObjectName(QStringLiteral("colorSheetField"));
    stack->addWidget(field);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(QObject::tr("Cancel"));
    cancel->setObjectName(QStringLiteral("colorSheetCancel"));
    cancel->setAutoDefault(false);
    auto *confirm = new QPushButton(action);
    confirm->setObjectName(QStringLiteral("colorSheetAction"));
    confirm->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    stack->addLayout(buttons);
    dialog->setFixedWidth(sheetWidth);
    const Sheet sheet{dialog, field};
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *cancelKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), dialog);
    QObject::connect(cancelKey, &QShortcut::activated, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, [sheet, act] { act(sheet); });
    if (done)
        QObject::connect(dialog, &QDialog::finished, dialog, [done](int) { done(); });
    dialog->open();
    field->selectAll();
    field->setFocus();
    return sheet;
}

/// A message over the sheet; the sheet stays open.
void warn(QDialog *sheet, const QString &title, const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, sheet);
    box->setObjectName(QStringLiteral("colorSheetWarning"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

/// Refuses, with a message over the sheet, a list name of only spaces or one that is taken.
bool refuseListName(QDialog *sheet, const QString &name)
{
    if (name.trimmed().isEmpty()) {
        warn(sheet, QObject::tr("New List"), QObject::tr("A list name cannot be blank. Choose a different name."));
        return true;
    }
    if (ColorListServices::isNameTaken(name)) {
        warn(sheet, QObject::tr("New List"),
             QObject::tr("You already have a list named '%1'. Choose a different name.").arg(name));
        return true;
    }
    return false;
}

QString notSavedMessage(const Error &error)
{
    return (error.localizedDescription() + QLatin1Char(' ') + error.localizedFailureReason()).trimmed();
}

void warnNotSaved(QDialog *sheet, const Error &error)
{
    warn(sheet, QObject::tr("Colors"), notSavedMessage(error));
}

} // namespace

QDialog *ColorListSheets::newList(QWidget *from, std::shared_ptr<ColorInspectorViewModel> model, Done done)
{
    const auto create = [model](Sheet sheet) {
        const QString name = sheet.field->text();
        if (name.isEmpty()) {
            sheet.dialog->reject();
            return;
        }
        if (refuseListName(sheet.dialog, name))
            return;
        auto list = std::make_shared<ColorList>(name);
        Error error;
        if (!(model ? model->write(list, &error) : list->write({}, &error))) {
            warnNotSaved(sheet.dialog, error);
            return;
        }
        sheet.dialog->accept();
        ColorListServices::announceChange(list);
    };
    return makeSheet(from, QStringLiteral("newColorListSheet"), QObject::tr("Provide a Name for this List"), QObject::tr("Create"),
                     QString(), create, std::move(done))
        .dialog;
}

QDialog *ColorListSheets::renameList(QWidget *from, std::shared_ptr<ColorList> list, std::shared_ptr<ColorInspectorViewModel>,
                                     Done done)
{
    const auto rename = [list](Sheet sheet) {
        const QString name = sheet.field->text();
        if (!list || name.isEmpty() || name == list->name())
            return;
        if (refuseListName(sheet.dialog, name))
            return;
        Error error;
        if (!ColorListServices::rename(list, name, &error)) {
            warnNotSaved(sheet.dialog, error);
            return;
        }
        sheet.dialog->accept();
        ColorListServices::announceChange(list);
    };
    return makeSheet(from, QStringLiteral("renameColorListSheet"), QObject::tr("Rename List"), QObject::tr("Rename"),
                     list ? list->name() : QString(), rename, std::move(done))
        .dialog;
}

QDialog *ColorListSheets::renameColor(QWidget *from, std::shared_ptr<ColorList> list, const QString &key,
                                      std::shared_ptr<ColorInspectorViewModel> model, Done done)
{
    const auto rename = [list, key, model](Sheet sheet) {
        const QString name = sheet.field->text();
        const std::optional<VTColor> color = list ? list->colorWithKey(key) : std::nullopt;
        if (name.isEmpty() || name == key || !color) {
            sheet.dialog->accept();
            return;
        }
        // Another colour of that name would be replaced by this one: refused.
        if (list->colorWithKey(name)) {
            warn(sheet.dialog, QObject::tr("Rename Color"),
                 QObject::tr("The list already has a color named '%1'. Choose a different name.").arg(name));
            return;
        }
        const int index = int(list->allKeys().indexOf(key));
        list->insertColor(*color, name, index);
        list->removeColorWithKey(key);
        Error error;
        if (!(model ? model->write(list, &error) : list->write({}, &error))) {
            // The list keeps the name it has on disk.
            list->removeColorWithKey(name);
            list->insertColor(*color, key, index);
            warnNotSaved(sheet.dialog, error);
            return;
        }
        sheet.dialog->accept();
    };
    return makeSheet(from, QStringLiteral("renameColorSheet"), QObject::tr("Rename Color"), QObject::tr("Rename"), key, rename,
                     std::move(done))
        .dialog;
}

void ColorListSheets::reportNotSaved(QWidget *at, const Error &error, std::optional<QPoint> where)
{
    if (!at)
        return;
    QToolTip::showText(where.value_or(at->mapToGlobal(at->rect().center())), notSavedMessage(error), at);
}

QDialog *ColorListSheets::confirmDeleteList(QWidget *from, std::shared_ptr<ColorList> list, Done done)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QObject::tr("Delete \"%1\"?").arg(listName(list.get())),
                                QObject::tr("Delete \"%1\"?").arg(listName(list.get())), QMessageBox::NoButton, sheetHost(from));
    box->setObjectName(QStringLiteral("deleteColorListAlert"));
    box->setInformativeText(QObject::tr("This will delete the entire color list."));
    QPushButton *remove = box->addButton(QObject::tr("Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("colorSheetAction"));
    QPushButton *cancel = box->addButton(QObject::tr("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("colorSheetCancel"));
    box->setDefaultButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [list, remove, done](QAbstractButton *clicked) {
        if (clicked == remove && list) {
            ColorListServices::deleteList(list);
        }
        if (done)
            done();
    });
    box->open();
    return box;
}
