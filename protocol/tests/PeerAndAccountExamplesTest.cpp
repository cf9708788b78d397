// Worked examples of the conversation, file transfer, registration, authentication, device switch,
// status, conference and channel messages: written, read back and printed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bytes.h"
#include "protocol/orv_im/ChannelInvitationAcceptedBlob.h"
#include "protocol/orv_im/ChannelInvitationBlob.h"
#include "protocol/orv_im/ClientStatus.h"
#include "protocol/orv_im/ConfAck.h"
#include "protocol/orv_im/ConfAllowInviteResponse.h"
#include "protocol/orv_im/ConfJoin.h"
#include "protocol/orv_im/ConnectionManageBlob.h"
#include "protocol/orv_im/ConversationStatus.h"
#include "protocol/orv_im/DeviceProfileResponse.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/DeviceSwitchConfirmResponse.h"
#include "protocol/orv_im/DeviceSwitchResponse.h"
#include "protocol/orv_im/EmailAuthenticationResponse.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/orv_im/GroupMemberPublicKeyBlob.h"
#include "protocol/orv_im/ReRegistrationRequest.h"
#include "protocol/orv_im/ReadReceipt.h"
#include "protocol/orv_im/RegistrationInfo.h"
#include "protocol/orv_im/ServiceRequest.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/orv_im/WmidAuthenticationRequest.h"
#include "protocol/orv_im/WmidAuthenticationResponse.h"

namespace orv::orv_im {
namespace {

using pav::testing::bytes;
using pav::testing::hex;

using Build = std::function<std::unique_ptr<Tle>()>;
using Read = std::unique_ptr<Tle> (*)(char const*& position, char const* end);

template <class T>
std::unique_ptr<Tle> readAs(char const*& position, char const* end) {
    return std::make_unique<T>(position, end);
}

struct Example {
    char const* name;
    char const* bytes;
    Build build;
    Read read;
    char const* printed;
};

template <class T, class... A>
Example example(char const* name, char const* expected, char const* printed, A... args) {
    return {name, expected, [=] { return std::unique_ptr<Tle>(std::make_unique<T>(args...)); }, readAs<T>, printed};
}

std::unique_ptr<DeviceProfileResponse> profileResponse() {
    std::vector<std::unique_ptr<DeviceProfile>> profiles;
    profiles.push_back(std::make_unique<DeviceProfile>("", ClientVersion::Version10_0, 5));
    return std::make_unique<DeviceProfileResponse>(ResultCode::Ok, 300, std::move(profiles), 7);
}

std::unique_ptr<FileTransferBlob> chunk() {
    return std::make_unique<FileTransferBlob>("t", 3, 1, 0, FileTransferType::Chunk, boost::none, boost::none,
                                              boost::none, boost::none, boost::none,
                                              std::make_unique<FileSlice>(bytes("0A 0B 0C"), 0, 3));
}

std::unique_ptr<TextMessage> textWithPlugin() {
    return std::make_unique<TextMessage>(5, "hi", "A", boost::none, boost::none, boost::none, boost::none, boost::none,
                                         boost::none, boost::none, std::make_unique<PluginInfo>(1, 300));
}

TEST(PeerAndAccountExamplesTest, WrittenReadBackAndPrinted) {
    using V = std::vector<std::string>;
    Example const examples[] = {
        example<TextMessage>("text message", "01 15 00 04 01 00 00 00 05 00 03 82 00 68 69 00 02 84 00 41 00 00 00",
                             "TextMessage {\n  messageId: 5\n  message: \"hi\"\n  displayName: \"A\"\n}", 5,
                             std::string("hi"), std::string("A")),
        {"text message with its application first",
         "01 21 | 00 09 7F 00 01 01 01 00 02 02 82 2C | 00 04 01 00 00 00 05 | 00 03 82 00 68 69 | 00 02 84 00 41"
         "| 00 00 00",
         [] { return std::unique_ptr<Tle>(textWithPlugin()); }, readAs<TextMessage>,
         "TextMessage {\n  pluginInfo: {\n    pcid: 1\n    appInstId: 300\n  }\n  messageId: 5\n  message: \"hi\"\n"
         "  displayName: \"A\"\n}"},
        example<ConversationStatus>("conversation status", "2D 10 00 04 01 00 00 00 02 00 03 82 00 63 31 00 00 00",
                                    "ConversationStatus {\n  status: Typing\n  externalConvId: \"c1\"\n}",
                                    ConversationState::Typing, std::string("c1")),
        example<ReadReceipt>("read receipt", "08 0B 00 00 00 07 00 02 61 62 00 00 00",
                             "ReadReceipt {\n  messageId: 7\n  convId: \"ab\"\n}", 7, std::string("ab")),
        example<ReadReceipt>("read receipt without a conversation", "08 09 00 00 00 07 00 00 00 00 00",
                             "ReadReceipt {\n  messageId: 7\n  convId: \"\"\n}", 7, std::string()),
        {"file chunk",
         "16 3B | 00 02 81 00 74 | 00 04 04 00 00 00 03 | 00 04 05 00 00 00 01 | 00 04 08 00 00 00 00"
         "| 00 04 09 00 00 00 04 | 00 14 0B 00 03 01 0A 0B 0C 00 04 02 00 00 00 00 00 04 03 00 00 00 03 | 00 00 00",
         [] { return std::unique_ptr<Tle>(chunk()); }, readAs<FileTransferBlob>,
         "FileTransferBlob {\n  contentType: \"t\"\n  fileSize: 3\n  fileId: 1\n  blobId: 0\n  type: Chunk\n"
         "  fileSlice: {\n    data: len=3, 0a0b0c\n    startIndex: 0\n    length: 3\n  }\n}"},
        example<ReRegistrationRequest>("re-registration with its request id only",
                                       "58 0A 00 04 0B 00 00 00 07 00 00 00",
                                       "ReRegistrationRequest {\n  requestId: 7\n}", 7),
        example<RegistrationInfo>("registration info with an empty password",
                                  "15 0C 00 01 01 00 00 02 02 82 2C 00 00 00",
                                  "RegistrationInfo {\n  password: <hidden len=0>\n  registrationId: 300\n}",
                                  std::string(), std::int64_t(300)),
        example<EmailAuthenticationResponse>(
            "e-mail authentication response",
            "45 1D 00 04 01 00 00 00 02 00 04 03 00 00 00 00 00 02 84 00 65 00 04 09 00 00 00 05 00 00 00",
            "EmailAuthenticationResponse {\n  action: CheckPresence\n  resultCode: Ok\n"
            "  encryptedEmailAddress: \"e\"\n  requestId: 5\n}",
            EmailAuthenticationAction::CheckPresence, ResultCode::Ok, std::string("e"), 5),
        example<WmidAuthenticationResponse>(
            "identity authentication response with two PINs",
            "2A 1B 00 04 01 00 00 00 00 00 04 05 00 00 00 09 00 02 86 00 61 00 02 86 00 62 00 00 00",
            "WmidAuthenticationResponse {\n  resultCode: Ok\n  requestId: 9\n  encryptedPins: [\n    \"a\",\n"
            "    \"b\"\n  ]\n}",
            ResultCode::Ok, 9, V{"a", "b"}),
        example<WmidAuthenticationRequest>(
            "identity authentication request with empty texts",
            "29 16 00 01 01 00 00 01 02 00 00 01 03 00 00 04 04 00 00 00 01 00 00 00",
            "WmidAuthenticationRequest {\n  encryptedDevicePIN: \"\"\n  encryptedEcoId: \"\"\n"
            "  WmidAuthNToken: <hidden len=0>\n  requestId: 1\n}",
            std::string(), std::string(), std::string(), 1),
        example<DeviceSwitchResponse>("device switch response",
                                      "53 11 00 04 01 00 00 00 00 00 04 02 00 00 00 07 00 00 00",
                                      "DeviceSwitchResponse {\n  resultCode: Ok\n  requestId: 7\n}", ResultCode::Ok, 7),
        {"device profile response",
         "63 29 00 04 01 00 00 00 00 00 02 02 82 2C 00 10 03 00 01 01 00 00 02 02 0A 00 00 04 03 00 00 00 05 00 04 04"
         " 00 00 00 07 00 00 00",
         [] { return std::unique_ptr<Tle>(profileResponse()); }, readAs<DeviceProfileResponse>,
         "DeviceProfileResponse {\n  resultCode: Ok\n  userRegistrationId: 300\n  deviceProfile: [\n    {\n"
         "      encryptedPin: \"\"\n      clientVersion: Version10_0\n      clientCapabilities: 5\n    }\n  ]\n"
         "  requestId: 7\n}"},
        example<DeviceSwitchConfirmResponse>(
            "device switch confirm response", "5B 0F 00 01 01 01 00 01 02 02 00 01 03 00 00 00 00",
            "DeviceSwitchConfirmResponse {\n  registrationId: 1\n  contactRegistrationId: 2\n"
            "  encryptedRegistrationKey: <hidden len=0>\n}",
            std::int64_t(1), std::int64_t(2), std::string()),
        example<DeviceSwitchConfirm>("device switch confirm", "05 07 00 01 01 00 00 00 00",
                                     "DeviceSwitchConfirm {\n  contactPin: \"\"\n}", std::string()),
        {"empty client status", "74 03 00 00 00",
         [] {
             return std::unique_ptr<Tle>(std::make_unique<ClientStatus>(std::vector<std::unique_ptr<PluginInfo>>()));
         },
         readAs<ClientStatus>, "ClientStatus {\n}"},
        example<ServiceRequest>("password request", "1E 0A 00 04 01 00 00 00 04 00 00 00",
                                "ServiceRequest {\n  requestCode: PasswordRequest\n}",
                                ServiceRequestCode::PasswordRequest),
        example<ConnectionManageBlob>(
            "failed invitation",
            "18 1F 00 04 01 00 00 00 07 00 04 04 00 00 00 01 00 04 06 00 00 00 02 00 04 0A 00 00 02 04 00 00 00",
            "ConnectionManageBlob {\n  type: InviteFailed\n  invitationId: 1\n  legacyLinkId: 2\n  reasonCode: 516\n}",
            ConnectionManageType::InviteFailed, boost::optional<std::string>(), 1, 2, 516),
        example<ConfAck>("conference acknowledgement", "10 09 00 03 81 00 63 31 00 00 00",
                         "ConfAck {\n  convId: \"c1\"\n}", std::string("c1")),
        example<ConfAllowInviteResponse>("conference invitation allowed",
                                         "22 10 00 02 81 00 63 00 01 02 00 00 01 04 01 00 00 00",
                                         "ConfAllowInviteResponse {\n  convId: \"c\"\n  pin: \"\"\n  allow: true\n}",
                                         std::string("c"), std::string(), true),
        example<ConfJoin>("conference join", "11 11 00 02 81 00 63 00 01 02 00 00 02 04 0A 00 00 00 00",
                          "ConfJoin {\n  convId: \"c\"\n  pin: \"\"\n  clientVersion: Version10_0\n}", std::string("c"),
                          std::string(), boost::optional<std::string>(), ClientVersion::Version10_0),
        example<ChannelInvitationBlob>("channel invitation", "03 10 00 03 81 00 63 68 00 04 03 00 00 00 2A 00 00 00",
                                       "ChannelInvitationBlob {\n  channelId: \"ch\"\n  invitationId: 42\n}",
                                       std::string("ch"), 42),
        example<ChannelInvitationBlob>("channel invitation C1", "03 10 00 03 81 00 43 31 00 04 03 00 00 00 2A 00 00 00",
                                       "ChannelInvitationBlob {\n  channelId: \"C1\"\n  invitationId: 42\n}",
                                       std::string("C1"), 42),
        example<ChannelInvitationAcceptedBlob>("channel invitation accepted", "04 0A 00 04 01 00 00 00 2A 00 00 00",
                                               "ChannelInvitationAcceptedBlob {\n  invitationId: 42\n}", 42),
        example<ChannelInvitationAcceptedBlob>("channel invitation 7 accepted", "04 0A 00 04 01 00 00 00 07 00 00 00",
                                               "ChannelInvitationAcceptedBlob {\n  invitationId: 7\n}", 7),
        example<GroupMemberPublicKeyBlob>("group member with an empty key", "60 0B 00 02 81 00 67 00 00 02 00 00 00",
                                          "GroupMemberPublicKeyBlob {\n  groupName: \"g\"\n  publicKey: len=0, \n}",
                                          std::string("g"), std::string()),
    };
    for (Example const& example : examples) {
        std::string expected = bytes(example.bytes);
        std::string written;
        auto built = example.build();
        built->serialize(written);
        EXPECT_EQ(hex(expected), hex(written)) << example.name;

        char const* position = expected.data();
        auto read = example.read(position, expected.data() + expected.size());
        EXPECT_EQ(expected.data() + expected.size(), position) << example.name;
        std::string rewritten;
        read->serialize(rewritten);
        EXPECT_EQ(hex(expected), hex(rewritten)) << example.name;

        std::ostringstream printedBuilt;
        std::ostringstream printedRead;
        printedBuilt << *built;
        printedRead << *read;
        EXPECT_EQ(example.printed, printedBuilt.str()) << example.name;
        EXPECT_EQ(example.printed, printedRead.str()) << example.name;
    }
}

}  // namespace
}  // namespace orv::orv_im
