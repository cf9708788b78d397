// The contact-invitation protocol: creates and sends invitations, takes invitations and answers from
// compressed MIME, e-mail and NFC, keeps the "pendingContact" list in step with the store, and turns a
// completed invitation into a contact on both phones.
#ifndef PAV_CORE_INVITATIONMANAGER_H
#define PAV_CORE_INVITATIONMANAGER_H

#include "crypto/keystead/Context.h"
#include "pavcore/core/core/InviteAcceptedReceiver.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/invitation/InvitationData.h"

#include <boost/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pav::data {
class Contact;
class IdGenerator;
class Profile;
}  // namespace pav::data
namespace pav::invitation {
class CmimeInvitation;
class EmailInvitation;
}  // namespace pav::invitation

namespace pav::core {

class InvitationPeerLink;
class SystemNotifier;
class UiVazozizur;

class InvitationManager final : public InviteAcceptedReceiver {
public:
    using SendCmime = std::function<void(invitation::CmimeInvitation const&)>;
    using SendEmail = std::function<void(invitation::EmailInvitation const&)>;
    using EcoIdPins = std::set<orv::pin::Pin>;
    using RequestEcoIdPins =
        std::function<void(std::function<void(EcoIdPins const*)> const& completion, std::string const& ecoId)>;
    using Question = boost::optional<std::pair<std::string, std::string>>;
    // The usage event of a new contact: its PIN, name, status text and personal message.
    using ContactAdded = std::function<void(std::string const& pin, std::string const& name,
                                            std::string const& statusMessage, std::string const& statusDescription)>;
    using Loader = std::function<bool(std::vector<std::unique_ptr<data::Invitation>>&)>;

    static char const* const st_defaultSharedSecret;
    static char const* const st_clientVersionRequestMsg;

    // Deletes every invitation still Cached: an NFC invitation never reported sent.
    InvitationManager(db::MasterDb& database, ContactAdded contactAdded, crypto::keystead::ContextHolder const& crypto,
                      data::Profile& profile, InvitationPeerLink& serverLink, UiVazozizur& ui,
                      data::IdGenerator& idGenerator, SystemNotifier& notifier, SendCmime sendCmime,
                      SendEmail sendEmail, RequestEcoIdPins requestEcoIdPins,
                      std::string defaultSharedSecret = st_defaultSharedSecret);

    // The user's operations.
    void inviteByPin(orv::pin::Pin const& pin, std::string const& greeting, Question const& question,
                     boost::optional<std::int64_t> const& categoryId, std::string const& nickname);
    void inviteByEmail(std::string const& remoteAddress, std::uint32_t localAccountId, std::string const& localAddress,
                       std::string const& subject, std::string const& greeting, Question const& question,
                       boost::optional<std::int64_t> const& categoryId, std::string const& nickname);
    // One record for the account until the identity service names its PINs; then one per PIN.
    void inviteByEcoId(std::string const& ecoId, std::string const& greeting, Question const& question,
                       boost::optional<std::int64_t> const& categoryId, std::string const& nickname);
    void createNfcInvite(std::string& text, std::int64_t& invitationId);
    void invitationRemoved(std::int64_t invitationId);
    void setBarcodeHash(std::string hash) { m_barcodeHash = std::move(hash); }

    // The carriers.
    void receiveViaCmime(invitation::CmimeInvitation const& message);
    void receiveViaEmail(invitation::EmailInvitation const& message);
    void receiveViaNfc(std::string const& text, bool autoAccept);

    // Answers and completion.
    void accept(data::Invitation& invitation, boost::optional<std::string> const& answer,
                boost::optional<std::int64_t> const& categoryId);
    void sendReject(data::Invitation const& invitation);
    void sendDelete(data::Invitation const& invitation);
    void receiveInviteAccepted(orv::orv_im::InviteAcceptedDataBlob const& message, std::string const& pin) override;

    // The cookie of an InviteAcceptedDataBlob: the four bytes reversed, as signed decimal text.
    static std::string cookieText(std::uint32_t cookie);
    // False when the text is not a signed 32-bit decimal number.
    static bool parseCookieText(std::string const& text, std::uint32_t& cookie);

private:
    friend class InvitationManagerTestPeer;
    static std::string prv_firstLine(std::string const& text);
    bool prv_matchBarcode(std::string& greeting) const;
    std::string prv_secret(boost::optional<std::string> const& answer) const;
    // The secret of an outbound invitation: its question's answer, if it has one.
    std::string prv_secret(Question const& question) const;
    bool prv_deriveKeys(std::string const& secret, std::string& privateKey, std::string& publicKey) const;
    void prv_invitationRecorded(data::Invitation const& invitation);
    void prv_announceNew(data::Invitation const& invitation);
    void prv_removeInvitation(data::Invitation const& invitation);
    bool prv_updateStatus(data::Invitation& invitation, data::Invitation::Status::type status);
    invitation::InvitationData prv_buildInvitationData(data::Invitation const& invitation, bool withSenderPin) const;
    void prv_handleEcoIdPins(EcoIdPins const* pins, std::string const& ecoId, std::int64_t invitationId);

    void prv_receiveNewInvite(orv::pin::Pin const& pin, invitation::InvitationData const& data,
                              std::string const& greeting, bool autoAccept, data::Invitation::Method::type method);
    void prv_receiveNewEmailInvite(invitation::EmailInvitation const& message, invitation::InvitationData const& data);
    std::unique_ptr<data::Invitation> prv_loadRecordedInvitation(orv::pin::Pin const& pin,
                                                                 invitation::InvitationData const& data);
    void prv_processResponse(invitation::InvitationData const& data, data::Invitation& recorded,
                             std::string const& source);
    void prv_handlePlaintext(std::string const& text, Loader const& loader, std::string const& source);

    void prv_processAccept(data::Invitation& invitation, invitation::InvitationData const& data);
    void prv_handleReject(data::Invitation& invitation);
    void prv_handleIncorrectAnswer(data::Invitation& invitation);
    void prv_sendResponse(data::Invitation const& invitation, data::Invitation::Response::type type);
    void prv_sendPayload(data::Invitation const& invitation, invitation::InvitationData const& data,
                         data::Invitation::Response::type type);
    std::shared_ptr<data::Contact> prv_progressToContact(
        data::Invitation const& invitation, orv::pin::Pin const& contactPin, std::string const& registrationPassword,
        std::string const& encryptionKey, boost::optional<std::string> const& displayName,
        boost::optional<std::int64_t> const& registrationId, boost::optional<std::int16_t> const& clientVersion);

    db::MasterDb& m_database;
    ContactAdded m_contactAdded;
    crypto::keystead::ContextHolder const& m_crypto;
    data::Profile& m_profile;
    InvitationPeerLink& m_serverLink;
    std::string m_barcodeHash;
    UiVazozizur& m_ui;
    data::IdGenerator& m_idGenerator;
    SystemNotifier& m_notifier;
    SendCmime m_sendCmime;
    SendEmail m_sendEmail;
    RequestEcoIdPins m_requestEcoIdPins;
    std::string const m_defaultSharedSecret;
};

}  // namespace pav::core

#endif
