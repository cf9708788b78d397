// A store with the phone's profile loaded, for the clients that read the profile.
#ifndef PAV_TESTS_PROFILEFIXTURE_H
#define PAV_TESTS_PROFILEFIXTURE_H

#include "pavcore/core/data/Profile.h"
#include "pavcore/core/tests/StoreFixture.h"

#include <memory>

namespace pav::test {

class ProfileFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), "guid", "", "java-1", 1, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
    }

    std::unique_ptr<data::Profile> m_profile;
};

}  // namespace pav::test

#endif
