// The push agent's base64 against the published vectors: what the navigator's strict decoder reads.
#include "platform/zeld/push/Service.h"

#include "testing/Base64Vectors.h"

#include <gtest/gtest.h>

namespace zel::zeld::push {
namespace {

TEST(PushServiceTest, Base64OfRfc4648Vectors) {
    for (auto const& [plain, encoded] : pav::testing::base64Vectors) EXPECT_EQ(encoded, Service::base64(plain));
    EXPECT_EQ("AP8=", Service::base64(std::string("\0\xff", 2)));
}

}  // namespace
}  // namespace zel::zeld::push
