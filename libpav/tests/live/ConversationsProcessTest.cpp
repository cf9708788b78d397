// The conversation manager on two phones, A and B, contacts of each other, a data layer on each
// phone's pipe: a chat started from A's UI, texts both ways with their statuses, the message store's
// batches, read marks, typing notices, and the chat's history, subject and end; and a conference
// invitation seeded in A's store answered from A's UI.
#include "CapturePipe.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/tests/support.h"
#include "pav/ConversationManager.h"
#include "pav/ListApiMultiplexer.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QMetaEnum>

#include <memory>
#include <string>

namespace pav {
namespace {

using pav::testing::phone::CorePhone;
using pav::testing::phone::Service;
using test::afterUiEvents;

// Each phone knows the other as its first user.
const QString peer = "pavpim://user/id/1";

// One phone's UI data: its pipe and conversation manager.
struct Ui {
    explicit Ui(CorePhone& phone) {
        phone.useZeld();
        pipe.reset(new test::CapturePipe);
        manager =
            std::make_unique<ConversationManager>(QSharedPointer<ListApiMultiplexer>(new ListApiMultiplexer(pipe)));
    }
    // The number of keys of each "requestListElements" written, in order.
    QList<int> batches() const { return pipe->elementCounts("requestListElements", "id"); }
    // How many texts written hold the piece.
    int written(const QString& piece) const { return pipe->sent.filter(piece).size(); }

    QSharedPointer<test::CapturePipe> pipe;
    std::unique_ptr<ConversationManager> manager;
};

// The messages of a list with text, once every element was read.
int textsRead(const ConversationManager::Messages& list, int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += list.at(i).text().isEmpty() ? 0 : 1;
    return n;
}

// The statuses the core told its UIs of the chat's first message, in order.
QList<int> toldStatuses(CorePhone& phone, const QString& chat) {
    const std::string head = "{\"id\":\"1\",\"conv\":\"" + chat.section('/', -1).toStdString() + "\",\"status\":\"";
    const QMetaEnum names = QMetaEnum::fromType<MessageStatus::Type>();
    QList<int> statuses;
    for (const std::string& reply : phone.received()) {
        if (reply.find("\"type\":\"message\"") == std::string::npos) continue;
        const std::size_t at = reply.find(head);
        if (at == std::string::npos) continue;
        const std::size_t from = at + head.size();
        statuses << names.keyToValue(reply.substr(from, reply.find('"', from) - from).c_str());
    }
    return statuses;
}

QString text(int n) { return QStringLiteral("b%1").arg(n, 2, 10, QLatin1Char('0')); }

class ConversationsProcessTest : public test::TwoCorePhonesTest {
protected:
    ConversationsProcessTest() { m_timeoutMs = 120000; }
    ~ConversationsProcessTest() override { TypeNotificationHandler::setTestExpiry(0); }

    // The phones start, set up and become contacts; each gets a UI whose chat list has arrived.
    void start(pav::testing::Script& script) {
        pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
        pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
        script.step(
            "contacts through the server's contact lists",
            [this] {
                ASSERT_TRUE(m_server.addContact(m_a, m_b, "Bea"));
                ASSERT_TRUE(m_server.addContact(m_b, m_a, "Al"));
            },
            [this] { return m_a.saw("\"type\":\"contact\"") && m_b.saw("\"type\":\"contact\""); });
        script.step(
            "each phone's UI mirrors its chats",
            [this] {
                m_uiA = std::make_unique<Ui>(m_a);
                m_uiB = std::make_unique<Ui>(m_b);
            },
            afterUiEvents(
                [this] { return !m_uiA->manager->conversationsLoading() && !m_uiB->manager->conversationsLoading(); }));
    }
    // Requests of that name the phone's core received.
    static std::size_t received(const CorePhone& phone, const std::string& name) {
        const std::string log = phone.log();
        const std::string piece = ": \"" + name + "\"";
        std::size_t n = 0;
        for (std::size_t at = log.find(piece); at != std::string::npos; at = log.find(piece, at + 1)) ++n;
        return n;
    }

    std::unique_ptr<Ui> m_uiA;
    std::unique_ptr<Ui> m_uiB;
};

TEST_F(ConversationsProcessTest, AChatFromAsUiToBsAndBack) {
    ConversationManager* a = nullptr;
    ConversationManager* b = nullptr;
    QString chat;   // on A
    QString chatB;  // the same chat on B
    ConversationManager::Messages listA;
    ConversationManager::Messages listB;
    ConversationManager::Messages read;  // of the reading UIs
    QList<int> statuses;                 // of A's text, as A's list showed them
    std::unique_ptr<iface::ObservableListImplFunctorAdapter> watch;
    std::unique_ptr<Ui> reader;
    ConversationManager::TypingUsers typingOnA;
    ConversationManager::TypingUsers typingOnB;
    const auto noteStatus = [&](int i) {
        const int status = listA.at(i).status();
        if (i == 0 && (statuses.isEmpty() || statuses.last() != status)) statuses << status;
    };
    pav::testing::Script script;
    start(script);
    script
        .step(
            "A's UI opens a chat with B: pending, one startChat",
            [&] {
                a = m_uiA->manager.get();
                b = m_uiB->manager.get();
                const Conversation started = a->conversationWithContact(peer);
                chat = started.conversationUri();
                EXPECT_TRUE(chat.startsWith("pavpim://conversation/"));
                EXPECT_TRUE(a->isPendingConversation(chat));
                EXPECT_EQ(a->conversationWithContact(peer), started);
            },
            afterUiEvents([&] { return !a->isPendingConversation(chat) && a->conversationPresence(chat) == 0; }))
        .step(
            "the core listed it; A's UI texts B",
            [&] {
                EXPECT_EQ(received(m_a, "startChat"), 1u);
                EXPECT_EQ(a->conversationWithContact(peer).conversationUri(), chat);
                listA = a->messages(chat);
                EXPECT_EQ(listA.size(), 0);
                watch = std::make_unique<iface::ObservableListImplFunctorAdapter>(
                    listA.data(), noteStatus, noteStatus, [](int) {}, [](const iface::ObservableListBase::Mapper&) {});
                a->sendTextMessage({chat}, "hi B", false);
            },
            afterUiEvents([&] {
                return !statuses.isEmpty() && statuses.last() == MessageStatus::Delivered &&
                       !b->oneToOneConversationUri(peer).isEmpty();
            }))
        .step(
            "A's list grew by the text and showed each status the core told; B's list shows it",
            [&] {
                EXPECT_EQ(listA.size(), 1);
                EXPECT_EQ(listA.at(0).text(), "hi B");
                EXPECT_FALSE(listA.at(0).incoming());
                EXPECT_EQ(statuses, toldStatuses(m_a, chat));
                // The network's acknowledgement first, the peer's delivery then.
                EXPECT_EQ(statuses,
                          QList<int>({MessageStatus::Sending, MessageStatus::Sent, MessageStatus::Delivered}));
                chatB = b->oneToOneConversationUri(peer);
                listB = b->messages(chatB);
            },
            afterUiEvents([&] { return listB.size() == 1 && listB.at(0).text() == "hi B"; }))
        .step(
            "B sends 60 texts",
            [&] {
                EXPECT_TRUE(listB.at(0).incoming());
                for (int i = 1; i <= 60; ++i) b->sendTextMessage({chatB}, text(i), false);
            },
            afterUiEvents([&] { return a->conversation(chat).numMessages() == 61; }))
        .step(
            "a new UI on A reads the 60 in one turn",
            [&] {
                reader = std::make_unique<Ui>(m_a);
                EXPECT_EQ(reader->manager->messages(chat).size(), 0) << "the list is still loading";
            },
            afterUiEvents([&] { return !reader->manager->conversationsLoading(); }))
        .step(
            "it reads",
            [&] {
                read = reader->manager->messages(chat);
                ASSERT_EQ(read.size(), 61);
                textsRead(read, 1, 61);
            },
            afterUiEvents([&] { return textsRead(read, 1, 61) == 60; }))
        .step(
            "50 keys, then 10; another new UI reads them in a bulk load",
            [&] {
                EXPECT_EQ(reader->batches(), QList<int>({50, 10}));
                const QString id = chat.section('/', -1);
                EXPECT_EQ(reader->written(R"({"id":"2","conv":")" + id + R"("})"), 1);
                EXPECT_EQ(read.at(60).text(), text(60));
                EXPECT_TRUE(read.at(60).incoming());
                // A manager outlives its lists.
                read = ConversationManager::Messages();
                reader = std::make_unique<Ui>(m_a);
            },
            afterUiEvents([&] { return !reader->manager->conversationsLoading(); }))
        .step(
            "it reads in a bulk load",
            [&] {
                reader->manager->beginBulkMessageLoad();
                read = reader->manager->messages(chat);
                textsRead(read, 1, 61);
            },
            afterUiEvents([&] { return textsRead(read, 1, 61) == 60; }))
        .step(
            "one request of 60; A marks the chat read",
            [&] {
                reader->manager->endBulkMessageLoad();
                EXPECT_EQ(reader->batches(), QList<int>({60}));
                read = ConversationManager::Messages();
                reader.reset();
                EXPECT_TRUE(a->markRead(chat));
                EXPECT_TRUE(a->markRead(chat));
                EXPECT_EQ(m_uiA->written("{\"messageStatus\""), 1);
            },
            afterUiEvents([&] { return listB.size() == 61 && listB.at(60).status() == MessageStatus::Read; }))
        .step(
            "B's copy is Read; B types",
            [&] {
                EXPECT_EQ(listB.at(60).text(), text(60));
                TypeNotificationHandler::setTestExpiry(300);
                typingOnA = a->typingUsers(chat);
                b->sendTypingNotification(chatB, true);
            },
            afterUiEvents([&] { return typingOnA.contains(peer); }))
        .step(
            "the expiry empties A's set", [] {}, afterUiEvents([&] { return typingOnA.size() == 0; }))
        .step(
            "B types again",
            [&] {
                TypeNotificationHandler::setTestExpiry(0);
                b->sendTypingNotification(chatB, true);
            },
            afterUiEvents([&] { return typingOnA.contains(peer); }))
        .step(
            "B stops", [&] { b->sendTypingNotification(chatB, false); },
            afterUiEvents([&] { return typingOnA.size() == 0; }))
        .step(
            "gone at once, not by the expiry; A types",
            [&] {
                EXPECT_TRUE(a->typeNotificationHandler().expiryRunning());
                typingOnB = b->typingUsers(chatB);
                a->sendTypingNotification(chat, true);
            },
            afterUiEvents([&] { return typingOnB.contains(peer); }))
        .step(
            "A stops", [&] { a->sendTypingNotification(chat, false); },
            afterUiEvents([&] { return typingOnB.size() == 0; }))
        .step(
            "A's false reached B; A clears the history",
            [&] {
                EXPECT_EQ(m_uiA->written(R"("typing":false)"), 1);
                a->clearMessageHistory({chat});
            },
            afterUiEvents([&] { return listA.size() == 0; }))
        .step(
            "A sets the subject", [&] { a->setSubject(chat, "Lunch \"plans\""); },
            afterUiEvents([&] { return a->conversation(chat).subject() == "Lunch \"plans\""; }))
        .step(
            "A ends the chat; its state goes with it",
            [&] {
                a->setConversationState(chat, ConversationState("draft"));
                a->removeConversation(chat);
            },
            afterUiEvents([&] { return a->conversationPresence(chat) == 1; }))
        .step("the state is empty", [&] { EXPECT_EQ(a->conversationState(chat), ConversationState()); });
    ASSERT_EQ(run(script), "");
    watch.reset();
    listA = listB = ConversationManager::Messages();
    m_uiA.reset();
    m_uiB.reset();
    pav::testing::phone::stopPhones({&m_a, &m_b});
}

TEST_F(ConversationsProcessTest, AConferenceInvitationSeededInAsStoreIsAccepted) {
    std::string id;
    ConversationManager::InvitationList::Handle invitations;
    pav::testing::Script script;
    start(script);
    script.step(
        "A's chat with B exists; A's core stops and its store gets an invitation by B",
        [&] {
            m_uiA->manager->startChat(peer);
            m_uiA.reset();
            m_uiB.reset();
        },
        [&] { return m_a.saw("{\"listAdd\":{\"type\":\"conversation\""); });
    script.step(
        "A's core starts again",
        [&] {
            ASSERT_EQ(m_a.stop(), 0);
            ASSERT_EQ(m_a.query("insert into ConfInviteRequests (InvitorId, InvitedUserId, State, Timestamp) "
                                "select ParticipantId, UserId, 0, 1700000000 from Participants where UserId = 1 "
                                "limit 1"),
                      "");
            id = m_a.query("select max(ConfInviteRequestId) from ConfInviteRequests");
            id.pop_back();
            m_a.start({"-g", "6"});
        },
        [&] { return pav::testing::phone::coreReady(m_a, m_server); });
    script.step(
        "A's UI lists the invitation",
        [&] {
            m_uiA = std::make_unique<Ui>(m_a);
            invitations = m_uiA->manager->conferenceInvitations();
        },
        afterUiEvents([&] { return !invitations->isLoading(); }));
    script.step(
        "A accepts it",
        [&] {
            EXPECT_EQ(m_uiA->manager->conferenceInvitation(QString::fromStdString(id)).status(), "Pending");
            m_uiA->manager->respondToConferenceInvitation(QString::fromStdString(id), true);
        },
        afterUiEvents(
            [&] { return m_uiA->manager->conferenceInvitation(QString::fromStdString(id)).status() == "Accepted"; }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_uiA->written(QStringLiteral(R"({"conferenceInvitationResponse":{"requestId":%1,"response":"Accept"}})")
                                 .arg(QString::fromStdString(id))),
              1);
    invitations.reset();
    m_uiA.reset();
    pav::testing::phone::stopPhones({&m_a, &m_b});
    EXPECT_EQ(m_a.query("select State from ConfInviteRequests where ConfInviteRequestId = " + id), "1\n");
}

}  // namespace
}  // namespace pav
