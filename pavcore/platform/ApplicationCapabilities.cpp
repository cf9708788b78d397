// What the authorization manager's capability changes do to an application's permission.
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

namespace {

using State = Application::Permission::RegistrationState;
using Progress = Application::RegistrationProgress;
using Capability = device::AuthmanClient::Capability;

}  // namespace

void Application::handleCapabilityChange(device::AuthmanClient::Capability::type capability, bool allowed) {
    ORV_LOG(5) << *this << ": Capability changed/recomputed: " << capability << "=" << (allowed ? 1 : 0);
    if (capability == Capability::ShowAppBox || capability == Capability::AllowInvites) {
        bool& current = capability == Capability::ShowAppBox ? m_permission.showAppBox : m_permission.allowInvites;
        if (m_permission.state != State::Success || current == allowed) return;
        current = allowed;
        Permission::Update update;
        if (capability == Capability::ShowAppBox)
            update.showAppBox = allowed;
        else
            update.allowInvites = allowed;
        protocol::SendArgs args;
        args.clientId = m_clientId;
        prv_sendPermission(update, protocol::ListMessage::listChange, args);
        return;
    }
    if (capability != Capability::Connected) return;
    switch (m_progress) {
    case Progress::NotStarted:
        if (!allowed) prv_stopRegistration(Progress::Finished, State::BlockedByUser, false);
        break;
    case Progress::InProgress:
    case Progress::PausedPavNotSetup:
        if (!allowed) prv_stopRegistration(Progress::Finished, State::BlockedByUser, true);
        break;
    case Progress::Finished:
        if (allowed && m_permission.state == State::BlockedByUser) {
            try {
                prv_loadState(true);
            } catch (orv::db::db_error const& e) {
                ORV_LOG(2) << *this << ": Failed to process a capability change; unregistering application; "
                           << e.what();
                prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, false);
            }
        } else if (!allowed && m_permission.state != State::BlockedByUser) {
            prv_stopRegistration(Progress::Finished, State::BlockedByUser, false);
        }
        break;
    }
}

}  // namespace pav::platform
