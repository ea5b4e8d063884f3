#pragma once
// The document data palette: subject, copyright, version and description, and at full size
// the comments and the lists of authors, organizations, languages, keywords and projects.
// Each field is stored when its edit ends, as one undo step.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <vector>

class DocumentMetadata;
class QLineEdit;
class QPlainTextEdit;
class TavloViewModel;

class TAVLOUI_EXPORT DocumentDataPalette : public QWidget
{
    Q_OBJECT

public:
    DocumentDataPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    DocumentMetadata *metadata() const { return m_metadata; }
    static void registerContent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    TavloViewModel *m_window = nullptr;
    DocumentMetadata *m_metadata = nullptr;
    std::vector<std::pair<QLineEdit *, QString>> m_fields;
    QPlainTextEdit *m_comments = nullptr;
    std::vector<NotificationToken> m_tokens;
};
