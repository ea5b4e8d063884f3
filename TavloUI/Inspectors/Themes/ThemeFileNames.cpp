/*
 * Turns a typed theme name into a path and guards the write that follows. The name is checked
 * first, then joined to the folder with the theme type's extension, and the user is asked when a
 * file is already there. No state is kept between these steps.
 */
#include "ThemeFileNames.h"

#include "StyleTypeIdentifiers.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QObject>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace ThemeFileNames {

bool isValidThemeName(const QString &name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String(".") && trimmed != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString themeFilePath(const QString &name, const QString &folder)
{
    QString file = name;
    const QString extension = UTType::theme().preferredExtension();
    // A name typed with the extension already, in upper or lower case, does not get it twice.
    if (!extension.isEmpty() && !file.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
        file += QLatin1Char('.') + extension;
    return QDir(folder).filePath(file);
}

bool confirmReplacing(QWidget *parent, const QString &path)
{
    QMessageBox question(QMessageBox::Warning,
                         QObject::tr("\u201c%1\u201d already exists. Do you want to replace it?").arg(QFileInfo(path).fileName()),
                         QObject::tr("A theme with the same name already exists in this folder. Replacing it will overwrite "
                                     "its current contents."),
                         QMessageBox::Cancel, parent);
    QPushButton *replace = question.addButton(QObject::tr("Replace"), QMessageBox::DestructiveRole);
    question.exec();
    // Cancel or Escape leaves another button as the clicked one, so nothing but Replace answers
    // true.
    return question.clickedButton() == replace;
}

} // namespace ThemeFileNames
