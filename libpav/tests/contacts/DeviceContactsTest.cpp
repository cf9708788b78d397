// The device address book look-ups and its contact picker, on the address book seeded from the
// fixture (Alice: PIN and e-mail; Bob: PIN; Carol: account 13; Dan: e-mail only).
#include "iface/tests/support.h"
#include "pavui/PimContactPickerSheet.h"
#include "pavui/deviceContacts.h"
#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/pickers/ContactPicker.h"
#include "platform/system/InvokeManager.h"
#include "testing/TestPaths.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

namespace pavui {
namespace {

using namespace wm::pim::contacts;
using wm::rillwork::pickers::ContactPicker;

struct Picked {
    int type;
    QString value, name, photo;
    bool operator==(const Picked& o) const {
        return type == o.type && value == o.value && name == o.name && photo == o.photo;
    }
};

std::ostream& operator<<(std::ostream& out, const Picked& p) {
    return out << p.type << ' ' << p.value.toStdString() << ' ' << p.name.toStdString() << ' ' << p.photo.toStdString();
}

class DeviceContactsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ContactService::loadFixture(QString::fromStdString(pav::testing::sourceDir()) +
                                                "/platform/pim/testing/deviceContacts.json"));
        wm::system::InvokeManager::reset();
    }
    void TearDown() override {
        ContactPicker::setNextContact(-1);
        wm::system::InvokeManager::reset();
        iface::testing::turnLoop();
    }
    static Contact byId(int id) { return ContactService().contactDetails(id); }
    static int add(const QString& name, const QList<ContactAttribute>& attributes, const QString& photo = {}) {
        Contact c;
        c.setDisplayName(name);
        c.setSmallPhotoFilepath(photo);
        for (const ContactAttribute& a : attributes) c.addAttribute(a);
        return ContactService::addContact(c);
    }
};

TEST_F(DeviceContactsTest, PinsAccountsAndTheContactOfAPin) {
    EXPECT_EQ(pinOfDeviceContact(byId(1)), "2100000A");
    EXPECT_EQ(pinOfDeviceContact(byId(4)), QString());
    const int other = add("Eve", {ContactAttribute(AttributeKind::InstantMessaging, 0, "eve-im"),
                                  ContactAttribute(AttributeKind::InstantMessaging, AttributeSubKind::Pin, "2E")});
    EXPECT_EQ(pinOfDeviceContact(byId(other)), "2E") << "the PIN, not the first instant-messaging value";
    EXPECT_TRUE(hasExcludedSourceAccount(byId(3)));
    EXPECT_FALSE(hasExcludedSourceAccount(byId(1)));

    EXPECT_EQ(findDeviceContactByPin("2100000b").id(), 2);
    EXPECT_EQ(findDeviceContactByPin("2100000A").id(), 1);
    EXPECT_FALSE(findDeviceContactByPin("2100000").isValid()) << "a part of PINs is no PIN";
    EXPECT_FALSE(findDeviceContactByPin("alice").isValid()) << "a name is no PIN";
    EXPECT_FALSE(findDeviceContactByPin(QString()).isValid());
}

TEST_F(DeviceContactsTest, TheCardViewerGetsTheContactsIdOrTheEmptyContactsId) {
    openContactCard("2100000b");
    openContactCard("29999999");
    const QList<wm::system::InvokeRequest> sent = wm::system::InvokeManager::invocations();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].mimeType(), "application/contact");
    EXPECT_EQ(sent[0].target(), "sys.pim.contacts.card.viewer");
    EXPECT_EQ(sent[0].action(), "wm.action.VIEW");
    EXPECT_EQ(sent[0].data(), "2");
    EXPECT_EQ(sent[1].data(), "0");
    iface::testing::turnLoop();  // the replies finish and go
}

TEST_F(DeviceContactsTest, ThePickerReportsThePinElseTheFirstEmail) {
    const int twoMails = add("Gil",
                             {ContactAttribute(AttributeKind::Email, 0, "gil@one.example"),
                              ContactAttribute(AttributeKind::Email, 0, "gil@two.example")},
                             "/photos/gil.png");
    const int phoneOnly = add("Hal", {ContactAttribute(AttributeKind::Phone, 0, "+1 555 0199")});
    PimContactPickerSheet sheet;
    QList<Picked> picked;
    QObject::connect(&sheet, &PimContactPickerSheet::contactSelected,
                     [&picked](int type, const QString& value, const QString& name, const QString& photo) {
                         picked << Picked{type, value, name, photo};
                     });
    const auto pick = [&](int id) {
        const int before = picked.size();
        ContactPicker::setNextContact(id);
        sheet.open();
        return QTest::qWaitFor([&] { return picked.size() > before; }, 5000);
    };
    ASSERT_TRUE(pick(1));
    EXPECT_EQ(sheet.picker()->kindFilters(), (QSet<int>{4, 18}));
    EXPECT_EQ(sheet.picker()->subKindFilters(), (QSet<QPair<int, int>>{qMakePair(18, 51)}));
    ASSERT_TRUE(pick(twoMails));
    // A contact with neither PIN nor e-mail address is not offered: choosing him is refused.
    EXPECT_FALSE(sheet.picker()->offers(phoneOnly));
    ContactPicker::setNextContact(phoneOnly);
    sheet.open();
    iface::testing::turnLoop();
    ASSERT_TRUE(pick(4));
    // A cancel reports nothing; the picker stays usable.
    sheet.open();
    iface::testing::turnLoop();
    ASSERT_TRUE(pick(2));
    iface::testing::turnLoop();
    EXPECT_EQ(picked, (QList<Picked>{{0, "2100000A", "Alice Archer", ""},
                                     {3, "gil@one.example", "Gil", "/photos/gil.png"},
                                     {3, "dan@example.net", "Dan Diaz", ""},
                                     {0, "2100000B", "Bob Baker", ""}}))
        << "one report per choice, however often it was opened";
}

}  // namespace
}  // namespace pavui
