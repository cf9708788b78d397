// The UI request service over a real store and profile; what it sends is kept as "client|text".
#ifndef PAV_CORE_TESTS_UIFIXTURE_H
#define PAV_CORE_TESTS_UIFIXTURE_H

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"

#include <memory>
#include <string>
#include <vector>

namespace pav::test {

class UiFixture : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), "PAV_P2P", "", "java-1", 0, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
        m_ui = std::make_unique<core::UiVazozizur>(
            database(), *m_profile,
            [this](std::string const& text, std::string const& clientId) { m_sent.push_back(clientId + "|" + text); });
    }
    void TearDown() override {
        m_ui.reset();
        m_profile.reset();
    }

    std::unique_ptr<data::Profile> m_profile;
    std::unique_ptr<core::UiVazozizur> m_ui;
    std::vector<std::string> m_sent;
    zel::slog::SlogCapture m_log;
};

}  // namespace pav::test

#endif
