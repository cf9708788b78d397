// The reading errors of the conversation, file transfer, registration, authentication, device switch,
// status, conference and channel classes: one table for every class, then each family's particulars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bytes.h"
#include "protocol/orv_im/ChannelInvitationAcceptedBlob.h"
#include "protocol/orv_im/ChannelInvitationBlob.h"
#include "protocol/orv_im/ClientStatus.h"
#include "protocol/orv_im/ConfAck.h"
#include "protocol/orv_im/ConfAllowInvite.h"
#include "protocol/orv_im/ConfAllowInviteResponse.h"
#include "protocol/orv_im/ConfInvite.h"
#include "protocol/orv_im/ConfJoin.h"
#include "protocol/orv_im/ConfLeave.h"
#include "protocol/orv_im/ConnectionManageBlob.h"
#include "protocol/orv_im/ConversationStatus.h"
#include "protocol/orv_im/DeviceProfile.h"
#include "protocol/orv_im/DeviceProfileRequest.h"
#include "protocol/orv_im/DeviceProfileResponse.h"
#include "protocol/orv_im/DeviceSwitch.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/DeviceSwitchConfirmResponse.h"
#include "protocol/orv_im/DeviceSwitchResponse.h"
#include "protocol/orv_im/DeviceSwitched.h"
#include "protocol/orv_im/EmailAuthenticationRequest.h"
#include "protocol/orv_im/EmailAuthenticationResponse.h"
#include "protocol/orv_im/FileSlice.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/orv_im/GroupMemberPublicKeyBlob.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "protocol/orv_im/ReRegistrationRequest.h"
#include "protocol/orv_im/ReadReceipt.h"
#include "protocol/orv_im/RecoveryRegistrationRequest.h"
#include "protocol/orv_im/RegistrationInfo.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "protocol/orv_im/ServiceRequest.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/orv_im/TextMessageReceipt.h"
#include "protocol/orv_im/WmidAuthenticationRequest.h"
#include "protocol/orv_im/WmidAuthenticationResponse.h"
#include "protocol/orv_im/exceptions.h"
#include "readWrite.h"

namespace orv::orv_im {
namespace {

using pav::testing::bytes;
using pav::testing::hex;
using pav::testing::printed;
using pav::testing::readAll;
using pav::testing::tle;
using pav::testing::written;

// The error text, or "read" when the input was read whole.
template <class T>
std::string readError(std::string const& input) {
    char const* position = input.data();
    try {
        T object(position, input.data() + input.size());
    } catch (invalid_message const& e) {
        EXPECT_EQ(input.data(), position) << "position moved on failure";
        return e.what();
    }
    EXPECT_EQ(input.data() + input.size(), position);
    return "read";
}

std::string const prefix = "orv::orv_im::invalid_message: ";
// A PluginInfo record under tag 127.
char const* const plugin = "00 09 7F 00 01 01 01 00 02 02 82 2C";

struct ClassCase {
    std::string (*readError)(std::string const&);
    char const* name;
    unsigned code;        // 0 for a record
    char const* missing;  // every required field, in order
    char const* field;    // one LTE of a single field
    char const* fieldName;
};

template <class T>
ClassCase row(unsigned code, char const* missing, char const* field, char const* fieldName) {
    return {readError<T>, T::st_className, code, missing, field, fieldName};
}

TEST(PeerAndAccountReadersTest, MissingDuplicateUnknownAndWrongType) {
    ClassCase const cases[] = {
        row<TextMessage>(1, " messageId message displayName", "00 04 14 00 00 00 01", "sequence"),
        row<TextMessageReceipt>(44, " receiptType externalConvId externalMessageId", "00 02 82 00 61",
                                "externalConvId"),
        row<ConversationStatus>(45, " status externalConvId", "00 04 01 00 00 00 01", "status"),
        row<FileTransferBlob>(22, " contentType fileSize fileId blobId type", "00 00 03", "fileData"),
        row<FileSlice>(0, " data startIndex length", "00 00 01", "data"),
        row<NewRegistrationRequest>(
            65,
            " clientVersion encryptedDevicePIN displayName clientCapabilities hriMCCMNC registrationPassword requestId",
            "00 02 83 00 61", "displayName"),
        row<ReRegistrationRequest>(88, " requestId", "00 01 03 01", "registrationId"),
        row<RecoveryRegistrationRequest>(89,
                                         " clientVersion encryptedDevicePIN clientCapabilities hriMCCMNC "
                                         "encryptedEmailAddress requestId encryptedEcoId WMIDAuthNToken",
                                         "00 02 8D 00 61", "WMIDAuthNToken"),
        row<RegistrationResponse>(66, " resultCode requestId", "00 02 83 00 61", "encryptedRegistrationKey"),
        row<RegistrationInfo>(21, " password registrationId", plugin, "pluginInfo"),
        row<EmailAuthenticationRequest>(68, " action encryptedDevicePIN encryptedEmailAddress requestId",
                                        "00 04 01 00 00 00 01", "action"),
        row<EmailAuthenticationResponse>(69, " action resultCode encryptedEmailAddress requestId",
                                         "00 04 06 00 00 00 01", "checkPresenceResponseCode"),
        row<WmidAuthenticationRequest>(41, " encryptedDevicePIN encryptedEcoId WmidAuthNToken requestId", "00 01 05 01",
                                       "registrationId"),
        row<WmidAuthenticationResponse>(42, " resultCode requestId", "00 04 05 00 00 00 01", "requestId"),
        row<DeviceSwitch>(82, " registrationId encryptedRegistrationKey oldPin requestId", "00 02 83 00 61", "oldPin"),
        row<DeviceSwitchResponse>(83, " resultCode requestId", "00 04 01 00 00 00 00", "resultCode"),
        row<DeviceSwitched>(93, " registrationId oldPin newPin hashedRegistrationPassword", plugin, "pluginInfo"),
        row<DeviceSwitchConfirm>(5, " contactPin", "00 02 81 00 61", "contactPin"),
        row<DeviceSwitchConfirmResponse>(91, " registrationId contactRegistrationId encryptedRegistrationKey",
                                         "00 01 02 01", "contactRegistrationId"),
        row<DeviceProfile>(0, " encryptedPin clientVersion clientCapabilities", "00 02 02 0A 00", "clientVersion"),
        row<DeviceProfileRequest>(
            98, " registrationId encryptedRegistrationKey userRegistrationId userRegistrationPassword requestId",
            "00 02 84 00 61", "userRegistrationPassword"),
        row<DeviceProfileResponse>(99, " resultCode userRegistrationId requestId", "00 01 02 01", "userRegistrationId"),
        row<ServiceRequest>(30, " requestCode", plugin, "pluginInfo"),
        row<ClientStatus>(116, "", "00 07 04 00 04 01 00 00 00 01", "platformInfo"),
        row<ConnectionManageBlob>(24, " type", "00 04 0A 00 00 02 04", "reasonCode"),
        row<ConfInvite>(9, " convId participants", "00 02 83 00 61", "ownerPin"),
        row<ConfAck>(16, " convId", plugin, "pluginInfo"),
        row<ConfJoin>(17, " convId pin", "00 02 04 02 05", "clientVersion"),
        row<ConfLeave>(18, " convId", "00 02 81 00 61", "convId"),
        row<ConfAllowInvite>(33, " convId pin", "00 02 82 00 61", "pin"),
        row<ConfAllowInviteResponse>(34, " convId pin allow", "00 01 04 01", "allow"),
        row<ChannelInvitationBlob>(3, " channelId invitationId", "00 01 02 00", "caption"),
        row<ChannelInvitationAcceptedBlob>(4, " invitationId", "00 04 01 00 00 00 07", "invitationId"),
        row<GroupMemberPublicKeyBlob>(96, " groupName publicKey", "00 01 02 AA", "publicKey"),
    };
    for (ClassCase const& c : cases) {
        std::string name = c.name;
        bool record = c.code == 0;
        auto wrap = [&](char const* payload) { return record ? bytes(payload) : tle(c.code, payload); };
        std::string missing = *c.missing ? prefix + name + " missing required field(s):" + c.missing : "read";

        EXPECT_EQ(missing, c.readError(wrap("00 00 00"))) << name << " with nothing but an end marker";
        EXPECT_EQ(missing, c.readError(wrap("00 02 5A 01 02 | 00 00 00"))) << name << " with an unknown tag";
        std::string twice = std::string(c.field) + c.field + " 00 00 00";
        EXPECT_EQ(prefix + name + ": Found duplicate LTE for " + c.fieldName + " field",
                  c.readError(wrap(twice.c_str())))
            << name;
        if (!record) {
            EXPECT_EQ(prefix + name + " type incorrect got 126 expected " + std::to_string(c.code),
                      c.readError(tle(126, "00 00 00")))
                << name;
            EXPECT_EQ(prefix + name + " does not contain a TLE end marker", c.readError(tle(c.code, c.field))) << name;
        }
    }
}

TEST(PeerAndAccountReadersTest, ConversationMessages) {
    // the legacy single-byte form of a string, under the plain tag
    auto text = readAll<TextMessage>(tle(1, "00 04 01 00 00 00 05 | 00 02 02 E9 00 | 00 02 84 00 41 | 00 00 00"));
    EXPECT_EQ("\xC3\xA9", text->message());
    EXPECT_FALSE(text->pluginInfo());
    EXPECT_FALSE(text->convId());
    EXPECT_FALSE(text->isBroadcast());

    // isBroadcast: any non-zero byte, and only under its plain tag
    std::string const base = "00 04 01 00 00 00 05 | 00 03 82 00 68 69 | 00 02 84 00 41 | ";
    EXPECT_TRUE(*readAll<TextMessage>(tle(1, (base + "00 01 12 02 | 00 00 00").c_str()))->isBroadcast());
    EXPECT_FALSE(readAll<TextMessage>(tle(1, (base + "00 01 92 01 | 00 00 00").c_str()))->isBroadcast());
    EXPECT_EQ(prefix + "TextMessage missing required field(s): displayName",
              readError<TextMessage>(tle(1, "00 04 01 00 00 00 05 | 00 03 82 00 68 69 | 00 00 00")));

    EXPECT_EQ(
        7, readAll<TextMessageReceipt>(tle(44, "00 04 01 00 00 00 07 | 00 01 02 00 | 00 04 03 00 00 00 01 | 00 00 00"))
               ->receiptType());
    auto status =
        readAll<ConversationStatus>(tle(45, "00 04 01 00 00 00 01 | 00 01 03 09 | 00 02 82 00 61 | 00 00 00"));
    EXPECT_EQ(ConversationState::Busy, status->status());
}

TEST(PeerAndAccountReadersTest, ReadReceiptLayout) {
    // the legacy form: a TLE of length 4, the conversation id behind it
    std::string legacy = bytes("08 04 00 00 00 07 | 00 02 61 62");
    auto receipt = readAll<ReadReceipt>(legacy);
    EXPECT_EQ(7, receipt->messageId());
    EXPECT_EQ("ab", receipt->convId());
    EXPECT_EQ("08 0B 00 00 00 07 00 02 61 62 00 00 00", written(*receipt));

    // the end marker is not examined, bytes behind the TLE are not read
    std::string input = bytes("08 0B 00 00 00 07 00 02 61 62 FF FF FF | 99");
    char const* position = input.data();
    ReadReceipt odd(position, input.data() + input.size());
    EXPECT_EQ(input.data() + 13, position);
    EXPECT_EQ("ab", odd.convId());

    EXPECT_EQ(prefix + "ReadReceipt convId field has length greater than the remaining bytes",
              readError<ReadReceipt>(bytes("08 08 00 00 00 07 00 03 61 62")));
    EXPECT_EQ(prefix + "ReadReceipt convId field has length greater than the remaining bytes",
              readError<ReadReceipt>(bytes("08 04 00 00 00 07 00 03 61 62")));
    EXPECT_EQ(prefix + "ReadReceipt type incorrect got 9 expected 8",
              readError<ReadReceipt>(bytes("09 04 00 00 00 07")));
    EXPECT_EQ(prefix +
                  "ReadReceipt: orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes "
                  "available=1, required=2 at offset=6",
              readError<ReadReceipt>(bytes("08 05 00 00 00 07 00")));

    ReadReceipt large(1, std::string(65536, 'c'));
    std::string out;
    try {
        large.serialize(out);
        ADD_FAILURE() << "a conversation id of 65536 bytes was written";
    } catch (invalid_message const& e) {
        EXPECT_EQ(prefix + "ReadReceipt convId size larger than 16-bit", e.what());
    }
    std::string longest;
    ReadReceipt(1, std::string(65535, 'c')).serialize(longest);
    EXPECT_EQ(65535 + 9 + 4u, longest.size());
}

TEST(PeerAndAccountReadersTest, FileTransferBlobs) {
    std::string const required =
        "00 02 81 00 74 | 00 04 04 00 00 00 00 | 00 04 05 00 00 00 01 "
        "| 00 04 08 00 00 00 05 | 00 04 09 00 00 00 06 | ";
    auto error = readAll<FileTransferBlob>(tle(22, (required + "00 00 00").c_str()));
    EXPECT_FALSE(error->fileData());
    EXPECT_FALSE(error->fileSlice());
    EXPECT_FALSE(error->pluginInfo());
    EXPECT_EQ(5, error->blobId());
    EXPECT_EQ(FileTransferType::Error, error->type());
    EXPECT_EQ("FileTransferBlob {\n  contentType: \"t\"\n  fileSize: 0\n  fileId: 1\n  blobId: 5\n  type: Error\n}",
              printed(*error));

    // an empty fileData is written, and reads back absent
    FileTransferBlob empty("t", 0, 1, 5, FileTransferType::Error, boost::none, std::string());
    EXPECT_EQ(hex(tle(22,
                      "00 02 81 00 74 | 00 00 03 | 00 04 04 00 00 00 00 | 00 04 05 00 00 00 01 "
                      "| 00 04 08 00 00 00 05 | 00 04 09 00 00 00 06 | 00 00 00")),
              written(empty));
    EXPECT_FALSE(readAll<FileTransferBlob>(bytes(written(empty).c_str()))->fileData());

    // the largest fileData is taken whole
    std::string big = std::string("\x16\x84\x80\x26", 4);
    big += bytes(required.c_str());
    big += bytes("FF FF 03") + std::string(65535, 'x') + bytes("00 00 00");
    ASSERT_EQ(4 + 0x10026u, big.size());
    EXPECT_EQ(65535u, readAll<FileTransferBlob>(big)->fileData()->size());

    auto flags = readAll<FileTransferBlob>(tle(22, (required + "00 01 0C 02 | 00 01 0D 00 | 00 00 00").c_str()));
    EXPECT_TRUE(*flags->isPrivate());
    ASSERT_TRUE(flags->isChannel());
    EXPECT_FALSE(*flags->isChannel());

    EXPECT_EQ(prefix + "FileTransferBlob missing required field(s): fileSize",
              readError<FileTransferBlob>(tle(22,
                                              "00 02 81 00 74 | 00 04 84 00 00 00 00 | 00 04 05 00 00 00 01 "
                                              "| 00 04 08 00 00 00 05 | 00 04 09 00 00 00 06 | 00 00 00")));
    EXPECT_EQ(prefix + "FileTransferBlob missing required field(s): blobId type",
              readError<FileTransferBlob>(
                  tle(22, "00 02 81 00 74 | 00 04 04 00 00 00 00 | 00 04 05 00 00 00 01 | 00 00 00")));
    EXPECT_EQ(prefix + "FileSlice missing required field(s): startIndex",
              readError<FileTransferBlob>(
                  tle(22, (required + "00 0B 0B 00 01 01 AA 00 04 03 00 00 00 01 | 00 00 00").c_str())));

    auto unknown = readAll<FileTransferBlob>(tle(22,
                                                 "00 02 81 00 74 | 00 04 04 00 00 00 00 | 00 04 05 00 00 00 01 "
                                                 "| 00 04 08 00 00 00 05 | 00 04 09 00 00 00 09 | 00 00 00"));
    EXPECT_EQ(9, unknown->type());
    EXPECT_NE(std::string::npos, printed(*unknown).find("  type: *unknown* [code=9]\n"));
}

TEST(PeerAndAccountReadersTest, RegistrationAndAuthentication) {
    auto response = readAll<RegistrationResponse>(tle(66, "00 04 01 00 00 00 79 | 00 04 09 00 00 00 03 | 00 00 00"));
    EXPECT_EQ(121, response->resultCode());
    EXPECT_EQ(3, response->requestId());
    EXPECT_FALSE(response->registrationId());
    EXPECT_NE(std::string::npos, printed(*response).find("resultCode: *unknown* [code=121]"));

    // tags 6 and 127 are no fields of a new registration request
    auto request = readAll<NewRegistrationRequest>(
        tle(65,
            "00 02 01 02 01 | 00 01 02 00 | 00 01 03 00 | 00 04 04 00 00 00 05 | 00 03 85 00 2D 31 | 00 01 06 00"
            "| 00 09 7F 00 01 01 01 00 02 02 82 2C | 00 01 08 00 | 00 04 0B 00 00 00 01 | 00 00 00"));
    EXPECT_EQ(ClientVersion::Version2_1, request->clientVersion());
    EXPECT_EQ("-1", request->hriMCCMNC());
    EXPECT_FALSE(request->WmidAuthNToken());

    // other kinds than strings only under their plain tag
    auto renewal = readAll<ReRegistrationRequest>(
        tle(88, "00 02 81 0A 00 | 00 04 0B 00 00 00 07 | 00 04 0E 00 00 00 01 | 00 01 07 00 | 00 00 00"));
    EXPECT_FALSE(renewal->clientVersion());
    EXPECT_EQ("", *renewal->registeredSUID());
    EXPECT_EQ("ReRegistrationRequest {\n  registeredSUID: \"\"\n  requestId: 7\n  type: *unknown* [code=1]\n}",
              printed(*renewal));

    auto email = readAll<EmailAuthenticationResponse>(
        tle(69,
            "00 04 01 00 00 00 02 | 00 04 03 00 00 00 00 | 00 02 84 00 65 | 00 04 09 00 00 00 05 "
            "| 00 01 07 02 | 00 04 06 00 00 00 03 | 00 01 08 00 | 00 00 00"));
    EXPECT_TRUE(*email->assignedToUser());
    EXPECT_FALSE(*email->dornUserIdMatched());
    EXPECT_NE(std::string::npos, written(*email).find("00 01 07 01"));
    EXPECT_NE(std::string::npos, printed(*email).find("checkPresenceResponseCode: *unknown* [code=3]\n"));
    EXPECT_EQ(prefix +
                  "EmailAuthenticationResponse: orv::bits::underflow_error: Can't extract arithmetic value from "
                  "buffer. Too few bytes available=0, required=1 at offset=5",
              readError<EmailAuthenticationResponse>(tle(69, "00 00 07 | 00 00 00")));

    auto pins = readAll<WmidAuthenticationResponse>(tle(
        42, "00 02 86 00 61 | 00 04 01 00 00 00 00 | 00 01 06 00 | 00 04 05 00 00 00 09 | 00 02 86 00 63 | 00 00 00"));
    EXPECT_EQ((std::vector<std::string>{"a", "", "c"}), pins->encryptedPins());
    EXPECT_TRUE(readAll<WmidAuthenticationResponse>(tle(42, "00 04 01 00 00 00 00 | 00 04 05 00 00 00 09 | 00 00 00"))
                    ->encryptedPins()
                    .empty());

    auto tagNine = readAll<EmailAuthenticationRequest>(
        tle(68,
            "00 04 01 00 00 00 04 | 00 01 04 00 | 00 01 05 00 | 00 04 09 00 00 00 01 | 00 04 0A 00 00 00 02 "
            "| 00 00 00"));
    EXPECT_EQ(2, tagNine->requestId());
    EXPECT_EQ(EmailAuthenticationAction::VerifyToken, tagNine->action());
}

TEST(PeerAndAccountReadersTest, SecretsArePrintedAsTheirLengthOnly) {
    NewRegistrationRequest request(ClientVersion::Version10_0, "pin", "Me", 5, "-1", "0123456789abcdef0123456789abcdef",
                                   1, boost::none, boost::none, boost::none, std::string("e"), std::string("token!"));
    std::string text = printed(request);
    EXPECT_NE(std::string::npos, text.find("  registrationPassword: <hidden len=32>\n"));
    EXPECT_NE(std::string::npos, text.find("  WmidAuthNToken: <hidden len=6>\n"));
    EXPECT_EQ(std::string::npos, text.find("0123456789abcdef"));
    EXPECT_EQ(std::string::npos, text.find("token!"));
    EXPECT_NE(std::string::npos, text.find("  clientVersion: Version10_0\n  encryptedDevicePIN: \"pin\"\n"));
    EXPECT_NE(std::string::npos, text.find("  clientCapabilities: 5\n"));

    EXPECT_EQ(
        "DeviceSwitched {\n  registrationId: 1\n  oldPin: \"a\"\n  newPin: \"b\"\n"
        "  hashedRegistrationPassword: <hidden len=3>\n}",
        printed(DeviceSwitched(1, "a", "b", "md5")));
    EXPECT_EQ(
        "EmailAuthenticationRequest {\n  action: RequestAuthenticationEmail\n"
        "  encryptedRegistrationKey: <hidden len=3>\n  encryptedDevicePIN: \"p\"\n"
        "  encryptedEmailAddress: \"e\"\n  encryptedAuthToken: <hidden len=2>\n  requestId: 4\n}",
        printed(EmailAuthenticationRequest(EmailAuthenticationAction::RequestAuthenticationEmail, "p", "e", 4,
                                           boost::none, std::string("key"), boost::none, boost::none,
                                           std::string("tk"))));
    EXPECT_EQ(
        "DeviceProfileRequest {\n  registrationId: 1\n  encryptedRegistrationKey: <hidden len=1>\n"
        "  userRegistrationId: 2\n  userRegistrationPassword: <hidden len=2>\n  requestId: 3\n}",
        printed(DeviceProfileRequest(1, "k", 2, "pw", 3)));
}

TEST(PeerAndAccountReadersTest, DeviceSwitchAndProfiles) {
    EXPECT_EQ(prefix + "DeviceProfile missing required field(s): clientCapabilities",
              readError<DeviceProfileResponse>(tle(99,
                                                   "00 04 01 00 00 00 00 | 00 01 02 01 | 00 09 03 00 01 01 00 00 02 "
                                                   "02 0A 00 | 00 04 04 00 00 00 07 | 00 00 00")));
    auto none =
        readAll<DeviceProfileResponse>(tle(99, "00 04 01 00 00 00 00 | 00 01 02 01 | 00 04 04 00 00 00 07 | 00 00 00"));
    EXPECT_TRUE(none->deviceProfile().empty());
    EXPECT_EQ(7, static_cast<ServerMessageTle const&>(*none).requestId());

    // records of tag 3 in arrival order; tag 0 inside a record is skipped
    auto two = readAll<DeviceProfileResponse>(
        tle(99,
            "00 14 03 00 02 81 00 61 00 00 00 00 02 02 0A 00 00 04 03 00 00 00 05 | 00 04 01 00 00 00 00 "
            "| 00 01 02 01 | 00 11 03 00 02 81 00 62 00 02 02 02 00 00 04 03 00 00 00 01 | 00 04 04 00 00 00 07 "
            "| 00 00 00"));
    ASSERT_EQ(2u, two->deviceProfile().size());
    EXPECT_EQ("a", two->deviceProfile()[0]->encryptedPin());
    EXPECT_EQ(ClientVersion::Version2_0, two->deviceProfile()[1]->clientVersion());

    // a record reports its own errors
    EXPECT_EQ(prefix + "PluginInfo missing required field(s): appInstId",
              readError<DeviceSwitchConfirm>(tle(5, "00 04 7F 00 01 01 01 | 00 01 01 00 | 00 00 00")));
    auto confirm = readAll<DeviceSwitchConfirm>(
        tle(5, (std::string(plugin) + " 00 02 81 00 61 | 00 01 02 09 | 00 00 00").c_str()));
    EXPECT_EQ(300, confirm->pluginInfo()->appInstId());
    EXPECT_EQ(9, *confirm->contactRegistrationId());
    EXPECT_EQ(prefix + "DeviceSwitchConfirm: Found duplicate LTE for contactPin field",
              readError<DeviceSwitchConfirm>(tle(5, "00 01 01 00 | 00 02 81 00 | 00 00 00")));
    // the confirm response has no pluginInfo
    EXPECT_EQ("read", readError<DeviceSwitchConfirmResponse>(
                          tle(91, (std::string(plugin) + " 00 01 01 01 00 01 02 02 00 01 03 00 00 00 00").c_str())));
}

TEST(PeerAndAccountReadersTest, ServiceAndClientStatus) {
    // application records under tag 1 in arrival order; 127 is skipped
    auto status = readAll<ClientStatus>(
        tle(116,
            "00 08 01 00 01 01 01 00 01 02 02 | 00 01 02 05 | 00 08 01 00 01 01 02 00 01 02 03 "
            "| 00 09 7F 00 01 01 01 00 02 02 82 2C | 00 08 01 00 01 01 03 00 01 02 04 | 00 00 00"));
    ASSERT_EQ(3u, status->pluginInfo().size());
    EXPECT_EQ(1, status->pluginInfo()[0]->pcid());
    EXPECT_EQ(3, status->pluginInfo()[2]->pcid());
    EXPECT_EQ(5, *status->registrationId());
    EXPECT_FALSE(status->platformInfo());
    EXPECT_EQ(prefix + "PluginInfo missing required field(s): appInstId",
              readError<ClientStatus>(tle(116, "00 08 01 00 01 01 01 00 01 02 02 | 00 04 01 00 01 01 01 | 00 00 00")));

    std::vector<std::unique_ptr<PluginInfo>> plugins;
    plugins.push_back(std::make_unique<PluginInfo>(1, 2));
    ClientStatus built(std::move(plugins), std::int64_t(5), std::string("key"),
                       std::make_unique<PlatformInfo>(PlatformCapability::type(0)));
    EXPECT_EQ(hex(tle(116,
                      "00 08 01 00 01 01 01 00 01 02 02 | 00 01 02 05 | 00 04 83 00 6B 65 79 "
                      "| 00 07 04 00 04 01 00 00 00 00 | 00 00 00")),
              written(built));

    auto code = readAll<ServiceRequest>(tle(30, "00 04 01 00 00 00 01 | 00 00 00"));
    EXPECT_EQ("ServiceRequest {\n  requestCode: *unknown* [code=1]\n}", printed(*code));
}

TEST(PeerAndAccountReadersTest, ConferencesAndChannels) {
    EXPECT_EQ(517,
              *readAll<ConfJoin>(tle(17, "00 01 01 00 | 00 01 02 00 | 00 02 04 02 05 | 00 00 00"))->clientVersion());
    EXPECT_EQ(prefix + "ConfJoin: Found duplicate LTE for displayName field",
              readError<ConfJoin>(tle(17, "00 01 01 00 | 00 01 02 00 | 00 02 03 61 00 | 00 02 83 00 61 | 00 00 00")));
    EXPECT_FALSE(
        readAll<ConfAllowInviteResponse>(tle(34, "00 01 01 00 | 00 01 02 00 | 00 01 04 00 | 00 00 00"))->allow());
    // allow with two bytes: the second starts the next field
    auto twoBytes = readAll<ConfAllowInviteResponse>(tle(34, "00 01 01 00 | 00 01 02 00 | 00 02 04 01 00 | 00 00"));
    EXPECT_TRUE(twoBytes->allow());
    EXPECT_EQ("read", readError<ConfLeave>(tle(18, "00 02 82 00 61 | 00 02 81 00 63 | 00 00 00")));
    EXPECT_EQ("read", readError<ConfAllowInviteResponse>(
                          tle(34, "00 02 81 00 63 | 00 01 02 00 | 00 01 03 00 | 00 01 04 02 | 00 00 00")));

    auto invite = readAll<ConfInvite>(tle(9, "00 01 01 00 | 00 01 02 00 | 00 00 00"));
    EXPECT_EQ("", invite->participants());
    EXPECT_FALSE(invite->ownerPin());

    EXPECT_EQ(prefix + "ChannelInvitationBlob missing required field(s): invitationId",
              readError<ChannelInvitationBlob>(tle(3, "00 02 01 43 31 | 00 04 83 00 00 00 2A | 00 00 00")));
    EXPECT_EQ("C1",
              readAll<ChannelInvitationBlob>(tle(3, "00 02 01 43 31 | 00 04 03 00 00 00 2A | 00 00 00"))->channelId());
    auto caption = ChannelInvitationBlob("ch", 1, std::string());
    EXPECT_EQ("", *readAll<ChannelInvitationBlob>(bytes(written(caption).c_str()))->caption());
    EXPECT_EQ(-1, readAll<ChannelInvitationAcceptedBlob>(tle(4, "00 04 01 FF FF FF FF | 00 00 00"))->invitationId());
    EXPECT_EQ("read", readError<ChannelInvitationAcceptedBlob>(
                          tle(4, (std::string(plugin) + " 00 04 01 00 00 00 07 00 00 00").c_str())));
    EXPECT_EQ(prefix +
                  "ChannelInvitationAcceptedBlob: orv::bits::underflow_error: Can't extract arithmetic value from "
                  "buffer. Too few bytes available=3, required=4 at offset=5",
              readError<ChannelInvitationAcceptedBlob>(tle(4, "00 03 01 00 00 07 | 00 00 00")));

    EXPECT_EQ(prefix + "GroupMemberPublicKeyBlob missing required field(s): publicKey",
              readError<GroupMemberPublicKeyBlob>(tle(96, "00 02 81 00 67 | 00 02 82 00 01 | 00 00 00")));
    GroupMemberPublicKeyBlob key("g", bytes("0A 0B 0C"));
    EXPECT_EQ("GroupMemberPublicKeyBlob {\n  groupName: \"g\"\n  publicKey: len=3, 0a0b0c\n}", printed(key));
}

TEST(PeerAndAccountReadersTest, ListLimitsOfTheConstructors) {
    try {
        WmidAuthenticationResponse(ResultCode::Ok, 1, std::vector<std::string>(65536));
        ADD_FAILURE() << "65536 PINs accepted";
    } catch (invalid_message const& e) {
        EXPECT_EQ(prefix + "WmidAuthenticationResponse field encryptedPins exceeds the max number of elements",
                  std::string(e.what()));
    }
    EXPECT_EQ(65535u,
              WmidAuthenticationResponse(ResultCode::Ok, 1, std::vector<std::string>(65535)).encryptedPins().size());
}

}  // namespace
}  // namespace orv::orv_im
