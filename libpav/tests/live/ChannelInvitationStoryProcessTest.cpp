// Passing a channel on between two phones whose cores' channels clients talk to the web services'
// stand-in, which serves the channel: A invites B from the channel invitation composer; B's chat
// shows the invitation, its preview shows the channel and subscribes with the invitation's join
// method; B's channel profile page tells the visit and copies each detail.
#include "BubblePhonesTest.h"
#include "CoreLog.h"
#include "pav/ChannelManager.h"
#include "pav/MessageType.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/bubbles/ChannelInvitationIncomingMessage.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/channels/ExternalChannelPreview.h"
#include "pavui/invitations/ChannelComposeInvite.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/Clipboard.h"
#include "testing/phone/PhoneWebServices.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

const QString st_channel = "pavpim://channel/ex/CAFE01";

class ChannelInvitationStoryProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelInvitationStoryProcessTest() {
        m_web.route("PUT", "/pavchannels/channels/CAFE01/subscriptions/asserted", 200, "{}");
        m_web.route("GET", "/pavchannels/channels/CAFE01", 200,
                    R"({"id":"CAFE01","displayName":"Bakery","description":" Fresh bread ",)"
                    R"("customStatus":"open","phoneNumber":"+49 30 1234","contactEmailAddress":"hi@bakery.example",)"
                    R"("webAddress":"bakery.example","showMap":false,)"
                    R"("location":{"address":"Main St 1","city":"Berlin","country":"DE"}})");
        for (auto* phone : {&m_a, &m_b}) m_web.serve(*phone);
    }
    ~ChannelInvitationStoryProcessTest() override {
        delete m_compose.data();
        m_paneB.reset();
    }
    static QString label(QObject* root, const char* name) {
        auto* label = root ? root->findChild<wm::rillwork::Label*>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // B's chat with A once it holds a channel invitation.
    QString chatOnB() const {
        const QString chat = m_uiB->conversations->oneToOneConversationUri(st_peer);
        if (chat.isEmpty()) return QString();
        const pav::ConversationManager::Messages messages = m_uiB->conversations->messages(chat);
        for (int i = 0; i < messages.size(); ++i)
            if (messages.at(i).type() == pav::MessageType::ChannelInvitation) return chat;
        return QString();
    }
    int webRequests(const std::string& method, const std::string& path, const std::string& piece) {
        int n = 0;
        for (const auto& request : m_web.journal())
            n += request.method == method && request.path == path && request.body.find(piece) != std::string::npos;
        return n;
    }
    pav::Channel channelOnB() { return m_uiB->services->pavServices()->channelManager()->channel(st_channel); }
    static QString clipboard() { return QString::fromUtf8(wm::system::Clipboard().value("text/plain")); }

    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    pav::testing::phone::PhoneWebServices m_web;
    QPointer<ChannelComposeInvite> m_compose;
    std::unique_ptr<wm::rillwork::NavigationPane> m_paneB{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigationB{new NavigationContext(m_paneB.get())};
    SpActivityContext m_activityA{new ActivityContext};
    SpActivityContext m_activityB{new ActivityContext};
};

TEST_F(ChannelInvitationStoryProcessTest, AInvitesBWhoPreviewsSubscribesAndVisits) {
    QString chat;
    QString chatB;
    BubbleList* listB = nullptr;
    QPointer<ExternalChannelPreview> preview;
    QPointer<ChannelProfilePage> profile;
    int joined = 0;
    const auto received = [&] { return bubbleIn<ChannelInvitationIncomingMessage>(listB); };
    const auto message = [&] {
        auto* area = m_compose ? m_compose->sheet()->findChild<QObject*>("message") : nullptr;
        return area ? area->property("text").toString() : QString();
    };
    const QString invitation = "I'd like to invite you to join the channel called \"Bakery\".";
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A opens the composer for the channel, its default message names it",
            [&] {
                NavigationCallbacks openers;
                bindPageOpeners(openers);
                m_compose =
                    new ChannelComposeInvite(m_uiA->services, m_activityA, st_channel, {}, openers.channelBarcodeSheet);
            },
            afterUiEvents([&] { return message() == invitation; }))
        .step(
            "A types B's PIN, picks B and sends",
            [&] {
                auto* entry = m_compose->sheet()->findChild<wm::extensions::rillwork::tokenentry::TokenEntry*>();
                const QString pin = m_uiA->contacts->contact(st_peer).pin();
                ASSERT_FALSE(pin.isEmpty());
                ASSERT_EQ(entry->typeQuery(pin.toLower()).size(), 1);
                ASSERT_TRUE(entry->pick(0));
                m_compose->sheet()->findChild<wm::rillwork::AbstractActionItem*>("sendAction")->trigger();
            },
            afterUiEvents([&] { return !(chatB = chatOnB()).isEmpty(); }))
        .step(
            "B's conversation shows the invitation with A's message", [&] { listB = m_uiB->open(chatB); },
            afterUiEvents([&] {
                return received() && received()->root()->property("showJoinButtons").toBool() &&
                       label(received(), "inviteMessageLabel") == invitation;
            }))
        .step(
            "B's preview shows the channel",
            [&] {
                QObject::connect(listB, &BubbleList::bubbleListControlUserAction,
                                 [&](const QVariant& action, const QVariant& data) {
                                     if (action.toString() == "ChannelPreview")
                                         preview = ExternalChannelPreview::pushFromInvitation(
                                             data.toString(), PageContext{m_navigationB, m_activityB, m_uiB->services});
                                 });
                received()->findChild<wm::rillwork::Button*>("previewButton")->click();
            },
            afterUiEvents([&] { return preview && label(preview->page(), "title") == "Bakery"; }))
        .step(
            "subscribing sends the invitation's join method and closes the preview",
            [&] {
                EXPECT_EQ(preview->joinMethod(), pav::ChannelManager::SocialInvitation);
                EXPECT_EQ(label(preview->page(), "description"), "Fresh bread");
                EXPECT_EQ(label(preview->page(), "address"), "Main St 1\nBerlin\nGermany");
                QObject::connect(preview.data(), &ExternalChannelPreview::channelJoinedSignal, [&] { ++joined; });
                preview->page()->findChild<wm::rillwork::AbstractActionItem*>("joinAction")->trigger();
                EXPECT_TRUE(preview.isNull());
            },
            afterUiEvents([&] {
                return webRequests("PUT", "/pavchannels/channels/CAFE01/subscriptions/asserted",
                                   R"("joinMethod":"socialInvitation")") == 1 &&
                       channelOnB().fields().isSubscriber;
            }))
        .step(
            "B's channel profile page tells the core of the visit and shows the channel",
            [&] {
                profile =
                    new ChannelProfilePage(st_channel, PageContext{m_navigationB, m_activityB, m_uiB->services}, {});
                m_navigationB->push(profile, true);
            },
            afterUiEvents([&] {
                return pav::test::requestsLogged(m_b.log(), "channelMarkAsVisited") == 1 &&
                       label(profile->page(), "title") == "Bakery";
            }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(joined, 1);
    const struct {
        const char* action;
        const char* copied;
    } copies[] = {{"copyPavPinAction", "CAFE01"},
                  {"copyPhoneNumberAction", "+49 30 1234"},
                  {"copyEmailAction", "hi@bakery.example"},
                  {"copyWebsiteAction", "bakery.example"},
                  {"copyLocationAction", "Main St 1\nBerlin\nGermany"}};
    for (const auto& c : copies) {
        profile->page()->findChild<wm::rillwork::AbstractActionItem*>(c.action)->trigger();
        EXPECT_EQ(clipboard(), c.copied) << c.action;
    }
    delete m_compose.data();
    m_paneB.reset();
    stopUis();
}

}  // namespace
}  // namespace pavui
