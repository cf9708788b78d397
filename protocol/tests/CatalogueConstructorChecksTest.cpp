// Field constructors of the contact, image, platform, application-box and shared-group classes:
// list sizes, required records and lists that must not be empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/orv_im/AppBoxUpdateResponse.h"
#include "protocol/orv_im/AppIconRequest.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/PlatformAbuseReport.h"
#include "protocol/orv_im/PlatformControlMultiResponse.h"
#include "protocol/orv_im/PlatformControlRequest.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/PlatformUnregistrationRequest.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryResponse.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "readWrite.h"

namespace orv::orv_im {
namespace {

using pav::testing::constructError;

template <class T>
std::vector<std::unique_ptr<T>> records(std::size_t count, std::function<std::unique_ptr<T>()> const& make) {
    std::vector<std::unique_ptr<T>> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        list.push_back(make());
    }
    return list;
}

std::vector<std::unique_ptr<PluginInfoCommandResponse>> responses(std::size_t count) {
    return records<PluginInfoCommandResponse>(
        count, [] { return std::make_unique<PluginInfoCommandResponse>(1, 2, 3, PluginResultCode::Ok); });
}

TEST(CatalogueConstructorChecksTest, ErrorTexts) {
    std::vector<std::int64_t> const tooManyIds(65536, 1);
    std::vector<std::string> const tooManyTexts(65536, "x");
    struct Case {
        char const* name;
        std::function<void()> construct;
        char const* what;
    } const cases[] = {
        {"65536 PINs", [&] { ChangeInfoBlob("1", tooManyTexts); },
         "ChangeInfoBlob field pins exceeds the max number of elements"},
        {"all three image lists too long, the ids first",
         [&] { DisplayImageRequest(tooManyIds, tooManyTexts, 1, "k", 2, tooManyTexts); },
         "DisplayImageRequest field contactRegIdList exceeds the max number of elements"},
        {"image passwords too long", [&] { DisplayImageRequest({}, tooManyTexts, 1, "k", 2, tooManyTexts); },
         "DisplayImageRequest field contactRegPasswordList exceeds the max number of elements"},
        {"image hashes too long", [&] { DisplayImageRequest({}, {}, 1, "k", 2, tooManyTexts); },
         "DisplayImageRequest field imageHashCodeList exceeds the max number of elements"},
        {"registration answer without plug-in", [] { PlatformRegistrationResponse(1, nullptr, 2, ResultCode::Ok); },
         "PlatformRegistrationResponse field pluginInfo is required and cannot be null"},
        {"control request without plug-in", [] { PlatformControlRequest(1, nullptr, ControlRequestCommand::Block); },
         "PlatformControlRequest field pluginInfo is required and cannot be null"},
        {"unregistration without plug-in", [] { PlatformUnregistrationRequest(1, nullptr); },
         "PlatformUnregistrationRequest field pluginInfo is required and cannot be null"},
        {"abuse report without plug-in", [] { PlatformAbuseReport(nullptr); },
         "PlatformAbuseReport field pluginInfo is required and cannot be null"},
        {"65536 command answers", [] { PlatformControlMultiResponse(1, responses(65536)); },
         "PlatformControlMultiResponse field pluginResponse exceeds the max number of elements"},
        {"65535 command answers", [] { PlatformControlMultiResponse(1, responses(65535)); }, "no error"},
        {"removed boxes too long", [&] { AppBoxUpdateResponse({}, {}, tooManyIds); },
         "AppBoxUpdateResponse field removedBoxes exceeds the max number of elements"},
        {"icons of no application", [] { AppIconRequest(std::vector<std::int64_t>{}); },
         "AppIconRequest field pcids is required and cannot be empty"},
        {"icons of too many applications", [&] { AppIconRequest{tooManyIds}; },
         "AppIconRequest field pcids exceeds the max number of elements"},
        {"recovery of no group", [] { SharedGroupRecoveryRequest(1, "k", {}); },
         "SharedGroupRecoveryRequest field groups is required and cannot be empty"},
        {"update without group", [] { SharedGroupUpdateRequest(1, "k", 1, nullptr); },
         "SharedGroupUpdateRequest field group is required and cannot be null"},
        {"update answer without group", [] { SharedGroupUpdateResponse(0, nullptr, 1); },
         "SharedGroupUpdateResponse field groupInfo is required and cannot be null"},
        {"recovery answer without group", [] { SharedGroupRecoveryResponse(1, nullptr); },
         "SharedGroupRecoveryResponse field group is required and cannot be null"},
    };
    for (auto const& c : cases) {
        std::string what = c.what;
        if (what != "no error") {
            what = "orv::orv_im::invalid_message: " + what;
        }
        EXPECT_EQ(what, constructError(c.construct)) << c.name;
    }
}

TEST(CatalogueConstructorChecksTest, ImageOverOneLteCannotBeWritten) {
    SetDisplayImage image(DisplayImageFlag::Avatar, 1, "k", 2, std::string("image/png"), std::string(65536, 'x'));
    std::string out;
    try {
        image.serialize(out);
        FAIL();
    } catch (invalid_message const& e) {
        EXPECT_STREQ(
            "orv::orv_im::invalid_message: Could not write SetDisplayImage: orv::bits::invalid_lte: Cannot "
            "finish writing length field for type=3; The payload size=65536 exceeds maximum=65535 bytes",
            e.what());
    }
}

}  // namespace
}  // namespace orv::orv_im
