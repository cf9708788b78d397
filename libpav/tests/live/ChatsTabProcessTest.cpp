// The chats tab on two whole phones (messaging core and groups service each, the test server
// between them): nothing listed before both sources loaded; a chat started from the tab's action
// is hidden without messages until a draft exists, and reaches the other phone's tab with its first
// message; a group chat with a message lists newest first and shows each newer message of its
// own; the drop-down filters by kind and by category; a double tap on the group chat clears its
// mark before it opens it, once; ending the
// one-to-one chat leaves only group chats, which hides the drop-down; ending the group chat clears it.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/ShownToasts.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/ConversationState.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/ChatListItemCallbacks.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/ChatsPage.h"
#include "pavui/chats/ChatsPageLayout.h"
#include "pavui/groups/GroupConversationPane.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/system/LocaleHandler.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <QtCore/QChildEvent>
#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

const QString general = "tuqpim://conversation/1-%e2%80%8bGeneral%20Discussion";

// Notes each page that comes onto the navigation pane in the log's lines, so that the order of the
// push and the requests written shows there.
class PushRecorder : public QObject {
public:
    explicit PushRecorder(QStringList& lines) : m_lines(lines) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded &&
            qobject_cast<wm::rillwork::Page*>(static_cast<QChildEvent*>(event)->child()))
            m_lines << "page pushed";
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList& m_lines;
};

// The first line holding the piece, -1 when none.
int lineOf(const QStringList& lines, const QString& piece) {
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(piece)) return i;
    return -1;
}

// One phone's chats tab over its own services bundle.
struct ChatsTab {
    void start(const Phone& phone) {
        phone.useZeld();
        services = pavui::AllServices::create();
        services->pavServices()->pavPipe();
        services->pavServices()->tuqPipe();
        QSharedPointer<pavui::ChatListItemCallbacks> callbacks(new pavui::ChatListItemCallbacks);
        // The pages a row opens, as the application binds them.
        pavui::bindPageOpeners(*callbacks);
        const QSharedPointer<pavui::AllServices> all = services;
        const pavui::SpActivityContext context = activity;
        callbacks->createGroupProfileBanner = [all, context](pavui::SpNavigationContext navigation, QString groupUri) {
            return new pavui::ProfileBannerForGroup(all, groupUri, navigation, context, {});
        };
        page = std::make_unique<pavui::ChatsPage>(services, activity, callbacks);
        // As the main screen activates its tabs.
        ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "activate", Qt::DirectConnection));
    }
    void reset() {
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        services.reset();
    }
    QStringList uris(const pavui::ChatsPageElements& list) const {
        QStringList out;
        for (int i = 0; i < list.size(); ++i) out << list.at(i).uri();
        return out;
    }
    QStringList all() const { return uris(page->allChats()); }
    // The group chat's latest message as the tab holds it.
    QString groupLatest() const {
        const pavui::ChatsPageElements& list = page->allChats();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).isGroupConversation()) return list.at(i).groupConversation().latestMessage();
        return QString();
    }
    QStringList displayed() const { return uris(page->displayedChats()); }
    wm::rillwork::ListView* list() const { return page->listView(); }
    wm::rillwork::DropDown* dropDown() const {
        return page->page()->findChild<wm::rillwork::DropDown*>(QStringLiteral("dropDown"));
    }
    int pages() const { return page->navigationContext()->navigationPane()->count(); }
    bool dropDownShown() const { return page->page()->property("shouldShowDropDown").toBool(); }
    // What the list says under the drop-down when its choice leaves no chat; empty when it says nothing.
    QString noMatch() const {
        auto* label = page->page()->findChild<wm::rillwork::Label*>(QStringLiteral("noMatchLabel"));
        return label && label->isVisible() ? label->text() : QString();
    }
    QSharedPointer<ConversationManager> conversations() const { return services->pavServices()->conversationManager(); }
    QString peer() const {
        const auto contacts = services->pavServices()->contactManager()->contacts();
        return contacts.size() == 1 ? contacts.at(0).uri() : QString();
    }
    std::string state() const {
        if (!page) return "not started";
        return QString("loaded %1, all [%2], shown [%3], pages %4, %5")
            .arg(page->listsLoaded())
            .arg(all().join(", "), displayed().join(", "))
            .arg(pages())
            .arg(page->description())
            .toStdString();
    }

    QSharedPointer<pavui::AllServices> services;
    pavui::SpActivityContext activity{new pavui::ActivityContext};
    std::unique_ptr<pavui::ChatsPage> page;
};

class ChatsTabProcessTest : public test::GroupPhonesTest {
protected:
    ChatsTabProcessTest() : GroupPhonesTest("0a0b0cf1", "0b0b0cf2", 291) {}
    static void SetUpTestSuite() {
        wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
        pavui::LocaleManager::instance();
    }
    ~ChatsTabProcessTest() override { pavtest::finishShownToasts(); }

    test::TemporaryHome m_home;
    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(ChatsTabProcessTest, TheTabListsAndOpensEveryKindOfChat) {
    PushRecorder pushes(m_log.lines);
    ChatsTab uiA;
    ChatsTab uiB;
    QString chatA;
    QString chatB;
    int pagesBefore = 0;
    int friends = 0;
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    createGroup(script, a, "Team", "c1");
    script
        .step(
            "A writes in the group's general discussion",
            [&] {
                groupsUi(a).request(request(
                    "groupMessageSend",
                    {{"conversationMessagesUri", general.toStdString()}, {"message", "hello team"}, {"cookie", "m1"}}));
            },
            [&] {
                return groupsUi(a).replied(
                    {R"("listChange":{"type":"groupConversation")", R"("latestMessage":"hello team")"});
            })
        .step(
            "both tabs open: nothing is listed before both sources loaded; then A's group chat, alone, "
            "without the drop-down",
            [&] {
                uiA.start(a);
                uiB.start(b);
                EXPECT_TRUE(uiA.all().isEmpty());
            },
            afterUiEvents([&] {
                return uiA.page->listsLoaded() && uiB.page->listsLoaded() && !uiA.peer().isEmpty() &&
                       !uiB.peer().isEmpty() && uiA.all().size() == 1 && !uiA.dropDownShown() &&
                       uiA.page->description() == "1 Active Chats" && uiB.page->description() == "0 Active Chats";
            }))
        .step(
            "A starts a chat with B from the tab's action: it opens, and is not listed without messages",
            [&] {
                pagesBefore = uiA.pages();
                uiA.page->layout()->handleStartChatContactSelected(uiA.peer());
            },
            afterUiEvents([&] {
                chatA = uiA.conversations()->oneToOneConversationUri(uiA.peer());
                return !chatA.isEmpty() && uiA.conversations()->conversationPresence(chatA) == 0 &&
                       uiA.pages() == pagesBefore + 1;
            }))
        .step(
            "A leaves a draft in it: it is listed",
            [&] {
                EXPECT_EQ(uiA.all().size(), 1) << uiA.state();
                EXPECT_FALSE(uiA.all().contains(chatA));
                uiA.conversations()->setConversationState(chatA, ConversationState("see you"));
            },
            afterUiEvents([&] { return uiA.all().size() == 2 && uiA.all().contains(chatA); }))
        .step(
            "A empties the draft: it goes again",
            [&] { uiA.conversations()->setConversationState(chatA, ConversationState(QString())); },
            afterUiEvents([&] { return uiA.all().size() == 1 && !uiA.all().contains(chatA); }))
        .step(
            "A writes in the group again: the open tab's group chat shows the new message",
            [&] {
                groupsUi(a).request(request(
                    "groupMessageSend",
                    {{"conversationMessagesUri", general.toStdString()}, {"message", "still here"}, {"cookie", "m2"}}));
            },
            afterUiEvents([&] { return uiA.all().size() == 1 && uiA.groupLatest() == "still here"; }))
        .step(
            "A texts B: the chat is on both tabs",
            [&] { uiA.conversations()->sendTextMessage({chatA}, "hi B", false); }, afterUiEvents([&] {
                chatB = uiB.conversations()->oneToOneConversationUri(uiB.peer());
                // Newest first: the new chat above the group chat.
                return !chatB.isEmpty() && uiA.all().size() == 2 && uiA.all().at(0) == chatA &&
                       uiB.all() == QStringList{chatB} && uiB.page->description() == "1 Active Chats" &&
                       uiA.page->description() == "2 Active Chats" && uiA.dropDownShown();
            }))
        .step("the drop-down narrows A's list by kind",
              [&] {
                  const QString group = uiA.all().at(1);
                  uiA.dropDown()->setSelectedIndex(3);
                  EXPECT_EQ(uiA.displayed(), QStringList{group});
                  EXPECT_EQ(uiA.noMatch(), "");
                  uiA.dropDown()->setSelectedIndex(1);
                  EXPECT_EQ(uiA.displayed(), QStringList{chatA});
                  uiA.dropDown()->setSelectedIndex(2);
                  EXPECT_TRUE(uiA.displayed().isEmpty());
                  // An empty choice says so, not a blank list.
                  EXPECT_EQ(uiA.noMatch(), "No channel chats.");
                  EXPECT_EQ(uiA.page->description(), "2 Active Chats");
                  uiA.dropDown()->setSelectedIndex(0);
                  EXPECT_EQ(uiA.displayed().size(), 2);
                  EXPECT_EQ(uiA.noMatch(), "");
              })
        .step(
            "B's drop-down offers the category of its contact", [] {},
            afterUiEvents([&] { return uiB.dropDown()->count() == 5; }))
        .step("B's list narrows to the chats with that category's contacts",
              [&] {
                  uiB.dropDown()->setSelectedIndex(4);
                  EXPECT_EQ(uiB.displayed(), QStringList{chatB});
                  uiB.dropDown()->setSelectedIndex(3);
                  EXPECT_TRUE(uiB.displayed().isEmpty());
                  EXPECT_EQ(uiB.noMatch(), "No group chats.");
                  uiB.dropDown()->setSelectedIndex(4);
                  EXPECT_EQ(uiB.noMatch(), "");
              })
        .step(
            "B moves A to a new category: the options follow, the list shows all again, and the new "
            "category holds the chat",
            [&] {
                const QSharedPointer<ContactManager> contacts = uiB.services->pavServices()->contactManager();
                friends = contacts->addCategory("Friends");
                contacts->moveContactsToCategory(friends, {uiB.peer()});
            },
            afterUiEvents([&] {
                wm::rillwork::DropDown* options = uiB.dropDown();
                return options->count() == 5 && options->at(4)->value().toInt() == friends &&
                       options->selectedIndex() == 0 && uiB.displayed() == QStringList{chatB};
            }))
        .step("B shows the new category",
              [&] {
                  uiB.dropDown()->setSelectedIndex(4);
                  EXPECT_EQ(uiB.displayed(), QStringList{chatB});
                  uiB.dropDown()->setSelectedIndex(0);
              })
        .step(
            "A taps the group chat twice: its mark is cleared, then its pane opens, once",
            [&] {
                pagesBefore = uiA.pages();
                uiA.page->navigationContext()->navigationPane()->installEventFilter(&pushes);
                m_log.lines.clear();
                uiA.list()->trigger({1});
                uiA.list()->trigger({1});
                // Paths outside the list are dropped.
                uiA.list()->trigger({7});
                uiA.list()->trigger({});
            },
            afterUiEvents([&] {
                auto* top = uiA.page->navigationContext()->navigationPane()->top();
                return m_log.count("groupClearSplatConversation") >= 1 && uiA.pages() == pagesBefore + 1 && top &&
                       top->findChild<pavui::GroupConversationPane*>();
            }))
        .step("the clearing was written to the groups service before the pane came",
              [&] {
                  uiA.page->navigationContext()->navigationPane()->removeEventFilter(&pushes);
                  const int cleared = lineOf(m_log.lines, "Outgoing JSON (tuq): groupClearSplatConversation");
                  ASSERT_GE(cleared, 0);
                  EXPECT_LT(cleared, lineOf(m_log.lines, "page pushed")) << m_log.lines.join('\n').toStdString();
                  EXPECT_EQ(m_log.count("page pushed"), 1);
              })
        .step(
            "A ends the one-to-one chat in multi-select mode: only the group chat stays, the drop-down hides",
            [&] {
                wm::rillwork::ListView* list = uiA.list();
                list->multiSelectHandler()->setActive(true);
                list->select({0});
                auto* end = list->multiSelectHandler()->findChild<wm::rillwork::AbstractActionItem*>("endMultiChats");
                ASSERT_NE(end, nullptr);
                EXPECT_EQ(end->title(), "End Chat");
                end->trigger();
                // It asks first; A confirms.
                ASSERT_EQ(wm::system::SystemDialog::shownDialogs().size(), 1);
                EXPECT_EQ(wm::system::SystemDialog::shownDialogs().first()->title(), "End chat?");
                wm::system::SystemDialog::finish(wm::system::SystemDialog::shownDialogs().first(),
                                                 wm::system::SystemUiResult::ConfirmButtonSelection);
            },
            afterUiEvents([&] {
                return uiA.all().size() == 1 && uiA.all().at(0) != chatA && !uiA.dropDownShown() &&
                       uiA.page->description() == "1 Active Chats" &&
                       !wm::system::SystemToast::shownToasts().isEmpty() &&
                       wm::system::SystemToast::shownToasts().last()->body() == "You left the chat" &&
                       !uiA.list()->multiSelectHandler()->isActive();
            }))
        .step(
            "A ends the group chat the same way: it is cleared, not removed",
            [&] {
                wm::rillwork::ListView* list = uiA.list();
                list->multiSelectHandler()->setActive(true);
                list->select({0});
                auto* end = list->multiSelectHandler()->findChild<wm::rillwork::AbstractActionItem*>("endMultiChats");
                ASSERT_NE(end, nullptr);
                EXPECT_EQ(end->title(), "End Discussions");
                m_log.lines.clear();
                end->trigger();
                ASSERT_EQ(wm::system::SystemDialog::shownDialogs().size(), 1);
                wm::system::SystemDialog::finish(wm::system::SystemDialog::shownDialogs().first(),
                                                 wm::system::SystemUiResult::ConfirmButtonSelection);
            },
            afterUiEvents([&] {
                return m_log.count("Outgoing JSON (tuq): groupConversationClear") == 1 &&
                       m_log.count("requestListRemove") == 0;
            }));
    const std::string stuck = script.run(m_loop, 150000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA: " << uiA.state() << "\nB: " << uiB.state() << "\n"
                      << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    uiA.reset();
    uiB.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
