// Test helper: three phones' messaging cores (A, B and the third, C), each later with the UI's chat
// services; each phone's first contact is user 1 and its second user 2, named as the server's lists
// name them (the phones' users give no names of their own).
#ifndef PAV_LIBPAV_TESTS_LIVE_THREECHATPHONESTEST_H
#define PAV_LIBPAV_TESTS_LIVE_THREECHATPHONESTEST_H

#include "ChatPhoneUi.h"
#include "TwoCorePhonesTest.h"
#include "libpav/tests/AssetDir.h"
#include "pav/ContactManager.h"
#include "pavui/LocaleManager.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

namespace pav::test {

class ThreeChatPhonesTest : public TwoCorePhonesTest {
protected:
    static inline const QString pinA = "0a0b0c01";
    static inline const QString pinB = "0b0b0c02";
    static inline const QString pinC = "0c0b0c03";
    static inline const QString first = "pavpim://user/id/1";
    static inline const QString second = "pavpim://user/id/2";

    // The third phone on its own port.
    explicit ThreeChatPhonesTest(int portOfC) {
        m_timeoutMs = 150000;
        m_server.add(m_c, portOfC);
    }
    ~ThreeChatPhonesTest() override { stopUisAndPhones(); }
    static void SetUpTestSuite() { pavui::LocaleManager::instance(); }

    void stopUisAndPhones() {
        m_uis.clear();
        pav::testing::phone::stopPhones({&m_a, &m_b, &m_c});
    }
    // Whether a phone's UI names its contact so.
    bool named(int phone, const QString& uri, const QString& name) const {
        return m_uis.at(phone)->contacts->contact(uri).name() == name;
    }

    AssetDir m_assets{"libpav/assets"};
    pav::testing::phone::CorePhone m_c{pinC.toStdString()};
    std::vector<std::unique_ptr<ChatPhoneUi>> m_uis;
};

}  // namespace pav::test

#endif
