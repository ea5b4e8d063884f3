#pragma once
// The segmented row of bold, italic, underline and strikethrough toggles of the font palettes.
// The bold and italic segments open, from their arrow, the faces of the selected family: the
// faces without "italic" in their name under bold, the others under italic; a checked face is
// one the selection's text uses, choosing it gives the text that face, and unchecking it turns
// bold off.

#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QToolButton;

class TAVLOUI_EXPORT FontControlGroup : public QWidget
{
    Q_OBJECT

public:
    FontControlGroup(std::shared_ptr<TextStyleViewModel> viewModel, QStringList fontFaces, QWidget *parent = nullptr);

    /// The faces each menu lists, in the given order.
    static QStringList italicFaces(const QStringList &faces);
    static QStringList nonItalicFaces(const QStringList &faces);

    QToolButton *segment(int index) const { return m_segments.at(size_t(index)); }
    /// Shows the model's values.
    void refresh();

private:
    QToolButton *addSegment(const QString &image, const QString &help, ViewModelInspectedValue<VSStyle, bool> &value,
                            const QStringList &faces);

    std::shared_ptr<TextStyleViewModel> m_viewModel;
    std::vector<QToolButton *> m_segments;
    std::vector<ViewModelInspectedValue<VSStyle, bool> *> m_values;
    NotificationToken m_refreshToken;
};
