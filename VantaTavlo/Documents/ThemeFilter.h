#pragma once
// Opening a theme file: the file is read as a theme document, and the person is asked whether
// to add its theme (the first canvas) to the theme library or to start a new document with it.
// A file that cannot be read as a theme is reported, and nothing changes.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <functional>
#include <memory>

class Error;
class GraphDocument;
class QWidget;
class TavloAppDelegate;

class VANTATAVLOAPP_EXPORT ThemeFilter
{
public:
    enum class Choice { importTheme, newDocument, cancel };
    /// Asks what to do with the theme (the alert with "Import Theme", "New Document", Cancel).
    using Question = std::function<Choice(QWidget *parent)>;

    explicit ThemeFilter(TavloAppDelegate &delegate);

    void setQuestion(Question question) { m_question = std::move(question); }
    /// Reads the file and carries out the person's choice; false with `error` when the file is
    /// no readable theme or the choice could not be carried out.
    bool importTheme(const QString &path, Error *error);

    /// Installs the filter as the way the document controller opens theme files.
    static void install(TavloAppDelegate &delegate);
    /// The alert of the application.
    static Choice askWithAlert(QWidget *parent);

private:
    bool addToLibrary(GraphDocument &theme, Error *error);
    bool startDocument(GraphDocument &theme, Error *error);

    TavloAppDelegate &m_delegate;
    Question m_question = &ThemeFilter::askWithAlert;
};
