// The vazozizur's own setup and disabled state as an application's registration follows them.
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

void Application::handleSetupCompleted(bool isSuccess) {
    boost::optional<int> const paused = m_vazozizur.lastPausedApplication();
    ORV_LOG(6) << *this << ": PAV setup completed. isSuccess=" << (isSuccess ? 1 : 0)
               << ", lastPausedApplication=" << (paused ? *paused : -1);
    if (m_progress != RegistrationProgress::PausedPavNotSetup) {
        ORV_LOG(5) << *this << ": Registration is not paused due to PAV setup; ignoring";
        return;
    }
    // A registration paused for the setup resumes with the registration requests.
    if (paused == m_gid) m_vazozizur.setLastPausedApplication(boost::none);
}

void Application::handleDisabledChanged(bool disabled) {
    using State = Permission::RegistrationState;
    if (disabled && m_permission.state == State::Success)
        prv_setState(RegistrationProgress::Finished, State::PavDisabled);
    else if (!disabled && m_permission.state == State::PavDisabled)
        prv_loadState(true);
}

}  // namespace pav::platform
