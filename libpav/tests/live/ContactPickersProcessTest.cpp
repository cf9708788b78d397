// The contact pickers on a whole phone (its messaging core, the test server): A's open pickers list
// the core's contacts sorted by name ignoring case, take a contact the server's next list version
// adds and lose one A removes, without being opened again.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ContactManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerSingleSheet.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

QStringList shownNames(wm::rillwork::ListView* list) {
    QStringList names;
    wm::rillwork::DataModel* model = list ? list->dataModel() : nullptr;
    for (int i = 0; model && i < model->childCount({}); ++i) names << model->data({i}).value<Contact>().name();
    return names;
}

bool sortedIgnoringCase(const QStringList& names) {
    for (int i = 1; i < names.size(); ++i)
        if (names[i - 1].compare(names[i], Qt::CaseInsensitive) > 0) return false;
    return true;
}

class ContactPickersProcessTest : public test::GroupPhonesTest {
protected:
    ContactPickersProcessTest() : GroupPhonesTest("0a0b0cb1", "0b0b0cb2", 171), c(options("0c0b0cb3", "carol")) {
        m_server.add(c, 193);
    }

    test::TemporaryHome m_home;
    const test::AssetDir m_assets{"libpav/assets"};
    Phone c;
    const std::vector<Phone*> m_all{&a, &b, &c};
};

TEST_F(ContactPickersProcessTest, OpenPickersFollowTheCoresContacts) {
    QSharedPointer<pavui::AllServices> services;
    pavui::ContactPickerMultiplePage* multiple = nullptr;
    std::unique_ptr<wm::rillwork::Page> multiplePage;
    std::unique_ptr<wm::rillwork::Page> singlePage;
    wm::rillwork::ListView* single = nullptr;
    QString bob;
    pav::testing::Script script;
    startPhones(script, m_server, m_all, {Service::Core});
    setUpPhones(script, m_server, m_all);
    script
        .step(
            "A's UI opens both pickers and the server lists B for A",
            [&] {
                a.useZeld();
                services = pavui::AllServices::create();
                multiple = new pavui::ContactPickerMultiplePage(services, false);
                multiplePage.reset(multiple->page());
                multiple->setup(services->pavServices()->contactManager()->contacts(), {});
                auto* picker = new pavui::ContactPickerSingleSheet(services);
                singlePage.reset(picker->page());
                single = singlePage->findChild<wm::rillwork::ListView*>("contactPickerListView");
                ASSERT_TRUE(m_server.addContact(a, b, b.name()));
            },
            afterUiEvents(
                [&] { return shownNames(multiple->listView()).size() == 1 && shownNames(single).size() == 1; }))
        .step(
            "the next version adds C",
            [&] {
                bob = services->pavServices()->contactManager()->contacts().at(0).uri();
                ASSERT_TRUE(m_server.addContact(a, c, c.name()));
            },
            afterUiEvents(
                [&] { return shownNames(multiple->listView()).size() == 2 && shownNames(single).size() == 2; }))
        .step(
            "both pickers list the two sorted by name ignoring case; A removes B",
            [&] {
                const QStringList names = shownNames(multiple->listView());
                EXPECT_TRUE(sortedIgnoringCase(names)) << names.join(',').toStdString();
                EXPECT_EQ(shownNames(single), names);
                EXPECT_TRUE(names.contains("carol", Qt::CaseInsensitive)) << names.join(',').toStdString();
                services->pavServices()->contactManager()->removeContact(bob, false);
            },
            afterUiEvents(
                [&] { return shownNames(multiple->listView()).size() == 1 && shownNames(single).size() == 1; }))
        .step("the one left is C", [&] {
            EXPECT_EQ(shownNames(multiple->listView()), shownNames(single));
            EXPECT_EQ(multiple->listView()->dataModel()->data({0}).value<Contact>().pin().toUpper(),
                      QString::fromStdString(c.pin()).toUpper());
        });
    const std::string stuck = script.run(m_loop, 90000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_all) << m_log.lines.join('\n').toStdString();
    multiplePage.reset();
    singlePage.reset();
    services.reset();
    stopPhones(m_all);
}

}  // namespace
}  // namespace pav
