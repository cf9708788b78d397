#include "readers.h"

#include "check.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketInfo.h"
#include "protocol/orv_im/PlatformInfo.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/PluginInfoCommand.h"
#include "protocol/orv_im/PluginInfoCommandResponse.h"
#include "protocol/orv_im/PluginState.h"
#include "protocol/orv_im/SubMessageEnvelope.h"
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
};
std::size_t const messageReaderCount = sizeof messageReaders / sizeof messageReaders[0];

// The sub-message classes join here.
Reader const subMessageReaders[] = {{0, nullptr}};
std::size_t const subMessageReaderCount = 0;

Check const recordReaders[] = {
    check<PacketHeaderData>, check<PlatformInfo>, check<PluginInfo>, check<PluginInfoCommand>,
    check<PluginInfoCommandResponse>, check<PluginState>,
    check<FileSlice>,
    check<DeviceProfile>,
};
std::size_t const recordReaderCount = sizeof recordReaders / sizeof recordReaders[0];

}  // namespace orv::fuzz
