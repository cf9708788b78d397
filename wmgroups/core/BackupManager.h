// Keeps the server's backup list of the user's shared groups in step, and brings the groups back
// after the phone was wiped or replaced: the restoring device asks the server for its groups, a
// member device re-admits the new PIN with a recovery invitation, and the restoring device joins
// through the normal invitation conversation. Each group under recovery has one RestoreTable row.
#ifndef TUQ_CORE_BACKUPMANAGER_H
#define TUQ_CORE_BACKUPMANAGER_H

#include "protocol/orv_im/SharedGroup.h"
#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/data/GroupInvitationData.h"
#include "wmgroups/data/GroupRestore.h"
#include "wmgroups/utils/TaskSchedule.h"

#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io
namespace tuq::data {
class Group;
}

namespace tuq::core {

class Core;
struct Profile;

class BackupManager {
public:
    using Groups = std::vector<std::unique_ptr<orv::orv_im::SharedGroup>>;
    using InvitationPtr = std::unique_ptr<data::GroupInvitationData>;
    using Schedule = utils::TaskSchedule;

    // What the recovery asks of the invitation manager; the root component binds them.
    struct Invitations {
        // The implicit invitation text for the member's new PIN; empty when none could be made.
        std::function<std::string(data::Group const& group, orv::pin::Pin const& pin)> createInvitationForRecovery;
        // The invitation an implicit invitation text holds, marked for a restore; none when it holds none.
        std::function<InvitationPtr(std::string const& text)> decodeImplicitInvitation;
        std::function<bool(std::uint16_t invitationId, std::string const& answer)> acceptInvitation;
        std::function<void(data::GroupInvitationData const& invitation)> declineInvitation;
    };

    // Handshake actions of SharedGroupRecoveryPeerHandshake.
    enum HandshakeAction : std::uint32_t { HandshakeJoinInitiated = 1, HandshakeProceed = 2, HandshakeRefused = 3 };
    // SharedGroupUpdateRequest actions.
    enum UpdateAction : std::uint32_t { GroupCreated = 1, MembershipAdded = 2, MembershipRemoved = 3 };

    static char const st_proceedTimerName[];
    // Delay of the Proceed answer at step 8.
    static constexpr unsigned st_proceedDelaySeconds = 30;
    // Restore rows older than this, still below state 3, are reset to 3 when the list is read.
    static constexpr std::uint64_t st_stallInterval = 7200000;

    // schedule defaults to the loop's one-shot timers.
    BackupManager(orv::io::AsyncLoop& loop, Core& core, Profile& profile, Invitations invitations,
                  Schedule schedule = Schedule());
    ~BackupManager();
    BackupManager(BackupManager const&) = delete;
    BackupManager& operator=(BackupManager const&) = delete;

    // Step 1, on the restoring device: ask for the backed-up groups.
    void startRecoveryStep1();
    // Step 3: a restore row per missing group, then the recovery request.
    void handleRecoveryStep3(std::int32_t resultCode, Groups const& groups);
    // Step 5, on a member device: a recovery invitation for the member's new PIN.
    void handleRecoveryStep5(std::string const& serverGroupId, orv::pin::Pin const& memberPin,
                             std::uint64_t memberRegistrationId, std::uint32_t transactionId, std::uint64_t expiryTime);
    // Step 7, on the restoring device: store the invitation, greet the member device.
    void handleRecoveryStep7(std::uint32_t resultCode, boost::optional<std::uint32_t> requestId,
                             std::string const& invitation, orv::orv_im::SharedGroup const& group);
    // Step 8, on the member device: remove the old PIN, answer Proceed after a delay (or Refused).
    void handleRecoveryStep8(orv::pin::Pin const& restorerPin, std::string const& groupName,
                             std::uint64_t registrationId);
    // Step 9, on the restoring device: accept or decline the invitation.
    void handleRecoveryStep9(orv::pin::Pin const& responderPin, std::string const& groupName, bool proceed);
    void handleSharedGroupUpdateResponse(orv::orv_im::SharedGroupUpdateResponse const& response);

    void groupRestoreManualRetry(std::string const& serverGroupId);
    bool deleteGroupRestore(std::string const& restoreStatusId, bool removeFromBackup);
    bool updateGroupBackup(data::Group const& group, std::string const& name);
    bool updateMembershipInBackup(data::Group const& group);
    bool requestRemoveMemberFromGroupBackup(std::string const& groupName, std::string const& serverGroupId);
    void invitationFailed(std::string const& groupName, std::int32_t rejectType);
    void groupJoined(data::Group const& group);
    bool getGroupRestores(std::vector<data::GroupRestore>& out);

private:
    std::unique_ptr<orv::orv_im::SharedGroup> prv_makeSharedGroup(std::string const& serverGroupId,
                                                                  std::string const& name) const;
    bool prv_sendUpdate(UpdateAction action, std::unique_ptr<orv::orv_im::SharedGroup> group);
    void prv_sendRecoveryStep8Response(orv::pin::Pin const& restorerPin, std::string const& groupName, bool proceed);
    void prv_updateGroupRestore(data::GroupRestore& restore, std::uint32_t previousState);
    void prv_setState(std::string const& serverGroupId, std::uint32_t state);
    void prv_sendRestoreList(data::GroupRestore const& restore, int kind);

    Core& m_core;
    Profile& m_profile;
    Invitations m_invitations;
    Schedule m_schedule;
    std::vector<boost::shared_ptr<orv::io::TimerTask>> m_timers;
};

}  // namespace tuq::core

#endif
