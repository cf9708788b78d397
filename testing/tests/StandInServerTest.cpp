// The stand-in server against two phones: ids for phones it was not told of, the phones introduced
// to each other once each has a contact list, whole lists, versions and the phones' own changes,
// a user's list moving with the account to a new phone, the users' profiles the phones upload and
// their display images.
#include "testing/server/StandInServer.h"

#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/DeviceSwitch.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/DeviceSwitched.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ReRegistrationRequest.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SetDisplayImageResponse.h"
#include "protocol/orv_im/UserProfile.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "protocol/qmt/Endpoint.h"
#include "testing/LoopRunner.h"
#include "testing/server/Canned.h"
#include "testing/server/ServerPeer.h"
#include "testing/tests/Phone.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace im = orv::orv_im;
using pav::testing::Script;
using pav::testing::server::OrvImFrame;
using pav::testing::server::ServerPeer;
using pav::testing::server::StandInServer;
using pav::testing::test::Phone;
using pav::testing::test::SendResult;
namespace canned = pav::testing::server::canned;

namespace {

std::string const pinA = "2A0000A1";
std::string const pinB = "2A0000B2";

template <class Message>
Message read(std::string const& payload) {
    OrvImFrame const frame = OrvImFrame::decode(payload);
    EXPECT_EQ(Message::st_typeCode, frame.messageType) << frame.error;
    char const* position = frame.body.data();
    return Message(position, position + frame.body.size());
}

std::string registration(std::uint32_t requestId) {
    return canned::frameOf(
        im::NewRegistrationRequest(im::ClientVersion::Version7_0, "pin", "", 3, "-1", "secret", requestId));
}

// A change the phone makes to its list: the contact (none: the category alone) at the version.
std::string change(std::uint32_t version, im::ActionId::type action, std::string const& contactPin = "") {
    std::vector<std::unique_ptr<im::Contact>> contacts;
    if (!contactPin.empty()) contacts.push_back(std::make_unique<im::Contact>(contactPin, std::string("N")));
    std::vector<std::unique_ptr<im::Category>> list;
    list.push_back(std::make_unique<im::Category>(1, "Contacts", im::CategoryType::Default, std::move(contacts)));
    return canned::frameOf(im::ContactListUpdate(std::move(list), 40 + version, boost::none, boost::none, boost::none,
                                                 true, int(version), action,
                                                 im::ContactListUpdateRequestType::DeltaUpdate));
}

std::string request(im::ContactListUpdateRequestType::type type) {
    return canned::frameOf(im::ContactListUpdateRequest(type, 77));
}

// The PINs of the contacts a list message carries, in order.
std::vector<std::string> pinsOf(im::ContactListUpdate const& update) {
    std::vector<std::string> pins;
    for (auto const& category : update.categories())
        for (auto const& contact : category->contacts()) pins.push_back(contact->pins());
    return pins;
}

class StandInServerTest : public ::testing::Test {
protected:
    StandInServerTest() : m_peer(m_loop), m_server(m_peer), m_a(m_loop, pinA), m_b(m_loop, pinB) {
        m_server.onRegistration([this](std::string const& pin, std::int64_t id) {
            m_registered.push_back(pin + "=" + std::to_string(id));
        });
    }

    // The loop drops its descriptors when it stops: each test runs one script, its steps made here.
    Script opened() {
        Script script;
        script.step(
            "open",
            [this] {
                ASSERT_TRUE(m_a.open());
                ASSERT_TRUE(m_b.open());
            },
            [this] {
                return m_peer.connected(pinA) && m_peer.connected(pinB) && m_a.monitor->isConnected() &&
                       m_b.monitor->isConnected();
            });
        return script;
    }
    // The phone sends the frames to the server; done when the phones got this many datagrams in all.
    void send(Script& script, Phone& phone, std::vector<std::string> frames, std::size_t onA, std::size_t onB) {
        script.step(
            phone.pin + " sends " + std::to_string(frames.size()),
            [this, &phone, frames] {
                for (std::string const& frame : frames) EXPECT_EQ(SendResult::Ok, phone.send("", m_nextId++, frame));
            },
            [this, onA, onB] { return m_a.inbound.size() >= onA && m_b.inbound.size() >= onB; });
    }
    void run(Script& script, std::size_t onA, std::size_t onB) {
        std::string const failed = script.pause(50).run(m_loop);
        std::ostringstream journal;
        for (auto const& entry : m_peer.journal().entries()) journal << entry << "\n";
        ASSERT_EQ("", failed) << journal.str();
        ASSERT_EQ(onA, m_a.inbound.size());
        ASSERT_EQ(onB, m_b.inbound.size());
    }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer;  // before the phones: their zelds find it through the environment
    StandInServer m_server;
    Phone m_a;
    Phone m_b;
    std::uint32_t m_nextId = 1;
    std::vector<std::string> m_registered;
};

}  // namespace

// Phones the server was not told of get the next ids, each keeping its own; a given id holds.
TEST_F(StandInServerTest, RegistrationIdsForPhonesItWasNotToldOf) {
    m_server.assignIds(1001);
    m_server.registerPin(pinB, 55);
    Script script = opened();
    send(script, m_a, {registration(1), registration(2)}, 2, 0);
    send(script, m_b, {registration(3)}, 2, 1);
    run(script, 2, 1);
    EXPECT_EQ(1001, *read<im::RegistrationResponse>(m_a.inbound[0].payload).registrationId());
    EXPECT_EQ(1001, *read<im::RegistrationResponse>(m_a.inbound[1].payload).registrationId());
    EXPECT_EQ(55, *read<im::RegistrationResponse>(m_b.inbound[0].payload).registrationId());
    EXPECT_EQ(1001, m_server.registrationId(pinA));
    // Once per phone.
    EXPECT_EQ((std::vector<std::string>{pinA + "=1001", pinB + "=55"}), m_registered);
}

// A registers and makes its list; B registers: A learns of B at once, B once it made its list.
// Whole lists and versions follow, and B's own changes are kept.
TEST_F(StandInServerTest, RegisteredPhonesBecomeContactsOfEachOther) {
    m_server.assignIds(1001);
    m_server.introduce(true);
    std::vector<std::string> contactsOfB;
    Script script = opened();
    send(script, m_a, {registration(1), change(1, im::ActionId::Add)}, 2, 0);
    send(script, m_b, {registration(2)}, 3, 1);
    send(script, m_b, {change(1, im::ActionId::Add)}, 3, 3);
    send(script, m_b,
         {request(im::ContactListUpdateRequestType::GetContactList),
          request(im::ContactListUpdateRequestType::GetContactListVersion), change(3, im::ActionId::Add, "2a0000c3")},
         3, 6);
    script.step("B's list", [&] { contactsOfB = m_server.contactsOf(pinB); });
    send(script, m_b,
         {change(4, im::ActionId::Remove, "2a0000c3"), request(im::ContactListUpdateRequestType::GetContactList)}, 3,
         8);
    run(script, 3, 8);

    EXPECT_EQ(1u, read<im::ContactListUpdateResponse>(m_a.inbound[1].payload).contactListVersion());
    auto const toA = read<im::ContactListUpdate>(m_a.inbound[2].payload);
    EXPECT_EQ(2u, *toA.lastModifiedVersion());
    EXPECT_EQ(im::ContactListUpdateRequestType::DeltaUpdate, *toA.requestType());
    EXPECT_EQ(im::ActionId::Add, *toA.action());
    EXPECT_EQ(std::vector<std::string>{pinB}, pinsOf(toA));
    EXPECT_EQ(1002, *toA.categories()[0]->contacts()[0]->registrationId());
    EXPECT_EQ(pinB, *toA.categories()[0]->contacts()[0]->displayName());

    EXPECT_EQ(1u, read<im::ContactListUpdateResponse>(m_b.inbound[1].payload).contactListVersion());
    auto const toB = read<im::ContactListUpdate>(m_b.inbound[2].payload);
    EXPECT_EQ(2u, *toB.lastModifiedVersion());
    EXPECT_EQ(std::vector<std::string>{pinA}, pinsOf(toB));
    EXPECT_EQ(1001, *toB.categories()[0]->contacts()[0]->registrationId());

    auto const whole = read<im::ContactListUpdate>(m_b.inbound[3].payload);
    EXPECT_EQ(77u, whole.requestId());
    EXPECT_EQ(im::ContactListUpdateRequestType::GetContactList, *whole.requestType());
    EXPECT_EQ(2u, *whole.lastModifiedVersion());
    EXPECT_EQ(1, *whole.serialId());
    EXPECT_EQ(1, *whole.serialTotal());
    EXPECT_EQ(std::vector<std::string>{pinA}, pinsOf(whole));
    auto const version = read<im::ContactListUpdate>(m_b.inbound[4].payload);
    EXPECT_EQ(im::ContactListUpdateRequestType::GetContactListVersion, *version.requestType());
    EXPECT_EQ(2u, *version.lastModifiedVersion());
    EXPECT_TRUE(version.categories().empty());
    EXPECT_EQ(3u, read<im::ContactListUpdateResponse>(m_b.inbound[5].payload).contactListVersion());
    EXPECT_EQ((std::vector<std::string>{pinA, "2a0000c3"}), contactsOfB);

    EXPECT_EQ(std::vector<std::string>{pinA}, m_server.contactsOf(pinB));
    auto const after = read<im::ContactListUpdate>(m_b.inbound[7].payload);
    EXPECT_EQ(4u, *after.lastModifiedVersion());
    EXPECT_EQ(std::vector<std::string>{pinA}, pinsOf(after));
    EXPECT_EQ(std::vector<std::string>{pinB}, m_server.contactsOf(pinA));
}

// Told otherwise, the server leaves the lists to the phones: the whole list of a phone that made
// none is empty, at the first version.
TEST_F(StandInServerTest, WithoutIntroductionsTheListsAreThePhonesOwn) {
    m_server.assignIds(1001);
    Script script = opened();
    send(script, m_a, {registration(1), change(1, im::ActionId::Add)}, 2, 0);
    send(script, m_b, {registration(2), request(im::ContactListUpdateRequestType::GetContactList)}, 2, 2);
    run(script, 2, 2);
    auto const whole = read<im::ContactListUpdate>(m_b.inbound[1].payload);
    EXPECT_EQ(1u, *whole.lastModifiedVersion());
    EXPECT_TRUE(pinsOf(whole).empty());
    EXPECT_TRUE(m_server.contactsOf(pinA).empty());
}

// The server keeps the profile a phone uploads and answers a download with it; a phone introduced
// afterwards is listed under the uploaded name, one that uploaded none under its PIN.
TEST_F(StandInServerTest, UploadedProfilesAreConfirmedKeptAndNameThePhoneOnLists) {
    m_server.assignIds(1001);
    m_server.introduce(true);
    auto const profileRequest = [](im::ActionId::type action, std::uint32_t fields, std::uint32_t requestId,
                                   boost::optional<std::string> name) {
        std::unique_ptr<im::UserProfile> profile;
        if (action == im::ActionId::Update)
            profile = std::make_unique<im::UserProfile>(name, std::string("at work"), std::string("pw"));
        return canned::frameOf(im::UserProfileRequest(1001, "key", fields, action, requestId, 5, std::move(profile)));
    };
    Script script = opened();
    send(script, m_a,
         {registration(1), change(1, im::ActionId::Add),
          profileRequest(im::ActionId::Update, 1 | 4, 5, std::string("Ann")),
          profileRequest(im::ActionId::Get, 15, 6, boost::none)},
         4, 0);
    send(script, m_b, {registration(2), change(1, im::ActionId::Add)}, 5, 3);
    run(script, 5, 3);

    auto const confirmed = read<im::UserProfileResponse>(m_a.inbound[2].payload);
    EXPECT_EQ(im::ResultCode::Ok, confirmed.resultCode());
    EXPECT_EQ(im::ActionId::Update, confirmed.action());
    EXPECT_EQ(5u, confirmed.fields());
    EXPECT_EQ(5u, confirmed.requestId());
    auto const downloaded = read<im::UserProfileResponse>(m_a.inbound[3].payload);
    EXPECT_EQ(im::ActionId::Get, downloaded.action());
    EXPECT_EQ(6u, downloaded.requestId());
    ASSERT_TRUE(downloaded.profile());
    EXPECT_EQ("Ann", downloaded.profile()->displayName().value_or("-"));
    // Only what the upload's fields named was kept.
    EXPECT_FALSE(downloaded.profile()->personalMessage());
    EXPECT_EQ("pw", downloaded.profile()->registrationPassword().value_or("-"));

    // B's list names A as A's upload did; A's names B, who uploaded nothing, by its PIN.
    auto const toB = read<im::ContactListUpdate>(m_b.inbound[2].payload);
    ASSERT_EQ(std::vector<std::string>{pinA}, pinsOf(toB));
    EXPECT_EQ("Ann", *toB.categories()[0]->contacts()[0]->displayName());
    auto const toA = read<im::ContactListUpdate>(m_a.inbound[4].payload);
    EXPECT_EQ(pinB, *toA.categories()[0]->contacts()[0]->displayName());
}

// A user's list is the account's: C joins A's account for a device switch and gets A's list, with
// what A gave of B (its key); once the switch moved the account to C, B's list names C for the user
// (whose id it keeps), B's phone is told so and hears the move's confirmation from C, A is told
// it has gone, and A's PIN no longer belongs to the account.
TEST_F(StandInServerTest, AUsersListFollowsTheAccountToItsNewPhone) {
    std::string const pinC = "2A0000C4";
    m_server.assignIds(1001);
    m_server.introduce(true);
    m_server.accounts();
    Phone c(m_loop, pinC);
    Script script = opened();
    script.step(
        "C opens", [&] { ASSERT_TRUE(c.open()); }, [&] { return m_peer.connected(pinC) && c.monitor->isConnected(); });
    std::vector<std::unique_ptr<im::Contact>> keyed;
    keyed.push_back(std::make_unique<im::Contact>(pinB, std::string("Bo"), boost::none, boost::none, 1002, boost::none,
                                                  boost::none, std::string("key-of-b")));
    std::vector<std::unique_ptr<im::Category>> keyedList;
    keyedList.push_back(std::make_unique<im::Category>(1, "Contacts", im::CategoryType::Default, std::move(keyed)));
    std::string const keyOfB =
        canned::frameOf(im::ContactListUpdate(std::move(keyedList), 45, boost::none, boost::none, boost::none, true, 3,
                                              im::ActionId::Update, im::ContactListUpdateRequestType::DeltaUpdate));
    send(script, m_a, {registration(1), change(1, im::ActionId::Add)}, 2, 0);
    send(script, m_b, {registration(2), change(1, im::ActionId::Add)}, 3, 3);
    send(script, m_a, {keyOfB}, 4, 3);
    std::vector<std::string> listedBefore;
    script.step(
        "C re-registers on A's account for the switch, and asks for the list",
        [&] {
            listedBefore = m_server.contactsOf(pinB);
            EXPECT_EQ(SendResult::Ok,
                      c.send("", m_nextId++,
                             canned::frameOf(im::ReRegistrationRequest(5, boost::none, boost::none, std::int64_t(1001),
                                                                       std::string("key")))));
            EXPECT_EQ(SendResult::Ok,
                      c.send("", m_nextId++, request(im::ContactListUpdateRequestType::GetContactList)));
        },
        [&] { return c.inbound.size() >= 2; });
    script.step(
        "C completes the switch",
        [&] {
            EXPECT_EQ(SendResult::Ok, c.send("", m_nextId++, canned::frameOf(im::DeviceSwitch(1001, "key", pinA, 6))));
        },
        [&] { return c.inbound.size() >= 3 && m_a.inbound.size() >= 5 && m_b.inbound.size() >= 5; });
    // B's phone, told of A's move by A's new phone before it took the server's change (version 3),
    // removes A by the account alone on version 3: refused as a mismatch, the entry stays at its new
    // PIN. Its Remove made once it knows version 3 removes it.
    auto const removal = [](std::uint32_t version) {
        std::vector<std::unique_ptr<im::Contact>> named;
        named.push_back(std::make_unique<im::Contact>(std::string(), boost::none, boost::none, boost::none, 1001));
        std::vector<std::unique_ptr<im::Category>> list;
        list.push_back(std::make_unique<im::Category>(1, "", im::CategoryType::Default, std::move(named)));
        return canned::frameOf(im::ContactListUpdate(std::move(list), 60 + version, boost::none, boost::none,
                                                     boost::none, true, int(version), im::ActionId::Remove,
                                                     im::ContactListUpdateRequestType::DeltaUpdate));
    };
    std::vector<std::string> afterStaleRemove;
    send(script, m_b, {removal(3)}, 5, 6);
    script.step("(B's list still holds the account)", [&] { afterStaleRemove = m_server.contactsOf(pinB); });
    send(script, m_b, {removal(4)}, 5, 7);
    run(script, 5, 7);
    ASSERT_EQ(3u, c.inbound.size());
    EXPECT_EQ(std::vector<std::string>{pinC}, afterStaleRemove);
    auto const refused = read<im::ContactListUpdateResponse>(m_b.inbound[5].payload);
    EXPECT_EQ(im::ResultCode::ContactListVersionMismatch, refused.resultCode());
    EXPECT_EQ(3u, refused.contactListVersion());
    EXPECT_EQ(im::ResultCode::Ok, read<im::ContactListUpdateResponse>(m_b.inbound[6].payload).resultCode());
    EXPECT_EQ(std::vector<std::string>(), m_server.contactsOf(pinB));

    EXPECT_EQ((std::vector<std::string>{pinA}), listedBefore);
    EXPECT_EQ(1001, *read<im::RegistrationResponse>(c.inbound[0].payload).registrationId());
    auto const whole = read<im::ContactListUpdate>(c.inbound[1].payload);
    ASSERT_EQ(std::vector<std::string>{pinB}, pinsOf(whole));
    EXPECT_EQ(1002, *whole.categories()[0]->contacts()[0]->registrationId());
    EXPECT_EQ("key-of-b", whole.categories()[0]->contacts()[0]->encryptedEncryptionKey().value_or("-"));
    EXPECT_EQ(pinC, read<im::DeviceSwitched>(m_a.inbound[4].payload).newPin());

    auto const moved = read<im::ContactListUpdate>(m_b.inbound[3].payload);
    EXPECT_EQ(im::ActionId::Update, *moved.action());
    EXPECT_EQ(im::ContactListUpdateRequestType::DeltaUpdate, *moved.requestType());
    EXPECT_EQ(3u, *moved.lastModifiedVersion());
    ASSERT_EQ(std::vector<std::string>{pinC}, pinsOf(moved));
    EXPECT_EQ(1001, *moved.categories()[0]->contacts()[0]->registrationId());
    auto const confirm = read<im::DeviceSwitchConfirm>(m_b.inbound[4].payload);
    EXPECT_EQ(pinC, confirm.contactPin());
    EXPECT_EQ(1001, *confirm.contactRegistrationId());
    EXPECT_EQ(orv::pin::Pin::parse(pinC)->text(), orv::qmt::peerPin(m_b.inbound[4].from)->text());

    EXPECT_EQ(std::vector<std::string>{pinB}, m_server.contactsOf(pinC));
    EXPECT_EQ(0, m_server.registrationId(pinA));
}

namespace {

// A's picture upload (or forward, or removal), addressed to B.
std::string displayImage(std::uint32_t requestId, im::DisplayImageFlag::type flag,
                         im::DisplayImageActionId::type action, boost::optional<std::string> content = boost::none,
                         boost::optional<std::string> hash = boost::none) {
    im::SetDisplayImage const message(flag, 1001, "key", requestId,
                                      content ? boost::make_optional(std::string("image/png")) : boost::none, content,
                                      hash, action);
    std::string frame;
    EXPECT_TRUE(im::Serializer(im::ClientVersion::Version7_0, boost::none)
                    .serialize(im::Address("1001/2a0000a1"), {im::Address("1002/2a0000b2")}, message,
                               message.typeCode(), frame, false));
    return frame;
}

std::string pictureRequest(std::vector<std::int64_t> const& ids) {
    std::vector<std::string> const passwords(ids.size(), "pw");
    std::vector<std::string> const hashes(ids.size(), "h1");
    return canned::frameOf(im::DisplayImageRequest(ids, passwords, 1002, "key", 8, hashes));
}

}  // namespace

// A's upload is confirmed and kept; B, whom the upload names, hears of it from A's PIN and gets the
// picture it asks for; a user without one and an unknown id are answered as such. A forward tells B
// again without touching the picture; a removal tells B and leaves A without a picture.
TEST_F(StandInServerTest, DisplayImagesReachTheContactsTheUploadNames) {
    m_server.assignIds(1001);
    Script script = opened();
    send(script, m_a, {registration(1)}, 1, 0);
    send(script, m_b, {registration(2)}, 1, 1);
    send(script, m_a,
         {displayImage(7, im::DisplayImageFlag::Avatar, im::DisplayImageActionId::StoreAndForward,
                       std::string("\x89PNG picture", 12), std::string("h1"))},
         2, 2);
    send(script, m_b, {pictureRequest({1001, 1002, 999})}, 2, 5);
    send(script, m_a,
         {displayImage(9, im::DisplayImageFlag::Avatar, im::DisplayImageActionId::ForwardOnly, boost::none,
                       std::string("h1"))},
         3, 6);
    script.step("the forward kept the picture", [this] {
        ASSERT_TRUE(m_server.displayImages().pictureOf(1001));
        EXPECT_EQ(std::string("\x89PNG picture", 12), m_server.displayImages().pictureOf(1001)->content);
    });
    send(script, m_a, {displayImage(10, im::DisplayImageFlag::None, im::DisplayImageActionId::StoreAndForward)}, 4, 7);
    send(script, m_b, {pictureRequest({1001})}, 4, 8);
    run(script, 4, 8);

    auto const confirmed = read<im::SetDisplayImageResponse>(m_a.inbound[1].payload);
    EXPECT_EQ(im::ResultCode::Ok, confirmed.resultCode());
    EXPECT_EQ(7u, confirmed.requestId());
    EXPECT_EQ(9u, read<im::SetDisplayImageResponse>(m_a.inbound[2].payload).requestId());
    EXPECT_EQ(10u, read<im::SetDisplayImageResponse>(m_a.inbound[3].payload).requestId());

    auto const told = read<im::NotificationDataBlob>(m_b.inbound[1].payload);
    EXPECT_EQ("2a0000a1", orv::qmt::peerPin(m_b.inbound[1].from)->text()) << "from A's PIN";
    EXPECT_EQ(im::NotificationStatusCode::NotifAvatar, told.statusCode());
    EXPECT_EQ(im::DisplayImageFlag::Avatar, told.displayImageFlag().value_or(im::DisplayImageFlag::None));
    EXPECT_EQ("h1", told.displayImageHash().value_or("-"));

    auto const picture = read<im::DisplayImageUpdate>(m_b.inbound[2].payload);
    EXPECT_EQ(im::ResultCode::Ok, picture.resultCode());
    EXPECT_EQ(1001, picture.contactRegId());
    EXPECT_EQ(8u, picture.requestId());
    EXPECT_EQ(3u, picture.totalPackets());
    EXPECT_EQ(std::string("\x89PNG picture", 12), picture.displayImageContent().value_or("-"));
    EXPECT_EQ("image/png", picture.displayImageContentType().value_or("-"));
    EXPECT_EQ("h1", picture.displayImageHash().value_or("-"));
    auto const none = read<im::DisplayImageUpdate>(m_b.inbound[3].payload);
    EXPECT_EQ(1002, none.contactRegId());
    EXPECT_EQ(im::ResultCode::AvatarNotFound, none.resultCode());
    EXPECT_FALSE(none.displayImageContent());
    EXPECT_EQ(im::ResultCode::GetImageInvalidContact,
              read<im::DisplayImageUpdate>(m_b.inbound[4].payload).resultCode());

    auto const forwarded = read<im::NotificationDataBlob>(m_b.inbound[5].payload);
    EXPECT_EQ("h1", forwarded.displayImageHash().value_or("-"));
    auto const removed = read<im::NotificationDataBlob>(m_b.inbound[6].payload);
    EXPECT_EQ(im::DisplayImageFlag::None, removed.displayImageFlag().value_or(im::DisplayImageFlag::Avatar));
    EXPECT_FALSE(removed.displayImageHash());
    auto const gone = read<im::DisplayImageUpdate>(m_b.inbound[7].payload);
    EXPECT_EQ(im::ResultCode::AvatarNotFound, gone.resultCode());
    EXPECT_EQ(1u, gone.totalPackets());
    EXPECT_FALSE(m_server.displayImages().pictureOf(1001));
}

namespace {

std::string application(std::uint32_t requestId, std::string const& name, std::string const& vendor) {
    return canned::frameOf(im::PlatformRegistrationRequest(requestId, name,
                                                           vendor + ":11111111-2222-3333-4444-555555555555", "",
                                                           std::string("4711"), std::string("1.0"), boost::none));
}

}  // namespace

// Each application gets one pcid, the same for both phones, so that each phone's contacts name it
// as it does; another application (another name, or another vendor of the name) gets another.
// Every registration has an instance of its own and access that never expires.
TEST_F(StandInServerTest, ApplicationsGetOnePcidOnEveryPhone) {
    m_server.applications();
    Script script = opened();
    send(script, m_a, {application(1, "Lake Words", "Lake Games")}, 1, 0);
    send(script, m_b, {application(2, "Lake Words", "Lake Games"), application(3, "Lake Chess", "Lake Games")}, 1, 2);
    send(script, m_a, {application(4, "Lake Words", "Other Games")}, 2, 2);
    run(script, 2, 2);

    struct Expected {
        Phone const& phone;
        std::size_t index;
        std::uint32_t requestId;
        std::int64_t pcid;
    } const cases[] = {{m_a, 0, 1, 9001}, {m_b, 0, 2, 9001}, {m_b, 1, 3, 9002}, {m_a, 1, 4, 9003}};
    std::set<std::int64_t> instances;
    for (Expected const& c : cases) {
        auto const answer = read<im::PlatformRegistrationResponse>(c.phone.inbound[c.index].payload);
        EXPECT_EQ(im::ResultCode::Ok, answer.resultCode()) << c.requestId;
        EXPECT_EQ(c.requestId, answer.requestId());
        ASSERT_TRUE(answer.pluginInfo()) << c.requestId;
        EXPECT_EQ(c.pcid, answer.pluginInfo()->pcid()) << c.requestId;
        EXPECT_EQ(0, answer.expirationDate()) << c.requestId;
        instances.insert(answer.pluginInfo()->appInstId());
    }
    EXPECT_EQ(4u, instances.size());
    EXPECT_EQ(9001, m_server.pcidOf("Lake Words", "Lake Games:11111111-2222-3333-4444-555555555555"));
    EXPECT_EQ(0, m_server.pcidOf("Lake Words", "Lake Games"));
}
