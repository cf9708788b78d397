// Display pictures over the server link and a real store: the upload with its ForwardOnly step,
// avatar notifications from contacts, the local user and strangers, and the server's updates.
#include "pavcore/core/tests/PresenceFixture.h"
#include "pavcore/core/tests/QmtVazozizurTestPeer.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SetDisplayImageResponse.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using Code = im::NotificationStatusCode;

std::string const annPin = "20000001";

im::NotificationDataBlob avatarNotice(boost::optional<std::string> const& hash,
                                      im::DisplayImageFlag::type flag = im::DisplayImageFlag::Avatar) {
    return im::NotificationDataBlob(Code::NotifAvatar, boost::none, boost::none, boost::none, nullptr, hash, flag);
}

class AvatarTest : public PresenceFixture {
protected:
    void SetUp() override {
        PresenceFixture::SetUp();
        data::Profile::Update update;
        update.registrationId = boost::optional<std::int64_t>(4242);
        update.registrationKey = "regkey";
        update.avatarData = std::string("\x89PNG picture", 12);
        update.avatarType = "image/png";
        update.avatarHash = "ownhash";
        update.avatarState = data::AvatarState::type{2};
        ASSERT_TRUE(m_profile->save(update));
        m_annUser = addUser("1001", {annPin.c_str()});
        m_ann = addContact(m_annUser);
    }
    void addContacts(int n) {
        exec("begin");
        for (int i = 0; i < n; ++i) {
            std::string const pin = std::to_string(30000000 + i);
            addContact(addUser(std::to_string(5000 + i), {pin.c_str()}));
        }
        exec("commit");
    }
    // The header's destinations of a sent frame ("" without a header).
    static std::string destinations(SentDatagram const& sent) {
        im::Deserializer const frame(sent.frame.data(), sent.frame.data() + sent.frame.size());
        if (!frame.destinationAddresses()) return "";
        return std::to_string(frame.destinationAddresses()->size());
    }
    void respond(std::int32_t requestId, im::ResultCode::type code = im::ResultCode::Ok) {
        receiveFromServer(im::SetDisplayImageResponse(code, requestId));
    }
    std::string contactColumns() {
        return text(
            "select AvatarType || '|' || cast(AvatarImage as text) || '|' || AvatarHash || '|' || "
            "IsAvatarDirty from Contacts where ContactId = " +
            std::to_string(m_ann));
    }
    int avatarState() { return static_cast<int>(number("select AvatarState from Profile")); }

    long long m_annUser = 0;
    long long m_ann = 0;
};

TEST_F(AvatarTest, uploadToManyContactsIsFollowedByForwardOnly) {
    addContacts(500);
    m_link->sendDisplayImage(boost::none);
    ASSERT_EQ(1u, m_sent.size());
    im::SetDisplayImage const upload = decoded<im::SetDisplayImage>(m_sent[0]);
    EXPECT_EQ(im::DisplayImageFlag::Avatar, upload.displayImageFlag());
    EXPECT_EQ(im::DisplayImageActionId::StoreAndForward, *upload.displayImageActionId());
    EXPECT_EQ(std::string("\x89PNG picture", 12), *upload.displayImageContent());
    EXPECT_EQ("image/png", *upload.displayImageContentType());
    EXPECT_EQ("ownhash", *upload.displayImageHash());
    EXPECT_EQ(4242, upload.registrationId());
    EXPECT_EQ("", destinations(m_sent[0]));

    respond(upload.requestId());
    ASSERT_EQ(2u, m_sent.size());
    im::SetDisplayImage const forward = decoded<im::SetDisplayImage>(m_sent[1]);
    EXPECT_EQ(im::DisplayImageActionId::ForwardOnly, *forward.displayImageActionId());
    EXPECT_FALSE(forward.displayImageContent());
    EXPECT_FALSE(forward.displayImageContentType());
    EXPECT_EQ("ownhash", *forward.displayImageHash());
    EXPECT_EQ("501", destinations(m_sent[1]));
    EXPECT_EQ(2, avatarState());

    respond(forward.requestId());
    EXPECT_EQ(0, avatarState());
    EXPECT_EQ(2u, m_sent.size());
}

TEST_F(AvatarTest, fewContactsGoWithTheUploadAndAChangeDuringItIsSentAfter) {
    m_link->sendDisplayImage(boost::none);
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ("1", destinations(m_sent[0]));
    std::int32_t const first = decoded<im::SetDisplayImage>(m_sent[0]).requestId();
    // A second change while the first is outstanding waits for its answer.
    m_link->sendDisplayImage(boost::none);
    EXPECT_EQ(1u, m_sent.size());
    // A failed answer changes nothing.
    respond(first, im::ResultCode::AvatarNotFound);
    EXPECT_EQ(1u, m_sent.size());
    m_link->clearOutstandingRequests(true);
    m_link->sendDisplayImage(boost::none);
    m_link->sendDisplayImage(boost::none);
    ASSERT_EQ(2u, m_sent.size());
    respond(decoded<im::SetDisplayImage>(m_sent[1]).requestId());
    ASSERT_EQ(3u, m_sent.size());
    EXPECT_EQ(im::DisplayImageActionId::StoreAndForward,
              *decoded<im::SetDisplayImage>(m_sent[2]).displayImageActionId());
    EXPECT_EQ(2, avatarState());
    respond(decoded<im::SetDisplayImage>(m_sent[2]).requestId());
    EXPECT_EQ(0, avatarState());
}

TEST_F(AvatarTest, contactNoticeRequestsThePictureAndUpdatesStoreIt) {
    receiveFrom(annPin, avatarNotice(std::string("annhash")));
    EXPECT_EQ("||annhash|1", contactColumns());
    ASSERT_EQ(1u, m_sent.size());
    im::DisplayImageRequest const request = decoded<im::DisplayImageRequest>(m_sent[0]);
    EXPECT_EQ(std::vector<std::int64_t>{1001}, request.contactRegIdList());
    EXPECT_EQ(std::vector<std::string>{"secret"}, request.contactRegPasswordList());
    EXPECT_EQ(std::vector<std::string>{"annhash"}, request.imageHashCodeList());
    EXPECT_EQ(4242, request.registrationId());

    // The same hash again is ignored.
    receiveFrom(annPin, avatarNotice(std::string("annhash")));
    EXPECT_EQ(1u, m_sent.size());
    EXPECT_TRUE(m_log.contains("with hash code that matches the existing one; ignoring"));

    // The answer in three packets: outstanding through the first two.
    std::int32_t const id = request.requestId();
    auto update = [&](std::int64_t regId, boost::optional<std::string> content) {
        receiveFromServer(im::DisplayImageUpdate(regId, im::ResultCode::Ok, id, 3, std::string("image/jpeg"), content,
                                                 std::string("annhash")));
    };
    update(1001, std::string("JPEGDATA"));
    EXPECT_EQ("image/jpeg|JPEGDATA|annhash|0", contactColumns());
    ASSERT_EQ(1u, m_link->outstandingRequests().size());
    EXPECT_EQ(im::DisplayImageRequest::st_typeCode, m_link->outstandingRequests()[0].type);
    EXPECT_EQ((std::vector<std::string>{"contactAvatarChanged " + annPin + " annhash"}), m_platform.calls);
    EXPECT_EQ(1, count("RecentUpdates", "Type = 4"));
    bool announced = false;
    for (auto const& text : uiTexts())
        announced = announced || text == "{\"listChange\":{\"type\":\"user\",\"elements\":[{\"uri\":\"" +
                                             data::Uri(data::Uri::Type::User, m_annUser).text() +
                                             "\",\"avatarHash\":\"annhash\"}]}}";
    EXPECT_TRUE(announced);
    update(1001, boost::none);
    EXPECT_EQ(1u, m_link->outstandingRequests().size());
    update(1001, boost::none);
    for (auto const& outstanding : m_link->outstandingRequests())
        EXPECT_NE(im::DisplayImageRequest::st_typeCode, outstanding.type);
    // Once done, an update with that id is not recognized.
    update(1001, std::string("LATE"));
    EXPECT_EQ("image/jpeg|JPEGDATA|annhash|0", contactColumns());
    EXPECT_TRUE(m_log.contains(": Received DisplayImageUpdate with unrecognized requestId="));
}

TEST_F(AvatarTest, updatesComeOnlyFromTheServer) {
    receiveFrom(annPin, im::DisplayImageUpdate(1001, im::ResultCode::Ok, 0, 1, std::string("image/jpeg"),
                                               std::string("FAKE"), std::string("fake")));
    EXPECT_EQ("|||0", contactColumns());
    EXPECT_TRUE(m_log.contains("Ignoring DisplayImageUpdate from " + annPin));
    // Unsolicited from the server (request id 0): taken.
    receiveFromServer(im::DisplayImageUpdate(1001, im::ResultCode::Ok, 0, 1, std::string("image/jpeg"),
                                             std::string("REAL"), std::string("real")));
    EXPECT_EQ("image/jpeg|REAL|real|0", contactColumns());
    // Not found: the picture is cleared.
    receiveFromServer(im::DisplayImageUpdate(1001, im::ResultCode::AvatarNotFound, 0, 1));
    EXPECT_EQ("|||0", contactColumns());
    // Invalid contact: marked clean, nothing stored.
    exec("update Contacts set IsAvatarDirty = 1");
    receiveFromServer(im::DisplayImageUpdate(1001, im::ResultCode::GetImageInvalidContact, 0, 1));
    EXPECT_EQ("|||0", contactColumns());
}

// What the server sends of a contact's picture changes it, or not: only a change is told to the UI,
// the updates and the other applications; the contact is clean either way.
TEST_F(AvatarTest, anUpdateThatChangesNothingTellsNoOne) {
    struct Case {
        char const* what;
        // The stored type, picture and hash; the contact is dirty.
        char const* type;
        char const* image;
        char const* hash;
        // The server's answer: found with this picture and hash, or not found.
        char const* sentImage;
        char const* sentHash;
        char const* after;
        bool told;
    };
    Case const cases[] = {
        {"none stored, none found (a restored contact without a picture)", "", "", "", nullptr, nullptr, "|||0", false},
        {"the stored picture sent again", "image/jpeg", "SAME", "same", "SAME", "same", "image/jpeg|SAME|same|0",
         false},
        {"a stored picture not found any more", "image/jpeg", "GONE", "gone", nullptr, nullptr, "|||0", true},
        {"a first picture", "", "", "", "NEW", "new", "image/jpeg|NEW|new|0", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from RecentUpdates");
        exec(std::string("update Contacts set IsAvatarDirty = 1, AvatarType = '") + c.type + "', AvatarImage = cast('" +
             c.image + "' as blob), AvatarHash = '" + c.hash + "'");
        uiTexts();
        m_platform.calls.clear();
        if (c.sentImage)
            receiveFromServer(im::DisplayImageUpdate(1001, im::ResultCode::Ok, 0, 1, std::string("image/jpeg"),
                                                     std::string(c.sentImage), std::string(c.sentHash)));
        else
            receiveFromServer(im::DisplayImageUpdate(1001, im::ResultCode::AvatarNotFound, 0, 1));
        EXPECT_EQ(c.after, contactColumns());
        EXPECT_EQ(c.told ? 1 : 0, count("RecentUpdates", "Type = 4"));
        EXPECT_EQ(c.told ? 1u : 0u, m_platform.calls.size());
        bool announced = false;
        for (auto const& text : uiTexts()) announced = announced || text.find("\"avatarHash\"") != std::string::npos;
        EXPECT_EQ(c.told, announced);
    }
}

TEST_F(AvatarTest, ownAndStrangersNotices) {
    // From the user's other device: the hash is stored and the picture asked for.
    receiveFrom(localPin, avatarNotice(std::string("ownhash")));
    EXPECT_TRUE(m_sent.empty());
    receiveFrom(localPin, avatarNotice(std::string("newown")));
    EXPECT_EQ("newown|1", text("select AvatarHash || '|' || AvatarState from Profile"));
    ASSERT_EQ(1u, m_sent.size());
    im::DisplayImageRequest const request = decoded<im::DisplayImageRequest>(m_sent[0]);
    EXPECT_EQ(std::vector<std::int64_t>{4242}, request.contactRegIdList());
    // Its answer stores the profile picture, synced.
    receiveFromServer(im::DisplayImageUpdate(4242, im::ResultCode::Ok, request.requestId(), 1, std::string("image/gif"),
                                             std::string("GIF"), std::string("newown")));
    EXPECT_EQ("image/gif|GIF|newown|0",
              text("select AvatarType || '|' || cast(AvatarData as text) || '|' || AvatarHash || '|' || AvatarState "
                   "from Profile"));

    // A stranger with an invitation: only its row.
    std::string const pin = "20000051";
    long long const invitation = addInvitation(addUser("2051", {pin.c_str()}), pin, 7);
    receiveFrom(pin, avatarNotice(std::string("strangerhash")));
    EXPECT_EQ("strangerhash",
              text("select AvatarHash from Invitations where InvitationId = " + std::to_string(invitation)));
    receiveFrom(pin, avatarNotice(boost::none, im::DisplayImageFlag::None));
    EXPECT_EQ("", text("select AvatarHash from Invitations where InvitationId = " + std::to_string(invitation)));
    EXPECT_EQ(1u, m_sent.size());
}

TEST_F(AvatarTest, contactRemovesItsPicture) {
    exec("update Contacts set AvatarImage = x'4142', AvatarHash = 'h', AvatarType = 'image/png'");
    uiTexts();
    receiveFrom(annPin, avatarNotice(boost::none, im::DisplayImageFlag::None));
    EXPECT_EQ("|||0", contactColumns());
    EXPECT_EQ((std::vector<std::string>{"contactAvatarChanged " + annPin + " "}), m_platform.calls);
    EXPECT_EQ(1, count("RecentUpdates", "Type = 4"));
    // Already empty: nothing more.
    receiveFrom(annPin, avatarNotice(boost::none, im::DisplayImageFlag::None));
    EXPECT_EQ(1u, m_platform.calls.size());
    // A flag that means nothing is logged.
    receiveFrom(annPin, avatarNotice(boost::none, static_cast<im::DisplayImageFlag::type>(7)));
    EXPECT_TRUE(m_log.contains(": Undefined value=7 for displayImageFlag"));
}

TEST_F(AvatarTest, dirtyAvatarsAreAskedForInOneRequest) {
    long long const bob = addContact(addUser("1002", {"20000002"}));
    addContact(addUser("null", {"20000003"}));
    exec("update Contacts set IsAvatarDirty = 1, AvatarHash = 'h' || ContactId");
    pav::core::QmtVazozizurTestPeer(*m_link).requestDirtyAvatars();
    ASSERT_EQ(1u, m_sent.size());
    im::DisplayImageRequest const request = decoded<im::DisplayImageRequest>(m_sent[0]);
    EXPECT_EQ((std::vector<std::int64_t>{1001, 1002}), request.contactRegIdList());
    EXPECT_EQ((std::vector<std::string>{"h" + std::to_string(m_ann), "h" + std::to_string(bob)}),
              request.imageHashCodeList());
}

TEST_F(AvatarTest, setupCompleteDrivesPicturesAndTheClientStatus) {
    exec("update Contacts set IsAvatarDirty = 1, AvatarHash = 'old'");
    m_link->checkSetupState();
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ(im::DisplayImageActionId::StoreAndForward,
              *decoded<im::SetDisplayImage>(m_sent[0]).displayImageActionId());
    EXPECT_EQ(std::vector<std::int64_t>{1001}, decoded<im::DisplayImageRequest>(m_sent[1]).contactRegIdList());
    EXPECT_EQ(86400000, dueIn("Send ClientStatus"));
    // Again: nothing new goes out while both are outstanding, and one timer stays.
    advance(1000);
    m_link->checkSetupState();
    EXPECT_EQ(2u, m_sent.size());
    EXPECT_EQ(86399000, dueIn("Send ClientStatus"));
    EXPECT_EQ(1u, pendingTasks().size());

    // A picture to fetch for the user's own account.
    m_link->clearOutstandingRequests(true);
    data::Profile::Update update;
    update.avatarState = data::AvatarState::type{1};
    update.avatarHash = "fromother";
    ASSERT_TRUE(m_profile->save(update));
    exec("update Contacts set IsAvatarDirty = 0");
    m_link->checkSetupState();
    ASSERT_EQ(3u, m_sent.size());
    im::DisplayImageRequest const own = decoded<im::DisplayImageRequest>(m_sent[2]);
    EXPECT_EQ(std::vector<std::int64_t>{4242}, own.contactRegIdList());
    EXPECT_EQ(std::vector<std::string>{"fromother"}, own.imageHashCodeList());
}

}  // namespace
}  // namespace pav::test
