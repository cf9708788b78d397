// A group's chats through their list pages on two whole phones (messaging core and groups service
// each): Alice starts a chat from her chat list's sheet and writes in it and in the general
// discussion; Bob's chat list keeps the chat with the newest message on top with that message and
// its time, marked unread until Bob opens it.
#include "GroupListsUi.h"
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pavui/Activity.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/SmartTextArea.h"
#include "pavui/groups/GroupAddNewChatSheet.h"
#include "pavui/groups/GroupChatListPane.h"
#include "pavui/groups/GroupConversationPane.h"
#include "pavui/groups/GroupPaneCallbacks.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;
using test::childNamed;

const QString group = "tuqpim://group/1";

// One phone's chat pages: its services, the group's chats as a page holds them, the chat list pane.
struct ChatsPhone : test::GroupPagesPhone {
    void start(Phone& phone) {
        GroupPagesPhone::start(phone, group);
        chats = services->groupManager()->groupConversationManager()->conversationsForGroup(group);
    }
    bool ready() const {
        return services->pavServices()->pavPipe()->connected()->get() && membersReady() && chats->size() == 1;
    }
    void openChatList() {
        const QSharedPointer<pavui::AllServices> all = services;
        const pavui::SpActivityContext context = activity;
        QSharedPointer<pavui::GroupPaneCallbacks> callbacks(new pavui::GroupPaneCallbacks(
            [all, context](pavui::SpNavigationContext navigation, QString groupUri) {
                return new pavui::ProfileBannerForGroup(all, groupUri, navigation, context, {});
            },
            {}));
        navigation->push(
            new pavui::GroupChatListPane(pavui::PageContext{navigation, activity, services}, group, callbacks), false);
    }
    wm::rillwork::Page* top() const { return pane ? pane->top() : nullptr; }
    template <class T>
    T* topActivity() const {
        return top() ? top()->findChild<T*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }
    pavui::GroupChatListPane* chatList() const {
        return pane && pane->count() > 0
                   ? pane->at(0)->findChild<pavui::GroupChatListPane*>(QString(), Qt::FindDirectChildrenOnly)
                   : nullptr;
    }
    wm::rillwork::DataModel* rows() const {
        auto* list = chatList() ? childNamed<wm::rillwork::ListView>(chatList()->page(), "listView") : nullptr;
        return list ? list->dataModel() : nullptr;
    }
    QVariantMap row(int i) const { return rows() ? rows()->data({i}).toMap() : QVariantMap(); }
    // "name: last message" of the rows in order.
    QStringList shown() const {
        QStringList out;
        for (int i = 0; rows() && i < rows()->childCount({}); ++i)
            out << row(i).value("name").toString() + ": " + row(i).value("lastMessage").toString();
        return out;
    }
    int rowOf(const QString& name, const char* key = "name") const {
        for (int i = 0; rows() && i < rows()->childCount({}); ++i)
            if (row(i).value(key).toString() == name) return i;
        return -1;
    }
    QString openChat() const {
        auto* chat = topActivity<pavui::GroupConversationPane>();
        return chat ? chat->conversationUri() : QString();
    }
    void write(const QString& text) const {
        auto* input = childNamed<pavui::SmartTextArea>(top(), "input");
        ASSERT_NE(input, nullptr);
        input->textArea()->type(text);
        input->textArea()->submit();
    }
    std::string state() const {
        if (!services) return "not started";
        return QString("members %1, chats %2, pages %3, rows %4")
            .arg(members->size())
            .arg(chats->size())
            .arg(pane ? pane->count() : -1)
            .arg(shown().join(" | "))
            .toStdString();
    }
    void reset() {
        chats = {};
        GroupPagesPhone::reset();
    }

    pav::GroupConversationManager::Conversations chats;
};

class GroupChatListProcessTest : public test::GroupPhonesTest {
protected:
    GroupChatListProcessTest() : GroupPhonesTest("0a0b0ce1", "0b0b0ce2", 251) {}

    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupChatListProcessTest, TheChatWithTheNewestMessageLeadsTheOtherPhonesChatList) {
    test::useEnglishPages();
    ChatsPhone uiA;
    ChatsPhone uiB;
    QString tripUri;
    QString generalUri;
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    test::openGroupPages(script, "both phones' services start and list the general discussion", uiA, a, uiB, b)
        .step(
            "both phones open the chat list: one row each",
            [&] {
                uiA.openChatList();
                uiB.openChatList();
            },
            afterUiEvents([&] {
                generalUri = uiA.row(0).value("groupConversationUri").toString();
                return uiA.shown().size() == 1 && uiB.shown().size() == 1 && uiA.row(0).value("isGeneral").toBool();
            }))
        .step(
            "A starts a chat from the sheet of her chat list: its page opens on it",
            [&] {
                childNamed<wm::rillwork::ActionItem>(uiA.chatList()->page(), "startChat")->trigger();
                ASSERT_NE(uiA.chatList()->addChatSheet(), nullptr);
                auto* topic =
                    childNamed<pavui::SmartTextArea>(uiA.chatList()->addChatSheet()->dialog(), "newChatTextArea");
                topic->textArea()->type(" Trip ");
                topic->textArea()->submit();
            },
            afterUiEvents([&] {
                const int trip = uiA.rowOf("Trip");
                if (trip < 0) return false;
                tripUri = uiA.row(trip).value("groupConversationUri").toString();
                return uiA.openChat() == tripUri && uiB.rowOf("Trip") >= 0;
            }))
        .step(
            "A writes in the new chat: B's list shows it first, with the message and its time, unread",
            [&] { uiA.write("Tickets booked"); }, afterUiEvents([&] {
                const QVariantMap first = uiB.row(0);
                return first.value("name") == "Trip" && first.value("lastMessage") == "Tickets booked" &&
                       !first.value("timestamp").toString().isEmpty() && first.value("showSplat").toBool() &&
                       uiB.shown().size() == 2;
            }))
        .step(
            "A goes back and opens the general discussion from her list",
            [&] {
                uiA.navigation->performPop(uiA.topActivity<pavui::GroupConversationPane>());
                uiA.chatList()->chatSelected({uiA.rowOf(generalUri, "groupConversationUri")});
            },
            afterUiEvents([&] { return !generalUri.isEmpty() && uiA.openChat() == generalUri; }))
        .step(
            "A writes in the general discussion: it moves to the top of B's list", [&] { uiA.write("Hello all"); },
            afterUiEvents([&] {
                const QVariantMap first = uiB.row(0);
                return first.value("groupConversationUri") == generalUri && first.value("lastMessage") == "Hello all" &&
                       !first.value("timestamp").toString().isEmpty() && first.value("showSplat").toBool() &&
                       uiB.row(1).value("lastMessage") == "Tickets booked";
            }))
        .step(
            "B opens the general discussion from his list: its unread mark clears",
            [&] { childNamed<wm::rillwork::ListView>(uiB.chatList()->page(), "listView")->trigger({0}); },
            afterUiEvents([&] {
                return uiB.openChat() == generalUri && uiB.row(0).value("groupConversationUri") == generalUri &&
                       !uiB.row(0).value("showSplat").toBool() && uiB.row(1).value("showSplat").toBool();
            }));
    const std::string stuck = script.run(m_loop, 240000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA: " << uiA.state() << "\nB: " << uiB.state() << "\n"
                      << logTails(m_phones);
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
