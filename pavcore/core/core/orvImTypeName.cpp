#include "pavcore/core/core/orvImTypeName.h"

namespace pav::core {

namespace {
struct Name {
    std::uint8_t code;
    char const* name;
};

Name const st_names[] = {
    {1, "TextMessage"},
    {2, "NotificationDataBlob"},
    {3, "ChannelInvitationBlob"},
    {4, "ChannelInvitationAcceptedBlob"},
    {5, "DeviceSwitchConfirm"},
    {6, "InviteAcceptedDataBlob"},
    {8, "ReadReceipt"},
    {9, "ConfInvite"},
    {16, "ConfAck"},
    {17, "ConfJoin"},
    {18, "ConfLeave"},
    {19, "ChangeInfoBlob"},
    {20, "DeleteContactBlob"},
    {21, "RegistrationInfo"},
    {22, "FileTransferBlob"},
    {23, "ContactVerification"},
    {24, "ConnectionManageBlob"},
    {30, "ServiceRequest"},
    {33, "ConfAllowInvite"},
    {34, "ConfAllowInviteResponse"},
    {39, "PlatformControlMultiRequest"},
    {40, "PlatformControlMultiResponse"},
    {41, "WmidAuthenticationRequest"},
    {42, "WmidAuthenticationResponse"},
    {44, "TextMessageReceipt"},
    {45, "ConversationStatus"},
    {55, "SharedGroupAccessRequest"},
    {56, "SharedGroupAccessResponse"},
    {64, "PacketHeader"},
    {65, "NewRegistrationRequest"},
    {66, "RegistrationResponse"},
    {68, "EmailAuthenticationRequest"},
    {69, "EmailAuthenticationResponse"},
    {75, "ContactListUpdate"},
    {76, "ContactListUpdateRequest"},
    {77, "UserProfileResponse"},
    {78, "PacketInfo"},
    {79, "DisplayImageRequest"},
    {80, "DisplayImageUpdate"},
    {81, "SetDisplayImage"},
    {82, "DeviceSwitch"},
    {83, "DeviceSwitchResponse"},
    {85, "ContactListUpdateResponse"},
    {88, "ReRegistrationRequest"},
    {89, "RecoveryRegistrationRequest"},
    {91, "DeviceSwitchConfirmResponse"},
    {93, "DeviceSwitched"},
    {94, "SetDisplayImageResponse"},
    {95, "ContactKeyExchange"},
    {96, "GroupMemberPublicKeyBlob"},
    {98, "DeviceProfileRequest"},
    {99, "DeviceProfileResponse"},
    {101, "SharedGroupUpdateRequest"},
    {102, "SharedGroupUpdateResponse"},
    {103, "SharedGroupRecoveryRequest"},
    {104, "SharedGroupRecoveryResponse"},
    {105, "SharedGroupPinUpdateRequest"},
    {106, "SharedGroupPinUpdateResponse"},
    {107, "SharedGroupMembershipRequest"},
    {108, "SharedGroupMembershipResponse"},
    {109, "SharedGroupRecoveryPeerHandshake"},
    {111, "AppBoxItemIconRequest"},
    {112, "AppBoxItemIconResponse"},
    {113, "AppBoxUpdateResponse"},
    {114, "AppBoxUpdateRequest"},
    {115, "PlatformNotification"},
    {116, "ClientStatus"},
    {117, "PlatformAbuseReport"},
    {118, "PlatformUnregistrationResponse"},
    {119, "PlatformUnregistrationRequest"},
    {120, "SubMessageEnvelope"},
    {122, "PlatformControlResponse"},
    {123, "PlatformControlRequest"},
    {124, "PlatformRegistrationResponse"},
};
}  // namespace

std::string orvImTypeName(std::uint8_t code) {
    for (Name const& entry : st_names) {
        if (entry.code == code) return entry.name;
    }
    return std::to_string(code);
}

}  // namespace pav::core
