// The type codes of the messages by name, for the server link's log lines.
#ifndef ORV_ORV_IM_MESSAGE_H
#define ORV_ORV_IM_MESSAGE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

// Code 77 is named UserProfileResponse although UserProfileRequest carries it too.
#define ORV_IM_MESSAGE_TYPE(X)               \
    X(TextMessage, 1)                        \
    X(NotificationDataBlob, 2)               \
    X(ChannelInvitationBlob, 3)              \
    X(ChannelInvitationAcceptedBlob, 4)      \
    X(DeviceSwitchConfirm, 5)                \
    X(InviteAcceptedDataBlob, 6)             \
    X(ReadReceipt, 8)                        \
    X(ConfInvite, 9)                         \
    X(ConfAck, 16)                           \
    X(ConfJoin, 17)                          \
    X(ConfLeave, 18)                         \
    X(ChangeInfoBlob, 19)                    \
    X(DeleteContactBlob, 20)                 \
    X(RegistrationInfo, 21)                  \
    X(FileTransferBlob, 22)                  \
    X(ContactVerification, 23)               \
    X(ConnectionManageBlob, 24)              \
    X(ServiceRequest, 30)                    \
    X(ConfAllowInvite, 33)                   \
    X(ConfAllowInviteResponse, 34)           \
    X(PlatformControlMultiRequest, 39)       \
    X(PlatformControlMultiResponse, 40)      \
    X(WmidAuthenticationRequest, 41)         \
    X(WmidAuthenticationResponse, 42)        \
    X(TextMessageReceipt, 44)                \
    X(ConversationStatus, 45)                \
    X(SharedGroupAccessRequest, 55)          \
    X(SharedGroupAccessResponse, 56)         \
    X(PacketHeader, 64)                      \
    X(NewRegistrationRequest, 65)            \
    X(RegistrationResponse, 66)              \
    X(EmailAuthenticationRequest, 68)        \
    X(EmailAuthenticationResponse, 69)       \
    X(ContactListUpdate, 75)                 \
    X(ContactListUpdateRequest, 76)          \
    X(UserProfileResponse, 77)               \
    X(PacketInfo, 78)                        \
    X(DisplayImageRequest, 79)               \
    X(DisplayImageUpdate, 80)                \
    X(SetDisplayImage, 81)                   \
    X(DeviceSwitch, 82)                      \
    X(DeviceSwitchResponse, 83)              \
    X(ContactListUpdateResponse, 85)         \
    X(ReRegistrationRequest, 88)             \
    X(RecoveryRegistrationRequest, 89)       \
    X(DeviceSwitchConfirmResponse, 91)       \
    X(DeviceSwitched, 93)                    \
    X(SetDisplayImageResponse, 94)           \
    X(ContactKeyExchange, 95)                \
    X(GroupMemberPublicKeyBlob, 96)          \
    X(DeviceProfileRequest, 98)              \
    X(DeviceProfileResponse, 99)             \
    X(SharedGroupUpdateRequest, 101)         \
    X(SharedGroupUpdateResponse, 102)        \
    X(SharedGroupRecoveryRequest, 103)       \
    X(SharedGroupRecoveryResponse, 104)      \
    X(SharedGroupPinUpdateRequest, 105)      \
    X(SharedGroupPinUpdateResponse, 106)     \
    X(SharedGroupMembershipRequest, 107)     \
    X(SharedGroupMembershipResponse, 108)    \
    X(SharedGroupRecoveryPeerHandshake, 109) \
    X(AppBoxItemIconRequest, 111)            \
    X(AppBoxItemIconResponse, 112)           \
    X(AppBoxUpdateResponse, 113)             \
    X(AppBoxUpdateRequest, 114)              \
    X(PlatformNotification, 115)             \
    X(ClientStatus, 116)                     \
    X(PlatformAbuseReport, 117)              \
    X(PlatformUnregistrationResponse, 118)   \
    X(PlatformUnregistrationRequest, 119)    \
    X(SubMessageEnvelope, 120)               \
    X(PlatformControlResponse, 122)          \
    X(PlatformControlRequest, 123)           \
    X(PlatformRegistrationResponse, 124)     \
    X(PlatformRegistrationRequest, 125)

ORV_IM_ENUM(Message, ORV_IM_MESSAGE_TYPE)

}  // namespace orv::orv_im

#endif
