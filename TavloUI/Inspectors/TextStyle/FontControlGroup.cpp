/*
 * Builds a row of four checkable buttons, each tied to a yes-or-no value of the text style view
 * model, and gives bold and italic a menu of faces. A click writes the opposite of what the model
 * holds, has the model update and shows the values again. The model's refresh notice leads to the
 * same refresh(), so the buttons also follow changes made elsewhere. The face lists are fixed at
 * construction: other faces need a new group.
 */
#include "FontControlGroup.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

// Mixed values count as off, so a click on a mixed segment turns the value on.
bool isOn(const MultipleValues<bool> &value)
{
    return value.isOne() && *value.singleValue();
}

} // namespace

QStringList FontControlGroup::italicFaces(const QStringList &faces)
{
    QStringList italic;
    for (const QString &face : faces)
        if (face.contains(QLatin1String("italic"), Qt::CaseInsensitive))
            italic.append(face);
    return italic;
}

QStringList FontControlGroup::nonItalicFaces(const QStringList &faces)
{
    QStringList others;
    for (const QString &face : faces)
        if (!face.contains(QLatin1String("italic"), Qt::CaseInsensitive))
            others.append(face);
    return others;
}

FontControlGroup::FontControlGroup(std::shared_ptr<TextStyleViewModel> viewModel, QStringList fontFaces, QWidget *parent)
    : QWidget(parent), m_viewModel(std::move(viewModel))
{
    setObjectName(QStringLiteral("fontControlGroup"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(addSegment(QStringLiteral("bold"), tr("Bold"), m_viewModel->bold(), nonItalicFaces(fontFaces)));
    row->addWidget(addSegment(QStringLiteral("italic"), tr("Italic"), m_viewModel->italic(), italicFaces(fontFaces)));
    row->addWidget(addSegment(QStringLiteral("underline"), tr("Underline"), m_viewModel->underline(), {}));
    row->addWidget(addSegment(QStringLiteral("strikethrough"), tr("Strikethrough"), m_viewModel->strikethrough(), {}));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
    refresh();
}

QToolButton *FontControlGroup::addSegment(const QString &image, const QString &help,
                                          ViewModelInspectedValue<VSStyle, bool> &value, const QStringList &faces)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("fontControl.") + image);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolTip(help);
    button->setIcon(InkedPicture::icon(QStringLiteral(":/TavloUI/palettes/%1.svg").arg(image)));
    const QSize size(int(PaletteConstants::shared().groupButtonWidth()), int(PaletteConstants::shared().groupButtonHeight()));
    // Segments with a menu are 12 wider, for the arrow that MenuButtonPopup puts beside the
    // button.
    button->setFixedSize(faces.isEmpty() ? size : QSize(size.width() + 12, size.height()));
    const std::shared_ptr<TextStyleViewModel> model = m_viewModel;
    ViewModelInspectedValue<VSStyle, bool> *cell = &value;
    // The button has already flipped its own mark when clicked arrives, so the handler goes by the
    // model's value; the closing refresh() sets the mark right if the write did not take.
    connect(button, &QToolButton::clicked, this, [this, model, cell] {
        cell->setWrappedValue(MultipleValues<bool>::one(!isOn(cell->wrappedValue())));
        model->updatePalette();
        refresh();
    });
    if (!faces.isEmpty()) {
        auto *menu = new QMenu(button);
        for (const QString &face : faces) {
            QAction *item = menu->addAction(face);
            item->setCheckable(true);
            item->setObjectName(QStringLiteral("fontFace.") + face);
            // triggered comes from the user's choice and not from setChecked(), so the marks set
            // in aboutToShow write nothing to the model.
            connect(item, &QAction::triggered, this, [model, face](bool on) {
                if (on)
                    model->fontFace().setWrappedValue(MultipleValues<QString>::one(face));
                else
                    model->bold().setWrappedValue(MultipleValues<bool>::one(false));
                model->updatePalette();
            });
        }
        // The marks are worked out at each opening; when the text uses two of the listed faces,
        // both are checked.
        connect(menu, &QMenu::aboutToShow, this, [model, menu] {
            const MultipleValues<QString> face = model->fontFace().wrappedValue();
            for (QAction *item : menu->actions()) {
                const bool used = (face.isOne() && *face.singleValue() == item->text())
                    || (face.isMultiple() && face.multipleSet() && face.multipleSet()->count(item->text()));
                item->setChecked(used);
            }
        });
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // The two vectors run in step: refresh() pairs entry i of one with entry i of the other.
    m_segments.push_back(button);
    m_values.push_back(cell);
    return button;
}

void FontControlGroup::refresh()
{
    for (size_t i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(isOn(m_values[i]->wrappedValue()));
}
