// The server link over a real master database and profile, with recording stand-ins for the
// components it hands messages to, recorded sends and an injected clock.
#ifndef PAV_CORE_TESTS_SERVERLINKFIXTURE_H
#define PAV_CORE_TESTS_SERVERLINKFIXTURE_H

#include "crypto/keystead/Context.h"
#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/core/ConversationReceiver.h"
#include "pavcore/core/core/EmailMigrationListener.h"
#include "pavcore/core/core/FileTransferReceiver.h"
#include "pavcore/core/core/InviteAcceptedReceiver.h"
#include "pavcore/core/core/PlatformReceiver.h"
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChannelAddress.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "runtime/db/exceptions.h"
#include "runtime/io/AsyncLoop.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pav::test {

// Every call as one line: "name arguments".
struct Calls {
    std::vector<std::string> calls;
    void add(std::string call) { calls.push_back(std::move(call)); }
};

inline std::string userText(data::User const& user) { return user.address().pins().begin()->text(); }

class RecordingChannelReceiver : public core::ChannelReceiver, public Calls {
public:
    void subscribe(std::string const&, Value const&) override {}
    void unsubscribe(std::string const&, Value const&) override {}
    void refresh(Value const&, bool) override {}
    void requestStatistics(std::string const&, Value const&) override {}
    void requestPosts(std::string const&, Value const&) override {}
    void requestComments(std::string const&, Value const&) override {}
    void createChannels(Array const&) override {}
    void removeChannels(Array const&) override {}
    void updateChannels(Array const&) override {}
    void addPendingPosts(Array const&) override {}
    void removePost(std::string const&, Value const&) override {}
    void removePendingPosts(Array const&) override {}
    void updateOwnerProfile(std::string const&, Value const&) override {}
    void addComment(std::string const&, Value const&) override {}
    void markAsRead(std::string const&, Value const&) override {}
    void markAsVisited(std::string const&, Value const&) override {}
    void markPostsAsRead(std::string const&, Value const&) override {}
    void markPostAsHyped(std::string const&, Value const&) override {}
    void markAsAcknowledged(std::string const&, Value const&) override {}
    void sendInvitation(std::string const&, Value const&) override {}
    void acceptInvitation(std::string const&, Value const&) override {}
    bool fetchAvatar(std::string const&, std::string const&, std::string const&) override { return false; }
    void requestFeaturedChannels(protocol::SendArgs const&) override {}
    void requestChannelDetails(protocol::SendArgs const&, Array const&) override {}
    void restoreOnUiStart() override { add("restoreOnUiStart"); }
    void setupStateChanged(data::SetupState::type state) override { add("setupStateChanged " + std::to_string(state)); }
    void incomingInvitation(data::User const& sender, orv::orv_im::ChannelInvitationBlob const&) override {
        add("incomingInvitation " + userText(sender));
    }
    void invitationAccepted(data::User const& user, orv::orv_im::ChannelInvitationAcceptedBlob const&) override {
        add("invitationAccepted " + userText(user));
    }
};

class RecordingPlatformReceiver : public core::PlatformReceiver, public Calls {
public:
    void setupStateChanged(data::SetupState::type state) override { add("setupStateChanged " + std::to_string(state)); }
    void disabledChanged(bool disabled) override { add(std::string("disabledChanged ") + (disabled ? "1" : "0")); }
    void profileChanged(boost::optional<std::string> const&, boost::optional<std::string> const&,
                        boost::optional<std::string> const&, boost::optional<bool> const&) override {}
    void avatarChanged(std::string const&) override {}
    void contactStatusChanged(data::User const& contact, boost::optional<std::string> const& personalMessage,
                              boost::optional<std::int64_t> const& pcid, boost::optional<std::string> const& status,
                              boost::optional<bool> const& busy) override {
        add("contactStatusChanged " + userText(contact) + " pm=" + personalMessage.value_or("-") +
            " pcid=" + (pcid ? std::to_string(*pcid) : "-") + " status=" + status.value_or("-") +
            " busy=" + (busy ? std::to_string(*busy) : "-"));
    }
    void contactDisplayNameChanged(data::User const&, std::string const&) override {}
    void contactAvatarChanged(data::User const& contact, std::string const& hash) override {
        add("contactAvatarChanged " + userText(contact) + " " + hash);
    }
    void contactClientVersionChanged(data::Contact const&, orv::orv_im::ClientVersion::type) override {}
    void contactAppsRemoved(std::vector<std::shared_ptr<data::ContactApp>> const& removed) override {
        add("contactAppsRemoved " + std::to_string(removed.size()));
    }
    void appBoxItemRemoved(data::AppBoxItem const&) override {}
    bool downloadPickerRequested(std::int64_t) override { return false; }
    void downloadContactsChosen(std::int64_t, std::vector<data::Contact> const&) override {}
    bool launchApplication(std::int64_t, bool&, std::function<void(bool)>) override { return false; }
    void receivePlatformNotification(orv::orv_im::PlatformNotification const&, data::User const& sender) override {
        add("receivePlatformNotification " + userText(sender));
    }
    void receiveConnectionManageBlob(orv::orv_im::ConnectionManageBlob const&, data::User const& sender) override {
        add("receiveConnectionManageBlob " + userText(sender));
    }
    void receivePlatformRegistrationResponse(orv::orv_im::PlatformRegistrationResponse const&) override {
        add("receivePlatformRegistrationResponse");
    }
    void receiveRegistrationResponse(orv::orv_im::RegistrationResponse const&) override {
        add("receiveRegistrationResponse");
    }
};

class RecordingConversationManager : public core::ConversationReceiver, public Calls {
public:
    void receiveDeliveryInfo(orv::qmt::DeliveryInfo const& info) override {
        add("receiveDeliveryInfo " + std::to_string(info.messageId));
    }
    void resendUnreported() override { add("resendUnreported"); }
    void receiveTextMessageFromChannel(orv::orv_im::TextMessage const& message,
                                       orv::orv_im::ChannelAddress const& source) override {
        add("receiveTextMessageFromChannel " + message.message() + " " + source.text());
    }
    void receiveChannelTextMessage(orv::orv_im::TextMessage const& message, orv::orv_im::Address const& source,
                                   orv::orv_im::ChannelAddress const& destination) override {
        add("receiveChannelTextMessage " + message.message() + " " + source.text() + " " + destination.text());
    }
    void receiveReadReceipt(orv::orv_im::ReadReceipt const&, std::string const& pin) override {
        add("receiveReadReceipt " + pin);
    }
    void receiveConfInvite(orv::orv_im::ConfInvite const&, std::string const& pin) override {
        add("receiveConfInvite " + pin);
    }
    void receiveConfAck(orv::orv_im::ConfAck const&, std::string const& pin) override { add("receiveConfAck " + pin); }
    void receiveConfJoin(orv::orv_im::ConfJoin const&, std::string const& pin) override {
        add("receiveConfJoin " + pin);
    }
    void receiveConfLeave(orv::orv_im::ConfLeave const&, std::string const& pin) override {
        add("receiveConfLeave " + pin);
    }
    void receiveConfAllowInvite(orv::orv_im::ConfAllowInvite const&, std::string const& pin) override {
        add("receiveConfAllowInvite " + pin);
    }
    void receiveConfAllowInviteResponse(orv::orv_im::ConfAllowInviteResponse const&, std::string const& pin) override {
        add("receiveConfAllowInviteResponse " + pin);
    }
    void receiveTypingNotification(orv::orv_im::NotificationDataBlob const& message, std::string const& pin) override {
        add("receiveTypingNotification " + pin + " " + std::to_string(message.statusCode()));
    }
    void announceStored(data::Conversation&, data::TextMessage const& message) override {
        add("announceStored " + std::to_string(message.id));
    }
    void storedMessageDequeued(long long id, orv::qmt::RateLimiter::DequeueReason::type) override {
        add("storedMessageDequeued " + std::to_string(id));
    }

    // What the next text message handler throws: 0 nothing, 1 a refusal, 2 a transient refusal,
    // 3 a store error.
    int refuseNext = 0;

private:
    void prv_receiveTextMessage(orv::orv_im::TextMessage const& message, std::string const& pin) override {
        add("receiveTextMessage " + message.message() + " " + pin);
        int const refuse = refuseNext;
        refuseNext = 0;
        if (refuse == 1) throw core::QmtVazozizur::not_delivered("PacketHeader mismatch");
        if (refuse == 2) throw core::QmtVazozizur::not_delivered("store busy", true);
        if (refuse == 3) throw orv::db::db_error("disk I/O error", 10);
    }
};

class RecordingFileTransferReceiver : public core::FileTransferReceiver, public Calls {
public:
    void receive(orv::orv_im::FileTransferBlob const& message, orv::pin::Pin const& pin) override {
        add("receive " + pin.text() + " fileId=" + std::to_string(message.fileId()));
    }
    void receiveDeliveryInfo(orv::qmt::DeliveryInfo const& info) override {
        add("receiveDeliveryInfo " + std::to_string(info.messageId));
    }
};

class RecordingInvitationManager : public core::InviteAcceptedReceiver, public Calls {
public:
    void receiveInviteAccepted(orv::orv_im::InviteAcceptedDataBlob const&, std::string const& pin) override {
        add("receiveInviteAccepted " + pin);
    }
};

// A send the link handed to the ORV_IM socket, with its own copy of the frame.
struct SentDatagram {
    orv::qmt::MessageOut out;
    std::string frame;
    bool allowQueue;
    orv::qmt::RateLimiter::DequeueFunction dequeue;
};

class ServerLinkFixture : public StoreFixture {
protected:
    static constexpr char const* serverGuid = "PAV_P2P";

    void SetUp() override {
        StoreFixture::SetUp();
        m_clock = orv::io::Clock([this] { return std::int64_t(m_now) * 1000; });
        m_crypto = crypto::keystead::makeContext();
        buildLink();
    }
    void TearDown() override {
        m_link.reset();
        m_ids.reset();
        m_profile.reset();
    }

    // (Re)builds profile and link, as a restart of the service does.
    void buildLink() {
        m_link.reset();
        m_ids.reset();
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), serverGuid, "", "java-1", 0, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
        m_ids = std::make_unique<data::IdGenerator>(database());
        makeLink();
    }

    // The link over the fixture's profile, recorders and listener factory; the UI service is the
    // send-only one unless a test gives its own.
    void makeLink(core::UiVazozizur* ui = nullptr) {
        m_link.reset();
        m_link = std::make_unique<core::QmtVazozizur>(
            m_loop, database(), m_crypto, *m_profile,
            ui         ? *ui
            : m_linkUi ? *m_linkUi
                       : m_ui,
            m_channels, m_platform, m_fileTransfers, m_conversations, m_invitations, *m_ids,
            [this] { return m_connected; },
            [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const& dequeue,
                   bool allowQueue) {
                SentDatagram sent{out, std::string(out.data, out.size), allowQueue, dequeue};
                sent.out.data = nullptr;
                m_sent.push_back(sent);
                return m_sendResult;
            },
            [this](orv::qmt::MessageOut const& out) {
                m_keyNegoSent.push_back(out.id);
                m_keyNegoFrames.emplace_back(out.data, out.size);
                return m_keyNegoResult;
            },
            [this](unsigned char type, orv::qmt::Endpoint const& source, char const* bytes, std::size_t size) {
                m_proxied.push_back(std::to_string(type) + " " + source.addr + " " + std::string(bytes, size));
            },
            m_createListener, m_mayAppConnect, m_config);
    }

    void completeSetup() {
        m_profile->userInitiatedSetup = true;
        m_profile->isProfileSetup = true;
        m_profile->contactListVersion = 1;
    }

    long long userCount() { return number("select count(*) from Users"); }

    orv::io::AsyncLoop m_loop;
    crypto::keystead::ContextHolder m_crypto;
    std::vector<std::string> m_ui_sent;
    core::UiVazozizur m_ui{
        [this](std::string const& text, std::string const& clientId) { m_ui_sent.push_back(clientId + "|" + text); }};
    RecordingChannelReceiver m_channels;
    RecordingPlatformReceiver m_platform;
    RecordingFileTransferReceiver m_fileTransfers;
    RecordingConversationManager m_conversations;
    RecordingInvitationManager m_invitations;
    std::unique_ptr<data::Profile> m_profile;
    std::unique_ptr<data::IdGenerator> m_ids;
    core::QmtVazozizur::Config m_config;
    core::QmtVazozizur::CreateEmailMigrationListener m_createListener = [](std::function<void(std::string const&)>) {
        return std::unique_ptr<core::EmailMigrationListener>();
    };
    // Every application may connect unless a test says otherwise.
    std::set<std::string> m_barredApps;
    core::QmtVazozizur::MayAppConnect m_mayAppConnect = [this](std::string const& dname) {
        return m_barredApps.count(dname) == 0;
    };
    std::uint32_t m_now = 1700000000;
    bool m_connected = true;
    orv::qmt::RateLimiter::SendResult::type m_sendResult = orv::qmt::RateLimiter::SendResult::Sent;
    std::vector<SentDatagram> m_sent;
    std::vector<std::uint32_t> m_keyNegoSent;
    std::vector<std::string> m_keyNegoFrames;
    orv::qmt::SendResult::type m_keyNegoResult = orv::qmt::SendResult::Ok;
    std::vector<std::string> m_proxied;
    // The UI the link talks to, when not the send-only one.
    core::UiVazozizur* m_linkUi = nullptr;
    std::unique_ptr<core::QmtVazozizur> m_link;
};

}  // namespace pav::test

#endif
