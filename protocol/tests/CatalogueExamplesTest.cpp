// The worked byte examples of the contact, profile, display-image, location, platform,
// application-box and shared-group messages: written, read back byte for byte and printed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/orv_im/AppBoxItemIconRequest.h"
#include "protocol/orv_im/AppBoxUpdateResponse.h"
#include "protocol/orv_im/AppIconRequest.h"
#include "protocol/orv_im/AppIconResponse.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/DeleteContactBlob.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/InviteAcceptedDataBlob.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/PlatformControlMultiRequest.h"
#include "protocol/orv_im/PlatformControlResponse.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformStateFlags.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SetDisplayImageResponse.h"
#include "protocol/orv_im/SharedGroupAccessRequest.h"
#include "protocol/orv_im/SharedGroupHandshakeAction.h"
#include "protocol/orv_im/SharedGroupMembershipResponse.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupUpdateAction.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "protocol/orv_im/UserProfile.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "readWrite.h"

namespace orv::orv_im {
namespace {

using pav::testing::bytes;
using pav::testing::hex;

struct Example {
    std::string name;
    std::string bytes;
    std::function<std::unique_ptr<Tle>()> build;
    std::function<std::unique_ptr<Tle>(std::string const&)> read;
    std::string printed;
};

template <class T>
Example example(std::string name, char const* expected, std::function<std::unique_ptr<T>()> build,
                std::string printed) {
    return {std::move(name), bytes(expected), [build] { return std::unique_ptr<Tle>(build()); },
            [](std::string const& input) { return std::unique_ptr<Tle>(pav::testing::readAll<T>(input)); },
            std::move(printed)};
}

template <class T>
std::vector<std::unique_ptr<T>> listOf(std::unique_ptr<T> element) {
    std::vector<std::unique_ptr<T>> list;
    list.push_back(std::move(element));
    return list;
}

std::vector<Example> examples() {
    return {
        example<Category>(
            "category without contacts", "00 04 01 00 00 00 01 | 00 02 82 00 41 | 00 04 03 00 00 00 01",
            [] {
                return std::make_unique<Category>(1, "A", CategoryType::Default,
                                                  std::vector<std::unique_ptr<Contact>>{});
            },
            "{\n  id: 1\n  name: \"A\"\n  type: Default\n}"),
        example<ContactListUpdate>(
            "contact-list change",
            "4B 5F | 00 02 01 82 2C | 00 02 82 00 6B"
            "| 00 28 03 | 00 04 01 00 00 00 01 | 00 02 82 00 41 | 00 04 03 00 00 00 01"
            "  | 00 12 04 | 00 03 81 00 42 6F | 00 09 83 00 31 61 32 62 33 63 34 64"
            "| 00 01 05 01 | 00 04 06 00 00 00 08 | 00 04 07 00 00 00 01 | 00 04 08 00 00 00 04"
            "| 00 04 0B 00 00 00 05 | 00 04 0D 00 00 00 01 | 00 00 00",
            [] {
                auto category = std::make_unique<Category>(
                    1, "A", CategoryType::Default, listOf(std::make_unique<Contact>("1a2b3c4d", std::string("Bo"))));
                return std::make_unique<ContactListUpdate>(listOf(std::move(category)), 5, 300, std::string("k"),
                                                           boost::none, true, 8, ActionId::Add,
                                                           ContactListUpdateRequestType::DeltaUpdate, boost::none,
                                                           boost::none, boost::none, InviteMethod::Pin);
            },
            "ContactListUpdate {\n"
            "  registrationId: 300\n"
            "  encryptedRegistrationKey: <hidden len=1>\n"
            "  categories: [\n"
            "    {\n"
            "      id: 1\n"
            "      name: \"A\"\n"
            "      type: Default\n"
            "      contacts: [\n"
            "        {\n"
            "          displayName: \"Bo\"\n"
            "          pins: <hidden len=8>\n"
            "        }\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "  delta: true\n"
            "  lastModifiedVersion: 8\n"
            "  action: Add\n"
            "  requestType: DeltaUpdate\n"
            "  requestId: 5\n"
            "  inviteMethod: Pin\n"
            "}"),
        example<DeleteContactBlob>(
            "contact deletion without fields", "14 03 00 00 00", [] { return std::make_unique<DeleteContactBlob>(); },
            "DeleteContactBlob {\n}"),
        example<ChangeInfoBlob>(
            "changed info for an application",
            "13 2B | 00 08 7F 00 01 01 01 00 01 02 02 | 00 03 81 00 32 61 | 00 03 82 00 41 6C | 00 02 04 07 00"
            "| 00 03 87 00 32 61 | 00 03 87 00 33 62 | 00 00 00",
            [] {
                return std::make_unique<ChangeInfoBlob>("2a", std::vector<std::string>{"2a", "3b"}, std::string("Al"),
                                                        boost::none, ClientVersion::Version7_0, boost::none,
                                                        boost::none, std::make_unique<PluginInfo>(1, 2));
            },
            "ChangeInfoBlob {\n"
            "  pluginInfo: {\n"
            "    pcid: 1\n"
            "    appInstId: 2\n"
            "  }\n"
            "  pin: <hidden len=2>\n"
            "  displayName: \"Al\"\n"
            "  clientVersion: Version7_0\n"
            "  pins: [\n"
            "    <hidden len=2>,\n"
            "    <hidden len=2>\n"
            "  ]\n"
            "}"),
        example<ContactVerification>(
            "verification answer with an unnamed state",
            "17 16 | 00 04 01 00 00 00 00 | 00 02 83 00 68 | 00 04 06 00 00 00 07 | 00 00 00",
            [] {
                return std::make_unique<ContactVerification>(0, boost::none, std::string("h"), boost::none, boost::none,
                                                             static_cast<ContactVerificationState::type>(7));
            },
            "ContactVerification {\n  isRequest: 0\n  hash: \"h\"\n  state: *unknown* [code=7]\n}"),
        example<ContactKeyExchange>(
            "key exchange request",
            "5F 17 | 00 04 01 00 00 00 01 | 00 03 82 00 70 6B | 00 04 03 00 00 00 09 | 00 00 00",
            [] { return std::make_unique<ContactKeyExchange>(1, "pk", 9); },
            "ContactKeyExchange {\n  isRequest: 1\n  publicKey: <hidden len=2>\n  requestId: 9\n}"),
        example<InviteAcceptedDataBlob>(
            "accepted invitation with an empty cookie",
            "06 1E | 00 01 01 00 | 00 03 82 00 42 6F | 00 03 83 00 32 61 | 00 03 84 00 70 77 | 00 02 86 00 6D"
            "| 00 00 00",
            [] { return std::make_unique<InviteAcceptedDataBlob>("", "Bo", "2a", "pw", "m"); },
            "InviteAcceptedDataBlob {\n"
            "  cookie: \"\"\n"
            "  displayName: \"Bo\"\n"
            "  pin: <hidden len=2>\n"
            "  registrationPassword: <hidden len=2>\n"
            "  originalContactInfo: \"m\"\n"
            "}"),
        example<UserProfile>(
            "profile with a display name", "00 03 81 00 41 6C",
            [] { return std::make_unique<UserProfile>(std::string("Al")); }, "{\n  displayName: \"Al\"\n}"),
        example<UserProfile>(
            "empty profile", "", [] { return std::make_unique<UserProfile>(); }, "{\n}"),
        example<UserProfile>(
            "profile with an image", "00 03 05 0A 0B 0C",
            [] {
                return std::make_unique<UserProfile>(boost::none, boost::none, boost::none, boost::none,
                                                     std::string("\x0a\x0b\x0c"));
            },
            "{\n  displayImageContent: len=3, 0a0b0c\n}"),
        example<UserProfileRequest>(
            "profile get",
            "4D 29 | 00 02 01 82 2C | 00 02 82 00 6B | 00 04 03 00 00 00 0F | 00 04 04 00 00 00 05"
            "| 00 04 06 00 00 00 04 | 00 04 07 00 00 00 01 | 00 00 00",
            [] { return std::make_unique<UserProfileRequest>(300, "k", 15, ActionId::Get, 4, 1); },
            "UserProfileRequest {\n"
            "  registrationId: 300\n"
            "  encryptedRegistrationKey: <hidden len=1>\n"
            "  fields: 15\n"
            "  action: Get\n"
            "  requestId: 4\n"
            "  clientCapabilities: 1\n"
            "}"),
        example<UserProfileResponse>(
            "profile update answer",
            "4D 28 | 00 04 01 00 00 00 00 | 00 04 02 00 00 00 01 | 00 04 03 00 00 00 02 | 00 06 04 00 03 81 00 41 6C"
            "| 00 04 05 00 00 00 04 | 00 00 00",
            [] {
                return std::make_unique<UserProfileResponse>(ResultCode::Ok, 1, ActionId::Update, 4,
                                                             std::make_unique<UserProfile>(std::string("Al")));
            },
            "UserProfileResponse {\n"
            "  resultCode: Ok\n"
            "  fields: 1\n"
            "  action: Update\n"
            "  profile: {\n"
            "    displayName: \"Al\"\n"
            "  }\n"
            "  requestId: 4\n"
            "}"),
        example<SetDisplayImage>(
            "display image removed",
            "51 1B | 00 04 01 00 00 00 01 | 00 02 06 82 2C | 00 02 87 00 6B | 00 04 08 00 00 00 02 | 00 00 00",
            [] { return std::make_unique<SetDisplayImage>(DisplayImageFlag::None, 300, "k", 2); },
            "SetDisplayImage {\n"
            "  displayImageFlag: None\n"
            "  registrationId: 300\n"
            "  encryptedRegistrationKey: <hidden len=1>\n"
            "  requestId: 2\n"
            "}"),
        example<SetDisplayImageResponse>(
            "display image stored", "5E 11 | 00 04 01 00 00 00 00 | 00 04 02 00 00 00 02 | 00 00 00",
            [] { return std::make_unique<SetDisplayImageResponse>(ResultCode::Ok, 2); },
            "SetDisplayImageResponse {\n  resultCode: Ok\n  requestId: 2\n}"),
        example<DisplayImageRequest>(
            "display images of two contacts",
            "4F 2A | 00 05 01 00 02 01 82 2C | 00 02 82 00 70 | 00 02 82 00 71 | 00 01 03 07 | 00 02 84 00 6B"
            "| 00 04 05 00 00 00 03 | 00 02 86 00 68 | 00 00 00",
            [] {
                return std::make_unique<DisplayImageRequest>(std::vector<std::int64_t>{1, 300},
                                                             std::vector<std::string>{"p", "q"}, 7, "k", 3,
                                                             std::vector<std::string>{"h"});
            },
            "DisplayImageRequest {\n"
            "  contactRegIdList: [\n"
            "    1,\n"
            "    300\n"
            "  ]\n"
            "  contactRegPasswordList: [\n"
            "    <hidden len=1>,\n"
            "    <hidden len=1>\n"
            "  ]\n"
            "  registrationId: 7\n"
            "  encryptedRegistrationKey: <hidden len=1>\n"
            "  requestId: 3\n"
            "  imageHashCodeList: [\n"
            "    \"h\"\n"
            "  ]\n"
            "}"),
        example<DisplayImageUpdate>(
            "display image not found",
            "50 1C | 00 01 05 09 | 00 04 06 00 00 00 75 | 00 04 07 00 00 00 03 | 00 04 08 00 00 00 01 | 00 00 00",
            [] { return std::make_unique<DisplayImageUpdate>(9, ResultCode::AvatarNotFound, 3, 1); },
            "DisplayImageUpdate {\n"
            "  contactRegId: 9\n"
            "  resultCode: AvatarNotFound\n"
            "  requestId: 3\n"
            "  totalPackets: 1\n"
            "}"),
        example<NotificationDataBlob>(
            "available", "02 0A 00 04 01 00 00 00 01 00 00 00",
            [] { return std::make_unique<NotificationDataBlob>(NotificationStatusCode::NotifAvailable); },
            "NotificationDataBlob {\n  statusCode: NotifAvailable\n}"),
        example<NotificationDataBlob>(
            "location update",
            "02 26 | 00 04 01 00 00 00 0F | 00 19 05 | 00 04 02 3F C0 00 00"
            "  | 00 0F 03 | 00 02 81 00 61 | 00 02 82 00 62 | 00 02 83 00 63 | 00 00 00",
            [] {
                auto coordinates =
                    std::make_unique<QmQualifiedCoordinates>(std::string("a"), std::string("b"), std::string("c"));
                auto location = std::make_unique<QmLocation>(nullptr, 1.5f, std::move(coordinates));
                return std::make_unique<NotificationDataBlob>(NotificationStatusCode::NotifLocationUpdate, boost::none,
                                                              boost::none, boost::none, std::move(location));
            },
            "NotificationDataBlob {\n"
            "  statusCode: NotifLocationUpdate\n"
            "  loc: {\n"
            "    course: 1.5\n"
            "    qualifiedCoordinates: {\n"
            "      encryptedLatitude: \"a\"\n"
            "      encryptedLongitude: \"b\"\n"
            "      encryptedAltitude: \"c\"\n"
            "    }\n"
            "  }\n"
            "}"),
        example<PlatformControlResponse>(
            "control answer", "7A 11 00 04 01 00 00 00 07 00 04 02 00 00 00 00 00 00 00",
            [] { return std::make_unique<PlatformControlResponse>(7, PluginResultCode::Ok); },
            "PlatformControlResponse {\n  requestId: 7\n  resultCode: Ok\n}"),
        example<PlatformRegistrationRequest>(
            "registration with an empty description",
            "7D 18 | 00 04 01 00 00 00 01 | 00 02 83 00 6E | 00 02 84 00 76 | 00 01 06 00 | 00 00 00",
            [] { return std::make_unique<PlatformRegistrationRequest>(1, "n", "v", ""); },
            "PlatformRegistrationRequest {\n  requestId: 1\n  name: \"n\"\n  vendor: \"v\"\n  description: \"\"\n}"),
        example<PlatformNotification>(
            "plug-in states",
            "73 21 | 00 0F 01 | 00 08 01 00 01 01 01 00 01 02 02 | 00 01 02 01 | 00 04 02 00 00 00 03"
            "| 00 02 83 00 65 | 00 00 00",
            [] {
                return std::make_unique<PlatformNotification>(
                    listOf(std::make_unique<PluginState>(1, std::make_unique<PluginInfo>(1, 2))),
                    PlatformStateFlags::RequestPluginState | PlatformStateFlags::RefreshPluginState, std::string("e"));
            },
            "PlatformNotification {\n"
            "  pluginState: [\n"
            "    {\n"
            "      pluginInfo: {\n"
            "        pcid: 1\n"
            "        appInstId: 2\n"
            "      }\n"
            "      state: 1\n"
            "    }\n"
            "  ]\n"
            "  platformState: 3\n"
            "  wmidEcoId: \"e\"\n"
            "}"),
        example<PlatformControlMultiRequest>(
            "one block command",
            "27 23 | 00 04 01 00 00 00 04 | 00 16 03 | 00 04 01 00 00 00 09 | 00 01 02 01 | 00 01 03 02"
            "  | 00 04 04 00 00 00 01 | 00 00 00",
            [] {
                return std::make_unique<PlatformControlMultiRequest>(
                    4, listOf(std::make_unique<PluginInfoCommand>(9, 1, 2, ControlRequestCommand::Block)));
            },
            "PlatformControlMultiRequest {\n"
            "  packetId: 4\n"
            "  pluginInfoCmd: [\n"
            "    {\n"
            "      requestId: 9\n"
            "      pcid: 1\n"
            "      appInstId: 2\n"
            "      blockCommand: Block\n"
            "    }\n"
            "  ]\n"
            "}"),
        example<AppIconRequest>(
            "icons of two applications", "00 00 00 01 0B 00 05 01 00 02 01 82 2C 00 00 00",
            [] {
                return std::make_unique<AppIconRequest>(std::vector<std::int64_t>{1, 300});
            },
            "AppIconRequest {\n  pcids: [\n    1,\n    300\n  ]\n}"),
        example<AppIconResponse>(
            "one application icon", "00 00 00 02 0F | 00 09 01 | 00 01 01 01 | 00 02 02 01 02 | 00 00 00",
            [] { return std::make_unique<AppIconResponse>(listOf(std::make_unique<AppIcon>(1, "\x01\x02"))); },
            "AppIconResponse {\n"
            "  icons: [\n"
            "    {\n"
            "      pcid: 1\n"
            "      imageData: len=2, 0102\n"
            "    }\n"
            "  ]\n"
            "}"),
        example<AppBoxItemIconRequest>(
            "one item icon", "6F 0E 00 01 01 05 00 04 02 00 01 81 48 00 00 00",
            [] { return std::make_unique<AppBoxItemIconRequest>(5, std::vector<std::int32_t>{200}); },
            "AppBoxItemIconRequest {\n  pcid: 5\n  externalIconIds: [\n    200\n  ]\n}"),
        example<AppBoxItemIconRequest>(
            "no item icons", "6F 07 00 01 01 05 00 00 00",
            [] { return std::make_unique<AppBoxItemIconRequest>(5, std::vector<std::int32_t>{}); },
            "AppBoxItemIconRequest {\n  pcid: 5\n}"),
        example<AppBoxUpdateResponse>(
            "nothing new, changed or removed", "71 03 00 00 00",
            [] {
                return std::make_unique<AppBoxUpdateResponse>(std::vector<std::unique_ptr<AppBox>>{},
                                                              std::vector<std::unique_ptr<AppBox>>{},
                                                              std::vector<std::int64_t>{});
            },
            "AppBoxUpdateResponse {\n}"),
        example<AppBoxUpdateResponse>(
            "a new box and a removed one",
            "71 2D | 00 21 01 | 00 01 01 01 | 00 01 02 02"
            "  | 00 16 03 | 00 01 01 0A | 00 04 02 00 00 00 03 | 00 01 03 00 | 00 04 04 00 00 00 04"
            "| 00 03 03 00 01 07 | 00 00 00",
            [] {
                auto box = std::make_unique<AppBox>(1, 2, listOf(std::make_unique<AppBoxItem>(10, 3, "", 4)));
                return std::make_unique<AppBoxUpdateResponse>(
                    listOf(std::move(box)), std::vector<std::unique_ptr<AppBox>>{}, std::vector<std::int64_t>{7});
            },
            "AppBoxUpdateResponse {\n"
            "  newBoxes: [\n"
            "    {\n"
            "      pcid: 1\n"
            "      version: 2\n"
            "      items: [\n"
            "        {\n"
            "          timestamp: 10\n"
            "          itemId: 3\n"
            "          text: \"\"\n"
            "          iconId: 4\n"
            "        }\n"
            "      ]\n"
            "    }\n"
            "  ]\n"
            "  removedBoxes: [\n"
            "    7\n"
            "  ]\n"
            "}"),
        example<SharedGroupAccessRequest>(
            "picture storage access",
            "37 20 | 00 02 01 82 2C | 00 02 82 00 6B | 00 02 83 00 67 | 00 04 04 00 00 00 EA | 00 04 06 00 00 00 06"
            "| 00 00 00",
            [] { return std::make_unique<SharedGroupAccessRequest>(300, "k", "g", 234, 6); },
            "SharedGroupAccessRequest {\n"
            "  registrationId: 300\n"
            "  encryptedRegistrationKey: <hidden len=1>\n"
            "  groupId: \"g\"\n"
            "  mcc: 234\n"
            "  requestId: 6\n"
            "}"),
        example<SharedGroupUpdateRequest>(
            "member added",
            "65 35 | 00 02 01 82 2C | 00 02 82 00 6B | 00 04 03 00 00 00 02"
            "| 00 10 04 | 00 02 81 00 67 | 00 04 02 00 01 01 05 | 00 01 03 00"
            "| 00 04 05 00 00 00 08 | 00 04 06 00 00 00 03 | 00 00 00",
            [] {
                auto group = std::make_unique<SharedGroup>("g", listOf(std::make_unique<SharedGroupMembership>(5)),
                                                           std::string(""));
                return std::make_unique<SharedGroupUpdateRequest>(300, "k", SharedGroupUpdateAction::AddMember,
                                                                  std::move(group), 8, InviteMethod::Email);
            },
            "SharedGroupUpdateRequest {\n"
            "  registrationId: 300\n"
            "  encryptedRegistrationKey: <hidden len=1>\n"
            "  action: 2\n"
            "  group: {\n"
            "    groupId: \"g\"\n"
            "    groupMembership: [\n"
            "      {\n"
            "        registrationId: 5\n"
            "      }\n"
            "    ]\n"
            "    displayName: \"\"\n"
            "  }\n"
            "  requestId: 8\n"
            "  inviteMethod: Email\n"
            "}"),
        example<SharedGroupMembershipResponse>(
            "no groups", "6C 03 00 00 00",
            [] { return std::make_unique<SharedGroupMembershipResponse>(std::vector<std::unique_ptr<SharedGroup>>{}); },
            "SharedGroupMembershipResponse {\n}"),
        example<SharedGroupPinUpdateRequest>(
            "relayed PIN update",
            "69 23 | 00 04 01 00 00 00 07 | 00 02 82 00 67 | 00 01 03 05 | 00 09 84 00 31 61 32 62 33 63 34 64"
            "| 00 01 05 63 | 00 00 00",
            [] { return std::make_unique<SharedGroupPinUpdateRequest>(7, "g", 5, "1a2b3c4d", 99); },
            "SharedGroupPinUpdateRequest {\n"
            "  transactionId: 7\n"
            "  groupId: \"g\"\n"
            "  memberRegistrationId: 5\n"
            "  encryptedNewDevicePIN: <hidden len=8>\n"
            "  expiryTime: 99\n"
            "}"),
        example<SharedGroupRecoveryPeerHandshake>(
            "handshake proceed", "6D 13 | 00 04 01 00 00 00 02 | 00 02 82 00 47 | 00 01 03 05 | 00 00 00",
            [] {
                return std::make_unique<SharedGroupRecoveryPeerHandshake>(SharedGroupHandshakeAction::Proceed, "G", 5);
            },
            "SharedGroupRecoveryPeerHandshake {\n  action: 2\n  groupName: \"G\"\n  registrationID: 5\n}"),
    };
}

TEST(CatalogueExamplesTest, WrittenReadBackAndPrinted) {
    for (Example const& example : examples()) {
        auto built = example.build();
        EXPECT_EQ(hex(example.bytes), pav::testing::written(*built)) << example.name;
        EXPECT_EQ(example.printed, pav::testing::printed(*built)) << example.name;
        auto back = example.read(example.bytes);
        EXPECT_EQ(hex(example.bytes), pav::testing::written(*back)) << example.name;
        EXPECT_EQ(example.printed, pav::testing::printed(*back)) << example.name;
    }
}

}  // namespace
}  // namespace orv::orv_im
