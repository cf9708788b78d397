#include "pavui/setup/SetupManager.h"

#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/CoreNotices.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pav_ccl/PAVCcl.h"
#include "pavui/AllServices.h"
#include "pavui/CoreStartWatch.h"
#include "pavui/NetworkManager.h"
#include "pavui/UiServices.h"
#include "pavui/WMIDManager.h"
#include "pavui/setup/SetupDialog.h"

namespace pavui {

namespace {

const QString st_optionKey = QStringLiteral("setupAndRestoreComplete");

}  // namespace

// The procedure's inputs read from the services, each when the procedure asks.
class SetupManager::Inputs : public SetupProcedure::Inputs {
public:
    Inputs(AllServices& services, bool goAway) : m_services(services), m_goAway(goAway) {}

    bool pipesUp() override {
        pav::PAVServices& pav = *m_services.pavServices();
        return pav.pavPipe()->connected().get() && !m_goAway && pav.tuqPipe()->connected().get();
    }
    QString coreWaitsFor() override { return m_services.uiServices()->coreStartWatch()->waitsFor(); }
    bool globalsPending() override {
        pav::GlobalsManager& globals = *m_services.pavServices()->globalsManager();
        const int state = globals.setupState();
        const int identity = globals.wmidState();
        // Read before the pending check, so that the decision never runs on their fallbacks.
        globals.localPin();
        globals.profile();
        return globals.hasPendingGlobals() || identity == SetupProcedure::NotSet ||
               state == pav::SetupStateType::NotSet;
    }
    bool setupComplete() override { return m_services.pavServices()->optionsManager()->value(st_optionKey).toBool(); }
    int setupState() override { return m_services.pavServices()->globalsManager()->setupState(); }
    int identity() override { return m_services.pavServices()->globalsManager()->wmidState(); }
    bool networkConnected() override { return m_services.uiServices()->networkManager()->isNetworkAvailable(); }
    QString setupError() override { return m_services.pavServices()->globalsManager()->setupError().get(); }
    bool wmidConnectionFailed() override {
        return m_services.uiServices()->wmidManager()->connectionState().get() == iface::ThreeStateFalse;
    }
    bool wmidAuthenticationFailed() override {
        return m_services.uiServices()->wmidManager()->authenticationFailed().get();
    }
    bool credentialsKnown() override {
        const QSharedPointer<WMIDManager> wmid = m_services.uiServices()->wmidManager();
        const QString token = wmid->token().get();
        const QString ecoId = wmid->ecoId().get();
        wmid->tokenSecret().get();
        return !token.isEmpty() && !ecoId.isEmpty();
    }
    QString localPin() override { return m_services.pavServices()->globalsManager()->localPin(); }
    QStringList profilePins() override { return m_services.pavServices()->globalsManager()->profile().pins(); }
    bool groupsReady() override {
        return m_services.pavServices()->groupManager()->groupGlobalsManager()->serviceReady();
    }
    bool contactsLoading() override { return m_services.pavServices()->contactManager()->contactsLoading(); }

private:
    AllServices& m_services;
    bool m_goAway;
};

SetupManager::SetupManager(const QSharedPointer<AllServices>& services, const QSharedPointer<ActivityContext>& context,
                           ExitOperation exitOperation)
    : m_services(services), m_activityContext(context), m_exitOperation(std::move(exitOperation)) {
    // The pipe opened again: the core starts afresh.
    connect(m_services->pavServices()->coreNotices().data(), &pav::CoreNotices::reopened, this,
            [this] { m_sentCredentials.clear(); });
    // The core's pipe is there once the core no longer waits for its store: opened now, not at
    // the pipe's next retry, seconds later.
    connect(m_services->uiServices()->coreStartWatch().data(), &CoreStartWatch::coreRuns, this, [this] {
        const QSharedPointer<pav::PPSManager> pipe = m_services->pavServices()->pavPipe();
        if (!pipe->connected().get()) pipe->reconnect();
    });
    m_monitor = iface::ObservableMonitor::createShared([this] { prv_run(); }, QString(), true);
}

SetupManager::~SetupManager() { m_monitor.reset(); }

void SetupManager::prv_run() {
    Inputs inputs(*m_services, m_services->pavServices()->coreNotices()->goneAway().get());
    prv_apply(SetupProcedure::decide(inputs));
}

SetupDialog* SetupManager::prv_dialog() {
    if (!m_dialog)
        m_dialog = QSharedPointer<SetupDialog>(
            new SetupDialog(m_services, m_activityContext, {this, &SetupManager::handleSetupComplete}, m_exitOperation),
            &QObject::deleteLater);
    return m_dialog.data();
}

void SetupManager::prv_sendCredentials() {
    const QSharedPointer<WMIDManager> wmid = m_services->uiServices()->wmidManager();
    const QString token = wmid->token()->get();
    const QString secret = wmid->tokenSecret()->get();
    const QString ecoId = wmid->ecoId()->get();
    const QString sent = token + QLatin1Char('\n') + secret + QLatin1Char('\n') + ecoId;
    if (sent == m_sentCredentials) return;
    m_sentCredentials = sent;
    m_services->pavServices()->globalsManager()->sendWmidCredentials(token, secret, ecoId);
}

void SetupManager::prv_apply(const SetupProcedure::Outcome& outcome) {
    for (const QString& line : outcome.logs) PAV_LOG(pav::LogFilter::Info) << qPrintable(line);
    if (outcome.pipeError) {
        if (!m_pipeErrorReported)
            pav_ccl::PAVCcl(QString()).logEvent(pav_ccl::PAVCcl::Custom, QStringLiteral("onError"),
                                                QStringLiteral("error"), QStringLiteral("connectToPPSFailed"));
        m_pipeErrorReported = true;
    } else {
        m_pipeErrorReported = false;
    }
    if (outcome.setOption >= 0)
        m_services->pavServices()->optionsManager()->setValue(st_optionKey, outcome.setOption == 1);
    if (outcome.sendCredentials) prv_sendCredentials();
    // A dialog still open once the core came back to a finished setup (an error shown while a pipe
    // was down) would never close: it returns to the complete screen, or goes when that was
    // acknowledged already.
    if (outcome.setupDone && m_dialog) {
        if (m_acknowledged)
            m_dialog.reset();
        else
            m_dialog->showSetupComplete();
    }
    switch (outcome.screen) {
    case SetupProcedure::None: break;
    case SetupProcedure::Loading: prv_dialog()->showLoading(); break;
    case SetupProcedure::Error: prv_dialog()->showSetupError(outcome.errorKey); break;
    case SetupProcedure::UpgradeNeeded: prv_dialog()->showUpgradeNeeded(); break;
    case SetupProcedure::WmidError: prv_dialog()->showWmidError(); break;
    case SetupProcedure::WmidVerificationInProgress: prv_dialog()->showWmidVerificationInProgress(); break;
    case SetupProcedure::Complete: prv_dialog()->showSetupComplete(); break;
    case SetupProcedure::InProgress: prv_dialog()->showSetupInProgress(); break;
    case SetupProcedure::RestoreOptions: prv_dialog()->showRestoreOptions(); break;
    case SetupProcedure::SwitchDevices: prv_dialog()->showSwitchDevices(); break;
    }
}

void SetupManager::handleSetupComplete() {
    PAV_USER_EVENT("setup complete acknowledged");
    if (!m_dialog || m_services->pavServices()->globalsManager()->setupState() != pav::SetupStateType::Success) return;
    m_dialog.reset();
    m_acknowledged = true;
    emit setupComplete();
}

}  // namespace pavui
