// A group's pages as Alice reads them on two whole phones (messaging core and groups service each,
// the picture cloud between them): Bob joins her group "Team"; she starts the list "Picnic" with
// three items and Bob comments on it; Bob shares a picture and comments on it; Bob's calendar adds an
// evening swim in the hall. Each of her pages draws what its label says: the list's name and how many items it
// holds, the items, the list's comment and its author, the album's comment count, the picture's
// caption, comment and commenter, the event's name and place, the members and their number; and
// the group's banner heads the lists, pictures and events pages.
#include "DrawnTexts.h"
#include "GroupListsUi.h"
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/groups/GroupAlbumPicturesPane.h"
#include "pavui/groups/GroupEventListPane.h"
#include "pavui/groups/GroupListItemsPage.h"
#include "pavui/groups/GroupListsPage.h"
#include "pavui/groups/GroupProfilePane.h"
#include "pavui/groups/PictureCommentPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <functional>
#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;
using test::childNamed;

const QString group = "tuqpim://group/1";

// Alice's pages, each pushed on her navigation pane over the one before, as her taps push them.
struct PagesPhone : test::GroupPagesPhone {
    void start(Phone& phone) {
        GroupPagesPhone::start(phone, group);
        lists = services->groupManager()->groupListsManager()->groupLists(group);
        events = services->groupManager()->groupEventsManager()->events(group);
        pictures = services->groupManager()->groupPicturesManager()->pictures(group);
    }
    bool ready() const { return membersReady() && !lists->live().isLoading(); }
    pavui::PageContext context() const { return pavui::PageContext{navigation, activity, services}; }
    pavui::ProfileBannerForGroup* banner(pavui::SpNavigationContext nav, const QString& uri) const {
        return new pavui::ProfileBannerForGroup(services, uri, nav, activity, {});
    }
    // The pages' banner maker, as the lobby hands it on.
    std::function<pavui::ProfileBannerForGroup*(pavui::SpNavigationContext, QString)> bannerFactory() {
        return [this](pavui::SpNavigationContext nav, QString uri) { return banner(nav, uri); };
    }
    template <class Page>
    Page* push(Page* page) {
        navigation->push(page, true);
        return page;
    }
    wm::rillwork::Page* top() const { return pane->top(); }
    // A new stack for the next page, with a page under it as the lobby is under a tile's page (a
    // page pushed on an empty stack ends no push); the pages before go with theirs.
    void freshPane() {
        navigation.reset();
        pane = std::make_unique<wm::rillwork::NavigationPane>();
        navigation.reset(new pavui::NavigationContext(pane.get()));
        pane->insert(0, new wm::rillwork::Page);
    }
    // What the top page draws; its list's texts row by row when it has one of that name.
    QStringList drawn(const char* list = nullptr) {
        test::DrawnScene screen(pane.get());
        auto* view = list ? childNamed<wm::rillwork::ListView>(top(), list) : nullptr;
        QStringList texts = view ? screen.listTexts(view) : screen.texts();
        for (const QString& fault : screen.faults()) texts << "FAULT " + fault;
        return texts;
    }
    // The group's banner is drawn above the page's list.
    bool bannerHeads(const char* list) {
        test::DrawnScene screen(pane.get());
        screen.texts();
        auto* banner = top() ? top()->findChild<pavui::ProfileBannerForGroup*>() : nullptr;
        auto* view = childNamed<wm::rillwork::ListView>(top(), list);
        const QRect above = banner ? screen.renderer().rectOf(banner) : QRect();
        const QRect below = view ? screen.renderer().rectOf(view) : QRect();
        return !above.isNull() && !below.isNull() && above.bottom() <= below.top();
    }
    void reset() {
        lists.reset();
        events.reset();
        pictures.reset();
        GroupPagesPhone::reset();
    }

    GroupListsManager::ListView::Handle lists;
    GroupEventsManager::EventList::Handle events;
    GroupPicturesManager::PictureView::Handle pictures;
};

class GroupPagesStoryProcessTest : public test::GroupCloudPhonesTest {
protected:
    GroupPagesStoryProcessTest() : GroupCloudPhonesTest("0a0b0e81", "0b0b0e82", 951) {}

    const test::AssetDir m_assets{"libpav/assets"};
};

// Every expected text is among what was drawn, and the renderer found no fault.
bool shows(const QStringList& drawn, const QStringList& expected) {
    for (const QString& text : drawn)
        if (text.startsWith("FAULT ")) return false;
    for (const QString& text : expected)
        if (!drawn.contains(text)) return false;
    return true;
}

TEST_F(GroupPagesStoryProcessTest, EachGroupPageDrawsWhatItsLabelsSayWithTheBannerOnTop) {
    test::useEnglishPages();
    PagesPhone ui;
    std::string listUri;
    std::string pictureUri;
    std::unique_ptr<UiClient> calendar = b.newClient(Service::Groups);
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    startSharedList(script, a, "Picnic", listUri, {&a, &b});
    for (const char* item : {"Bread", "Cheese", "Lemonade"}) addListItem(script, a, listUri, item, {&a, &b});
    script.step(
        "Bob comments on the list",
        [&] {
            ASSERT_TRUE(groupsUi(b).request(
                request("groupListDiscuss", {{"groupListUri", listUri}, {"message", "Bring a blanket"}})));
        },
        [&] { return everyoneListed({&a}, "groupListComment", "message", "Bring a blanket"); });
    sharePicture(script, b, "The lake from the jetty", {&a, &b}, pictureUri);
    commentPicture(script, b, pictureUri, "The water was perfect", {&a, &b});
    shareAppointment(script, b, *calendar, "Evening swim", {&a, &b});
    script
        .step(
            "Alice's UI starts on her phone", [&] { ui.start(a); },
            afterUiEvents([&] { return ui.ready() && ui.lists->size() == 1 && ui.events->size() == 1; }))
        .step(
            "her lists page: the list's name and how many items it holds, under the banner",
            [&] {
                ui.push(new pavui::GroupListsPage(
                    ui.context(), group,
                    [&ui](pavui::SpNavigationContext nav, QString uri) { return ui.banner(nav, uri); }));
            },
            afterUiEvents([&] {
                return shows(ui.drawn("listsList"), {"Picnic", "3 items", "Team"}) && ui.bannerHeads("listsList");
            }));
    script
        .step(
            "the list's page: its items",
            [&] { childNamed<wm::rillwork::ListView>(ui.top(), "listsList")->trigger({0}); }, afterUiEvents([&] {
                return ui.top() && ui.top()->objectName() == "groupListItemsPage" &&
                       shows(ui.drawn("itemsList"), {"Bread", "Cheese", "Lemonade"});
            }))
        .step(
            "the list's comments: Bob's, with his name",
            [&] { childNamed<wm::rillwork::AbstractActionItem>(ui.top(), "commentsAction")->trigger(); },
            afterUiEvents([&] {
                return ui.top() && ui.top()->objectName() == "groupListCommentsPage" &&
                       shows(ui.drawn(), {"Bring a blanket", "Bob"});
            }))
        .step(
            "her album: the picture counts its one comment, under the banner",
            [&] {
                ui.freshPane();
                auto callbacks = QSharedPointer<pavui::GroupAlbumPicturesPaneCallbacks>::create();
                callbacks->createGroupBanner = ui.bannerFactory();
                callbacks->openPictureComments = [&ui](pavui::SpNavigationContext nav,
                                                       pavui::PictureCommentPageParams params) {
                    nav->push(new pavui::PictureCommentPage(pavui::PageContext{nav, ui.activity, ui.services}, params),
                              true);
                };
                ui.push(new pavui::GroupAlbumPicturesPane(ui.context(), group, callbacks));
            },
            afterUiEvents([&] {
                return ui.pane->count() == 2 && shows(ui.drawn("picturesList"), {"1 Comment"}) &&
                       ui.bannerHeads("picturesList");
            }))
        .step(
            "the picture's page: its caption, Bob's comment and his name",
            [&] {
                childNamed<wm::rillwork::ListView>(ui.top(), "picturesList")->trigger({0, 0});
            },
            afterUiEvents([&] {
                return ui.pane->count() == 3 &&
                       shows(ui.drawn(), {"The lake from the jetty", "The water was perfect", "Bob"});
            }))
        .step(
            "her events: the event's name and place, under the banner",
            [&] {
                ui.freshPane();
                auto callbacks = QSharedPointer<pavui::GroupEventListPaneCallbacks>::create();
                callbacks->createGroupBanner = ui.bannerFactory();
                ui.push(new pavui::GroupEventListPane(ui.context(), group, callbacks));
            },
            afterUiEvents([&] {
                return ui.pane->count() == 2 && shows(ui.drawn("eventsList"), {"Evening swim", "Hall"}) &&
                       ui.bannerHeads("eventsList");
            }))
        .step(
            "the group's members: both, and how many",
            [&] {
                ui.freshPane();
                auto callbacks = QSharedPointer<pavui::GroupProfilePaneCallbacks>::create();
                callbacks->createGroupBanner = ui.bannerFactory();
                callbacks->openPictureComments = [](pavui::SpNavigationContext, pavui::PictureCommentPageParams) {};
                callbacks->conversationPage = pavui::ConversationPane::opener(pavui::OpenProfileCallback());
                ui.push(new pavui::GroupProfilePane(ui.context(), group, callbacks));
                childNamed<wm::rillwork::SegmentedControl>(ui.top(), "segments")->setSelectedIndex(2);
            },
            afterUiEvents([&] {
                return ui.pane->count() == 2 && shows(ui.drawn("membersListView"), {"Members (2)", "Alice", "Bob"});
            }));
    const std::string stuck = script.run(m_loop, 300000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"; the top page draws:\n"
                      << (ui.services ? ui.drawn().join("\n").toStdString() : std::string("nothing")) << "\n"
                      << logTails(m_phones);
    ui.reset();
    calendar.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
