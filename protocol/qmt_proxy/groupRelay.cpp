#include "protocol/qmt_proxy/groupRelay.h"

namespace orv::qmt_proxy {

namespace {

using M = orv_im::Message;

GroupRelayRow const st_groupRelay[] = {
    {M::SharedGroupAccessRequest, MessageClass::Groups, RelayOrigin::Service},
    {M::SharedGroupAccessResponse, MessageClass::Groups, RelayOrigin::Server},
    {M::GroupMemberPublicKeyBlob, MessageClass::Groups, RelayOrigin::Member},
    {M::SharedGroupUpdateRequest, MessageClass::Groups, RelayOrigin::Service},
    {M::SharedGroupUpdateResponse, MessageClass::Groups, RelayOrigin::Server},
    {M::SharedGroupRecoveryRequest, MessageClass::Groups, RelayOrigin::Service},
    {M::SharedGroupRecoveryResponse, MessageClass::Groups, RelayOrigin::Server},
    {M::SharedGroupPinUpdateRequest, MessageClass::Groups, RelayOrigin::Server},
    {M::SharedGroupPinUpdateResponse, MessageClass::Groups, RelayOrigin::Service},
    {M::SharedGroupMembershipRequest, MessageClass::Groups, RelayOrigin::Service},
    {M::SharedGroupMembershipResponse, MessageClass::Groups, RelayOrigin::Server},
    {M::SharedGroupRecoveryPeerHandshake, MessageClass::Groups, RelayOrigin::Member},
};

}  // namespace

GroupRelayRow const* groupRelayRow(std::uint32_t type) {
    for (GroupRelayRow const& row : st_groupRelay)
        if (static_cast<std::uint32_t>(row.type) == type) return &row;
    return nullptr;
}

}  // namespace orv::qmt_proxy
