/*
 * Prints styled text through describeAttributedString and starts the GUI application on first
 * demand.
 */
#include "TextTestSupport.h"

#include <QtGui/QGuiApplication>

void PrintTo(const AttributedString &text, std::ostream *out)
{
    *out << describeAttributedString(text).toStdString();
}

void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // QGuiApplication keeps references to argc and argv, so both must outlive it.
    static int argc = 1;
    static char name[] = "tests";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *application = new QGuiApplication(argc, argv);
    Q_UNUSED(application);
}
