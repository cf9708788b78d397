// The messages of the core's exception classes and the crypto, compressed-MIME and key negotiation
// errors it reports, and how they are caught.
#include "crypto/cmime/exceptions.h"
#include "crypto/exceptions.h"
#include "crypto/key_nego/exceptions.h"
#include "pavcore/core/core/exceptions.h"
#include "pavcore/core/data/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pav::test {
namespace {

struct Case {
    std::function<void()> raise;
    char const* what;
};

template <typename E, typename... Args>
std::function<void()> raising(Args... args) {
    return [=] { throw E(args...); };
}

TEST(CoreExceptionsTest, everyMessage) {
    Case const cases[] = {
        {raising<core::exception>(), "pav::core::exception"},
        {raising<core::init_error>(std::string("failed to read Package-Version from /m: gone")),
         "pav::core::init_error: failed to read Package-Version from /m: gone"},
        {raising<crypto::exception>(), "pav::crypto::exception"},
        {raising<crypto::pin_encryption_error>(std::string("short")), "pav::crypto::pin_encryption_error: short"},
        {raising<crypto::keystead_error>(std::string("k"), -7), "pav::crypto::keystead_error: k; error=-7"},
        {raising<crypto::random_error>(std::string("r"), 12), "pav::crypto::random_error: r; error=12"},
        {raising<crypto::random_error>(std::string("r"), -2147483647 - 1),
         "pav::crypto::random_error: r; error=-2147483648"},
        {raising<data::exception>(), "pav::data::exception"},
        {raising<data::not_found>(std::string("no user")), "pav::data::not_found: no user"},
        {raising<data::invalid_remote_channel>(std::string("c 1")), "pav::data::invalid_remote_channel: \"c 1\""},
        {raising<data::invalid_sequence>(std::string()), "pav::data::invalid_sequence: \"\""},
        {raising<data::invalid_external_id>(std::string("a/b")), "pav::data::invalid_external_id: \"a/b\""},
        {raising<data::invalid_uri>(std::string("pav://x"), std::string()), "pav::data::invalid_uri: 'pav://x': "},
        {raising<data::invalid_uri>(std::string("u"), std::string("bad host")),
         "pav::data::invalid_uri: 'u': bad host"},
        {raising<cmime::exception>(), "pav::cmime::exception"},
        {raising<cmime::invalid_message>(std::string("no boundary")), "pav::cmime::invalid_message: no boundary"},
        {raising<key_nego::exception>(), "pav::key_nego::exception"},
        {raising<key_nego::invalid_message>(std::string("crc")), "pav::key_nego::invalid_message: crc"},
        {raising<key_nego::public_key_expired>(1u, 4294967295u, 7u),
         "pav::key_nego::public_key_expired: timestamp=1 expiry=4294967295 now=7"},
    };
    for (auto const& c : cases) {
        // One runtime_error base, however many paths lead to it.
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown for " << c.what;
        } catch (std::runtime_error const& e) {
            EXPECT_STREQ(c.what, e.what());
        }
    }
}

TEST(CoreExceptionsTest, notFoundIsCaughtAsADatabaseErrorAndAsAStoreError) {
    try {
        throw data::not_found("x");
    } catch (orv::db::db_error const& e) {
        EXPECT_NE(nullptr, dynamic_cast<data::not_found const*>(&e));
    }
    EXPECT_THROW(throw data::not_found("x"), data::exception);
    EXPECT_THROW(throw core::init_error("x"), core::exception);
    try {
        throw crypto::keystead_error("k", -3);
    } catch (crypto::keystead_error const& e) {
        EXPECT_EQ(-3, static_cast<std::int32_t>(e.code()));
    }
}

}  // namespace
}  // namespace pav::test
