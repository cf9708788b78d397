// Test helper: the messaging core's UI object served by the test itself on a real zeld; the UI's
// services connect to it, the test writes the core's messages and reads the UI's requests back.
#ifndef PAV_LIBPAV_TESTS_LIVE_SCRIPTEDCOREPROCESSTEST_H
#define PAV_LIBPAV_TESTS_LIVE_SCRIPTEDCOREPROCESSTEST_H

#include "iface/tests/support.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/PPSManager.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <gtest/gtest.h>

#include <memory>

namespace pav::test {

class ScriptedCoreProcessTest : public ::testing::Test {
protected:
    ScriptedCoreProcessTest() {
        PPSManager::setRetrySpeedUp(10);
        m_service = std::make_unique<pav::testing::ScriptedService>(m_loop, "/pps/services/pavcore/pav");
        m_service->setRetryDelay(boost::posix_time::milliseconds(50));
    }
    ~ScriptedCoreProcessTest() override {
        m_services.reset();
        PPSManager::setRetrySpeedUp(1);
    }
    static void SetUpTestSuite() { pavui::LocaleManager::instance(); }

    // Whether the UI's services have connected.
    bool connected() const { return !m_service->m_clients.empty(); }
    // The core's message to the UI.
    void say(const QString& json) {
        ASSERT_TRUE(m_service->answer(
            m_service->m_clients.back(),
            {orv::pps::Attribute("msg", "pav"), orv::pps::Attribute("dat", "json", json.toStdString())}));
    }

    TemporaryHome m_home;
    AssetDir m_assets{"libpav/assets"};
    iface::testing::LogCapture m_log;
    orv::io::AsyncLoop m_loop;
    pav::testing::ZeldProcess m_zeld;
    std::unique_ptr<pav::testing::ScriptedService> m_service;
    QSharedPointer<pavui::AllServices> m_services;
};

}  // namespace pav::test

#endif
