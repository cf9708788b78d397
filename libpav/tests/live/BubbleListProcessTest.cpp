// Bubble lists on two phones, A and B, contacts of each other, each with the whole UI services
// bundle on its pipes: B's rows as the list view gets them (sections, item types, the indexes a new
// text signals), A's state icons as the core reports sending, delivery and B's read mark, a
// renamed sender's header, and "Resend" reaching A's core; B's chat at its end stays there as texts
// arrive, scrolled up it stays where the user left it; B's chat open at its core's cap shows its
// newest texts in order as the oldest go.
#include "BubblePhonesTest.h"
#include "CoreLog.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "libpav/tests/ModelSupport.h"
#include "pav/ConversationManager.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/bubbles/TextMessage.h"
#include "pavui/messageStateIcon.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/testing/ListMirror.h"
#include "platform/rillwork/testing/MirrorRow.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::test::ChatPhoneUi;
using wm::rillwork::testing::MirrorRow;

const QString& peer = pav::test::BubblePhonesTest::st_peer;

// What the list view shows: each row's item type and section.
QStringList shown(wm::rillwork::ListView& list) {
    QStringList out;
    for (wm::rillwork::VisualNode* node : list.rows()) {
        auto* row = qobject_cast<MirrorRow*>(node);
        out << (row ? row->type() + " " + QString::number(BubbleElement::fromVariant(row->data()).section) : "?");
    }
    return out;
}

TextMessage* textAt(BubbleList& list, int i) { return qobject_cast<TextMessage*>(list.listView()->rowAt({i})); }

QString stateIcon(BubbleList& list, int i) {
    wm::rillwork::VisualNode* bubble = list.listView()->rowAt({i});
    auto* icon = bubble ? bubble->findChild<wm::rillwork::ImageView*>("statusIcon") : nullptr;
    return icon ? icon->imageSource().fileName() : QString();
}

using BubbleListProcessTest = pav::test::BubblePhonesTest;

TEST_F(BubbleListProcessTest, TextsFromAToB) {
    QString chat;   // on A
    QString chatB;  // on B
    BubbleList* listA = nullptr;
    BubbleList* mirroredB = nullptr;
    BubbleList* drawnB = nullptr;
    wm::rillwork::testing::ListMirror* mirror = nullptr;
    QStringList iconsA;  // of A's first bubble, as they changed
    QStringList toldA;   // the icons of the statuses A's list told of its first text
    std::unique_ptr<iface::ObservableListImplFunctorAdapter> watchA;
    std::unique_ptr<pavtest::ModelSignals> signalsB;
    QObject context;
    QString senderName;  // of A on B
    pav::testing::Script script;
    openChat(script, chat, boost::none);
    script
        .step(
            "A's bubble list; A sends three texts",
            [&] {
                listA = m_uiA->open(chat);
                QObject::connect(listA->listView()->dataModel(), &wm::rillwork::DataModel::itemUpdated, &context, [&] {
                    const QString icon = stateIcon(*listA, 0);
                    if (iconsA.isEmpty() || iconsA.last() != icon) iconsA << icon;
                });
                QObject::connect(listA->listView()->dataModel(), &wm::rillwork::DataModel::itemAdded, &context,
                                 [&](const QVariantList& path) {
                                     if (path.value(0).toInt() == 0) iconsA << stateIcon(*listA, 0);
                                 });
                const pav::ConversationManager::Messages messages = m_uiA->conversations->messages(chat);
                const auto note = [&toldA, messages](int i) {
                    if (i != 0) return;
                    const QString icon = messageStateIcon(messages.at(0), true).fileName();
                    if (toldA.isEmpty() || toldA.last() != icon) toldA << icon;
                };
                watchA = std::make_unique<iface::ObservableListImplFunctorAdapter>(
                    messages.data(), note, note, [](int) {}, [](const iface::ObservableListBase::Mapper&) {});
                for (const char* text : {"one", "<b>two</b>", "three"})
                    m_uiA->conversations->sendTextMessage({chat}, text, false);
            },
            afterUiEvents([&] {
                chatB = m_uiB->conversations->oneToOneConversationUri(peer);
                return !chatB.isEmpty() && m_uiB->conversations->messages(chatB).size() == 3 &&
                       stateIcon(*listA, 2) == "delivered.png";
            }))
        .step(
            "B's list shows one run: a text with header, then two without",
            [&] {
                EXPECT_EQ(iconsA, toldA);
                EXPECT_EQ(iconsA.value(0), "sending.png");
                EXPECT_EQ(iconsA.last(), "delivered.png");
                mirroredB = m_uiB->open(chatB);
                mirror = new wm::rillwork::testing::ListMirror;
                mirroredB->listView()->setListItemProvider(mirror);
                drawnB = m_uiB->open(chatB);
            },
            afterUiEvents([&] {
                return shown(*mirroredB->listView()) ==
                       QStringList({"TextIncoming 1", "TextNoHeader 2", "TextNoHeader 3"});
            }))
        .step(
            "B's rows and bubbles; B reads the chat",
            [&] {
                EXPECT_EQ(wm::rillwork::testing::ListMirror::compare(*mirroredB->listView(),
                                                                     *mirroredB->listView()->dataModel(),
                                                                     mirroredB->listView()->listItemTypeMapper()),
                          "");
                const BubbleElement first = mirroredB->rows().at(0);
                senderName = m_uiB->contacts->contact(first.message.senderUri()).name();
                EXPECT_FALSE(senderName.isEmpty());
                EXPECT_EQ(first.senderName, senderName);
                EXPECT_EQ(first.flags & 5u, 1u) << "a one-to-one chat";
                EXPECT_EQ(first.colorIndex, -1);
                EXPECT_EQ(first.conversationUri, chatB);
                EXPECT_EQ(mirroredB->rows().at(1).message.text(), "<b>two</b>");
                ASSERT_NE(textAt(*drawnB, 0), nullptr);
                EXPECT_EQ(textAt(*drawnB, 0)->root()->property("contactName").toString(), senderName);
                EXPECT_TRUE(m_uiB->conversations->markRead(chatB));
            },
            afterUiEvents([&] { return stateIcon(*listA, 0) == "read.png" && stateIcon(*listA, 2) == "read.png"; }))
        .step(
            "A's first text showed each state once; B renames A",
            [&] {
                EXPECT_EQ(iconsA, toldA);
                EXPECT_EQ(iconsA.last(), "read.png");
                m_uiB->contacts->setNickname(peer, "Alfred");
            },
            afterUiEvents([&] {
                return textAt(*drawnB, 0) && textAt(*drawnB, 0)->root()->property("contactName").toString() == "Alfred";
            }))
        .step(
            "the header was redrawn; A sends a fourth text",
            [&] {
                EXPECT_EQ(mirroredB->rows().at(0).senderName, "Alfred");
                signalsB = std::make_unique<pavtest::ModelSignals>(mirroredB->listView()->dataModel());
                m_uiA->conversations->sendTextMessage({chat}, "four", false);
            },
            afterUiEvents([&] { return m_uiB->conversations->messages(chatB).size() == 4; }))
        .step(
            "B's list got one row and redrew the former last only",
            [&] {
                EXPECT_EQ(signalsB->lines, QStringList({"added [3]", "updated [2]"}));
                EXPECT_EQ(shown(*mirroredB->listView()),
                          QStringList({"TextIncoming 1", "TextNoHeader 2", "TextNoHeader 2", "TextNoHeader 3"}));
                // A failed copy of A's first text: its bubble offers "Resend".
                BubbleElement failed = listA->rows().at(0);
                failed.message.editFields().status = pav::MessageStatus::Failed;
                TextMessage* bubble = textAt(*listA, 0);
                ASSERT_NE(bubble, nullptr);
                bubble->setData(failed);
                bubble->findChild<wm::rillwork::ContextMenuHandler*>()->showMenu();
                auto* resend = bubble->findChild<wm::rillwork::AbstractActionItem*>("resendMessageAction");
                ASSERT_NE(resend, nullptr);
                resend->trigger();
            },
            [&] { return pav::test::requestsLogged(m_a.log(), "resendTextMessage") == 1; });
    EXPECT_EQ(run(script), "");
    EXPECT_TRUE(m_log.has("resendMessageClicked"));
}

TEST_F(BubbleListProcessTest, AChatAtItsEndFollowsNewTextsAndOneScrolledUpStays) {
    QString chat;   // on A
    QString chatB;  // on B
    BubbleList* listB = nullptr;
    const auto received = [&](int n) {
        return afterUiEvents([&, n] {
            chatB = m_uiB->conversations->oneToOneConversationUri(peer);
            return !chatB.isEmpty() && m_uiB->conversations->messages(chatB).size() == n &&
                   (!listB || listB->listView()->rows().size() == n);
        });
    };
    pav::testing::Script script;
    openChat(script, chat, boost::none);
    script
        .step(
            "A sends a text", [&] { m_uiA->conversations->sendTextMessage({chat}, "one", false); }, received(1))
        .step(
            "B opens the chat at its end; A sends another",
            [&] {
                listB = m_uiB->open(chatB);
                EXPECT_TRUE(listB->listView()->isAtEnd());
                m_uiA->conversations->sendTextMessage({chat}, "two", false);
            },
            received(2))
        .step(
            "B's chat stayed at its end; the user scrolls up to the first text, A sends a third",
            [&] {
                EXPECT_TRUE(listB->listView()->isAtEnd());
                EXPECT_EQ(listB->listView()->lastScrollTarget(), QVariant(int(wm::rillwork::ScrollPosition::End)));
                listB->listView()->scrollToItem({0}, wm::rillwork::ScrollAnimation::None);
                m_uiA->conversations->sendTextMessage({chat}, "three", false);
            },
            received(3));
    EXPECT_EQ(run(script), "");
    ASSERT_NE(listB, nullptr);
    EXPECT_EQ(listB->listView()->lastScrollTarget(), QVariant(QVariantList{0})) << "it did not move";
    EXPECT_FALSE(listB->listView()->isAtEnd());
}

// The list's realised rows, among them row `row`, are bubbles of the texts numbered from first on
// (text(n) of row n - first), each with its record.
bool shows(BubbleList& list, const std::function<QString(int)>& text, int first, int row) {
    const auto rows = list.listView()->realizedRows();
    bool holds = false;
    for (const auto& [path, node] : rows) {
        const int i = path.value(0).toInt();
        holds = holds || i == row;
        if (!node) return false;
        if (BubbleElement::fromVariant(list.listView()->dataModel()->data(path)).message.text() != text(first + i))
            return false;
    }
    return holds;
}

// B's core keeps 200 texts a chat. B's chat open at its end takes A's texts past that cap: once the
// last has come, its list holds the newest 200 in order, the oldest gone, and shows the newest at its
// end; what the list view holds is the model's.
TEST_F(BubbleListProcessTest, AChatOpenAtItsCapShowsTheNewestTextsInOrderAsTheOldestGo) {
    constexpr int cap = 200;
    constexpr int total = cap + 40;
    m_b.addConfig(pav::testing::phone::Service::Core,
                  "database.master.config.maxMessages=" + std::to_string(cap) + "\n");
    const std::function<QString(int)> text = [](int n) {
        return QStringLiteral("t%1").arg(n, 3, 10, QLatin1Char('0'));
    };
    QString chat;   // on A
    QString chatB;  // on B
    BubbleList* listB = nullptr;
    const auto newest = [&](int n) {
        return afterUiEvents([&, n] {
            chatB = m_uiB->conversations->oneToOneConversationUri(peer);
            if (chatB.isEmpty() || m_uiB->conversations->conversation(chatB).lastMessage() < n) return false;
            const pav::ConversationManager::Messages messages = m_uiB->conversations->messages(chatB);
            return messages.size() > 0 && messages.at(messages.size() - 1).text() == text(n);
        });
    };
    pav::testing::Script script;
    openChat(script, chat, boost::none);
    script
        .step(
            "A sends a text", [&] { m_uiA->conversations->sendTextMessage({chat}, text(1), false); }, newest(1))
        .step(
            "B opens the chat at its end; A sends more texts than B's core keeps",
            [&] {
                listB = m_uiB->open(chatB);
                for (int n = 2; n <= total; ++n) m_uiA->conversations->sendTextMessage({chat}, text(n), false);
            },
            newest(total))
        .step(
            "B's chat holds its cap of texts; its list shows the newest ones, in order, at its end",
            [&] {
                EXPECT_EQ(m_uiB->conversations->conversation(chatB).numMessages(), cap);
                ASSERT_EQ(listB->listView()->dataModel()->childCount({}), cap);
                EXPECT_TRUE(listB->listView()->isAtEnd());
            },
            afterUiEvents([&] { return shows(*listB, text, total - cap + 1, cap - 1); }))
        .step(
            "scrolled to its beginning, the list shows the oldest text kept first: those before went",
            [&] {
                EXPECT_EQ(listB->listView()->verify(), QString());
                listB->listView()->scrollToPosition(wm::rillwork::ScrollPosition::Beginning,
                                                    wm::rillwork::ScrollAnimation::None);
            },
            afterUiEvents([&] { return shows(*listB, text, total - cap + 1, 0); }))
        .step(
            "its rows are the model's", [&] { EXPECT_EQ(listB->listView()->verify(), QString()); },
            [] { return true; });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
