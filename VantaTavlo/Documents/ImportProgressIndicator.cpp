/*
 * Shows a modal busy window for a cancellable import step that lasts long enough. One indicator
 * observes the shared VTImportStatus, and each reported change runs statusChanged(), which starts
 * the clock, opens, updates or closes the window. Cancel goes back to the same status object.
 */
#include "ImportProgressIndicator.h"

#include <TavloShapes/Import/VTImportStatus.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>

namespace {

ImportProgressIndicator *&sharedIndicator()
{
    static ImportProgressIndicator *indicator = nullptr;
    return indicator;
}

} // namespace

void ImportProgressIndicator::install()
{
    if (!sharedIndicator())
        sharedIndicator() = new ImportProgressIndicator;
}

QProgressDialog *ImportProgressIndicator::window()
{
    return sharedIndicator() ? sharedIndicator()->m_window.data() : nullptr;
}

ImportProgressIndicator::ImportProgressIndicator()
{
    VTImportStatus &status = VTImportStatus::sharedStatus();
    m_observation = status.observe([this] { statusChanged(); });
    // Only a program with windows can show the Cancel button.
    status.setOffersCancel(qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr);
}

void ImportProgressIndicator::statusChanged()
{
    const VTImportStatus &status = VTImportStatus::sharedStatus();
    // Invalidating the clock makes the next cancellable step wait the full delay again.
    if (!status.isActive() || !status.isCancellable() || status.isCancelled()) {
        m_since.invalidate();
        close();
        return;
    }
    if (!m_since.isValid())
        m_since.start();
    // The delay is checked only when the status changes; no timer runs. With changes at 0, 150 and
    // 450 ms, the first starts the clock, the second is under 400 and the third opens the window.
    if (!m_window && m_since.elapsed() >= ShowDelayMs && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_window = new QProgressDialog;
        m_window->setWindowTitle(status.filename());
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->setRange(0, 0); // no end known: a busy indicator
        m_window->setMinimumDuration(0);
        // The range is 0 to 0, so the setValue(0) below already equals the maximum; with
        // auto-reset and auto-close on, the dialog would hide itself.
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        QObject::connect(m_window, &QProgressDialog::canceled, [] { VTImportStatus::sharedStatus().cancel(); });
        m_window->show();
    }
    if (m_window) {
        m_window->setLabelText(status.message());
        m_window->setValue(0);
    }
    // The import holds the event loop while it waits: let the window draw and take Cancel.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void ImportProgressIndicator::close()
{
    if (!m_window)
        return;
    // The member is cleared first, so a nested call finds no window. Deletion is deferred because
    // this can run inside the dialog's own canceled signal, where deleting the sender at once
    // would break it.
    QProgressDialog *window = m_window;
    m_window = nullptr;
    window->hide();
    window->deleteLater();
}
