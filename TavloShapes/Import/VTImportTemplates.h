#pragma once
// The templates import filters offer by title (the outliner import's templates): a source the
// application installs once, so plug-ins find the user's and the installed templates without
// knowing where they live. Without a source there are none. Main thread only.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>

class TAVLOSHAPES_EXPORT VTImportTemplates
{
public:
    /// Templates of one group (a subfolder of the template folders), in the order offered.
    struct Group
    {
        QString name;
        QList<QUrl> contents;
    };
    struct Source
    {
        /// The titles of the templates, in the order they are offered.
        std::function<QStringList()> titles;
        /// The file of the template titled so, or an empty URL.
        std::function<QUrl(const QString &title)> urlForTitle;
        /// Every template, by group, in the order the template picker lists them.
        std::function<QList<Group>()> groups;
    };

    static void setSource(Source source);
    static QStringList titles();
    static QList<Group> groups();
    /// The template titled `title`, or an empty URL (also for an empty title).
    static QUrl templateNamed(const QString &title);
    /// A file `name` the application installs with its shared data ("share/vantatavlo" beside
    /// the program's folder, in a build tree as once installed), or empty when it is absent.
    static QString installedResource(const QString &name);
};
