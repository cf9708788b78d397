// Two phones, each with its own zeld, master database, UI and core objects, and a server peer that
// forwards between their PINs and plays the server's picture store: presence and typing from one
// phone to the other, read marks that come back as a receipt, pictures by notice and request, and
// the client status on a clock set by hand.
#include "pavcore/core/core/LocationUpdater.h"
#include "pavcore/core/core/TimeZoneUpdater.h"
#include "pavcore/core/data/Location.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "pavcore/core/tests/QmtVazozizurTestPeer.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/ReadReceipt.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SetDisplayImageResponse.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using pav::testing::server::Entry;
using pav::testing::server::Report;
using pav::testing::server::ServerPeer;

std::string frameOf(im::MessageTle const& message) {
    std::string frame;
    im::Serializer(0, boost::none).serialize(message, frame, false);
    return frame;
}

template <typename T>
T bodyOf(Entry const& entry) {
    std::string const& body = entry.orvIm->body;
    char const* position = body.data();
    return T(position, body.data() + body.size());
}

class PresenceTwoPhonesTest : public MasterDbFixture {
protected:
    static constexpr long long aRegId = 77;
    static constexpr long long bRegId = 88;

    void SetUp() override {
        m_peer = std::make_unique<ServerPeer>(m_loop);
        m_a = startPhone("0a0b0c01", aRegId, m_zeldA);
        m_b = startPhone("0b0b0c02", bRegId, m_zeldB);
        m_bOnA = m_a->user(m_a->addContact(m_b->pin, "Bea", bRegId));
        m_aOnB = m_b->user(m_b->addContact(m_a->pin, "Al", aRegId));
    }
    void TearDown() override {
        m_aOnB.reset();
        m_bOnA.reset();
        m_a.reset();
        m_b.reset();
        m_zeldA.reset();
        m_zeldB.reset();
        m_peer.reset();
    }
    std::unique_ptr<Phone> startPhone(std::string const& pin, long long regId,
                                      std::unique_ptr<pav::testing::ZeldProcess>& zeld) {
        zeld = startZeldOf(pin);
        // Its UI over the store, its registration id, the link's timers by hand.
        PhoneOptions options;
        options.registrationId = regId;
        options.uiOverStore = true;
        options.manualTimers = true;
        return std::make_unique<Phone>(m_loop, m_library, m_dir.file(pin + ".db"), m_config, pin, options);
    }
    void open(pav::testing::Script& script) {
        openOnNetwork(script, "open", *m_peer,
                      {{*m_zeldA, *m_a->socket, m_a->pin}, {*m_zeldB, *m_b->socket, m_b->pin}});
    }
    template <typename Handler>
    static void request(std::string const& json, Handler handler) {
        orv::json::parser::Value const value(json);
        handler(value.asObject());
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldA;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldB;
    std::unique_ptr<Phone> m_a;
    std::unique_ptr<Phone> m_b;
    std::unique_ptr<data::User> m_bOnA;
    std::unique_ptr<data::User> m_aOnB;
};

TEST_F(PresenceTwoPhonesTest, statusCountryAndTimeZoneReachTheContact) {
    // A shares location and time zone; its updaters send through the link.
    data::Profile::Update sharing;
    sharing.showLocationTimezone = true;
    ASSERT_TRUE(m_a->profile->save(sharing));
    core::StatusUpdateSender const sender = [this](std::vector<im::Address> const& recipients, bool first,
                                                   std::string const& personalMessage,
                                                   boost::optional<std::int64_t> const& appId,
                                                   std::string const& status, bool busy,
                                                   boost::optional<std::string> const& location,
                                                   boost::optional<std::string> const& timeZone, bool last) {
        m_a->link.sendStatusUpdate(recipients, first, personalMessage, appId, status, busy, location, timeZone, last);
    };
    core::LocationUpdater location(*m_a->database, m_a->ui, sender, *m_a->profile);
    core::TimeZoneUpdater timeZone(*m_a->database, m_a->ui, sender, *m_a->profile);
    std::string const contact =
        "select CurrentStatus || '|' || IsStatusBusy || '|' || PersonalMessage || '|' || "
        "ifnull(Location, '-') || '|' || ifnull(Timezone, '-') from Contacts";

    pav::testing::Script script;
    open(script);
    script.step(
        "country", [&] { location.update("FR"); },
        [&] { return m_b->text(contact).find("|FR|") != std::string::npos; });
    script.step(
        "time zone", [&] { timeZone.update("Europe/Paris"); },
        [&] { return m_b->text(contact).find("|Europe/Paris") != std::string::npos; });
    script.step(
        "busy with a message",
        [&] {
            m_a->link.sendStatusUpdate({m_bOnA->address()}, false, "at work", boost::none, "In a meeting", true,
                                       std::string("FR"), std::string("Europe/Paris"), false);
        },
        [&] { return m_b->text(contact) == "In a meeting|1|at work|FR|Europe/Paris"; });
    ASSERT_EQ("", script.run(m_loop, 30000));

    EXPECT_TRUE(m_b->uiSaw("{\"listChange\":{\"type\":\"user\",\"elements\":[{\"uri\":\"" + m_aOnB->uri().text() +
                           "\",\"personalMessage\":\"at work\""));
    EXPECT_TRUE(m_b->uiSaw("{\"listAdd\":{\"type\":\"recentUpdate\""));
    EXPECT_EQ("1", m_b->text("select count(*) from RecentUpdates where Type = 2"));
    // Sharing off: a change is stored but not sent.
    sharing.showLocationTimezone = false;
    ASSERT_TRUE(m_a->profile->save(sharing));
    std::size_t const sends = m_peer->journal().orvIm(2).size();
    location.update("GB");
    EXPECT_EQ("GB", m_a->profile->location);
    EXPECT_EQ(sends, m_peer->journal().orvIm(2).size());
}

TEST_F(PresenceTwoPhonesTest, typingAndNowPlayingReachTheOtherPhone) {
    std::string const chat = "pavpim://conversation/withbea";
    request(
        "{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" + m_bOnA->uri().text() + "\"}",
        [&](orv::json::parser::Object const& o) { m_a->manager.startChat(o, data::Conversation::ChatType::Contact); });
    data::Conversation const onA = data::Conversation::lookupByUri(*m_a->database, data::Uri::parse(chat));
    data::Conversation const onB = data::Conversation::constructInbound(*m_b->database, *m_aOnB, onA.externalId);
    data::Participant::addLocalUser(*m_b->database, onB);
    ASSERT_TRUE(onB.uri);

    pav::testing::Script script;
    open(script);
    script.step(
        "A types",
        [&] {
            request("{\"conversationUri\":\"" + chat + "\",\"typing\":true}",
                    [&](orv::json::parser::Object const& o) { m_a->manager.sendTypingNotification(o); });
        },
        [&] {
            return m_b->uiSaw("{\"typingNotification\":{\"conversationUri\":\"" + onB.uri->text() +
                              "\",\"userUri\":\"" + m_aOnB->uri().text() + "\",\"typing\":true}}");
        });
    script.step(
        "B types",
        [&] {
            request("{\"conversationUri\":\"" + onB.uri->text() + "\",\"typing\":true}",
                    [&](orv::json::parser::Object const& o) { m_b->manager.sendTypingNotification(o); });
        },
        [&] {
            return m_a->uiSaw("{\"typingNotification\":{\"conversationUri\":\"" + chat + "\",\"userUri\":\"" +
                              m_bOnA->uri().text() + "\",\"typing\":true}}");
        });
    script.step(
        "A plays",
        [&] {
            core::Media media;
            media.artist = "Band";
            media.track = "Song";
            media.duration = 1000;
            m_a->link.sendMediaUpdate(media);
        },
        [&] { return m_b->text("select NowPlayingMessage from Contacts") == "Song - Band"; });
    ASSERT_EQ("", script.run(m_loop, 30000));

    // The shortest life on B's clock: five seconds.
    m_b->advance(4999);
    EXPECT_EQ("Song - Band", m_b->text("select NowPlayingMessage from Contacts"));
    m_b->advance(1);
    EXPECT_EQ("", m_b->text("select NowPlayingMessage from Contacts"));
    EXPECT_EQ("Song - Band", m_a->profile->nowPlayingMessage);
}

TEST_F(PresenceTwoPhonesTest, readMarksOnBComeBackAsOneReceipt) {
    std::string const chat = "pavpim://conversation/withbea";
    // Both phones' report sequence: the peer acknowledges, B's transport answer makes it Delivered.
    m_peer->setSendHook([this](Entry const& entry) {
        if (entry.pin == m_a->pin && entry.orvIm && entry.orvIm->messageType == 1)
            m_peer->report(entry, Report::Acknowledged());
        return false;
    });
    request(
        "{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" + m_bOnA->uri().text() + "\"}",
        [&](orv::json::parser::Object const& o) { m_a->manager.startChat(o, data::Conversation::ChatType::Contact); });
    auto const sendText = [&](char const* words) {
        request(std::string("{\"to\":[\"") + chat + "\"],\"text\":\"" + words + "\"}",
                [&](orv::json::parser::Object const& o) { m_a->manager.sendTextMessage(o, false); });
    };
    auto const stateOnA = [&](std::int64_t id) { return data::TextMessage::lookupById(*m_a->database, id).state; };

    // B's chat with A holds four of its own messages before A's texts arrive, so A's texts are
    // ordinals 5 and 6; a shared location follows at 7.
    boost::optional<data::Conversation> onA;
    boost::optional<data::Conversation> onB;
    std::unique_ptr<data::Participant> al;
    std::int64_t where = 0;
    auto const prepareB = [&] {
        onA.emplace(data::Conversation::lookupByUri(*m_a->database, data::Uri::parse(chat)));
        onB.emplace(data::Conversation::constructInbound(*m_b->database, *m_aOnB, onA->externalId, boost::none, &al));
        data::Participant const me = data::Participant::addLocalUser(*m_b->database, *onB);
        for (int i = 0; i < 4; ++i)
            data::TextMessage(*m_b->database, *onB, me, false, data::TextMessage::Type::Text, "mine", 900 + i);
    };
    auto const inboundOnB = [&] {
        return m_b->text("select count(*) from TextMessages where IsInbound = 1 and ConversationId = " +
                         std::to_string(onB->id));
    };
    auto const locateOnB = [&] {
        for (std::int64_t id : {1, 2}) {
            data::TextMessage const sent = data::TextMessage::lookupById(*m_a->database, id);
            data::TextMessage const got =
                data::TextMessage::lookupByConversationAndExternalId(*m_b->database, onB->id, *sent.externalId);
            EXPECT_EQ(static_cast<std::uint64_t>(4 + id), got.ordinal);
        }
        data::Location const shared =
            data::Location::create(*m_b->database, "1.5", "2.5", {}, {}, {}, {}, {}, {}, {}, {});
        where = data::TextMessage(*m_b->database, *onB, *al, true, data::TextMessage::Type::Location, "", shared.id).id;
        data::Profile::EventFlags flags;
        flags.hasNewMessage = true;
        ASSERT_TRUE(m_b->profile->updateEventFlags(flags));
    };
    auto const status = [&](char const* ordinal) {
        m_b->ui.receive("ui", "{\"messageStatus\":{\"conversationUri\":\"" + onB->uri->text() + "\",\"id\":\"" +
                                  ordinal + "\",\"status\":\"Read\"}}");
    };
    prepareB();

    pav::testing::Script script;
    open(script);
    script.step(
        "two texts", [&] { sendText("one"), sendText("two"); },
        [&] {
            return stateOnA(1) == data::TextMessage::State::Delivered &&
                   stateOnA(2) == data::TextMessage::State::Delivered && inboundOnB() == "2";
        });
    script.step(
        "B reads up to 6",
        [&] {
            locateOnB();
            status("6");
        },
        [&] { return stateOnA(1) == data::TextMessage::State::Read && stateOnA(2) == data::TextMessage::State::Read; });
    script.step("B reads the location", [&] { status("7"); });
    script.pause(200);
    ASSERT_EQ("", script.run(m_loop, 30000));

    auto const receipts = m_peer->journal().orvIm(im::ReadReceipt::st_typeCode);
    ASSERT_EQ(1u, receipts.size());
    im::ReadReceipt const receipt = bodyOf<im::ReadReceipt>(receipts[0]);
    EXPECT_EQ(*data::TextMessage::lookupById(*m_a->database, 2).externalId, receipt.messageId());
    EXPECT_EQ(*onA->externalId, receipt.convId());
    EXPECT_EQ(std::vector<std::string>{m_a->pin}, receipts[0].to());
    // Only the location's mark cleared the flag: it was the last unread message.
    EXPECT_EQ(data::TextMessage::State::Read, data::TextMessage::lookupById(*m_b->database, where).state);
    std::size_t cleared = 0;
    for (auto const& text : m_b->uiSent)
        cleared += text ==
                   "{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"hasNewMessage\","
                   "\"value\":false}]}}";
    EXPECT_EQ(1u, cleared);
    EXPECT_EQ(0u, m_b->uiSent.back().find("{\"listChange\":{\"type\":\"global\""));
}

TEST_F(PresenceTwoPhonesTest, pictureUploadedByAReachesB) {
    std::string const picture("\xFF\xD8picture of Al", 15);
    // The server's picture store: the upload is answered and announced to the contacts in its
    // header; a request for it is answered with one update.
    m_peer->respond(im::SetDisplayImage::st_typeCode, [&](Entry const& entry) {
        im::SetDisplayImage const upload = bodyOf<im::SetDisplayImage>(entry);
        im::NotificationDataBlob const notice(im::NotificationStatusCode::NotifAvatar, boost::none, boost::none,
                                              boost::none, nullptr, upload.displayImageHash(),
                                              im::DisplayImageFlag::Avatar);
        m_peer->deliver(m_b->pin, qmt::ContentType::OrvIm, frameOf(notice), m_a->pin);
        return std::vector<std::string>{frameOf(im::SetDisplayImageResponse(im::ResultCode::Ok, upload.requestId()))};
    });
    m_peer->respond(im::DisplayImageRequest::st_typeCode, [&](Entry const& entry) {
        im::DisplayImageRequest const asked = bodyOf<im::DisplayImageRequest>(entry);
        std::vector<std::string> frames;
        for (std::int64_t regId : asked.contactRegIdList()) {
            frames.push_back(
                frameOf(im::DisplayImageUpdate(regId, im::ResultCode::Ok, asked.requestId(), 1,
                                               std::string("image/jpeg"), picture, std::string("alhash"))));
        }
        return frames;
    });

    pav::testing::Script script;
    open(script);
    script.step(
        "upload",
        [&] {
            ASSERT_TRUE(m_a->ui.setProfileAvatar("image/jpeg", picture, "alhash", data::AvatarState::type{2}));
            m_a->link.sendDisplayImage(boost::none);
        },
        [&] { return m_b->text("select cast(AvatarImage as text) from Contacts") == picture; });
    script.step(
        "synced", [] {}, [&] { return m_a->text("select AvatarState from Profile") == "0"; });
    ASSERT_EQ("", script.run(m_loop, 30000));

    EXPECT_EQ("image/jpeg|alhash|0", m_b->text("select AvatarType || '|' || AvatarHash || '|' || IsAvatarDirty "
                                               "from Contacts"));
    EXPECT_TRUE(m_b->uiSaw("{\"listChange\":{\"type\":\"user\",\"elements\":[{\"uri\":\"" + m_aOnB->uri().text() +
                           "\",\"avatarHash\":\"alhash\"}]}}"));
    EXPECT_EQ((std::vector<std::string>{"contactAvatarChanged " + m_a->pin + " alhash"}), m_b->platform.calls);
    auto const requests = m_peer->journal().orvIm(im::DisplayImageRequest::st_typeCode);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(std::vector<std::int64_t>{aRegId}, bodyOf<im::DisplayImageRequest>(requests[0]).contactRegIdList());
}

TEST_F(PresenceTwoPhonesTest, clientStatusGoesToTheServerEveryDay) {
    pav::testing::Script script;
    open(script);
    script.step(
        "first",
        [&] {
            pav::core::QmtVazozizurTestPeer(m_a->link).scheduleClientStatus(std::chrono::seconds(86400));
            m_a->advance(86400000);
        },
        [&] { return m_peer->journal().orvIm(116).size() == 1; });
    script.step(
        "second", [&] { m_a->advance(86400000); }, [&] { return m_peer->journal().orvIm(116).size() == 2; });
    ASSERT_EQ("", script.run(m_loop, 30000));
    EXPECT_TRUE(m_peer->journal().orvIm(116)[0].to().empty());
}

}  // namespace
}  // namespace pav::test
