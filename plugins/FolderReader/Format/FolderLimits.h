#pragma once
// The two limits of the folder import, kept as user preferences: the most entries a tree may
// hold (the opened folder included) and the number of levels (the opened folder is level 1).

#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QLineEdit;

namespace FolderLimits {

inline constexpr const char *MaximumFileCountKey = "MaximumFileCount";
inline constexpr const char *MaximumFileDepthKey = "MaximumFileDepth";
inline constexpr qint64 DefaultFileCount = 500;
inline constexpr qint64 DefaultFileDepth = 4;
inline constexpr qint64 LargestFileCount = 10000;

/// Registers the defaults (once).
void registerDefaults();
qint64 maximumFileCount();
qint64 maximumFileDepth();

/// The value a typed count becomes: 1 ... 10000.
qint64 clampedFileCount(qint64 typed);
/// The value a typed depth becomes: 2 or more.
qint64 clampedFileDepth(qint64 typed);

} // namespace FolderLimits

/// The limits panel: two number fields, "maxFileTextField" and "maxDepthTextField". Leaving
/// a field clamps its value, shows the clamped value and stores it.
class FolderLimitsPanel : public QWidget
{
public:
    explicit FolderLimitsPanel(QWidget *parent = nullptr);

    QLineEdit *maxFileTextField() const { return m_fileField; }
    QLineEdit *maxDepthTextField() const { return m_depthField; }

    /// Shows the stored limits in the fields.
    void updateUI();
    void maxFileTextFieldAction();
    void maxDepthTextFieldAction();

private:
    QLineEdit *m_fileField;
    QLineEdit *m_depthField;
};
