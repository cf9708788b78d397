#include "pavui/setup/SetupDialog.h"

#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/setup/SetupComplete.h"
#include "pavui/setup/SetupError.h"
#include "pavui/setup/SetupInProgress.h"
#include "pavui/setup/SetupLoading.h"
#include "pavui/setup/SetupRestoreOptions.h"
#include "pavui/setup/SetupSwitchDevices.h"
#include "pavui/setup/SetupUpgradeNeeded.h"
#include "pavui/setup/SetupWmidError.h"
#include "pavui/setup/SetupWmidVerificationInProgress.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {

namespace {

void prv_setMenuEnabled(bool enabled) {
    if (wm::rillwork::Application* application = wm::rillwork::Application::instance())
        application->setMenuEnabled(enabled);
}

}  // namespace

SetupDialog::SetupDialog(const QSharedPointer<AllServices>& services, const QSharedPointer<ActivityContext>& context,
                         const ReceiverSlot<>& onClosed, ExitOperation exitOperation)
    : m_services(services),
      m_activityContext(context),
      m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///SetupDialog.qml"), this)),
      m_exitOperation(std::move(exitOperation)) {
    prv_setMenuEnabled(false);
    if (!m_dialog) return;
    onClosed.connect(m_dialog.data(), &wm::rillwork::Dialog::closed);
    m_dialog->open();
}

SetupDialog::~SetupDialog() {
    if (m_dialog) {
        // The screens are the screens' own: only the dialog goes.
        if (wm::rillwork::Control* content = m_dialog->content()) content->setParent(nullptr);
        m_dialog->blockSignals(true);
        m_dialog->close();
        delete m_dialog.data();
    }
    prv_setMenuEnabled(true);
}

template <class T, class Make>
void SetupDialog::prv_show(QSharedPointer<T>& slot, Make make) {
    if (!slot) slot.reset(make());
    m_current = slot.data();
    if (!m_dialog || m_dialog->content() == slot->control()) return;
    // The screen shown so far stays its screen's: the dialog would delete what it owns.
    if (wm::rillwork::Control* previous = m_dialog->content()) previous->setParent(nullptr);
    m_dialog->setContent(slot->control());
}

void SetupDialog::showSetupInProgress() {
    prv_show(m_inProgress, [this] { return new SetupInProgress(m_services, m_exitOperation); });
}

void SetupDialog::showSetupComplete() {
    prv_show(m_complete, [this] { return new SetupComplete(m_services, {this, &SetupDialog::handleSetupComplete}); });
}

void SetupDialog::showRestoreOptions() {
    prv_show(m_restoreOptions,
             [this] { return new SetupRestoreOptions(m_services, m_activityContext, m_exitOperation); });
}

void SetupDialog::showSwitchDevices() {
    prv_show(m_switchDevices, [this] { return new SetupSwitchDevices(m_services, m_exitOperation); });
}

void SetupDialog::showSetupError(const QString& errorKey) {
    if (m_error) m_error->setErrorKey(errorKey);
    prv_show(m_error, [&] { return new SetupError(m_services, errorKey, m_exitOperation); });
}

void SetupDialog::showUpgradeNeeded() {
    prv_show(m_upgradeNeeded, [this] { return new SetupUpgradeNeeded(m_services, m_exitOperation); });
}

void SetupDialog::showWmidVerificationInProgress() {
    prv_show(m_wmidVerificationInProgress, [this] { return new SetupWmidVerificationInProgress(m_services); });
}

void SetupDialog::showLoading() {
    prv_show(m_loading, [this] { return new SetupLoading(m_services); });
}

void SetupDialog::showWmidError() {
    prv_show(m_wmidError, [this] { return new SetupWmidError(m_exitOperation); });
}

void SetupDialog::handleSetupComplete() {
    PAV_USER_EVENT("handleSetupComplete");
    if (m_dialog) m_dialog->close();
}

}  // namespace pavui
