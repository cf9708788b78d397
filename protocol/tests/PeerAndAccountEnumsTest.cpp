#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "protocol/orv_im/ClientCapability.h"
#include "protocol/orv_im/ConnectionManageType.h"
#include "protocol/orv_im/ConversationState.h"
#include "protocol/orv_im/EmailAuthenticationAction.h"
#include "protocol/orv_im/EmailAuthenticationPresenceResponseCode.h"
#include "protocol/orv_im/FileTransferError.h"
#include "protocol/orv_im/FileTransferType.h"
#include "protocol/orv_im/PictureIndicator.h"
#include "protocol/orv_im/ReRegistrationType.h"
#include "protocol/orv_im/ReceiptType.h"
#include "protocol/orv_im/ServiceRequestCode.h"

namespace orv::orv_im {
namespace {

template <class E>
std::string text(E value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

TEST(PeerAndAccountEnumsTest, NamesUnknownValuesAndBits) {
    struct Case {
        std::string printed;
        char const* expected;
    } const cases[] = {
        {text(ReceiptType::Read), "Read"},
        {text(ConversationState::type(3)), "*unknown* [code=3]"},
        {text(FileTransferType::RequestCancelled), "RequestCancelled"},
        {text(FileTransferType::type(8)), "*unknown* [code=8]"},
        {text(FileTransferError::FileNotFound), "FileNotFound"},
        {text(PictureIndicator::LargeAccepted), "LargeAccepted"},
        {text(ReRegistrationType::type(1)), "*unknown* [code=1]"},
        {text(ReRegistrationType::ServerRequested), "ServerRequested"},
        {text(EmailAuthenticationAction::VerifyOwnership), "VerifyOwnership"},
        {text(EmailAuthenticationPresenceResponseCode::NotFound), "NotFound"},
        {text(ServiceRequestCode::PresenceRequest), "PresenceRequest"},
        {text(ConnectionManageType::DownloadInvite), "DownloadInvite"},
        {text(ConnectionManageType::type(-1)), "*unknown* [code=-1]"},
        {text(ClientCapability::type(5)), "RegistrationGuidSupported|ReRegistrationSuidOptional"},
        {text(ClientCapability::type(7)), "RegistrationGuidSupported|ReRegistrationSuidOptional|0x2"},
        {text(ClientCapability::type(4)), "ReRegistrationSuidOptional"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.expected, c.printed);
    }
}

}  // namespace
}  // namespace orv::orv_im
