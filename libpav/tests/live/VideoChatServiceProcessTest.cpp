// The video chat manager against a real zeld: the test plays the application configuration
// ("/pps/system/appconfig/sys.pav") and the video service on its control object, reading each
// request and answering under the object's name.
#include "QtSteps.h"
#include "iface/ObservableMonitor.h"
#include "pavui/VideoChatManager.h"
#include "platform/rtcservice/QAvailability.h"
#include "platform/wm/PpsObject.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/detail/Loop.h"
#include "testing/LoopRunner.h"
#include "testing/Wakeups.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using wm::rtcservice::QVChatStatus;

const char* const st_config = "/pps/system/appconfig/sys.pav";

class VideoChatServiceProcessTest : public ::testing::Test {
protected:
    void TearDown() override { QVChatStatus::setVChatPolicy(QVChatStatus::VChatAllowed); }

    void publishConfig(bool disabled) {
        if (!m_config) {
            m_config = std::make_unique<wm::PpsObject>(st_config);
            ASSERT_TRUE(m_config->open(wm::PpsOpenMode::Publish)) << m_config->errorString().toStdString();
        }
        ASSERT_TRUE(m_config->write(wm::PpsObject::encode({{"disable_videochat", disabled}})));
    }
    // The service's side of the control object: each request the manager writes, in order.
    void playService() {
        m_service = std::make_unique<wm::PpsObject>("/pps/services/videochat/settings/control?delta");
        ASSERT_TRUE(m_service->open(wm::PpsOpenMode::PublishAndSubscribe));
        QObject::connect(m_service.get(), &wm::PpsObject::readyRead, [this] {
            const QVariantMap request = wm::PpsObject::decode(m_service->read());
            if (!request.contains("msg")) return;
            QString seen = request.value("msg").toString();
            const QVariantMap dat = request.value("dat").toMap();
            if (dat.contains("value")) seen += dat.value("value").toBool() ? ":true" : ":false";
            m_requests << seen;
        });
    }
    void answer(const char* msg, const QVariant& result) {
        m_service->write(wm::PpsObject::encode({{"msg", msg}, {"dat", QVariantMap{{"result", result}}}}));
    }
    std::string run(pav::testing::Script& script) { return script.run(m_loop, 60000); }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::unique_ptr<wm::PpsObject> m_config;
    std::unique_ptr<wm::PpsObject> m_service;
    QStringList m_requests;
    std::unique_ptr<VideoChatManager> m_manager;
};

TEST_F(VideoChatServiceProcessTest, WithoutTheConfigurationNothingIsAskedAndTheDefaultsStay) {
    playService();
    m_manager = std::make_unique<VideoChatManager>();
    pav::testing::Script script;
    script.pause(300).step("nothing was asked", afterUiEvents([&] { return m_requests.isEmpty(); }));
    EXPECT_EQ(run(script), "");
    EXPECT_TRUE(m_manager->videoChatEnabled().get());
    EXPECT_EQ(m_manager->mobileCallsSetting().get(), VideoChatManager::Pending);
}

TEST_F(VideoChatServiceProcessTest, TheSettingsFollowTheServicesAnswers) {
    playService();
    pav::testing::Script script;
    script
        .step(
            "the feature is on: the manager asks for the three settings",
            [&] {
                publishConfig(false);
                m_manager = std::make_unique<VideoChatManager>();
            },
            afterUiEvents([&] {
                return m_requests == QStringList{"isDndEnabled", "getMobileCallsEnabled", "getVideoEnabled"};
            }))
        .step(
            "-1 makes mobile calls unavailable", [&] { answer("getMobileCallsEnabled", -1); },
            afterUiEvents([&] { return m_manager->mobileCallsSetting().get() == VideoChatManager::Unavailable; }))
        .step(
            "0 disabled", [&] { answer("getMobileCallsEnabled", 0); },
            afterUiEvents([&] { return m_manager->mobileCallsSetting().get() == VideoChatManager::Disabled; }))
        .step(
            "1 enabled", [&] { answer("getMobileCallsEnabled", 1); },
            afterUiEvents([&] { return m_manager->mobileCallsSetting().get() == VideoChatManager::Enabled; }))
        .step(
            "7 changes nothing; the video answer after it is read",
            [&] {
                answer("getMobileCallsEnabled", 7);
                answer("getVideoEnabled", false);
            },
            afterUiEvents([&] { return !m_manager->videoEnabled().get(); }))
        .step(
            "dnd on", [&] { answer("isDndEnabled", true); }, afterUiEvents([&] { return !m_manager->dndOff().get(); }))
        .step(
            "setting mobile calls writes the set, then the query",
            [&] {
                m_requests.clear();
                m_manager->setMobileCallsEnabled(false);
                m_manager->setVideoEnabled(true);
                m_manager->setDndEnabled(false);
            },
            afterUiEvents([&] {
                return m_requests == QStringList{"setMobileCallsEnabled:false", "getMobileCallsEnabled",
                                                 "setVideoEnabled:true",        "getVideoEnabled",
                                                 "setDndEnabled:false",         "isDndEnabled"};
            }));
    EXPECT_EQ(run(script), "");
    EXPECT_EQ(m_manager->mobileCallsSetting().get(), VideoChatManager::Enabled) << "only a reply changes it";
    EXPECT_FALSE(m_manager->videoEnabled().get());
}

TEST_F(VideoChatServiceProcessTest, TheConfigurationSwitchBeatsThePolicy) {
    playService();
    pav::testing::Script script;
    script
        .step(
            "the configuration disables video chat: nothing is asked",
            [&] {
                publishConfig(true);
                m_manager = std::make_unique<VideoChatManager>();
            },
            afterUiEvents([&] { return !m_manager->videoChatEnabled().get(); }))
        .step(
            "a policy change leaves it off", [&] { QVChatStatus::setVChatPolicy(QVChatStatus::VChatNotAllowed); },
            afterUiEvents([&] { return true; }))
        .step(
            "", [&] { QVChatStatus::setVChatPolicy(QVChatStatus::VChatAllowed); },
            afterUiEvents([&] { return !m_manager->videoChatEnabled().get() && m_requests.isEmpty(); }))
        .step(
            "enabled again, the policy decides", [&] { publishConfig(false); },
            afterUiEvents([&] { return m_manager->videoChatEnabled().get() && m_requests.size() == 3; }))
        .step(
            "a policy that forbids", [&] { QVChatStatus::setVChatPolicy(QVChatStatus::VChatNotAllowed); },
            afterUiEvents([&] { return !m_manager->videoChatEnabled().get(); }))
        .step(
            "and one that allows", [&] { QVChatStatus::setVChatPolicy(QVChatStatus::VChatAllowed); },
            afterUiEvents([&] { return m_manager->videoChatEnabled().get(); }));
    EXPECT_EQ(run(script), "");
}

TEST_F(VideoChatServiceProcessTest, OnceEnabledThePlatformsRowUpdatesReachTheHolders) {
    VideoChatManager::Availability::Handle pin;
    QSharedPointer<iface::ObservableMonitor> reader;
    QList<int> states;
    std::unique_ptr<pav::testing::QuietWatch> quiet;
    // A read of the enabled feature asks the service for its three settings: seeing them tells that
    // the manager read it, and so follows the rows, before the platform updates one.
    playService();
    pav::testing::Script script;
    script
        .step(
            "the feature is read twice while a contact's row is held",
            [&] {
                publishConfig(false);
                m_manager = std::make_unique<VideoChatManager>();
                pin = m_manager->availability("2100000a");
                reader = iface::ObservableMonitor::createShared(
                    [&] { states << pin.get().value<wm::rtcservice::QAvailability::ContactState>().state; }, QString(),
                    true);
                publishConfig(false);
            },
            afterUiEvents([&] { return states == QList<int>{0} && m_requests.size() >= 3; }))
        .step(
            "while the row is held, zeld and the test's loop have a quiet second",
            [&] {
                quiet = std::make_unique<pav::testing::QuietWatch>(std::vector<pid_t>{m_zeld.pid()},
                                                                   [&] { return m_loop.loop().turns(); });
            },
            [&] { return quiet->quietSecond(); })
        .step(
            "the platform updates the row",
            [&] {
                m_manager->availabilityModel()->replace(
                    0, QVariant::fromValue(wm::rtcservice::QAvailability::contactState("2100000a", 2)));
            },
            afterUiEvents([&] {
                return states == (QList<int>{0, 2});
            }));
    EXPECT_EQ(run(script), "") << (quiet ? quiet->figures() : std::string());
}

}  // namespace
}  // namespace pavui
