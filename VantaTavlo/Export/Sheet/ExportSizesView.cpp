/*
 * Shows the export sizes as an editable table and writes edits back into a row model. The model
 * comes into being with setSettingsDidChange(); until then reads return no rows and writes are
 * dropped. An edit in a cell is posted through the event loop to a method that changes the model,
 * whose callback rebuilds the table and then tells the owner. Each update rebuilds the rows whole,
 * so a row index captured by a cell's handler fits only the rows it was built from.
 */
#include "ExportSizesView.h"

#include "Preferences/VTTextField.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

// Fit-to-size rows use the first two columns for width and height; scaled rows leave the first
// empty and put the percentage in the second. ColumnCount comes last so that it equals the number
// of columns, 5, and a new column has to go before it.
enum Column { WidthOrEmpty = 0, HeightOrScale, Suffix, RemoveButton, AddButton, ColumnCount };

/// Ends editing with a refusal check: the field keeps focus while `accept` says no.
class SuffixField : public QLineEdit
{
public:
    SuffixField(std::function<bool(const QString &)> accept, QWidget *parent)
        : QLineEdit(parent), m_accept(std::move(accept))
    {
    }

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // Keeping the event from QLineEdit holds back editingFinished, so a refused text is not
        // sent on. Focus is taken back through the queue because the focus change is still under
        // way here, and the call is dropped if the field is deleted first.
        if (m_accept && !m_accept(text())) {
            QMetaObject::invokeMethod(this, [this] { setFocus(); }, Qt::QueuedConnection);
            return;
        }
        QLineEdit::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // QLineEdit emits editingFinished on Return, so a refused Return has to stop before the
        // base class sees it.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_accept && !m_accept(text()))
            return;
        QLineEdit::keyPressEvent(event);
    }

private:
    std::function<bool(const QString &)> m_accept;
};

/// A side of a target as typed: whole pixels, with or without "px"; 0 when empty.
double typedPixels(const QString &text)
{
    // "1024", "1024px" and " 1024 PX " all give 1024. The second trim removes the blank between
    // number and unit.
    QString digits = text.trimmed();
    if (digits.endsWith(QLatin1String("px"), Qt::CaseInsensitive))
        digits.chop(2);
    bool ok = false;
    const double value = digits.trimmed().toDouble(&ok);
    // Text that is no number, and zero, negative or infinite values, all become 0, the mark for a
    // side that is not set.
    return ok && std::isfinite(value) && value > 0 ? value : 0.0;
}

} // namespace

ExportSizesView::ExportSizesView(QWidget *parent)
    : QWidget(parent), m_table(new QTableWidget(0, ColumnCount, this)), m_segments(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("exportSizesView"));
    m_table->setObjectName(QStringLiteral("exportSizesTable"));
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setHorizontalHeaderLabels({tr("Width"), tr("Scale"), tr("Suffix"), QString(), QString()});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: rgb(231, 230, 231); border: none; }"));
    m_table->horizontalHeader()->setSectionResizeMode(Suffix, QHeaderView::Stretch);
    m_table->setColumnWidth(WidthOrEmpty, 56);
    m_table->setColumnWidth(HeightOrScale, 96);
    m_table->setColumnWidth(RemoveButton, 26);
    m_table->setColumnWidth(AddButton, 26);

    auto *toggle = new QHBoxLayout;
    toggle->setContentsMargins(0, 0, 0, 0);
    toggle->addWidget(new QLabel(tr("Sizes:"), this));
    const QString titles[] = {tr("Scale"), tr("Size")};
    for (int segment = 0; segment < 2; ++segment) {
        auto *button = new QToolButton(this);
        button->setObjectName(segment == 0 ? QStringLiteral("scaleSegment") : QStringLiteral("sizeSegment"));
        button->setText(titles[segment]);
        button->setCheckable(true);
        button->setChecked(segment == 0);
        // idClicked passes these ids on to toggleSizeVsScale(), so 0 must stay the scale segment
        // and 1 the size segment.
        m_segments->addButton(button, segment);
        toggle->addWidget(button);
    }
    toggle->addStretch(1);
    m_segments->setExclusive(true);
    // idClicked fires for clicks by the user and not for setChecked(), so the slot can check a
    // button itself without being called again.
    connect(m_segments, &QButtonGroup::idClicked, this, &ExportSizesView::toggleSizeVsScale);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(toggle);
    layout->addWidget(m_table);
}

ExportSizesView::~ExportSizesView() = default;

QSize ExportSizesView::sizeHint() const
{
    return {QWidget::sizeHint().width(), 160};
}

ExportSizes ExportSizesView::exports() const
{
    return m_model ? m_model->exports() : ExportSizes {};
}

void ExportSizesView::setExports(const ExportSizes &exports)
{
    if (m_model)
        m_model->setExports(exports);
}

void ExportSizesView::setSettingsDidChange(std::function<void()> callback)
{
    m_settingsDidChange = std::move(callback);
    // Rows held by an earlier model are lost here, so the callback has to be installed before
    // sizes are loaded.
    makeModel();
}

void ExportSizesView::makeModel()
{
    QPointer<ExportSizesView> self(this);
    m_model = std::make_unique<ExportSizesViewModel>([self] {
        if (!self)
            return;
        // The table is rebuilt before the owner is told, so a listener that looks at the cells
        // finds the new rows.
        self->updateDisplay();
        ExportViews::notify(self->m_settingsDidChange);
    });
    updateDisplay();
}

void ExportSizesView::toggleSizeVsScale(int segment)
{
    if (!m_model || (segment != 0 && segment != 1))
        return;
    // Needed when the call comes from code and not from a click; the exclusive group unchecks the
    // other button.
    if (QAbstractButton *button = m_segments->button(segment))
        button->setChecked(true);
    m_model->setDefaultRowType(segment == 0 ? ExportSizingType::Scaled : ExportSizingType::FitToSize);
    updateDisplay();
}

void ExportSizesView::addRow()
{
    // A focused field may hold text not yet sent on. Clearing its focus makes it emit
    // editingFinished, whose handler posts the change. Focus outside this pane is left alone.
    if (QWidget *focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) {
        // Ending the edit may be refused (a suffix with ":"); the row is then not added.
        auto *field = qobject_cast<QLineEdit *>(focus);
        if (field && !textShouldEndEditing(field->text()))
            return;
        focus->clearFocus();
    }
    if (!m_model)
        return;
    m_model->addRow(ExportSizingType::Scaled);
    updateDisplay(true);
}

void ExportSizesView::deleteRow(int row)
{
    if (m_model && row >= 0) {
        m_model->removeRow(row);
        updateDisplay();
    }
}

void ExportSizesView::addScaledExport()
{
    if (!m_model)
        return;
    m_model->addRow(ExportSizingType::Scaled);
    updateDisplay(true);
}

void ExportSizesView::addFitToSizeExport()
{
    if (!m_model)
        return;
    m_model->addRow(ExportSizingType::FitToSize);
    updateDisplay(true);
}

void ExportSizesView::scaleChanged(int row, float scale)
{
    if (m_model)
        m_model->setScale(scale, row);
}

void ExportSizesView::suffixChanged(int row, const QString &text)
{
    // The replacement works on a copy, as QString::replace() edits in place. A typed "a/b" is
    // stored as "a:b", and updateDisplay() shows it as "a/b" again.
    if (m_model)
        m_model->setSuffix(QString(text).replace(QLatin1Char('/'), QLatin1Char(':')), row);
}

bool ExportSizesView::textShouldEndEditing(const QString &text)
{
    // A colon is the stored form of a slash, so a typed one would come back on screen as "/". The
    // alert is modal, and the caller waits until it is dismissed.
    if (!text.contains(QLatin1Char(':')))
        return true;
    VTAbstractTextField::beep();
    //: colon alert text
    QMessageBox::warning(window(), QString(), tr("The ':' character is not allowed in file names"), QMessageBox::Ok);
    return false;
}

void ExportSizesView::targetSizeChanged(int row, const QString &width, const QString &height)
{
    if (!m_model)
        return;
    // "1024" with an empty height gives 1024 by 0.
    const QSizeF size(typedPixels(width), typedPixels(height));
    // The call arrives through the queue, so the row may have been removed since the edit. The
    // index is checked against the rows of this moment.
    const ExportSizes rows = exports();
    if (row < 0 || row >= int(rows.size()))
        return;
    // editingFinished also comes when focus leaves an untouched field. Stopping on an equal size
    // spares a rebuild and a notification.
    if (const auto *fit = std::get_if<FitToSizeExport>(&rows[size_t(row)].row()); fit && fit->size == size)
        return;
    m_model->setTargetSize(size, row);
}

void ExportSizesView::updateDisplay(bool scrollToFinalRow)
{
    // Reloading replaces the cells whose signals may have started this reload: later.
    if (m_reloading)
        return;
    // Each way out after this point must clear the flag again, or the table would never be
    // reloaded.
    m_reloading = true;
    const ExportSizes rows = exports();
    m_table->clearContents();
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const ExportInforming &size = rows[size_t(row)];
        if (size.kind() == ExportSizingType::FitToSize) {
            // The target in pixels: each output is fitted inside it, keeping its proportions.
            QLineEdit *fields[2] = {};
            const QString texts[2] = {size.widthString(), size.heightString()};
            const QString names[2] = {QStringLiteral("widthField"), QStringLiteral("heightField")};
            for (int side = 0; side < 2; ++side) {
                // No parent is given because setCellWidget() hands the widget to the table, which
                // deletes it when the cell is replaced.
                fields[side] = new QLineEdit(texts[side]);
                fields[side]->setObjectName(names[side]);
                fields[side]->setPlaceholderText(side == 0 ? tr("width") : tr("height"));
                // Up to six digits and an optional "px" pass: "1024 px" is accepted and "12.5" is
                // not. Empty text passes too, which is how a side is cleared.
                fields[side]->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("\\s*\\d{0,6}\\s*(px)?")), fields[side]));
            }
            for (QLineEdit *field : fields) {
                QLineEdit *width = fields[0];
                QLineEdit *height = fields[1];
                // Either field sends both sides, since the target is stored as one size. The texts
                // are read at once but the change is queued, because it rebuilds the table and
                // deletes the field that is still emitting.
                connect(field, &QLineEdit::editingFinished, this, [this, row, width, height] {
                    const QString w = width->text();
                    const QString h = height->text();
                    QMetaObject::invokeMethod(this, [this, row, w, h] { targetSizeChanged(row, w, h); }, Qt::QueuedConnection);
                });
            }
            m_table->setCellWidget(row, WidthOrEmpty, fields[0]);
            m_table->setCellWidget(row, HeightOrScale, fields[1]);
        } else {
            auto *cell = new QWidget;
            auto *cellLayout = new QHBoxLayout(cell);
            cellLayout->setContentsMargins(0, 0, 0, 0);
            auto *field = new VTTextField(cell);
            field->setObjectName(QStringLiteral("scaleField"));
            // The field shows percent: a step of one is one percent, and 1 % is the least.
            field->setMinimumValue(1);
            field->setIncrement(1);
            // A scale of 1.25 is shown as 125, and the handler below divides by 100 to get it
            // back. Six significant digits hide float rounding, so 0.1 appears as 10.
            field->setStringValue(QString::number(double(size.scale()) * 100.0, 'g', 6));
            cellLayout->addWidget(field);
            cellLayout->addWidget(new QLabel(QStringLiteral("%"), cell));
            connect(field, &VTTextField::action, this, [this, row, field] {
                const float scale = field->floatValue() / 100.0f;
                QMetaObject::invokeMethod(this, [this, row, scale] { scaleChanged(row, scale); }, Qt::QueuedConnection);
            });
            m_table->setCellWidget(row, HeightOrScale, cell);
        }
        auto *suffix = new SuffixField([this](const QString &text) { return textShouldEndEditing(text); }, nullptr);
        suffix->setObjectName(QStringLiteral("suffixField"));
        suffix->setText(QString(size.suffix()).replace(QLatin1Char(':'), QLatin1Char('/')));
        connect(suffix, &QLineEdit::editingFinished, this, [this, row, suffix] {
            const QString text = suffix->text();
            // Covers editingFinished emitted from outside the field, which does not pass through
            // the field's own refusal.
            if (text.contains(QLatin1Char(':')))
                return;
            QMetaObject::invokeMethod(this, [this, row, text] {
                const ExportSizes current = exports();
                // The comparison is made in stored form when the queued call runs. An unchanged
                // suffix writes nothing, and a row that no longer exists is ignored.
                if (row < int(current.size()) && current[size_t(row)].suffix() != QString(text).replace(QLatin1Char('/'), QLatin1Char(':')))
                    suffixChanged(row, text);
            }, Qt::QueuedConnection);
        });
        m_table->setCellWidget(row, Suffix, suffix);
        // The last remaining row has no remove button, so the user cannot empty the table.
        if (rows.size() > 1) {
            auto *remove = new QToolButton;
            remove->setObjectName(QStringLiteral("removeButton"));
            remove->setText(QStringLiteral("\u2212"));
            connect(remove, &QToolButton::clicked, this, [this, row] {
                QMetaObject::invokeMethod(this, [this, row] { deleteRow(row); }, Qt::QueuedConnection);
            });
            m_table->setCellWidget(row, RemoveButton, remove);
        }
        // With 3 rows the add button sits on index 2; with MaximumRows rows there is none, which
        // ends adding by button.
        if (row == int(rows.size()) - 1 && rows.size() < size_t(MaximumRows)) {
            auto *add = new QToolButton;
            add->setObjectName(QStringLiteral("addButton"));
            add->setText(QStringLiteral("+"));
            connect(add, &QToolButton::clicked, this,
                    [this] { QMetaObject::invokeMethod(this, [this] { addRow(); }, Qt::QueuedConnection); });
            m_table->setCellWidget(row, AddButton, add);
        }
    }
    m_table->setHorizontalHeaderItem(WidthOrEmpty, new QTableWidgetItem(tr("Width")));
    // The first row decides the heading for the whole column, and an empty table gets "Scale".
    m_table->setHorizontalHeaderItem(HeightOrScale,
                                     new QTableWidgetItem(!rows.empty() && rows.front().kind() == ExportSizingType::FitToSize
                                                              ? tr("Height")
                                                              : tr("Scale")));
    if (scrollToFinalRow && m_table->rowCount() > 0)
        m_table->scrollToItem(m_table->item(m_table->rowCount() - 1, 0));
    m_reloading = false;
}
