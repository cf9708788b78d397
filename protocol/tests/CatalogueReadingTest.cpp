// What the readers of the contact, profile, image, location, platform, application-box and
// shared-group messages accept: fields in any order, unknown tags, both string tags, list order,
// values without a name, and the shared type code 77.
#include <gtest/gtest.h>

#include <string>

#include "protocol/orv_im/AppBoxUpdateRequest.h"
#include "protocol/orv_im/AppBoxUpdateResponse.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/InviteAcceptedDataBlob.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/PlatformControlMultiRequest.h"
#include "protocol/orv_im/PlatformControlRequest.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformUnregistrationResponse.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SharedGroupAccessResponse.h"
#include "protocol/orv_im/SharedGroupMembershipResponse.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "protocol/orv_im/SharedGroupPinUpdateResponse.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "readWrite.h"

namespace orv::orv_im {
namespace {

using pav::testing::bytes;
using pav::testing::printed;
using pav::testing::readAll;
using pav::testing::tle;
using pav::testing::written;

#define U32(tag, value) "00 04 " tag " 00 00 00 " value
#define END "00 00 00"
#define GROUP(id) "00 05 02 00 02 81 00 " id

TEST(CatalogueReadingTest, ContactList) {
    auto bare = readAll<ContactListUpdate>(tle(75, U32("0B", "07") "| 00 04 7F 00 01 01 01 |" END));
    EXPECT_EQ(7, bare->requestId());
    EXPECT_FALSE(bare->registrationId());
    EXPECT_FALSE(bare->delta());
    EXPECT_TRUE(bare->categories().empty());
    EXPECT_EQ("ContactListUpdate {\n  requestId: 7\n}", printed(*bare));

    auto two = readAll<ContactListUpdate>(
        tle(75, "00 12 03 " U32("01", "01") "| 00 01 02 00 |" U32("03", "02") "|" U32("0B", "07") "| 00 12 03 " U32(
                    "01", "02") "| 00 01 02 00 |" U32("03", "03") "| 00 01 05 02 |" U32("07", "09") "|" END));
    ASSERT_EQ(2u, two->categories().size());
    EXPECT_EQ(1, two->categories()[0]->id());
    EXPECT_EQ(CategoryType::Personal, two->categories()[0]->type());
    EXPECT_EQ(2, two->categories()[1]->id());
    EXPECT_TRUE(*two->delta()) << "any non-zero byte";
    EXPECT_EQ(9, *two->action());
    EXPECT_NE(std::string::npos, printed(*two).find("  action: *unknown* [code=9]\n"));

    Contact empty("");
    EXPECT_EQ("00 01 03 00", written(empty));
    EXPECT_EQ("", readAll<Contact>(bytes("00 01 03 00"))->pins());
    // legacy windows-1252 text under the plain tag; numbers only under the plain tag
    auto legacy = readAll<Contact>(bytes("00 04 03 48 69 80 00 | 00 01 85 05 | 00 02 08 80 00"));
    EXPECT_EQ("Hi\xE2\x82\xAC", legacy->pins());
    EXPECT_FALSE(legacy->registrationId());
    EXPECT_EQ(-32768, *legacy->clientVersion());
}

TEST(CatalogueReadingTest, ContactChanges) {
    auto change =
        readAll<ChangeInfoBlob>(tle(19,
                                    "00 02 87 00 61 | 00 02 81 00 70 | 00 02 07 62 00 | 00 02 04 80 00 | 00 02 87 00 63"
                                    "| 00 0A 05 81 FF FF FF FF FF FF FF FF 7F |" END));
    ASSERT_EQ(3u, change->pins().size());
    EXPECT_EQ("a", change->pins()[0]);
    EXPECT_EQ("b", change->pins()[1]);
    EXPECT_EQ("c", change->pins()[2]);
    EXPECT_EQ(-32768, *change->clientVersion());
    EXPECT_EQ(-1, *change->registrationId());

    auto accepted = readAll<InviteAcceptedDataBlob>(tle(
        6, "00 01 01 00 | 00 02 82 00 42 | 00 02 83 00 70 | 00 02 84 00 77 | 00 02 85 07 00 | 00 02 86 00 6D |" END));
    EXPECT_EQ("", accepted->cookie());
    EXPECT_FALSE(accepted->clientVersion()) << "an int16 under tag 133 is skipped";
    EXPECT_EQ(nullptr, accepted->pluginInfo());

    auto verification = readAll<ContactVerification>(tle(23, U32("01", "01") "| 00 01 5A 00 |" END));
    EXPECT_EQ(1, verification->isRequest());
    EXPECT_FALSE(verification->message());
    EXPECT_FALSE(verification->state());
    EXPECT_FALSE(verification->clientVersion());
}

TEST(CatalogueReadingTest, ProfilesShareTypeCode77) {
    UserProfileRequest request(1, "k", 15, ActionId::Get, 4, 1, std::make_unique<UserProfile>());
    UserProfileResponse response(ResultCode::Ok, 15, ActionId::Get, 4);
    EXPECT_EQ(77, request.typeCode());
    EXPECT_EQ(77, response.typeCode());
    EXPECT_EQ(4u, static_cast<unsigned>(request.requestId()));
    EXPECT_EQ("4D", written(request).substr(0, 2));
    EXPECT_EQ("4D", written(response).substr(0, 2));

    std::string requestBytes;
    request.serialize(requestBytes);
    EXPECT_NE(std::string::npos, pav::testing::hex(requestBytes).find("00 00 05"))
        << "an empty profile is an empty LTE";
    auto back = readAll<UserProfileRequest>(requestBytes);
    ASSERT_NE(nullptr, back->profile());
    EXPECT_FALSE(back->profile()->displayName());
    EXPECT_EQ("{\n}", printed(*back->profile()));

    auto answer = readAll<UserProfileResponse>(
        tle(77, U32("01", "00") "|" U32("02", "0F") "|" U32("03", "09") "|" U32("05", "04") "|" END));
    EXPECT_EQ(nullptr, answer->profile());
    EXPECT_EQ(9, answer->action());
    EXPECT_EQ("UserProfileResponse {\n  resultCode: Ok\n  fields: 15\n  action: *unknown* [code=9]\n  requestId: 4\n}",
              printed(*answer));
}

TEST(CatalogueReadingTest, DisplayImages) {
    auto removed = readAll<SetDisplayImage>(
        tle(81, U32("01", "01") "| 00 02 05 FF FF | 00 01 06 05 | 00 02 87 00 6B |" U32("08", "02") "|" END));
    EXPECT_EQ(DisplayImageFlag::None, removed->displayImageFlag());
    EXPECT_FALSE(removed->displayImageContent());
    EXPECT_FALSE(removed->displayImageHash());
    EXPECT_EQ(2u, static_cast<unsigned>(removed->requestId()));

    DisplayImageRequest empty({}, {}, 1, "k", 2, {});
    EXPECT_EQ("4F 13 00 01 03 01 00 02 84 00 6B 00 04 05 00 00 00 02 00 00 00", written(empty));
    auto back = readAll<DisplayImageRequest>(bytes(written(empty).c_str()));
    EXPECT_TRUE(back->contactRegIdList().empty());
    EXPECT_TRUE(back->contactRegPasswordList().empty());
    EXPECT_TRUE(back->imageHashCodeList().empty());

    auto hashes = readAll<DisplayImageRequest>(
        tle(79, "00 02 86 00 61 | 00 01 03 01 | 00 02 06 62 00 | 00 02 84 00 6B |" U32("05", "02") "|" END));
    ASSERT_EQ(2u, hashes->imageHashCodeList().size());
    EXPECT_EQ("b", hashes->imageHashCodeList()[1]);

    auto update = readAll<DisplayImageUpdate>(
        tle(80, "00 02 83 0A 0B | 00 01 05 09 |" U32("06", "00") "|" U32("07", "03") "|" U32("08", "02") "|" END));
    EXPECT_EQ(nullptr, update->pluginInfo());
    EXPECT_FALSE(update->displayImageContent()) << "image bytes only under the plain tag";
}

TEST(CatalogueReadingTest, Notifications) {
    auto note = readAll<NotificationDataBlob>(
        tle(2, U32("01", "03") "| 00 02 08 FF FF | 00 04 87 00 00 00 02 | 00 03 8B 00 55 54"
                               "| 00 0A 0F 81 80 80 80 80 80 80 80 80 00 | 00 00 05 |" END));
    EXPECT_EQ(3, note->statusCode());
    EXPECT_FALSE(note->displayImageFlag()) << "a number under tag 135 is skipped";
    EXPECT_EQ("UT", *note->TZ());
    EXPECT_EQ(INT64_MIN, *note->soundTrackDuration());
    ASSERT_NE(nullptr, note->loc());
    EXPECT_EQ(nullptr, note->loc()->qualifiedCoordinates());
    EXPECT_EQ(
        "NotificationDataBlob {\n"
        "  statusCode: *unknown* [code=3]\n"
        "  loc: {\n"
        "  }\n"
        "  TZ: \"UT\"\n"
        "  soundTrackDuration: -9223372036854775808\n"
        "}",
        printed(*note));

    NotificationDataBlob message(NotificationStatusCode::NotifAvailable, std::string(""), std::string("2a"));
    EXPECT_EQ("02 14 00 04 01 00 00 00 01 00 01 02 00 00 03 83 00 32 61 00 00 00", written(message));
    EXPECT_EQ(
        "NotificationDataBlob {\n  statusCode: NotifAvailable\n  personalMessage: \"\"\n  fromPin: <hidden len=2>\n}",
        printed(message));

    auto business = readAll<QmBusinessInfo>(bytes("00 01 0A 02 | 00 00 00 | 00 04 09 3F C0 00 00"));
    EXPECT_TRUE(*business->sponsorFlag());
    EXPECT_EQ(1.5f, *business->rating());
    EXPECT_EQ("00 04 09 3F C0 00 00 00 01 0A 01", written(*business));

    auto address = readAll<QmAddressInfo>(bytes("00 02 91 00 70 | 00 02 82 00 73"));
    EXPECT_EQ("{\n  street: \"s\"\n  phoneNumber: \"p\"\n}", printed(*address));
}

TEST(CatalogueReadingTest, PlatformControl) {
    auto registration = readAll<PlatformRegistrationRequest>(
        tle(125, "00 02 86 00 64 | 00 02 84 00 76 | 00 02 83 00 6E |" U32("01", "01") "|" END));
    EXPECT_EQ("n", registration->name_());
    EXPECT_EQ("v", registration->vendor());
    EXPECT_EQ("d", registration->description());
    EXPECT_FALSE(registration->appId());
    EXPECT_FALSE(registration->appType());
    EXPECT_EQ(1u, static_cast<unsigned>(registration->requestId()));
    auto plain = readAll<PlatformRegistrationRequest>(
        tle(125, U32("01", "01") "| 00 02 03 6E 00 | 00 02 04 76 00 | 00 02 06 64 00 |" END));
    EXPECT_EQ(written(*registration), written(*plain)) << "strings under either tag";

    auto command = readAll<PlatformControlRequest>(
        tle(123, U32("01", "01") "| 00 08 02 00 01 01 01 00 01 02 02 |" U32("03", "07") "|" END));
    EXPECT_EQ(7, command->command());
    EXPECT_NE(std::string::npos, printed(*command).find("  command: *unknown* [code=7]\n"));

    auto multi = readAll<PlatformControlMultiRequest>(tle(
        39,
        "00 16 03 " U32("01", "01") "| 00 01 02 01 | 00 01 03 02 |" U32("04", "01") "| 00 01 02 05 |" U32(
            "01",
            "04") "| 00 16 03 " U32("01",
                                    "02") "| 00 01 02 01 | 00 01 03 02 |" U32("04",
                                                                              "02") "| 00 0F 03 " U32("01",
                                                                                                      "03") "| 00 01 "
                                                                                                            "02 01 | "
                                                                                                            "00 01 03 "
                                                                                                            "02 "
                                                                                                            "|" END));
    ASSERT_EQ(3u, multi->pluginInfoCmd().size());
    EXPECT_EQ(1, multi->pluginInfoCmd()[0]->requestId());
    EXPECT_EQ(2, multi->pluginInfoCmd()[1]->requestId());
    EXPECT_FALSE(multi->pluginInfoCmd()[2]->blockCommand());

    auto notification = readAll<PlatformNotification>(tle(115, U32("02", "40") "|" END));
    EXPECT_TRUE(notification->pluginState().empty());
    EXPECT_EQ("PlatformNotification {\n  platformState: 64\n}", printed(*notification));

    auto unregistered = readAll<PlatformUnregistrationResponse>(tle(118, U32("01", "01") "|" U32("02", "01") "|" END));
    EXPECT_EQ("PlatformUnregistrationResponse {\n  requestId: 1\n  resultCode: *unknown* [code=1]\n}",
              printed(*unregistered));
}

TEST(CatalogueReadingTest, ApplicationBoxes) {
    auto boxes = readAll<AppBoxUpdateResponse>(
        tle(113, "00 21 01 | 00 16 03 00 01 01 0A " U32("02", "03") "| 00 01 03 00 |" U32(
                     "04", "04") "| 00 01 01 01 | 00 01 02 02"
                                 "| 00 05 03 00 03 07 08 09 | 00 08 02 00 01 01 03 00 01 02 01"
                                 "| 00 08 01 00 01 01 02 00 01 02 01 |" END));
    ASSERT_EQ(2u, boxes->newBoxes().size());
    EXPECT_EQ(1, boxes->newBoxes()[0]->pcid());
    ASSERT_EQ(1u, boxes->newBoxes()[0]->items().size()) << "items before pcid and version";
    EXPECT_EQ(2, boxes->newBoxes()[1]->pcid());
    ASSERT_EQ(1u, boxes->updatedBoxes().size());
    EXPECT_EQ((std::vector<std::int64_t>{7, 8, 9}), boxes->removedBoxes());

    auto requested = readAll<AppBoxUpdateRequest>(tle(114, "00 01 01 05 |" END));
    EXPECT_TRUE(requested->boxes().empty()) << "tag 1 is skipped";
}

TEST(CatalogueReadingTest, SharedGroups) {
    auto membership = readAll<SharedGroupMembershipResponse>(
        tle(108, GROUP("61") "|" U32("01", "00") "|" GROUP("62") "|" GROUP("63") "|" END));
    ASSERT_EQ(3u, membership->groups().size());
    EXPECT_EQ("a", membership->groups()[0]->groupId());
    EXPECT_EQ("c", membership->groups()[2]->groupId());
    EXPECT_EQ(0, *membership->resultCode());

    auto recovery = readAll<SharedGroupRecoveryRequest>(tle(
        103, "00 01 01 05 | 00 02 82 00 6B | 00 05 03 00 02 81 00 61 | 00 01 83 05 | 00 05 03 00 02 81 00 62 |" END));
    ASSERT_EQ(2u, recovery->groups().size());
    EXPECT_EQ("b", recovery->groups()[1]->groupId());

    auto pin = readAll<SharedGroupPinUpdateRequest>(
        tle(105, U32("01", "FF") "| 00 02 02 67 00 | 00 01 03 05 | 00 02 04 70 00"
                                 "| 00 0A 05 81 FF FF FF FF FF FF FF FF 7F |" END));
    EXPECT_EQ(255, pin->transactionId());
    EXPECT_EQ("p", pin->encryptedNewDevicePIN());
    EXPECT_EQ(-1, pin->expiryTime());

    auto answer = readAll<SharedGroupPinUpdateResponse>(
        tle(106, "00 04 01 FF FF FF FF |" U32("02", "02") "| 00 02 83 00 67 | 00 01 04 05 | 00 01 05 06"
                                                          "| 00 02 86 00 6B | 00 00 07 |" END));
    EXPECT_EQ(-1, answer->transactionId());
    EXPECT_EQ(2, answer->resultCode());
    ASSERT_TRUE(answer->invitation());
    EXPECT_EQ("", *answer->invitation());
    EXPECT_NE(std::string::npos, printed(*answer).find("  invitation: <hidden len=0>\n")) << "it lets a device join";

    auto access = readAll<SharedGroupAccessResponse>(
        tle(56, "00 04 82 00 41 3A 42 |" U32("04", "00") "|" U32("05", "09") "|" END));
    EXPECT_EQ(9u, static_cast<unsigned>(access->requestId()));
    EXPECT_FALSE(access->cloudURL());
    EXPECT_FALSE(access->httpCode());
    EXPECT_EQ("A:B", *access->authHeader());
    EXPECT_EQ("SharedGroupAccessResponse {\n  authHeader: <hidden len=3>\n  resultCode: 0\n  requestId: 9\n}",
              printed(*access));

    auto handshake =
        readAll<SharedGroupRecoveryPeerHandshake>(tle(109, U32("01", "04") "| 00 02 82 00 47 | 00 01 83 05 |" END));
    EXPECT_EQ(4, handshake->action());
    EXPECT_FALSE(handshake->registrationID()) << "a varint under tag 131 is skipped";
    EXPECT_EQ(nullptr, handshake->pluginInfo());
}

}  // namespace
}  // namespace orv::orv_im
