// Brings new members into groups: the sent and received invitations, the key and invitation
// messages exchanged directly between the inviter's and the joiner's PINs, the password-authenticated
// confirmation of both sides' keys, the hand-over of a finished join to the group and sync road, and
// the open invitations behind group QR codes.
#ifndef TUQ_INVITE_INVITATIONMANAGER_H
#define TUQ_INVITE_INVITATIONMANAGER_H

#include "runtime/io/Clock.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/data/GroupInvitationData.h"
#include "wmgroups/data/GroupQRCode.h"
#include "wmgroups/invite/EmailInvitation.h"
#include "wmgroups/utils/PinSet.h"
#include "wmgroups/utils/ServiceProfiler.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tuq::core {
class Core;
struct Profile;
struct RequestContext;
}  // namespace tuq::core
namespace tuq::data {
class Group;
class GroupInvitation;
class GroupInvitationSent;
}  // namespace tuq::data
namespace tuq::metrics {
class Emitter;
}
namespace tuq::msg {
struct MessageContext;
namespace tuqk {
class IncomingGroupMessage;
class IncomingJoinMessage;
class IncomingInviterKeyConfirmationMessage;
class IncomingJoinerKeyConfirmationMessage;
class IncomingInvitationRejectionMessage;
class OutgoingInnerInvitationMessage;
}  // namespace tuqk
}  // namespace tuq::msg
namespace tuq::qmt {
class PersistedQMTConnection;
}

namespace tuq::invite {

class InvitationManager {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Row = std::unique_ptr<data::GroupInvitationData>;
    using SendEmailFunction = std::function<bool(OutgoingEmailInvitation const&)>;
    using Text = boost::optional<std::string>;

    // What the backup manager does for the invitations of a restore; each may stay empty.
    struct BackupHooks {
        // (restore id, remove from the server backup) -> success.
        std::function<bool(std::string const&, bool)> deleteGroupRestore;
        std::function<void(std::string const&, std::uint8_t)> invitationFailed;
        std::function<void(data::Group const&)> groupJoined;
    };

    enum RejectionReason : std::uint8_t { NoGroup = 1, NoInvitation = 2, MembershipExceeded = 4, Declined = 5 };

    static constexpr std::uint64_t st_timeToLive = 172800000;
    static constexpr std::uint32_t st_numTries = 3;
    // A personal code's secret: its characters 12 to 19; shorter codes carry none.
    static constexpr std::size_t st_personalCodeMinimum = 28;
    static constexpr std::size_t st_personalSecretOffset = 12;
    static constexpr std::size_t st_secretSize = 8;
    static char const* const st_subject;
    static std::string const st_defaultBody;

    // metrics may be null.
    InvitationManager(core::Core& core, qmt::PersistedQMTConnection& connection, core::Profile& profile,
                      metrics::Emitter* metrics, SendEmailFunction sendEmailFunction, orv::io::Clock clock);
    InvitationManager(InvitationManager const&) = delete;
    InvitationManager& operator=(InvitationManager const&) = delete;

    // The delivery reports of the group transport that continue a join: removals of rejoining
    // members and key distributions.
    void listenToGroupTransport(qmt::PersistedQMTConnection& groupTransport);
    void setBackupHooks(BackupHooks hooks) { m_backup = std::move(hooks); }
    // The persisted "TUQK" queue of the key and invitation messages.
    qmt::PersistedQMTConnection& connection() { return m_connection; }

    // Stage 1, inviter.
    std::unique_ptr<data::GroupInvitationSent> sendInvitation(data::Group const& group, orv::pin::Pin const& invitee,
                                                              Bytes const& qrSecret, std::string const& question,
                                                              std::string const& answer, std::uint16_t icon,
                                                              bool reinvite, std::uint64_t time);
    std::unique_ptr<data::GroupInvitationSent> sendInvitation(std::string const& address, std::uint32_t accountId,
                                                              data::Group const& group, std::string const& question,
                                                              std::string const& answer, std::uint16_t icon,
                                                              bool reinvite, std::uint64_t time,
                                                              std::string const& personalMessage);
    void sendSelfPingDatum();
    // The outer message with the row's Invitation; false on a serialisation error.
    bool createOutgoingInvitationData(data::GroupInvitationData const& row, Bytes& out);

    // Stages 2 and 2b, joiner. onInvitationReceived gives the new invitation id, or 0.
    std::uint16_t onInvitationReceived(Bytes const& bytes, bool notify);
    void receiveEmailMessage(IncomingEmailInvitation const& invitation);
    bool acceptInvitation(std::uint16_t invitationId, std::string const& answer);
    void declineInvitation(data::GroupInvitationData const& row);
    void ignoreInvitation(std::uint16_t invitationId);
    bool handleInvitationRemoveRequest(std::uint16_t invitationId, core::RequestContext const& context);
    bool handleSentInvitationRemoveRequest(std::uint16_t invitationId, core::RequestContext const& context);

    // From the transport.
    void onMessageReceived(msg::MessageContext const& context);
    void sendNackDatum(std::string const& groupName, orv::pin::Pin const& pin);
    void onDeliveryNotificationReceived(utils::PinSet const& pins, bool delivered);
    void updateGroupMemberQuestionable(std::string const& groupName, orv::pin::Pin const& pin, bool questionable);

    // Delivery reports: (queue id, subtype, delivered PINs, extra text).
    void joinDeliveryCallback(std::uint32_t id, Text const& subtype, boost::optional<utils::PinSet> const& pins,
                              Text const& extra);
    void joinerKeyConfirmationDeliveryCallback(std::uint32_t id, Text const& subtype,
                                               boost::optional<utils::PinSet> const& pins, Text const& extra);
    void keyDistributionCallback(std::uint32_t id, Text const& subtype, boost::optional<utils::PinSet> const& pins,
                                 Text const& extra);

    // Group QR codes, personal codes and the invitations of a restore.
    boost::optional<data::GroupQRCode> createGroupQRCode(data::Group const& group);
    // Answers the asker with "groupQRCodeScannedResponse" once the invitation was taken in or not.
    bool handleGroupQRCodeScanned(std::string const& text, core::RequestContext const& context);
    bool autoAcceptQRCodeInvite(data::GroupInvitationData const& row);
    void setPersonalQRCodeDisplayed(bool displayed) { m_personalQRCodeDisplayed = displayed; }
    void setPersonalQRCode(std::string code) { m_personalQRCode = std::move(code); }
    bool personalQRCodeDisplayed() const { return m_personalQRCodeDisplayed; }
    std::string const& personalQRCode() const { return m_personalQRCode; }
    bool createInvitationForRecovery(data::Group const& group, orv::pin::Pin const& joiner, std::string& out);
    std::shared_ptr<data::GroupInvitation> decodeImplicitInvitation(std::string const& text);

    // The two normal forms of a security answer.
    static std::string normaliseAnswer(std::string const& answer);
    static std::string normaliseAnswerLegacy(std::string const& answer);

private:
    // HMAC-SHA-512 keyed with the shared key over the group name, both PINs, the id, the six public
    // keys, the extra bytes and the flow (2 inviter, 3 joiner).
    static bool prv_calculateKeyConfirmation(data::GroupInvitationData const& row, orv::pin::Pin const& joiner,
                                             Bytes const& sharedKey, Bytes const& inviterSpeke,
                                             Bytes const& joinerSpeke, Bytes const& inviterVerifying,
                                             Bytes const& joinerVerifying, Bytes const& inviterEncryption,
                                             Bytes const& joinerEncryption, Bytes const& extra, std::uint8_t flow,
                                             Bytes& digest);
    Row prv_createInviteData(data::Group const& group, std::string const& question, std::string const& answer,
                             std::uint16_t icon, bool reinvite, utils::Uri const& invitee, std::uint64_t time,
                             boost::optional<std::uint64_t> timeToLive, Bytes const& qrSecret, Bytes& serialised,
                             bool withDescription);
    // A received row (inviter another PIN) or a sent one (inviter the own PIN) by id.
    Row prv_loadReceived(std::uint16_t invitationId);
    Row prv_loadSent(std::uint16_t invitationId);
    Row prv_getGroupInvitationSent(std::uint16_t invitationId, orv::pin::Pin const& joiner, bool makeVariant);
    Row prv_findSentQRCodeInvite(std::string const& groupUri);
    bool prv_removeExistingInviteOfSameName(std::string const& groupName);

    bool prv_processJoin(orv::pin::Pin const& sender, msg::tuqk::IncomingGroupMessage const& message);
    bool prv_processInvitationRejection(orv::pin::Pin const& sender, msg::tuqk::IncomingGroupMessage const& message);
    bool prv_sendInviterKeyConfirmationMessage(data::GroupInvitationData& row);
    bool prv_processInviterKeyConfirmation(orv::pin::Pin const& sender, msg::tuqk::IncomingGroupMessage const& message);
    bool prv_processJoinerKeyConfirmation(orv::pin::Pin const& sender, msg::tuqk::IncomingGroupMessage const& message);
    bool prv_updateMemberKeys(std::uint32_t groupId, orv::pin::Pin const& member, bool distribute,
                              utils::PinSet const& pins, Bytes const& verifyingKey, Bytes const& encryptionKey);
    void prv_sendMemberDisplayInfo(std::uint32_t groupId, orv::pin::Pin const& joiner, utils::PinSet const& members);
    bool prv_restoreAdminRights(std::uint32_t groupId, orv::pin::Pin const& pin);
    // A former member who joins again is removed first; the join goes on when the removal is out.
    void prv_removeRejoiningMember(data::GroupInvitationData const& row, data::Group const& group,
                                   orv::pin::Pin const& joiner, bool indicatorFound);

    bool prv_send(orv::pin::Pin const& to, std::string const& groupName,
                  std::unique_ptr<msg::tuqk::OutgoingInnerInvitationMessage> inner, Text const& subtype = boost::none,
                  Text const& extra = boost::none);
    void prv_removeGroupInvitationAndInformUI(data::GroupInvitationData const& row);
    void prv_removeSentGroupInvitationAndInformUI(data::GroupInvitationData const& row);
    bool prv_updateInviteStatus(data::GroupInvitationData& row, std::int32_t status);
    void prv_sendInvitationChange(data::GroupInvitationData const& row);
    void prv_deleteIncompleteGroup(data::GroupInvitationData const& row);

    utils::ServiceProfiler m_profiler;
    core::Core& m_core;
    qmt::PersistedQMTConnection& m_connection;
    core::Profile& m_profile;
    metrics::Emitter* m_metrics;
    SendEmailFunction m_sendEmailFunction;
    bool m_personalQRCodeDisplayed = false;
    std::string m_personalQRCode;
    orv::io::Clock const m_clock;
    BackupHooks m_backup;
};

}  // namespace tuq::invite

#endif
