// A chat as text over a scripted core: the last 401 messages as "name: text" lines, waiting for
// messages and senders not yet loaded, the conversations' full message window held while a copy
// waits, the e-mail subject and the composer's invocation.
#include "BubbleFixture.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pavui/AccountServiceHelper.h"
#include "pavui/chats/ChatHistory.h"
#include "pavui/chats/ChatHistoryRequest.h"
#include "platform/pim/account/AccountService.h"
#include "platform/system/InvokeManager.h"
#include "platform/utility/i18n/CustomDateFormatter.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>

namespace pavui {
namespace {

const char* const st_me = "pavpim://user/id/0";
const char* const st_bea = "pavpim://user/id/b";
const QString st_chat = "pavpim://conversation/c1";

class ChatHistoryTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        wm::system::InvokeManager::reset();
        putContact(st_bea, "Bea");
        m_core.put("global", {{"name", "profile"}, {"value", QJsonObject{{"uri", st_me}, {"displayName", "Me"}}}});
    }
    void TearDown() override {
        wm::pim::account::AccountService::setAccounts({});
        BubbleFixture::TearDown();
    }
    pav::ConversationManager& conversations() { return *m_services->pavServices()->conversationManager(); }
    int window() { return conversations().messageStore()->batchSize(); }

    // The chat holds messages 0 to count - 1; every third one is the user's, the 7th a ping.
    void putChat(int count, const QStringList& participants = {st_bea}) {
        for (int i = 0; i < count; ++i) putMessage(i, i % 3 == 2 ? st_me : st_bea, i == 7 ? "Ping" : "Text");
        m_core.put("conversation", {{"conversationUri", st_chat},
                                    {"participants", QJsonArray::fromStringList(participants)},
                                    {"numMessages", QString::number(count)},
                                    {"lastMessage", QString::number(count - 1)},
                                    {"messageTimestamp", "1781092800"}});
    }
    void putMessage(int id, const QString& sender, const QString& type = "Text") {
        m_core.put("message", {{"id", QString::number(id)},
                               {"conv", "c1"},
                               {"type", type},
                               {"status", "Delivered"},
                               {"incoming", sender != st_me},
                               {"senderUri", sender},
                               {"message", QString("m%1").arg(id)}});
    }
    static QString line(int id) {
        const QString name = id % 3 == 2 ? "Me" : "Bea";
        return name + ": " + (id == 7 ? QString("PING!!!") : QString("m%1").arg(id)) + "\n";
    }
    // The text once a request is done, serving the core meanwhile.
    QString copied() {
        QString text;
        bool done = false;
        new ChatHistoryRequest(
            m_services->pavServices(), st_chat,
            [&](const QString& t) {
                text = t;
                done = true;
            },
            &m_owner);
        EXPECT_TRUE(m_core.waitFor([&] { return done; }));
        return text;
    }

    QObject m_owner;
};

TEST_F(ChatHistoryTest, TheLast401MessagesOneLineEach) {
    putChat(450);
    QString expected;
    for (int i = 450 - 401; i < 450; ++i) expected += line(i);
    EXPECT_EQ(copied(), expected);

    putChat(3);
    EXPECT_EQ(copied(), line(0) + line(1) + line(2)) << "own messages under the profile's name";
}

// A file or a picture has no text of its own: its line names it and says how it went, once the
// transfers are known.
TEST_F(ChatHistoryTest, AFileOrAPictureIsWrittenWithItsNameAndHowItWent) {
    const struct {
        const char* type;
        const char* idField;
        const char* sender;
        const char* list;
        QJsonObject transfer;
    } messages[] = {
        {"FileTransfer",
         "fileTransferId",
         st_bea,
         "fileTransfer",
         {{"id", "f1"},
          {"incoming", true},
          {"status", "Aborted"},
          {"abortReason", "Declined"},
          {"suggestedFilename", "lake-song.mp3"},
          {"contentType", "audio/mpeg"}}},
        {"FileTransfer",
         "fileTransferId",
         st_me,
         "fileTransfer",
         {{"id", "f2"},
          {"incoming", false},
          {"status", "Done"},
          {"path", "/shared/misc/notes.bin"},
          {"contentType", "application/octet-stream"}}},
        {"PictureTransfer",
         "pictureTransferId",
         st_bea,
         "picture",
         {{"id", "p1"}, {"incoming", true}, {"status", "Idle"}, {"success", true}, {"suggestedFilename", "lake.png"}}},
    };
    int id = 0;
    for (const auto& m : messages) {
        m_core.put(m.list, m.transfer);
        m_core.put("message", {{"id", QString::number(id++)},
                               {"conv", "c1"},
                               {"type", m.type},
                               {"status", "Delivered"},
                               {"incoming", m.sender != QLatin1String(st_me)},
                               {"senderUri", m.sender},
                               {m.idField, m.transfer["id"]}});
    }
    m_core.put("conversation", {{"conversationUri", st_chat},
                                {"participants", QJsonArray{st_bea}},
                                {"numMessages", "3"},
                                {"lastMessage", "2"},
                                {"messageTimestamp", "1781092800"}});
    EXPECT_EQ(copied(), "Bea: lake-song.mp3 – Declined\nMe: notes.bin – File sent\nBea: lake.png – Picture received\n");
}

TEST_F(ChatHistoryTest, WaitsForMessagesAndSendersThenBuildsAtOnce) {
    putChat(2);
    QString text;
    EXPECT_TRUE(ChatHistory(m_services->pavServices(), st_chat).build(text)) << "nothing loaded yet";
    EXPECT_TRUE(text.isEmpty());

    // A sender known to no one yet keeps the text waiting while the core is asked for it.
    putMessage(2, "pavpim://user/id/n");
    m_core.put("conversation", {{"conversationUri", st_chat}, {"numMessages", "3"}, {"lastMessage", "2"}});
    bool done = false;
    new ChatHistoryRequest(
        m_services->pavServices(), st_chat,
        [&](const QString& t) {
            text = t;
            done = true;
        },
        &m_owner);
    iface::testing::turnLoop();
    EXPECT_FALSE(done);
    putContact("pavpim://user/id/n", "Nia");
    ASSERT_TRUE(m_core.waitFor([&] { return done; }));
    EXPECT_EQ(text, "Bea: m0\nBea: m1\nNia: m2\n");
}

TEST_F(ChatHistoryTest, TheWindowIsHeldUntilTheLastRequestIsDoneOrGone) {
    putChat(5);
    EXPECT_EQ(window(), pav::ConversationManager::messageBatch);
    QPointer<ChatHistoryRequest> first = new ChatHistoryRequest(m_services->pavServices(), st_chat, {}, &m_owner);
    QPointer<ChatHistoryRequest> second = new ChatHistoryRequest(m_services->pavServices(), st_chat, {}, &m_owner);
    EXPECT_EQ(window(), pav::ConversationManager::bulkMessageBatch);
    delete second.data();
    EXPECT_EQ(window(), pav::ConversationManager::bulkMessageBatch) << "the first still holds it";
    ASSERT_TRUE(m_core.waitFor([&] { return first.isNull(); })) << "done, then gone";
    EXPECT_EQ(window(), pav::ConversationManager::messageBatch);
}

TEST_F(ChatHistoryTest, TheSubjectNamesTwoParticipantsAndTheDate) {
    putContact("pavpim://user/id/c", "Cal");
    putContact("pavpim://user/id/d", "Dee");
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QString date =
        locale.toString(QDateTime::fromSecsSinceEpoch(1781092800), wm::utility::i18n::dateFormat(locale, 3));
    struct Case {
        QStringList participants;
        QString subject;
    } const cases[] = {
        {{st_bea}, "Chat with Bea on " + date},
        {{st_bea, "pavpim://user/id/c"}, "Chat with Bea and Cal on " + date},
        {{st_bea, "pavpim://user/id/c", "pavpim://user/id/d"}, "Chat with Bea, Cal and others on " + date},
        {{}, ""},
    };
    pav::ContactManager& contacts = *m_services->pavServices()->contactManager();
    for (const Case& c : cases) {
        const pav::Conversation conversation =
            pav::Conversation().setParticipants(c.participants).setMessageTimestamp(1781092800);
        EXPECT_TRUE(m_core.waitFor([&] {
            return ChatHistory::emailSubject(conversation, contacts, locale) == c.subject;
        })) << ChatHistory::emailSubject(conversation, contacts, locale).toStdString();
    }
}

TEST_F(ChatHistoryTest, TheComposerGetsSubjectAndBody) {
    EXPECT_FALSE(AccountServiceHelper::hasDefaultAccount());
    wm::pim::account::AccountService::setAccounts({wm::pim::account::Account(3, {7}, {})});
    EXPECT_TRUE(AccountServiceHelper::hasDefaultAccount());

    ASSERT_TRUE(ChatHistory::compose("Chat with Bea", "Bea: hi\n"));
    const QList<wm::system::InvokeRequest> sent = wm::system::InvokeManager::invocations();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].target(), "sys.pim.uib.email.hybridcomposer");
    EXPECT_EQ(sent[0].action(), "wm.action.COMPOSE");
    bool ok = false;
    const QVariantMap data = wm::PpsObject::decode(sent[0].data(), &ok).value("data").toMap();
    EXPECT_TRUE(ok);
    EXPECT_EQ(data.value("subject").toString(), "Chat with Bea");
    EXPECT_EQ(data.value("body").toString(), "Bea: hi\n");
}

}  // namespace
}  // namespace pavui
