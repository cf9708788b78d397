#include "runtime/random/generator.h"
#include "runtime/random/secureBytes.h"

#include "platform/slog/SlogCapture.h"

#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

TEST(RandomTest, GeneratorIsOneProcessWideInstance) {
    std::mt19937& a = orv::random::generator();
    std::mt19937& b = orv::random::generator();
    EXPECT_EQ(&a, &b);
    // Seeded from the device, not left at the default seed (whose first draw is 3499211612).
    std::mt19937 copy = a;
    EXPECT_NE(std::mt19937(), copy);
}

TEST(RandomTest, SeedComesFromSource) {
    EXPECT_EQ(1234u, orv::random::detail::seed([] { return 1234u; }));
    // The standard initialisation: the 10000th draw of a default-seeded generator.
    std::mt19937 g(orv::random::detail::seed([] { return 5489u; }));
    g.discard(9999);
    EXPECT_EQ(4123659995u, g());
}

TEST(RandomTest, FailingSourceFallsBackToTimeWithWarning) {
    zel::slog::SlogCapture capture;
    std::uint32_t before = static_cast<std::uint32_t>(std::time(nullptr));
    std::uint32_t seed = orv::random::detail::seed([]() -> std::uint32_t { throw std::runtime_error("no device"); });
    std::uint32_t after = static_cast<std::uint32_t>(std::time(nullptr));
    EXPECT_LE(before, seed);
    EXPECT_GE(after, seed);
    auto records = capture.records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(3, records[0].severity);
    EXPECT_EQ("orv::random: Unable to generate seed from /dev/urandom: no device", records[0].text);
}

TEST(RandomTest, SecureBytesFillBuffers) {
    std::string a = orv::random::secureBytes(64);
    std::string b = orv::random::secureBytes(64);
    EXPECT_EQ(64u, a.size());
    EXPECT_NE(a, b);
    EXPECT_NE(std::string(64, '\0'), a);
    EXPECT_EQ("", orv::random::secureBytes(0));
}
