// Random bytes of the long-lived context.
#include "crypto/exceptions.h"
#include "crypto/keystead/Context.h"
#include "crypto/keystead/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace pav::crypto::keystead;

TEST(WrapperRandom, AppendGrowsAndDiffers) {
    ContextHolder holder = makeContext();
    std::string a("prefix"), b("prefix");
    appendRandom(holder, a, 32);
    appendRandom(holder, b, 32);
    ASSERT_EQ(38u, a.size());
    EXPECT_EQ("prefix", a.substr(0, 6));
    EXPECT_NE(a, b);
    std::set<uint32_t> values;
    for (int i = 0; i < 8; ++i) values.insert(random32(holder));
    EXPECT_GT(values.size(), 6u);
}

TEST(WrapperRandom, ContextWithoutGeneratorThrowsRandomError) {
    ContextHolder holder(new Context(false));
    std::string bytes("x");
    try {
        appendRandom(holder, bytes, 4);
        FAIL() << "no error";
    } catch (const pav::crypto::random_error& e) {
        EXPECT_EQ(0, std::string(e.what()).find("pav::crypto::random_error: Can't generate random data; error="));
        EXPECT_NE(0u, e.code());
    }
    EXPECT_EQ("x", bytes);
    EXPECT_THROW(random32(ContextHolder()), pav::crypto::random_error);
}

}  // namespace
