// Readers of the contact, profile, display-image, location, platform, application-box and
// shared-group messages: missing, duplicate and misplaced fields, wrong types, nested failures.
#include <gtest/gtest.h>

#include <string>

#include "protocol/orv_im/AppBoxItemIconRequest.h"
#include "protocol/orv_im/AppBoxItemIconResponse.h"
#include "protocol/orv_im/AppBoxUpdateRequest.h"
#include "protocol/orv_im/AppBoxUpdateResponse.h"
#include "protocol/orv_im/AppIconRequest.h"
#include "protocol/orv_im/AppIconResponse.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/DeleteContactBlob.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/InviteAcceptedDataBlob.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/PlatformAbuseReport.h"
#include "protocol/orv_im/PlatformControlMultiRequest.h"
#include "protocol/orv_im/PlatformControlMultiResponse.h"
#include "protocol/orv_im/PlatformControlRequest.h"
#include "protocol/orv_im/PlatformControlResponse.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/PlatformUnregistrationRequest.h"
#include "protocol/orv_im/PlatformUnregistrationResponse.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SetDisplayImageResponse.h"
#include "protocol/orv_im/SharedGroupAccessRequest.h"
#include "protocol/orv_im/SharedGroupAccessResponse.h"
#include "protocol/orv_im/SharedGroupMembershipRequest.h"
#include "protocol/orv_im/SharedGroupMembershipResponse.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "protocol/orv_im/SharedGroupPinUpdateResponse.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryResponse.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "readWrite.h"

namespace orv::orv_im {
namespace {

using pav::testing::bytes;
using pav::testing::readerOf;
using pav::testing::tle;

// Field bytes that several cases share.
#define U32(tag, value) "00 04 " tag " 00 00 00 " value
#define END "00 00 00"
#define PLUGIN_INFO "00 01 01 01 | 00 01 02 02"
#define GROUP_G "00 02 81 00 67"

struct Case {
    char const* name;
    pav::testing::ReadErrorOf read;
    std::string input;
    char const* what;
};

TEST(CatalogueReadingErrorsTest, ErrorTextsOfTheReaders) {
    Case const cases[] = {
        // contact list
        {"update without requestId", readerOf<ContactListUpdate>(), tle(75, U32("04", "01") "|" END),
         "ContactListUpdate missing required field(s): requestId"},
        {"update with two serialIds", readerOf<ContactListUpdate>(),
         tle(75, U32("04", "01") "|" U32("04", "02") "|" U32("0B", "01") "|" END),
         "ContactListUpdate: Found duplicate LTE for serialId field"},
        {"category without name and type", readerOf<ContactListUpdate>(),
         tle(75, "00 07 03 " U32("01", "01") "|" U32("0B", "01") "|" END),
         "Category missing required field(s): name type"},
        {"contact without pins", readerOf<Contact>(), bytes("00 02 81 00 41"),
         "Contact missing required field(s): pins"},
        {"contact with pins twice", readerOf<Contact>(), bytes("00 02 83 00 61 | 00 02 03 62 00"),
         "Contact: Found duplicate LTE for pins field"},
        {"request without requestType", readerOf<ContactListUpdateRequest>(), tle(76, U32("05", "01") "|" END),
         "ContactListUpdateRequest missing required field(s): requestType"},
        {"response without resultCode and requestId", readerOf<ContactListUpdateResponse>(),
         tle(85, U32("02", "01") "|" END), "ContactListUpdateResponse missing required field(s): resultCode requestId"},
        // contact changes
        {"legacy bare deletion", readerOf<DeleteContactBlob>(), bytes("14 00"),
         "DeleteContactBlob does not contain a TLE end marker"},
        {"deletion with two plug-ins", readerOf<DeleteContactBlob>(),
         tle(20, "00 08 7F " PLUGIN_INFO "| 00 08 7F " PLUGIN_INFO "|" END),
         "DeleteContactBlob: Found duplicate LTE for pluginInfo field"},
        {"change info read from a deletion", readerOf<ChangeInfoBlob>(), bytes("14 03 00 00 00"),
         "ChangeInfoBlob type incorrect got 20 expected 19"},
        {"change info with two pins", readerOf<ChangeInfoBlob>(), tle(19, "00 02 81 00 61 | 00 02 01 62 00 |" END),
         "ChangeInfoBlob: Found duplicate LTE for pin field"},
        {"change info without pin", readerOf<ChangeInfoBlob>(), tle(19, "00 02 87 00 61 |" END),
         "ChangeInfoBlob missing required field(s): pin"},
        {"verification with two isRequest", readerOf<ContactVerification>(),
         tle(23, U32("01", "01") "|" U32("01", "00") "|" END),
         "ContactVerification: Found duplicate LTE for isRequest field"},
        {"verification with a short isRequest", readerOf<ContactVerification>(), tle(23, "00 02 01 00 01 |" END),
         "ContactVerification: orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes "
         "available=2, required=4 at offset=5"},
        {"key exchange empty", readerOf<ContactKeyExchange>(), tle(95, END),
         "ContactKeyExchange missing required field(s): isRequest publicKey requestId"},
        {"accepted invitation empty", readerOf<InviteAcceptedDataBlob>(), tle(6, END),
         "InviteAcceptedDataBlob missing required field(s): cookie displayName pin registrationPassword "
         "originalContactInfo"},
        {"accepted invitation without pin and contact info", readerOf<InviteAcceptedDataBlob>(),
         tle(6, "00 01 01 00 | 00 02 82 00 42 | 00 02 84 00 70 |" END),
         "InviteAcceptedDataBlob missing required field(s): pin originalContactInfo"},
        // profiles
        {"profile request with two profiles", readerOf<UserProfileRequest>(),
         tle(77, "00 02 01 05 | 00 02 82 00 6B |" U32("03", "0F") "|" U32("04", "02") "| 00 00 05 | 00 00 05 |" U32(
                     "06", "01") "|" U32("07", "01") "|" END),
         "UserProfileRequest: Found duplicate LTE for profile field"},
        {"profile request empty", readerOf<UserProfileRequest>(), tle(77, END),
         "UserProfileRequest missing required field(s): registrationId encryptedRegistrationKey fields action "
         "requestId clientCapabilities"},
        {"profile response empty", readerOf<UserProfileResponse>(), tle(77, END),
         "UserProfileResponse missing required field(s): resultCode fields action requestId"},
        {"profile response read from type 78", readerOf<UserProfileResponse>(), tle(78, END),
         "UserProfileResponse type incorrect got 78 expected 77"},
        // display images
        {"set image empty", readerOf<SetDisplayImage>(), tle(81, END),
         "SetDisplayImage missing required field(s): displayImageFlag registrationId encryptedRegistrationKey "
         "requestId"},
        {"set image answer without requestId", readerOf<SetDisplayImageResponse>(), tle(94, U32("01", "00") "|" END),
         "SetDisplayImageResponse missing required field(s): requestId"},
        {"image request with two id lists", readerOf<DisplayImageRequest>(),
         tle(79, "00 03 01 00 01 01 | 00 03 01 00 01 02 |" END),
         "DisplayImageRequest: Found duplicate LTE for contactRegIdList field"},
        {"image request with a short id list", readerOf<DisplayImageRequest>(), tle(79, "00 03 01 00 02 01 |" END),
         "DisplayImageRequest: orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes "
         "available=0, required=1 at offset=8"},
        {"image update without totalPackets", readerOf<DisplayImageUpdate>(),
         tle(80, "00 01 05 09 |" U32("06", "00") "|" U32("07", "03") "|" END),
         "DisplayImageUpdate missing required field(s): totalPackets"},
        // locations
        {"notification without statusCode", readerOf<NotificationDataBlob>(),
         tle(2, "00 02 82 00 61 | 00 02 8C 00 62 |" END), "NotificationDataBlob missing required field(s): statusCode"},
        {"notification with two locations", readerOf<NotificationDataBlob>(),
         tle(2, U32("01", "0F") "| 00 00 05 | 00 00 05 |" END),
         "NotificationDataBlob: Found duplicate LTE for loc field"},
        {"notification with two location texts", readerOf<NotificationDataBlob>(),
         tle(2, U32("01", "0F") "| 00 02 8C 00 61 | 00 02 0C 62 00 |" END),
         "NotificationDataBlob: Found duplicate LTE for location field"},
        {"location with two courses", readerOf<NotificationDataBlob>(),
         tle(2, U32("01", "0F") "| 00 0E 05 | 00 04 02 3F C0 00 00 | 00 04 02 3F C0 00 00 |" END),
         "QmLocation: Found duplicate LTE for course field"},
        {"coordinates with a short accuracy", readerOf<NotificationDataBlob>(),
         tle(2, U32("01", "0F") "| 00 08 05 | 00 05 03 | 00 02 04 3F C0 |" END),
         "QmQualifiedCoordinates: orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few "
         "bytes available=2, required=4 at offset=3"},
        // platform control
        {"registration without requestId and vendor", readerOf<PlatformRegistrationRequest>(),
         tle(125, "00 02 83 00 6E | 00 01 06 00 |" END),
         "PlatformRegistrationRequest missing required field(s): requestId vendor"},
        {"registration with two appIds", readerOf<PlatformRegistrationRequest>(),
         tle(125, U32("01", "01") "| 00 02 82 00 61 | 00 02 82 00 61 | 00 02 83 00 6E | 00 02 84 00 76 | 00 01 06 00 "
                                  "|" END),
         "PlatformRegistrationRequest: Found duplicate LTE for appId field"},
        {"registration with two names", readerOf<PlatformRegistrationRequest>(),
         tle(125, "00 02 83 00 6E | 00 02 03 6E 00 |" END),
         "PlatformRegistrationRequest: Found duplicate LTE for name field"},
        {"registration answer without plug-in", readerOf<PlatformRegistrationResponse>(),
         tle(124, U32("01", "01") "| 00 01 03 05 |" U32("04", "CD") "|" END),
         "PlatformRegistrationResponse missing required field(s): pluginInfo"},
        {"registration answer with an incomplete plug-in", readerOf<PlatformRegistrationResponse>(),
         tle(124, U32("01", "01") "| 00 04 02 00 01 01 01 | 00 01 03 05 |" U32("04", "00") "|" END),
         "PluginInfo missing required field(s): appInstId"},
        {"unregistration answer read from a request", readerOf<PlatformUnregistrationResponse>(),
         tle(119, U32("01", "01") "| 00 08 02 " PLUGIN_INFO "|" END),
         "PlatformUnregistrationResponse type incorrect got 119 expected 118"},
        {"unregistration without plug-in", readerOf<PlatformUnregistrationRequest>(), tle(119, U32("01", "01") "|" END),
         "PlatformUnregistrationRequest missing required field(s): pluginInfo"},
        {"control request without command", readerOf<PlatformControlRequest>(),
         tle(123, U32("01", "01") "| 00 08 02 " PLUGIN_INFO "|" END),
         "PlatformControlRequest missing required field(s): command"},
        {"control request with the plug-in under tag 127", readerOf<PlatformControlRequest>(),
         tle(123, U32("01", "01") "| 00 08 7F " PLUGIN_INFO "|" U32("03", "01") "|" END),
         "PlatformControlRequest missing required field(s): pluginInfo"},
        {"control answer empty", readerOf<PlatformControlResponse>(), tle(122, END),
         "PlatformControlResponse missing required field(s): requestId resultCode"},
        {"multi-request without packetId", readerOf<PlatformControlMultiRequest>(),
         tle(39, "00 16 03 " U32("01", "09") "| 00 01 02 01 | 00 01 03 02 |" U32("04", "01") "|" END),
         "PlatformControlMultiRequest missing required field(s): packetId"},
        {"multi-response without packetId", readerOf<PlatformControlMultiResponse>(),
         tle(40, "00 16 03 " U32("01", "09") "| 00 01 02 01 | 00 01 03 02 |" U32("04", "00") "|" END),
         "PlatformControlMultiResponse missing required field(s): packetId"},
        {"multi-response with an incomplete answer", readerOf<PlatformControlMultiResponse>(),
         tle(40, U32("01", "01") "| 00 07 03 " U32("01", "09") "|" END),
         "PluginInfoCommandResponse missing required field(s): pcid appInstId resultCode"},
        {"notification with two states", readerOf<PlatformNotification>(),
         tle(115, U32("02", "00") "|" U32("02", "01") "|" END),
         "PlatformNotification: Found duplicate LTE for platformState field"},
        {"notification with the account under both tags", readerOf<PlatformNotification>(),
         tle(115, U32("02", "00") "| 00 02 83 00 65 | 00 02 03 65 00 |" END),
         "PlatformNotification: Found duplicate LTE for wmidEcoId field"},
        {"notification with a state without state", readerOf<PlatformNotification>(),
         tle(115, "00 0B 01 00 08 01 " PLUGIN_INFO "|" U32("02", "00") "|" END),
         "PluginState missing required field(s): state"},
        {"abuse report without plug-in", readerOf<PlatformAbuseReport>(), tle(117, "00 02 83 00 6D |" END),
         "PlatformAbuseReport missing required field(s): pluginInfo"},
        // application boxes
        {"icon request with count 0", readerOf<AppIconRequest>(), bytes("00 00 00 01 08 00 02 01 00 00 00 00 00"),
         "AppIconRequest missing required field(s): pcids"},
        {"icon request without pcids", readerOf<AppIconRequest>(), bytes("00 00 00 01 03 00 00 00"),
         "AppIconRequest missing required field(s): pcids"},
        {"icon request with two lists", readerOf<AppIconRequest>(),
         bytes("00 00 00 01 0D 00 03 01 00 01 01 00 03 01 00 01 02 00 00 00"),
         "AppIconRequest: Found duplicate LTE for pcids field"},
        {"icon request of a wide type 65537", readerOf<AppIconRequest>(), bytes("00 01 00 01 03 00 00 00"),
         "AppIconRequest type incorrect got 65537 expected 1"},
        {"icon answer read from a request", readerOf<AppIconResponse>(),
         bytes("00 00 00 01 0B 00 05 01 00 02 01 82 2C 00 00 00"), "AppIconResponse type incorrect got 1 expected 2"},
        {"icon answer with an icon without image", readerOf<AppIconResponse>(),
         bytes("00 00 00 02 0A 00 04 01 00 01 01 01 00 00 00"), "AppIcon missing required field(s): imageData"},
        {"box update answer with two removed lists", readerOf<AppBoxUpdateResponse>(),
         tle(113, "00 03 03 00 01 07 | 00 03 03 00 01 08 |" END),
         "AppBoxUpdateResponse: Found duplicate LTE for removedBoxes field"},
        {"box without version", readerOf<AppBoxUpdateResponse>(), tle(113, "00 04 01 00 01 01 01 |" END),
         "AppBox missing required field(s): version"},
        {"box item without text", readerOf<AppBoxUpdateResponse>(),
         tle(113, "00 1D 02 | 00 01 01 01 | 00 01 02 02 | 00 12 03 | 00 01 01 0A |" U32("02", "03") "|" U32(
                      "04", "04") "|" END),
         "AppBoxItem missing required field(s): text"},
        {"box update request with a state without pcid", readerOf<AppBoxUpdateRequest>(),
         tle(114, "00 04 02 00 01 02 01 |" END), "AppBoxState missing required field(s): pcid"},
        {"item icon request without pcid", readerOf<AppBoxItemIconRequest>(), tle(111, "00 04 02 00 01 05 |" END),
         "AppBoxItemIconRequest missing required field(s): pcid"},
        {"item icon id longer than 5 bytes", readerOf<AppBoxItemIconRequest>(),
         tle(111, "00 01 01 05 | 00 08 02 00 01 80 80 80 80 80 01 |" END),
         "AppBoxItemIconRequest: orv::bits::invalid_varlength_encoding: 0x8080808080 at offset=11"},
        {"item icon answer with an icon without image", readerOf<AppBoxItemIconResponse>(),
         tle(112, "00 01 01 05 | 00 07 02 " U32("01", "01") "|" END),
         "AppBoxItemIcon missing required field(s): imageData"},
        {"item icon answer with two pcids", readerOf<AppBoxItemIconResponse>(),
         tle(112, "00 01 01 05 | 00 01 01 06 |" END), "AppBoxItemIconResponse: Found duplicate LTE for pcid field"},
        // shared groups
        {"membership answer with two results", readerOf<SharedGroupMembershipResponse>(),
         tle(108, U32("01", "00") "|" U32("01", "00") "|" END),
         "SharedGroupMembershipResponse: Found duplicate LTE for resultCode field"},
        {"membership request read from an answer", readerOf<SharedGroupMembershipRequest>(), tle(108, END),
         "SharedGroupMembershipRequest type incorrect got 108 expected 107"},
        {"membership request empty", readerOf<SharedGroupMembershipRequest>(), tle(107, U32("03", "01") "|" END),
         "SharedGroupMembershipRequest missing required field(s): registrationId encryptedRegistrationKey"},
        {"update request with the key under both tags", readerOf<SharedGroupUpdateRequest>(),
         tle(101, "00 02 82 00 6B | 00 02 02 6B 00 |" END),
         "SharedGroupUpdateRequest: Found duplicate LTE for encryptedRegistrationKey field"},
        {"update request empty", readerOf<SharedGroupUpdateRequest>(), tle(101, END),
         "SharedGroupUpdateRequest missing required field(s): registrationId encryptedRegistrationKey action group"},
        {"update request with two groups", readerOf<SharedGroupUpdateRequest>(),
         tle(101, "00 05 04 " GROUP_G "| 00 05 04 " GROUP_G "|" END),
         "SharedGroupUpdateRequest: Found duplicate LTE for group field"},
        {"update answer with a group without id", readerOf<SharedGroupUpdateResponse>(),
         tle(102, U32("01", "00") "| 00 05 02 00 02 83 00 67 |" U32("03", "01") "|" END),
         "SharedGroup missing required field(s): groupId"},
        {"update answer with two groups", readerOf<SharedGroupUpdateResponse>(),
         tle(102, "00 05 02 " GROUP_G "| 00 05 02 " GROUP_G "|" END),
         "SharedGroupUpdateResponse: Found duplicate LTE for groupInfo field"},
        {"update answer without action", readerOf<SharedGroupUpdateResponse>(),
         tle(102, U32("01", "00") "| 00 05 02 " GROUP_G "|" END),
         "SharedGroupUpdateResponse missing required field(s): action"},
        {"group with two ids", readerOf<SharedGroupUpdateResponse>(), tle(102, "00 0A 02 " GROUP_G "|" GROUP_G "|" END),
         "SharedGroup: Found duplicate LTE for groupId field"},
        {"member without registration id", readerOf<SharedGroupUpdateResponse>(),
         tle(102, "00 08 02 " GROUP_G "| 00 00 02 |" END),
         "SharedGroupMembership missing required field(s): registrationId"},
        {"PIN update without expiry", readerOf<SharedGroupPinUpdateRequest>(),
         tle(105, U32("01", "07") "| 00 02 82 00 67 | 00 01 03 05 | 00 02 84 00 70 |" END),
         "SharedGroupPinUpdateRequest missing required field(s): expiryTime"},
        {"PIN update with the PIN under both tags", readerOf<SharedGroupPinUpdateRequest>(),
         tle(105, "00 02 84 00 70 | 00 02 04 70 00 |" END),
         "SharedGroupPinUpdateRequest: Found duplicate LTE for encryptedNewDevicePIN field"},
        {"PIN update with the transaction under tag 129", readerOf<SharedGroupPinUpdateRequest>(),
         tle(105, "00 04 81 00 00 00 07 | 00 02 82 00 67 | 00 01 03 05 | 00 02 84 00 70 | 00 01 05 63 |" END),
         "SharedGroupPinUpdateRequest missing required field(s): transactionId"},
        {"PIN update answer empty", readerOf<SharedGroupPinUpdateResponse>(), tle(106, END),
         "SharedGroupPinUpdateResponse missing required field(s): transactionId resultCode groupId "
         "memberRegistrationId registrationId encryptedRegistrationKey"},
        {"access request with the request id under tag 5", readerOf<SharedGroupAccessRequest>(),
         tle(55, "00 01 01 05 | 00 02 82 00 6B | 00 02 83 00 67 |" U32("04", "EA") "|" U32("05", "06") "|" END),
         "SharedGroupAccessRequest missing required field(s): requestId"},
        {"access answer without request id", readerOf<SharedGroupAccessResponse>(), tle(56, U32("04", "00") "|" END),
         "SharedGroupAccessResponse missing required field(s): requestId"},
        {"access answer with the address under both tags", readerOf<SharedGroupAccessResponse>(),
         tle(56, "00 02 81 00 75 | 00 02 01 75 00 |" END),
         "SharedGroupAccessResponse: Found duplicate LTE for cloudURL field"},
        {"recovery request without groups", readerOf<SharedGroupRecoveryRequest>(),
         tle(103, "00 01 01 05 | 00 02 82 00 6B |" END),
         "SharedGroupRecoveryRequest missing required field(s): groups"},
        {"recovery answer with two groups", readerOf<SharedGroupRecoveryResponse>(),
         tle(104, "00 05 02 " GROUP_G "| 00 05 02 " GROUP_G "|" END),
         "SharedGroupRecoveryResponse: Found duplicate LTE for group field"},
        {"recovery answer without group", readerOf<SharedGroupRecoveryResponse>(), tle(104, U32("01", "01") "|" END),
         "SharedGroupRecoveryResponse missing required field(s): group"},
        {"handshake empty", readerOf<SharedGroupRecoveryPeerHandshake>(), tle(109, "00 01 83 05 |" END),
         "SharedGroupRecoveryPeerHandshake missing required field(s): action groupName"},
        {"handshake with two registration ids", readerOf<SharedGroupRecoveryPeerHandshake>(),
         tle(109, "00 01 03 05 | 00 01 03 05 |" END),
         "SharedGroupRecoveryPeerHandshake: Found duplicate LTE for registrationID field"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ("orv::orv_im::invalid_message: " + std::string(c.what), c.read(c.input)) << c.name;
    }
}

}  // namespace
}  // namespace orv::orv_im
