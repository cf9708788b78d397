// Contacts' names on two phones' cores with each phone's UI data layer: the name the server's list
// gives stays when the peer has no name of its own, and a peer listed on one side first gets the
// other's name once both list each other.
#include "ChatPhoneUi.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "pav/ContactManager.h"
#include "testing/phone/Json.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav::test {
namespace {

using pav::testing::phone::Service;

const QString st_first = "pavpim://user/id/1";

class ContactNamesProcessTest : public TwoCorePhonesTest {
protected:
    ~ContactNamesProcessTest() override {
        m_uiA.reset();
        m_uiB.reset();
        pav::testing::phone::stopPhones({&m_a, &m_b});
    }
    void start(pav::testing::Script& script) {
        pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
        pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
    }
    // The user of the phone gives a name in its profile.
    static void name(pav::testing::phone::CorePhone& phone, const std::string& displayName) {
        using pav::testing::phone::Json;
        ASSERT_TRUE(phone.request(pav::testing::phone::request(
            "requestListChange",
            {{"type", "global"},
             {"elements", Json::array({Json::object(
                              {{"name", "profile"}, {"value", Json::object({{"displayName", displayName}})}})})}})));
    }
    static QString nameOfFirst(const ChatPhoneUi& ui) { return ui.contacts->contact(st_first).name(); }

    std::unique_ptr<ChatPhoneUi> m_uiA;
    std::unique_ptr<ChatPhoneUi> m_uiB;
    ContactManager::CategoryList::Handle m_categoriesA;
    ContactManager::CategoryList::Handle m_categoriesB;
};

// Neither user named itself: each keeps the name the server's list gave the other, not its PIN.
TEST_F(ContactNamesProcessTest, TheListsNameStaysWhenThePeerHasNone) {
    pav::testing::Script script;
    start(script);
    script
        .step(
            "the server lists each as the other's contact, with names",
            [this] { ASSERT_TRUE(pav::testing::phone::addContactPair(m_server, m_a, "Al", m_b, "Bea")); },
            [this] { return m_a.saw("\"type\":\"contact\"") && m_b.saw("\"type\":\"contact\""); })
        .step(
            "each phone's UI; each core has the other's answer to its presence request",
            [this] {
                m_uiA = std::make_unique<ChatPhoneUi>(m_a);
                m_uiB = std::make_unique<ChatPhoneUi>(m_b);
            },
            afterUiEvents([this] {
                return m_uiA->loaded() && m_uiB->loaded() && m_a.logged("Received ORV_IM ChangeInfoBlob from") &&
                       m_b.logged("Received ORV_IM ChangeInfoBlob from");
            }))
        .step(
            "each UI asks its core for more: what the answer changed came before",
            [this] {
                m_categoriesA = m_uiA->contacts->categories();
                m_categoriesB = m_uiB->contacts->categories();
            },
            afterUiEvents([this] { return !m_categoriesA->isLoading() && !m_categoriesB->isLoading(); }))
        .step("the names are the list's", [this] {
            EXPECT_EQ(nameOfFirst(*m_uiA), "Bea");
            EXPECT_EQ(nameOfFirst(*m_uiB), "Al");
            m_categoriesA.reset();
            m_categoriesB.reset();
        });
    ASSERT_EQ(run(script), "");
}

// A lists B first; B drops A's presence request, as A is none of its contacts yet. Once B lists A,
// each phone shows the name the other gave itself.
TEST_F(ContactNamesProcessTest, APeerListedOnOneSideFirstGetsTheOthersNameOnceBothList) {
    pav::testing::Script script;
    start(script);
    script
        .step(
            "the users name themselves",
            [this] {
                name(m_a, "Alice");
                name(m_b, "Beatrice");
            },
            [this] { return m_a.saw("\"displayName\":\"Alice\"") && m_b.saw("\"displayName\":\"Beatrice\""); })
        .step(
            "A's list gains B; B drops A's presence request",
            [this] { ASSERT_TRUE(m_server.addContact(m_a, m_b, "b")); },
            [this] { return m_b.logged("Ignoring ServiceRequest from non-contact"); })
        .step(
            "B's list gains A",
            [this] {
                ASSERT_TRUE(m_server.addContact(m_b, m_a, "a"));
                m_uiA = std::make_unique<ChatPhoneUi>(m_a);
                m_uiB = std::make_unique<ChatPhoneUi>(m_b);
            },
            afterUiEvents([this] {
                return m_uiA->loaded() && m_uiB->loaded() && nameOfFirst(*m_uiA) == "Beatrice" &&
                       nameOfFirst(*m_uiB) == "Alice";
            }));
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav::test
