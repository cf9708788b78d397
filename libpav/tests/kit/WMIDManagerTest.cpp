// The identity manager over the identity library's stand-in: no request before the application is
// full-screen, the token's secret among its pairs, the four properties by position, and failures.
#include "iface/tests/support.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/WMIDManager.h"
#include "platform/wmid/WmidScript.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace pavui {
namespace {

class WMIDManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        zel::wmid::reset();
        // A descriptor watcher that an earlier test left to deferred deletion would keep a reused
        // descriptor number from being watched again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void TearDown() override { zel::wmid::reset(); }

    void script(const char* outcomes) { ASSERT_TRUE(zel::wmid::parse(outcomes, zel::wmid::script())); }
    std::vector<std::string> requests() const {
        std::vector<std::string> kinds;
        for (const zel::wmid::Request& request : zel::wmid::script().requests)
            kinds.push_back(request.kind + " " + request.text);
        return kinds;
    }
    // The manager, made and shown full-screen.
    std::unique_ptr<WMIDManager> shown() {
        auto manager = std::make_unique<WMIDManager>(m_monitor, "group-7");
        m_monitor->onFullscreen();
        return manager;
    }

    QSharedPointer<ApplicationStateMonitor> m_monitor{new ApplicationStateMonitor};
};

const std::vector<std::string> st_bothRequests{
    "token urn:wmid:v1:pav", "properties urn:wmid:ecoid,urn:wmid:username,urn:wmid:firstname,urn:wmid:lastname"};

TEST_F(WMIDManagerTest, WithoutADescriptorTheConnectionFails) {
    script("cannot-start");
    WMIDManager manager(m_monitor, "group-7");
    EXPECT_EQ(manager.connectionState().get(), iface::ThreeStateFalse);
    m_monitor->onFullscreen();
    iface::testing::turnLoop();
    EXPECT_TRUE(requests().empty());
}

TEST_F(WMIDManagerTest, NothingIsAskedBeforeTheApplicationIsFullScreen) {
    script("token-secret:tok:sec;properties:eco,ann@example.com,Ann,Lee");
    WMIDManager manager(m_monitor, "group-7");
    iface::testing::turnLoop();
    EXPECT_EQ(manager.connectionState().get(), iface::ThreeStateUnknown);
    EXPECT_TRUE(requests().empty());

    m_monitor->onThumbnail();
    iface::testing::turnLoop();
    EXPECT_TRUE(requests().empty());

    m_monitor->onFullscreen();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager.lastName().get() == "Lee"; }, 5000));
    EXPECT_EQ(manager.connectionState().get(), iface::ThreeStateTrue);
    EXPECT_EQ(requests(), st_bothRequests);
    EXPECT_EQ(manager.token().get(), "tok");
    EXPECT_EQ(manager.ecoId().get(), "eco");
    EXPECT_EQ(manager.username().get(), "ann@example.com");
    EXPECT_EQ(manager.firstName().get(), "Ann");
    EXPECT_FALSE(manager.authenticationFailed().get());
}

TEST_F(WMIDManagerTest, TheSecretIsTheFirstValuedSecretPairAndNeverLogged) {
    // The stand-in answers a pair without value first, then "expiry", then two secrets.
    script("token-secret:tok-XYZ:sec-XYZ;properties:eco-XYZ,u,f,l");
    iface::testing::LogCapture log;
    auto manager = shown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->ecoId().get() == "eco-XYZ"; }, 5000));
    EXPECT_EQ(manager->tokenSecret().get(), "sec-XYZ");
    EXPECT_EQ(manager->token().get(), "tok-XYZ");
    EXPECT_FALSE(log.has("XYZ"));
    EXPECT_TRUE(log.has("asyncGetToken"));
}

TEST_F(WMIDManagerTest, ATokenWithoutSecretIsStillHandedOn) {
    script("token:tok");
    iface::testing::LogCapture log;
    auto manager = shown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->token().get() == "tok"; }, 5000));
    EXPECT_EQ(manager->tokenSecret().get(), "");
    EXPECT_TRUE(log.has("token secret was missing"));
}

TEST_F(WMIDManagerTest, AnAnswerOfThreePropertiesSetsNothing) {
    script("token:tok;properties:eco,user,first");
    auto manager = shown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->token().get() == "tok"; }, 5000));
    iface::testing::turnLoop();
    for (const WMIDManager::Text& value :
         {manager->ecoId(), manager->username(), manager->firstName(), manager->lastName()})
        EXPECT_EQ(value.get(), "");
    EXPECT_FALSE(manager->authenticationFailed().get());
}

TEST_F(WMIDManagerTest, AFailedPropertyRequestAfterATokenFailsTheAuthentication) {
    script("token-secret:tok:sec;failure:50157");
    auto manager = shown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager->authenticationFailed().get(); }, 5000));
    EXPECT_EQ(manager->token().get(), "tok");
    EXPECT_EQ(manager->connectionState().get(), iface::ThreeStateTrue);
}

}  // namespace
}  // namespace pavui
