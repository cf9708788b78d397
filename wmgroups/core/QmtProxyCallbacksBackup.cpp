// The shared-group answers of the server and the recovery handshakes of the peers: the backup
// manager's steps.
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/BackupManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/QmtProxyCallbacks.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::QmtProxyCallbacks";

template <typename Action>
void toBackup(Core& core, char const* operation, Action const& action) {
    try {
        action(core.getBackupManager());
    } catch (utils::tuq_error const& e) {
        ORV_LOG(3) << st_tag << "::" << operation << ": " << e.what();
    }
}

}  // namespace

void QmtProxyCallbacks::onSharedGroupUpdateResponse(orv::orv_im::SharedGroupUpdateResponse const& response) {
    toBackup(m_core, "onSharedGroupUpdateResponse",
             [&](BackupManager& backup) { backup.handleSharedGroupUpdateResponse(response); });
}

void QmtProxyCallbacks::onSharedGroupMembershipResponse(std::int32_t resultCode, Groups const& groups) {
    toBackup(m_core, "onSharedGroupMembershipResponse",
             [&](BackupManager& backup) { backup.handleRecoveryStep3(resultCode, groups); });
}

void QmtProxyCallbacks::onSharedGroupPinUpdateRequest(std::uint64_t expiryTime, std::string const& groupId,
                                                      orv::pin::Pin const& newPin, std::uint64_t memberRegistrationId,
                                                      std::uint32_t transactionId) {
    toBackup(m_core, "onSharedGroupPinUpdateRequest", [&](BackupManager& backup) {
        backup.handleRecoveryStep5(groupId, newPin, memberRegistrationId, transactionId, expiryTime);
    });
}

void QmtProxyCallbacks::onSharedGroupRecoveryResponse(std::uint32_t resultCode, std::string const& invitation,
                                                      boost::optional<std::uint32_t> requestId,
                                                      orv::orv_im::SharedGroup const& group) {
    toBackup(m_core, "onSharedGroupRecoveryResponse",
             [&](BackupManager& backup) { backup.handleRecoveryStep7(resultCode, requestId, invitation, group); });
}

void QmtProxyCallbacks::onPeerHandshakeJoin(orv::pin::Pin const& from, std::string const& groupName,
                                            std::uint64_t registrationId) {
    toBackup(m_core, "onPeerHandshakeJoin",
             [&](BackupManager& backup) { backup.handleRecoveryStep8(from, groupName, registrationId); });
}

void QmtProxyCallbacks::onPeerHandshakeReply(orv::pin::Pin const& from, bool proceed, std::string const& groupName,
                                             std::uint64_t) {
    toBackup(m_core, "onPeerHandshakeReply",
             [&](BackupManager& backup) { backup.handleRecoveryStep9(from, groupName, proceed); });
}

}  // namespace tuq::core
