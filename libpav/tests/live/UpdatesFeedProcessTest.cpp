// The updates feed on two whole phones (a messaging core each, the test server between them), one
// UI registry per phone: B changes its personal message and its name and A's feed shows both, while
// B's own feed never shows B's changes.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "iface/WritableList.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ChannelManager.h"
#include "pav/Contact.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pavui/contacts/RecentUpdatesFeed.h"
#include "pavui/contacts/updatesFeed.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

// One phone's UI: its registry and the feed over its updates and channel posts.
struct PhoneFeed {
    explicit PhoneFeed(const Phone& phone) {
        phone.useZeld();
        services = PAVServices::create();
        const pavui::RecentUpdateFacts facts = pavui::recentUpdateFacts(services);
        feed = std::make_unique<pavui::RecentUpdatesFeed>(
            iface::ObservableList<RecentUpdate>(services->recentUpdateManager()->recentUpdates().data()),
            [facts](const RecentUpdate& update) { return pavui::isVisibleRecentUpdate(update, facts); },
            iface::WritableList<GroupTimelineUpdateElement>::create(),
            iface::ObservableList<ChannelPost>(services->channelManager()->recentChannelPosts().data()));
    }
    ~PhoneFeed() {
        feed.reset();
        services.reset();
    }

    // Whether the feed shows an update of that type and new text.
    bool shows(const QString& message, const QLatin1String type = QLatin1String("PersonalMessage")) const {
        const auto& list = feed->shown();
        for (int i = 0; i < list->size(); ++i) {
            const RecentUpdate update = list->at(i).recentUpdate;
            if (update.type() == type && update.newData() == message) return true;
        }
        return false;
    }

    QSharedPointer<PAVServices> services;
    std::unique_ptr<pavui::RecentUpdatesFeed> feed;
};

class UpdatesFeedProcessTest : public test::GroupPhonesTest {
protected:
    UpdatesFeedProcessTest() : GroupPhonesTest("0a0b0c81", "0b0b0c82", 51) {}

    // The registries' options store.
    test::TemporaryHome m_home;
};

TEST_F(UpdatesFeedProcessTest, AContactsNewPersonalMessageAndNameReachTheFeed) {
    std::unique_ptr<PhoneFeed> uiA;
    std::unique_ptr<PhoneFeed> uiB;
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core});
    setUpPhones(script, m_server, m_phones);
    makeContacts(script, m_server, m_phones);
    script
        .step(
            "each phone's UI opens its registry and its feed; B's profile is read",
            [&] {
                uiA = std::make_unique<PhoneFeed>(a);
                uiB = std::make_unique<PhoneFeed>(b);
                uiB->services->globalsManager()->profile();
            },
            afterUiEvents([&] {
                return !uiA->services->recentUpdateManager()->isLoading() &&
                       !uiB->services->globalsManager()->profile().uri().isEmpty();
            }))
        .step(
            "B writes a personal message and a new name",
            [&] {
                EXPECT_FALSE(uiA->shows("Out fishing"));
                Contact profile = uiB->services->globalsManager()->profile();
                profile.setPersonalMessage("Out fishing");
                profile.setDisplayName("Bea Fisher");
                uiB->services->globalsManager()->setProfile(profile);
            },
            afterUiEvents(
                [&] { return uiA->shows("Out fishing") && uiA->shows("Bea Fisher", QLatin1String("DisplayName")); }))
        .step("A's feed shows it at its time; B's own feed does not", [&] {
            const auto& sorted = uiA->feed->sorted();
            for (int i = 1; i < sorted->size(); ++i) EXPECT_GE(sorted->at(i - 1).time(), sorted->at(i).time()) << i;
            EXPECT_FALSE(uiB->shows("Out fishing"));
            EXPECT_FALSE(uiB->shows("Bea Fisher", QLatin1String("DisplayName")));
        });
    const std::string stuck = script.run(m_loop, 90000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
