// The group updates of every kind on two whole phones (messaging core and groups service each, the
// picture cloud between them): Bob joins Alice's group "Team" and then shares, comments and
// re-captions a picture, adds, renames, completes and deletes an item of Alice's list "Shopping",
// comments on the list, and schedules and moves an event. Alice's Updates tab draws one sentence for
// each, naming Bob, the item, the list, the event and the group.
#include "DrawnTexts.h"
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationContext.h"
#include "pavui/contacts/RecentUpdatesPage.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include <functional>
#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

const std::string group = "tuqpim://group/1";

// What Alice reads for each of Bob's changes, in the order he makes them.
const QStringList st_sentences = {
    "Bob joined group Team.",
    "Bob added a picture in the group Team.",
    "Bob commented on a picture in the group Team.",
    "Bob changed the caption on a picture in group Team.",
    "Bob added Milk to the list Shopping in the group Team.",
    "Bob updated the item Oat milk in the list Shopping in the group Team.",
    "Bob completed the item Oat milk in the list Shopping in the group Team.",
    "Bob deleted Oat milk from the list Shopping in the group Team.",
    "Bob commented on the list Shopping in the group Team.",
    "Bob scheduled an event called Evening swim for group Team.",
    "Bob updated event Night swim for group Team.",
};

class GroupUpdateTextsStoryProcessTest : public test::GroupCloudPhonesTest {
protected:
    GroupUpdateTextsStoryProcessTest() : GroupCloudPhonesTest("0a0b0e91", "0b0b0e92", 941) {}
    ~GroupUpdateTextsStoryProcessTest() override {
        m_tab.reset();
        m_alice.reset();
    }

    // The rows' sentences as the tab's labels hold them, without markup.
    QStringList rowTexts() const {
        QStringList out;
        if (!m_tab || !m_tab->listView()) return out;
        for (wm::rillwork::VisualNode* node : m_tab->listView()->rows())
            if (auto* label = node->findChild<wm::rillwork::Label*>("name"))
                out << QString(label->text()).remove(QRegularExpression("<[^>]*>"));
        return out;
    }
    bool listed(const QString& sentence) const { return rowTexts().contains(sentence); }
    // B's request to his groups service; done when A's groups service told her UI of its update.
    void bobDoes(pav::testing::Script& script, std::string name, std::function<std::string()> make,
                 const std::string& updateType) {
        script.step(
            std::move(name), [this, make] { ASSERT_TRUE(groupsUi(b).request(make())); },
            [this, updateType] { return updated(updateType); });
    }
    bool updated(const std::string& updateType) {
        return groupsUi(a).replied({R"("listAdd":{"type":"groupUpdates")", R"("updateType":")" + updateType + "\""});
    }

    test::TemporaryHome m_home;
    const test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<pavui::AllServices> m_alice;
    pavui::SpActivityContext m_context = pavui::SpActivityContext::create();
    std::unique_ptr<pavui::RecentUpdatesPage> m_tab;
};

TEST_F(GroupUpdateTextsStoryProcessTest, AlicesUpdatesTabNamesBobTheItemTheListTheEventAndTheGroupForEveryKind) {
    test::useEnglishPages();
    std::string pictureUri;
    std::string listUri;
    std::string itemId;
    std::string eventUri;
    std::unique_ptr<UiClient> calendar = b.newClient(Service::Groups);
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    script.step(
        "Alice's UI opens the Updates tab",
        [&] {
            a.useZeld();
            m_alice = pavui::AllServices::create();
            // Both pipes now, while Alice's zeld is the one in use.
            m_alice->pavServices()->pavPipe();
            m_alice->pavServices()->tuqPipe();
            m_tab = std::make_unique<pavui::RecentUpdatesPage>(m_alice, m_context,
                                                               QSharedPointer<pavui::ProfileViewCallbacks>::create());
            m_tab->activate();
            ASSERT_NE(m_tab->listView(), nullptr);
        },
        afterUiEvents([&] { return !m_alice->pavServices()->recentUpdateManager()->isLoading(); }));
    teamWithMember(script, a, b, group, "Alice");
    sharePicture(script, b, "Sunset", {&a, &b}, pictureUri);
    commentPicture(script, b, pictureUri, "Lovely light", {&a, &b});
    bobDoes(
        script, "Bob re-captions the picture",
        [&] {
            return request("groupPictureCaptionChange", {{"pictureUri", pictureUri}, {"caption", "Dusk"}});
        },
        "PictureCaptionChange");
    startSharedList(script, a, "Shopping", listUri, {&a, &b});
    addListItem(script, b, listUri, "Milk", {&a, &b});
    script.step(
        "Bob's UI knows the item", [] {},
        [&] {
            itemId = groupsUi(b).capture(R"re("listAdd":\{"type":"groupListItem".*"itemId":"([^"]+)")re");
            return !itemId.empty();
        });
    bobDoes(
        script, "Bob renames the item",
        [&] {
            return request("groupListItemEdit",
                           {{"groupListUri", listUri}, {"itemId", itemId}, {"itemName", "Oat milk"}});
        },
        "ListItemChange");
    bobDoes(
        script, "Bob completes the item",
        [&] {
            return request("groupListItemEdit",
                           {{"groupListUri", listUri}, {"itemId", itemId}, {"status", "Completed"}});
        },
        "ListItemCompleted");
    bobDoes(
        script, "Bob deletes the item",
        [&] {
            return request("groupListItemDelete",
                           {{"groupListUri", listUri}, {"itemId", itemId}, {"removeDeletedItem", false}});
        },
        "ListItemDeleted");
    bobDoes(
        script, "Bob comments on the list",
        [&] {
            return request("groupListDiscuss", {{"groupListUri", listUri}, {"message", "Bring bags"}});
        },
        "ListCommentPost");
    shareAppointment(script, b, *calendar, "Evening swim", {&a, &b});
    script.step(
        "Bob's calendar moves the event and renames it",
        [&] {
            eventUri = appointmentUri(groupsUi(b).replies(), "Evening swim");
            ASSERT_FALSE(eventUri.empty());
            calendar->request(request("requestListChange",
                                      {{"type", "groupCalendarAppointment"},
                                       {"id", group},
                                       {"elements", Json::array({Json::object({{"uri", eventUri},
                                                                               {"subject", "Night swim"},
                                                                               {"location", "Hall"},
                                                                               {"start", 4102488000},
                                                                               {"end", 4102491600},
                                                                               {"timezone", "Europe/Helsinki"}})})}}));
        },
        [&] { return updated("CalendarEventChange"); });
    script.waitFor("Alice's tab lists a sentence for each change", afterUiEvents([&] {
                       for (const QString& sentence : st_sentences)
                           if (!listed(sentence)) return false;
                       return true;
                   }));
    const std::string stuck = script.run(m_loop, 300000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"; Alice's rows: " << rowTexts().join(" | ").toStdString() << "\n"
                      << logTails(m_phones);
    // What she reads on her screen, row by row.
    {
        test::DrawnScene screen(m_tab->navigationContext()->navigationPane());
        const QStringList drawn = screen.listTexts(m_tab->listView());
        for (const QString& sentence : st_sentences)
            EXPECT_TRUE(drawn.contains(sentence)) << sentence.toStdString() << " not among\n"
                                                  << drawn.join("\n").toStdString();
        EXPECT_FALSE(drawn.join("\n").contains("called Bob")) << "the event is named, not its author";
    }
    m_tab.reset();
    m_alice.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    calendar.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
