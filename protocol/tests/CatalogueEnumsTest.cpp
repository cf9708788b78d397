// Printed names of the enumerations of the contact, image, location, platform and shared-group
// messages, with values that have no name.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "protocol/orv_im/ActionId.h"
#include "protocol/orv_im/CategoryType.h"
#include "protocol/orv_im/ContactListUpdateRequestType.h"
#include "protocol/orv_im/ContactVerificationState.h"
#include "protocol/orv_im/DisplayImageActionId.h"
#include "protocol/orv_im/DisplayImageFlag.h"
#include "protocol/orv_im/InviteMethod.h"
#include "protocol/orv_im/NotificationStatusCode.h"
#include "protocol/orv_im/NotificationType.h"
#include "protocol/orv_im/PlatformApplicationType.h"
#include "protocol/orv_im/PlatformStateFlags.h"
#include "protocol/orv_im/SharedGroupHandshakeAction.h"
#include "protocol/orv_im/SharedGroupPinUpdateResult.h"
#include "protocol/orv_im/SharedGroupRecoveryResult.h"
#include "protocol/orv_im/SharedGroupUpdateAction.h"
#include "protocol/orv_im/SubMessage.h"

namespace orv::orv_im {
namespace {

template <class E>
std::function<std::string(int)> printer() {
    return [](int value) {
        std::ostringstream out;
        out << static_cast<E>(value);
        return out.str();
    };
}

TEST(CatalogueEnumsTest, Names) {
    struct Case {
        std::function<std::string(int)> print;
        int value;
        char const* text;
    } const cases[] = {
        {printer<ActionId::type>(), 5, "Get"},
        {printer<ActionId::type>(), 6, "*unknown* [code=6]"},
        {printer<ContactListUpdateRequestType::type>(), 3, "GetTransactionLog"},
        {printer<InviteMethod::type>(), 4, "Nfc"},
        {printer<InviteMethod::type>(), 9, "*unknown* [code=9]"},
        {printer<CategoryType::type>(), 3, "Work"},
        {printer<ContactVerificationState::type>(), 1, "Failed"},
        {printer<DisplayImageFlag::type>(), 1, "None"},
        {printer<DisplayImageActionId::type>(), 0, "StoreAndForward"},
        {printer<NotificationStatusCode::type>(), 22, "NotifNowSharingAppBox"},
        {printer<NotificationStatusCode::type>(), 0, "NotifUnavailable"},
        {printer<NotificationStatusCode::type>(), 17, "*unknown* [code=17]"},
        {printer<NotificationType::type>(), 1, "Programmatic"},
        {printer<PlatformApplicationType::type>(), 1, "OrvDeveloped"},
        {printer<PlatformStateFlags::type>(), 0, "RequestNone"},
        {printer<PlatformStateFlags::type>(), 3, "RequestPluginState|RefreshPluginState"},
        {printer<PlatformStateFlags::type>(), 32, "RequestPlatformDisableState"},
        {printer<PlatformStateFlags::type>(), 64, "0x40"},
        {printer<PlatformStateFlags::type>(), 66, "RefreshPluginState|0x40"},
        {printer<SharedGroupUpdateAction::type>(), 7, "Touch"},
        {printer<SharedGroupUpdateAction::type>(), 0, "*unknown* [code=0]"},
        {printer<SharedGroupPinUpdateResult::type>(), 0, "Ok"},
        {printer<SharedGroupPinUpdateResult::type>(), 2, "*unknown* [code=2]"},
        {printer<SharedGroupRecoveryResult::type>(), 1, "Ok"},
        {printer<SharedGroupRecoveryResult::type>(), 6, "FailedAllCandidatesFailedToReinvite"},
        {printer<SharedGroupRecoveryResult::type>(), 0, "*unknown* [code=0]"},
        {printer<SharedGroupHandshakeAction::type>(), 1, "RecoveryJoinInitiated"},
        {printer<SharedGroupHandshakeAction::type>(), 4, "*unknown* [code=4]"},
        {printer<SubMessage::type>(), 2, "AppIconResponse"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(c.text, c.print(c.value)) << c.value;
    }
}

}  // namespace
}  // namespace orv::orv_im
