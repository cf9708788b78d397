// The run opens the contacts' keys the phones stored with OpenSSL, from the salt it gave their cores:
// a key the core wraps as it does is found, and a wrong account or a damaged key is not.
#include "crypto/encryptedPin.h"
#include "pavcore/core/data/ContactKey.h"
#include "testing/sim/Outcome.h"

#include <gtest/gtest.h>

namespace pav::testing::sim {
namespace {

TEST(SimOutcomeTest, ContactKeysOpenAsTheCoreWrappedThem) {
    std::string const shared = "0123456789abcdef";
    boost::optional<std::string> const own = data::ContactKey::derive("eco-5a000003", Outcome::keySalt);
    ASSERT_TRUE(own);
    std::string wrapped;
    ASSERT_TRUE(crypto::encryptPin(*own, shared, wrapped, false));
    EXPECT_EQ(shared, Outcome::contactKey("eco-5a000003", wrapped));
    EXPECT_NE(shared, Outcome::contactKey("eco-5a000004", wrapped));
    EXPECT_EQ("", Outcome::contactKey("", wrapped));
    EXPECT_EQ("", Outcome::contactKey("eco-5a000003", ""));
    EXPECT_EQ("", Outcome::contactKey("eco-5a000003", "not base64 at all!"));
    EXPECT_EQ("core.contactKeySalt = " + Outcome::keySalt + "\n", Outcome::saltConfig());
}

}  // namespace
}  // namespace pav::testing::sim
