// The contacts that can be video-called: the platform's icon per PIN decides (types 0 and 2
// shown), state changes add and remove contacts in name order, and a state's PIN finds its
// contact in any letter case.
#include "ModelSupport.h"
#include "contacts/ContactTestSupport.h"

#include "iface/WritableMap.h"
#include "iface/tests/support.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/VideoChatManager.h"
#include "pavui/contacts/videoChatContacts.h"
#include "platform/rtcservice/QAvailability.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using iface::testing::SourceList;
using pavtest::names;
using pavtest::person;
using wm::rtcservice::AvailabilityIconData;
using wm::rtcservice::QAvailability;

QVariant stateVariant(const QString& pin, int state = 0) {
    return QVariant::fromValue(QAvailability::contactState(pin, state));
}

TEST(VideoChatStateTest, IconRuleAndHashByPinIgnoringCase) {
    AvailabilityIconData::reset();
    const struct {
        const char* pin;
        bool visible;
        int type;
        bool shown;
    } cases[] = {
        {"a0", true, 0, true},  {"a1", true, 1, false},  {"a2", true, 2, true},
        {"a3", true, 3, false}, {"b0", false, 0, false}, {"b2", false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pin);
        AvailabilityIconData::setIcon(c.pin, c.visible, c.type);
        EXPECT_EQ(allowsVideoChat(stateVariant(c.pin)), c.shown);
    }
    EXPECT_FALSE(allowsVideoChat(QVariant())) << "no icon scripted for the empty PIN";
    AvailabilityIconData::reset();

    const QVariant state = stateVariant("2a3b");
    const QVariant copy = state;
    VideoChatStateHash hash;
    EXPECT_EQ(hash(copy), hash(state));
    EXPECT_EQ(hash(stateVariant("2a3b")), hash(state)) << "by value, not by the address of the data";
    EXPECT_EQ(hash(stateVariant("2A3B")), hash(state));
    EXPECT_EQ(hash(state), ::hash_value(QString("2A3B")));
    EXPECT_EQ(videoChatStatePin(state), "2a3b");
    EXPECT_EQ(videoChatStatePin(QVariant(QStringLiteral("2a3b"))), QString()) << "another type: a default state";
    EXPECT_EQ(videoChatStatePin(QVariant()), QString());
}

class VideoChatContactViewsTest : public ::testing::Test {
protected:
    void SetUp() override { AvailabilityIconData::reset(); }
    void TearDown() override { AvailabilityIconData::reset(); }

    void build() {
        VideoChatContactFacts facts = videoChatContactFacts({}, m_manager);
        const iface::ObservableMap<QString, pav::Contact> byPin = m_byPin;
        facts.contactOfPin = [byPin](const QString& pin) { return byPin.get(pin.toLower()); };
        m_list = createVideoChatContactList(m_contacts, facts, m_search.key, m_search.algorithm);
        m_model = new pav::DataModelAdapter<pav::Contact>(m_list);
        m_view.reset(new pavtest::MirroredList(m_model));
    }
    void add(const pav::Contact& contact) {
        m_contacts->insertAt(m_contacts->size(), contact);
        if (!contact.pin().isEmpty()) m_byPin->set(contact.pin().toLower(), contact);
    }
    // The platform changes the icon and then the row of the PIN.
    void platformUpdate(const QString& pin, bool visible, int type, int state) {
        AvailabilityIconData::setIcon(pin, visible, type);
        wm::rtcservice::QAvailabilityDataModel& rows = *m_manager->availabilityModel();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.value(i).value<QAvailability::ContactState>().id != pin) continue;
            rows.replace(i, stateVariant(pin, state));
            m_manager->onItemUpdated({i});
            return;
        }
        ADD_FAILURE() << "no row for " << pin.toStdString();
    }

    QSharedPointer<VideoChatManager> m_manager{new VideoChatManager};
    SourceList<pav::Contact>::Handle m_contacts = SourceList<pav::Contact>::create();
    iface::WritableMap<QString, pav::Contact>::Handle m_byPin = iface::WritableMap<QString, pav::Contact>::create();
    pavtest::ContactSearch m_search;
    ContactList m_list;
    pav::DataModelAdapter<pav::Contact>* m_model = nullptr;
    std::unique_ptr<pavtest::MirroredList> m_view;
};

TEST_F(VideoChatContactViewsTest, IconsDecideAndStateChangesAddAndRemoveInNameOrder) {
    AvailabilityIconData::setIcon("2A3Bc", true, 2);
    AvailabilityIconData::setIcon("ffee01", true, 1);
    AvailabilityIconData::setIcon("C0FFEE", true, 0);
    add(person("u:bob", "bob", "ffee01"));
    add(person("u:carl", "Carl", "C0FFEE"));
    add(person("u:alice", "Alice", "2A3Bc"));
    add(person("u:dan", "Dan"));
    build();
    EXPECT_EQ(names(m_list), (QStringList{"Alice", "Carl"})) << "type 1 and no PIN hidden; any PIN case found";
    EXPECT_EQ(m_view->compare(), QString());

    platformUpdate("ffee01", true, 2, 1);
    EXPECT_EQ(names(m_list), (QStringList{"Alice", "bob", "Carl"}));
    EXPECT_EQ(m_view->compare(), QString());
    platformUpdate("2A3Bc", false, 2, 2);
    EXPECT_EQ(names(m_list), (QStringList{"bob", "Carl"}));
    EXPECT_EQ(m_view->compare(), QString());

    m_search.type("c");
    EXPECT_EQ(names(m_list), QStringList{"Carl"});
    m_search.type("");
    m_byPin->set("c0ffee", person("u:carl", "Abe", "C0FFEE"));
    EXPECT_EQ(names(m_list), (QStringList{"Abe", "bob"})) << "the PIN's contact changed";
    EXPECT_EQ(m_view->compare(), QString());
}

TEST_F(VideoChatContactViewsTest, TypeThreeLeavesAndTypeZeroComesBackOnTheSameList) {
    AvailabilityIconData::setIcon("C0FFEE", true, 0);
    add(person("u:carl", "Carl", "C0FFEE"));
    build();
    const ContactList before = m_list;
    EXPECT_EQ(names(m_list), QStringList{"Carl"});
    platformUpdate("C0FFEE", true, 3, 1);
    EXPECT_EQ(names(m_list), QStringList());
    platformUpdate("C0FFEE", true, 0, 2);
    EXPECT_EQ(names(m_list), QStringList{"Carl"});
    EXPECT_EQ(m_list, before);
    EXPECT_EQ(m_view->compare(), QString());
}

}  // namespace
}  // namespace pavui
