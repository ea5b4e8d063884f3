/*
 * Reads the two import limits from the shared preferences and lets the user edit them in a small
 * panel. The getters register the defaults before they read, so an unset preference gives the
 * default. An edit goes through a clamp function, back into its field and then into the
 * preferences, so the field shows what was stored.
 */
#include "FolderLimits.h"

#include "FolderReaderStrings.h"

#include <Vanta/VFPreferenceWrapper.h>

#include <QtGui/QIntValidator>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace FolderLimits {

void registerDefaults()
{
    // The static local makes the registration run once, on the first call, however often the
    // getters come here.
    static const bool registered = [] {
        VFPreferenceWrapper::sharedPreferenceWrapper().registerDefaults(
            {{QString::fromLatin1(MaximumFileCountKey), DefaultFileCount},
             {QString::fromLatin1(MaximumFileDepthKey), DefaultFileDepth}});
        return true;
    }();
    (void)registered;
}

qint64 maximumFileCount()
{
    registerDefaults();
    return VFPreferenceWrapper::sharedPreferenceWrapper().integerForKey(QString::fromLatin1(MaximumFileCountKey));
}

qint64 maximumFileDepth()
{
    registerDefaults();
    return VFPreferenceWrapper::sharedPreferenceWrapper().integerForKey(QString::fromLatin1(MaximumFileDepthKey));
}

// Zero and negative numbers become 1, and 20000 becomes 10000.
qint64 clampedFileCount(qint64 typed)
{
    return typed < 2 ? 1 : std::min(typed, LargestFileCount);
}

// There is a lower bound only: 1 becomes 2, while 50 stays 50. Depth 2 is the opened folder and
// its direct entries.
qint64 clampedFileDepth(qint64 typed)
{
    return typed < 3 ? 2 : typed;
}

} // namespace FolderLimits

FolderLimitsPanel::FolderLimitsPanel(QWidget *parent)
    : QWidget(parent)
    , m_fileField(new QLineEdit(this))
    , m_depthField(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FolderReaderPreferences"));
    m_fileField->setObjectName(QStringLiteral("maxFileTextField"));
    m_depthField->setObjectName(QStringLiteral("maxDepthTextField"));
    m_fileField->setValidator(new QIntValidator(0, 1000000000, m_fileField));
    m_depthField->setValidator(new QIntValidator(0, 1000000000, m_depthField));
    auto *layout = new QFormLayout(this);
    layout->addRow(FolderReaderStrings::tr("Maximum number of files:"), m_fileField);
    layout->addRow(FolderReaderStrings::tr("Maximum folder depth:"), m_depthField);
    connect(m_fileField, &QLineEdit::editingFinished, this, &FolderLimitsPanel::maxFileTextFieldAction);
    connect(m_depthField, &QLineEdit::editingFinished, this, &FolderLimitsPanel::maxDepthTextFieldAction);
    // Setting text from code does not emit editingFinished, so filling the fields stores nothing.
    updateUI();
}

void FolderLimitsPanel::updateUI()
{
    m_fileField->setText(QString::number(FolderLimits::maximumFileCount()));
    m_depthField->setText(QString::number(FolderLimits::maximumFileDepth()));
}

void FolderLimitsPanel::maxFileTextFieldAction()
{
    // Text that is not a number converts to 0, which the clamp turns into 1.
    const qint64 value = FolderLimits::clampedFileCount(m_fileField->text().toLongLong());
    m_fileField->setText(QString::number(value));
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(value, QString::fromLatin1(FolderLimits::MaximumFileCountKey));
}

void FolderLimitsPanel::maxDepthTextFieldAction()
{
    const qint64 value = FolderLimits::clampedFileDepth(m_depthField->text().toLongLong());
    m_depthField->setText(QString::number(value));
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(value, QString::fromLatin1(FolderLimits::MaximumFileDepthKey));
}
