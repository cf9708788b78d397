#include "readers.h"

#include "check.h"
#include "protocol/orv_im/AppBox.h"
#include "protocol/orv_im/AppBoxItem.h"
#include "protocol/orv_im/AppBoxItemIcon.h"
#include "protocol/orv_im/AppBoxItemIconRequest.h"
#include "protocol/orv_im/AppBoxItemIconResponse.h"
#include "protocol/orv_im/AppBoxState.h"
#include "protocol/orv_im/AppBoxUpdateRequest.h"
#include "protocol/orv_im/AppBoxUpdateResponse.h"
#include "protocol/orv_im/AppIcon.h"
#include "protocol/orv_im/AppIconRequest.h"
#include "protocol/orv_im/AppIconResponse.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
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
#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/ContactVerification.h"
#include "protocol/orv_im/ConversationStatus.h"
#include "protocol/orv_im/DeleteContactBlob.h"
#include "protocol/orv_im/DeviceProfile.h"
#include "protocol/orv_im/DeviceProfileRequest.h"
#include "protocol/orv_im/DeviceProfileResponse.h"
#include "protocol/orv_im/DeviceSwitch.h"
#include "protocol/orv_im/DeviceSwitchConfirm.h"
#include "protocol/orv_im/DeviceSwitchConfirmResponse.h"
#include "protocol/orv_im/DeviceSwitchResponse.h"
#include "protocol/orv_im/DeviceSwitched.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/EmailAuthenticationRequest.h"
#include "protocol/orv_im/EmailAuthenticationResponse.h"
#include "protocol/orv_im/FileSlice.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/orv_im/GroupMemberPublicKeyBlob.h"
#include "protocol/orv_im/InviteAcceptedDataBlob.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketInfo.h"
#include "protocol/orv_im/PlatformAbuseReport.h"
#include "protocol/orv_im/PlatformControlMultiRequest.h"
#include "protocol/orv_im/PlatformControlMultiResponse.h"
#include "protocol/orv_im/PlatformControlRequest.h"
#include "protocol/orv_im/PlatformControlResponse.h"
#include "protocol/orv_im/PlatformInfo.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/PlatformUnregistrationRequest.h"
#include "protocol/orv_im/PlatformUnregistrationResponse.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/PluginInfoCommand.h"
#include "protocol/orv_im/PluginInfoCommandResponse.h"
#include "protocol/orv_im/PluginState.h"
#include "protocol/orv_im/QmAddressInfo.h"
#include "protocol/orv_im/QmBusinessInfo.h"
#include "protocol/orv_im/QmLocation.h"
#include "protocol/orv_im/QmQualifiedCoordinates.h"
#include "protocol/orv_im/ReRegistrationRequest.h"
#include "protocol/orv_im/ReadReceipt.h"
#include "protocol/orv_im/RecoveryRegistrationRequest.h"
#include "protocol/orv_im/RegistrationInfo.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "protocol/orv_im/ServiceRequest.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SetDisplayImageResponse.h"
#include "protocol/orv_im/SharedGroup.h"
#include "protocol/orv_im/SharedGroupAccessRequest.h"
#include "protocol/orv_im/SharedGroupAccessResponse.h"
#include "protocol/orv_im/SharedGroupMembership.h"
#include "protocol/orv_im/SharedGroupMembershipRequest.h"
#include "protocol/orv_im/SharedGroupMembershipResponse.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "protocol/orv_im/SharedGroupPinUpdateResponse.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryResponse.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "protocol/orv_im/SubMessageEnvelope.h"
#include "protocol/orv_im/TextMessage.h"
#include "protocol/orv_im/TextMessageReceipt.h"
#include "protocol/orv_im/UserProfile.h"
#include "protocol/orv_im/UserProfileRequest.h"
#include "protocol/orv_im/UserProfileResponse.h"
#include "protocol/orv_im/WmidAuthenticationRequest.h"
#include "protocol/orv_im/WmidAuthenticationResponse.h"

namespace orv::fuzz {

using namespace orv::orv_im;

template <class T>
constexpr Reader reader() {
    return {T::st_typeCode, check<T>};
}

Reader const messageReaders[] = {
    reader<PacketHeader>(),
    reader<PacketInfo>(),
    reader<SubMessageEnvelope>(),
    reader<TextMessage>(),
    reader<TextMessageReceipt>(),
    reader<ConversationStatus>(),
    reader<ReadReceipt>(),
    reader<FileTransferBlob>(),
    reader<NewRegistrationRequest>(),
    reader<ReRegistrationRequest>(),
    reader<RecoveryRegistrationRequest>(),
    reader<RegistrationResponse>(),
    reader<RegistrationInfo>(),
    reader<EmailAuthenticationRequest>(),
    reader<EmailAuthenticationResponse>(),
    reader<WmidAuthenticationRequest>(),
    reader<WmidAuthenticationResponse>(),
    reader<DeviceSwitch>(),
    reader<DeviceSwitchResponse>(),
    reader<DeviceSwitched>(),
    reader<DeviceSwitchConfirm>(),
    reader<DeviceSwitchConfirmResponse>(),
    reader<DeviceProfileRequest>(),
    reader<DeviceProfileResponse>(),
    reader<ServiceRequest>(),
    reader<ClientStatus>(),
    reader<ConnectionManageBlob>(),
    reader<ConfInvite>(),
    reader<ConfAck>(),
    reader<ConfJoin>(),
    reader<ConfLeave>(),
    reader<ConfAllowInvite>(),
    reader<ConfAllowInviteResponse>(),
    reader<ChannelInvitationBlob>(),
    reader<ChannelInvitationAcceptedBlob>(),
    reader<GroupMemberPublicKeyBlob>(),
    reader<ContactListUpdate>(),
    reader<ContactListUpdateRequest>(),
    reader<ContactListUpdateResponse>(),
    reader<DeleteContactBlob>(),
    reader<ChangeInfoBlob>(),
    reader<ContactVerification>(),
    reader<ContactKeyExchange>(),
    reader<InviteAcceptedDataBlob>(),
    reader<UserProfileRequest>(),
    reader<UserProfileResponse>(),
    reader<SetDisplayImage>(),
    reader<SetDisplayImageResponse>(),
    reader<DisplayImageRequest>(),
    reader<DisplayImageUpdate>(),
    reader<NotificationDataBlob>(),
    reader<PlatformRegistrationRequest>(),
    reader<PlatformRegistrationResponse>(),
    reader<PlatformUnregistrationRequest>(),
    reader<PlatformUnregistrationResponse>(),
    reader<PlatformControlRequest>(),
    reader<PlatformControlResponse>(),
    reader<PlatformControlMultiRequest>(),
    reader<PlatformControlMultiResponse>(),
    reader<PlatformNotification>(),
    reader<PlatformAbuseReport>(),
    reader<AppBoxUpdateRequest>(),
    reader<AppBoxUpdateResponse>(),
    reader<AppBoxItemIconRequest>(),
    reader<AppBoxItemIconResponse>(),
    reader<SharedGroupAccessRequest>(),
    reader<SharedGroupAccessResponse>(),
    reader<SharedGroupUpdateRequest>(),
    reader<SharedGroupUpdateResponse>(),
    reader<SharedGroupRecoveryRequest>(),
    reader<SharedGroupRecoveryResponse>(),
    reader<SharedGroupPinUpdateRequest>(),
    reader<SharedGroupPinUpdateResponse>(),
    reader<SharedGroupMembershipRequest>(),
    reader<SharedGroupMembershipResponse>(),
    reader<SharedGroupRecoveryPeerHandshake>(),
};
std::size_t const messageReaderCount = sizeof messageReaders / sizeof messageReaders[0];

Reader const subMessageReaders[] = {
    reader<AppIconRequest>(),
    reader<AppIconResponse>(),
};
std::size_t const subMessageReaderCount = sizeof subMessageReaders / sizeof subMessageReaders[0];

Check const recordReaders[] = {
    check<PacketHeaderData>,
    check<PlatformInfo>,
    check<PluginInfo>,
    check<PluginInfoCommand>,
    check<PluginInfoCommandResponse>,
    check<PluginState>,
    check<FileSlice>,
    check<DeviceProfile>,
    check<Contact>,
    check<Category>,
    check<UserProfile>,
    check<QmAddressInfo>,
    check<QmQualifiedCoordinates>,
    check<QmBusinessInfo>,
    check<QmLocation>,
    check<AppBoxState>,
    check<AppBoxItem>,
    check<AppBox>,
    check<AppBoxItemIcon>,
    check<AppIcon>,
    check<SharedGroupMembership>,
    check<SharedGroup>,
};
std::size_t const recordReaderCount = sizeof recordReaders / sizeof recordReaders[0];

}  // namespace orv::fuzz
