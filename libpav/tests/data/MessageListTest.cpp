// The per-conversation message lists: the range a conversation's record gives, kept equal to a
// list view's rows through every kind of change; the store's batches of keys; lists shared while
// held; placeholders and late records.
#include "ModelSupport.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ConversationManager.h"
#include "pavui/DataModelAdapter.h"
#include "platform/rillwork/testing/MirrorRow.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <algorithm>
#include <limits>

Q_DECLARE_METATYPE(pav::Message)

namespace pav {
namespace {

const QString withB = "pavpim://conversation/withb";

// "listChange" of the chat's two numbers.
QString numbers(qint64 numMessages, qint64 lastMessage) {
    return QStringLiteral(
               R"({"listChange":{"type":"conversation","elements":[)"
               R"({"conversationUri":"pavpim://conversation/withb","numMessages":"%1","lastMessage":"%2"}]}})")
        .arg(numMessages)
        .arg(lastMessage);
}

// The store's reply of messages with those numbers in the chat, each text "m" and its number.
QString reply(const QString& cookie, const QList<qint64>& ids) {
    QStringList elements;
    for (qint64 id : ids)
        elements << QStringLiteral(R"({"id":"%1","conv":"withb","type":"Text","status":"Delivered","message":"m%1"})")
                        .arg(id);
    return QStringLiteral(R"({"listChunk":{"type":"message","last":true,"elements":[%1]}})").arg(elements.join(','));
}

// The ids of each "requestListElements" among the texts, as "55,56,57".
QStringList requestedIds(const QStringList& sent) {
    QStringList out;
    for (const QString& text : sent) {
        if (!text.startsWith("{\"requestListElements\"")) continue;
        QStringList ids;
        for (const QString& part : text.split("{\"id\":\"").mid(1)) ids << part.section('"', 0, 0);
        out << ids.join(',');
    }
    return out;
}

// Every element read once.
void readAll(const ConversationManager::Messages& list) {
    for (int i = 0; i < list.size(); ++i) list.at(i);
}

class MessageListTest : public ::testing::Test {
protected:
    // The chat with B listed with these numbers.
    void listed(qint64 numMessages, qint64 lastMessage) {
        m_pipe.deliver(R"({"listAll":{"type":"conversation"}})");
        m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"conversation","last":true,"elements":[)"
                                      R"({"conversationUri":"pavpim://conversation/withb","numMessages":"%1",)"
                                      R"("lastMessage":"%2"}]}})")
                           .arg(numMessages)
                           .arg(lastMessage));
        m_pipe.takeSent();
    }
    // Answers the store's request in flight with the records of those ids.
    void answer(const QList<qint64>& ids) {
        const QString cookie = m_manager.messageStore()->cookie();
        m_pipe.deliver(QStringLiteral(R"({"listElements":{"type":"message","cookie":"%1"}})").arg(cookie));
        m_pipe.deliver(reply(cookie, ids));
    }
    static QList<qint64> span(qint64 first, qint64 end) {
        QList<qint64> ids;
        for (qint64 id = first; id < end; ++id) ids << id;
        return ids;
    }

    test::ListPipe m_pipe;
    ConversationManager m_manager{m_pipe.lists};
};

TEST_F(MessageListTest, TheRangeOfARecord) {
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    constexpr qint64 bottom = std::numeric_limits<qint64>::min();
    constexpr qint64 intMax = std::numeric_limits<int>::max();
    struct Case {
        qint64 numMessages;
        qint64 lastMessage;
        ConversationManager::Range range;
    };
    const Case cases[] = {
        {3, 57, {55, 58}},        {0, 57, {58, 58}},
        {0, 0, {1, 1}},           {-4, 57, {58, 58}},
        {1, -1, {-1, 0}},         {intMax + 10, 5, {6 - intMax, 6}},
        {2, top, {top - 2, top}}, {intMax, bottom + 3, {bottom, bottom + 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConversationManager::messageRange(c.numMessages, c.lastMessage), c.range)
            << c.numMessages << " " << c.lastMessage;
    }
    EXPECT_EQ(ConversationManager::messageIdFor("withb", -12), MessageId("withb", "-12"));
}

TEST_F(MessageListTest, ThreeMessagesReadInOneTurnAreOneRequest) {
    listed(3, 57);
    const ConversationManager::Messages list = m_manager.messages(withB);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    QList<int> updated;
    iface::ObservableListImplFunctorAdapter watch(
        list.data(), [](int) {}, [&](int i) { updated << i; }, [](int) {},
        [](const iface::ObservableListBase::Mapper&) {});
    readAll(list);
    list.at(1);  // read twice in the turn: one key
    EXPECT_EQ(list.at(0), Message()) << "placeholder until the reply";
    const QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], QStringLiteral(R"({"requestListElements":{"cookie":"%1","elements":[)"
                                      R"({"id":"55","conv":"withb"},{"id":"56","conv":"withb"},)"
                                      R"({"id":"57","conv":"withb"}],"type":"message"}})")
                           .arg(m_manager.messageStore()->cookie()));
    // The reply lacks 56: it keeps the placeholder until the core adds it.
    answer({55, 57});
    std::sort(updated.begin(), updated.end());
    EXPECT_EQ(updated, QList<int>({0, 2}));
    EXPECT_EQ(list.at(0).text(), "m55");
    EXPECT_EQ(list.at(1), Message());
    updated.clear();
    m_pipe.deliver(R"({"listAdd":{"type":"message","id":"pavpim://conversation/withb","elements":[)"
                   R"({"id":"56","conv":"withb","type":"Text","status":"Read","message":"late"}]}})");
    EXPECT_EQ(updated, QList<int>({1}));
    EXPECT_EQ(list.at(1).text(), "late");
    EXPECT_EQ(list.at(1).status(), MessageStatus::Read);
    EXPECT_EQ(list.at(3), Message());
}

TEST_F(MessageListTest, SixtyUnreadGoFiftyThenTenAndAllAtOnceInABulkLoad) {
    listed(60, 60);
    {
        const ConversationManager::Messages list = m_manager.messages(withB);
        readAll(list);
        EXPECT_EQ(requestedIds(m_pipe.takeSent()).size(), 1);
        answer(span(1, 51));
        const QStringList second = requestedIds(m_pipe.takeSent());
        ASSERT_EQ(second.size(), 1);
        EXPECT_EQ(second[0].split(',').size(), 10);
        answer(span(51, 61));
        EXPECT_EQ(list.at(59).text(), "m60");
    }
    // Released: its values go, but for the store's 20 most recent.
    m_manager.beginBulkMessageLoad();
    m_manager.beginBulkMessageLoad();
    m_manager.endBulkMessageLoad();
    EXPECT_EQ(m_manager.messageStore()->loader().batchSize(), 500);
    const ConversationManager::Messages list = m_manager.messages(withB);
    readAll(list);
    const QStringList bulk = requestedIds(m_pipe.takeSent());
    ASSERT_EQ(bulk.size(), 1);
    EXPECT_EQ(bulk[0].split(',').size(), 40);
    m_manager.endBulkMessageLoad();
    EXPECT_EQ(m_manager.messageStore()->loader().batchSize(), 50);
    iface::testing::LogCapture log;
    m_manager.endBulkMessageLoad();
    EXPECT_TRUE(log.has("endBulkMessageLoad without beginBulkMessageLoad"));
    EXPECT_EQ(m_manager.messageStore()->loader().batchSize(), 50);
}

TEST_F(MessageListTest, SixtyInOneBulkRequest) {
    listed(60, 60);
    m_manager.beginBulkMessageLoad();
    const ConversationManager::Messages list = m_manager.messages(withB);
    readAll(list);
    const QStringList bulk = requestedIds(m_pipe.takeSent());
    ASSERT_EQ(bulk.size(), 1);
    EXPECT_EQ(bulk[0].split(',').size(), 60);
    m_manager.endBulkMessageLoad();
}

TEST_F(MessageListTest, ListsAreSharedWhileHeld) {
    listed(3, 57);
    ConversationManager::Messages first = m_manager.messages(withB);
    EXPECT_EQ(m_manager.messages(withB), first);
    QPointer<QObject> alive(first.data());
    first = ConversationManager::Messages();
    EXPECT_TRUE(alive.isNull());
    const ConversationManager::Messages again = m_manager.messages(withB);
    EXPECT_EQ(again.size(), 3);
    // Empty URIs: a new empty list each time.
    const ConversationManager::Messages a = m_manager.messages("");
    const ConversationManager::Messages b = m_manager.messages("");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.size(), 0);
    // A URI that is no conversation URI asks with an empty "conv".
    m_pipe.deliver(
        R"({"listAdd":{"type":"conversation","elements":[{"conversationUri":"odd","numMessages":"1","lastMessage":"4"}]}})");
    const ConversationManager::Messages odd = m_manager.messages("odd");
    odd.at(0);
    EXPECT_EQ(requestedIds(m_pipe.takeSent()), QStringList({"4"}));
    EXPECT_TRUE(m_pipe.takeSent().isEmpty());
}

TEST_F(MessageListTest, ACountBeyondIntIsClamped) {
    constexpr int most = std::numeric_limits<int>::max();
    listed(qint64(most) + 5, 62);
    const ConversationManager::Messages list = m_manager.messages(withB);
    ASSERT_EQ(list.size(), most);
    list.at(most - 1);
    list.at(0);
    EXPECT_EQ(requestedIds(m_pipe.takeSent()), QStringList({QStringLiteral("62,%1").arg(63 - qint64(most))}));
}

// The chat's numbers through a table of changes, with a list view of the list: after each step the
// view's rows equal the list, and the list tells what the change was.
TEST_F(MessageListTest, TheRangeTableKeepsAViewEqualToTheList) {
    // Taken before the core lists the chat: empty, and growing once it is listed.
    const ConversationManager::Messages list = m_manager.messages(withB);
    EXPECT_EQ(list.size(), 0);
    pavtest::MirroredList view(new DataModelAdapter<Message>(list));
    QStringList told;
    iface::ObservableListImplFunctorAdapter watch(
        list.data(), [&](int i) { told << QStringLiteral("added %1").arg(i); },
        [&](int i) { told << QStringLiteral("updated %1").arg(i); },
        [&](int i) { told << QStringLiteral("removed %1").arg(i); },
        [&](const iface::ObservableListBase::Mapper& m) { told << (m ? "changed mapper" : "changed"); });
    // The first listing: three messages, read by the view and fetched.
    listed(3, 57);
    EXPECT_EQ(told, QStringList({"added 0", "added 1", "added 2"}));
    answer({55, 56, 57});
    EXPECT_EQ(view.compare(), QString());
    struct Step {
        const char* what;
        qint64 numMessages;
        qint64 lastMessage;
        int size;
        QString told;
    };
    const Step steps[] = {
        {"grows by one", 4, 58, 4, "added 3"},
        {"shrinks by one", 3, 57, 3, "removed 3"},
        {"at its cap, one comes as the first goes", 3, 58, 3, "removed 0;added 2"},
        {"shifts by two", 3, 60, 3, "removed 0;removed 0;added 1;added 2"},
        {"grows by two", 5, 62, 5, "added 3;added 4"},
        {"same numbers", 5, 62, 5, ""},
        {"history cleared", 0, 62, 0, "removed 0;removed 0;removed 0;removed 0;removed 0"},
        {"a new message", 1, 63, 1, "added 0"},
        {"a negative count", -3, 63, 0, "removed 0"},
        {"back", 2, 63, 2, "added 0;added 1"},
        {"many at once", 40, 100, 40, "changed mapper"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        told.clear();
        m_pipe.deliver(numbers(s.numMessages, s.lastMessage));
        EXPECT_EQ(list.size(), s.size);
        EXPECT_EQ(told.join(';'), s.told);
        EXPECT_EQ(view.compare(), QString());
        // The newest is read too; each request the reads made is answered.
        if (s.size > 0) list.at(s.size - 1);
        for (const QString& ids : requestedIds(m_pipe.takeSent())) {
            QList<qint64> numbersAsked;
            for (const QString& id : ids.split(',')) numbersAsked << id.toLongLong();
            answer(numbersAsked);
        }
        EXPECT_EQ(view.compare(), QString());
        if (s.size > 0) {
            EXPECT_EQ(list.at(s.size - 1).text(), QStringLiteral("m%1").arg(s.lastMessage));
        }
    }
}

// A chat at its cap as the core tells of each text: the message added, then the chat's numbers (its
// count the same, its last number one on). The chat's list, and a list view of it at its end, take
// that as the first row going and the new one coming, however long the chat.
TEST_F(MessageListTest, AChatAtItsCapTakesATextAsTheFirstGoingAndTheNewOneComing) {
    constexpr int cap = 10000;
    listed(cap, cap);
    const ConversationManager::Messages list = m_manager.messages(withB);
    auto* model = new DataModelAdapter<Message>(list);
    pavtest::ModelSignals told(model);
    pavtest::MirroredList view(model);
    view.list().scrollToPosition(wm::rillwork::ScrollPosition::End);
    // Each request answered, one at a time as the store sends them.
    for (int requests = 0; requests < 10; ++requests) {
        iface::testing::turnLoop();
        const QStringList asked = requestedIds(m_pipe.takeSent());
        if (asked.isEmpty()) break;
        QList<qint64> ids;
        for (const QString& id : asked.first().split(',')) ids << id.toLongLong();
        answer(ids);
    }
    ASSERT_EQ(list.at(cap - 1).text(), QStringLiteral("m%1").arg(cap));
    ASSERT_EQ(view.compare(), QString());
    told.take();
    for (qint64 newest = cap + 1; newest <= cap + 5; ++newest) {
        SCOPED_TRACE(newest);
        m_pipe.deliver(
            QStringLiteral(R"({"listAdd":{"type":"message","id":"pavpim://conversation/withb","elements":[)"
                           R"({"id":"%1","conv":"withb","type":"Text","status":"Delivered","message":"m%1"}]}})")
                .arg(newest));
        m_pipe.deliver(numbers(cap, newest));
        EXPECT_EQ(told.take(), QStringList({"removed [0]", QStringLiteral("added [%1]").arg(cap - 1)}));
        ASSERT_EQ(list.size(), cap);
        EXPECT_EQ(view.compare(), QString());
        EXPECT_EQ(view.list().verify(), QString());
        EXPECT_EQ(list.at(cap - 1).text(), QStringLiteral("m%1").arg(newest));
        EXPECT_EQ(requestedIds(m_pipe.takeSent()), QStringList()) << "the new text came with its record";
    }
}

// A list view reads of a long chat only the rows it realises, a screen's worth around where it is
// scrolled to: those rows alone are fetched. Scrolled through the whole chat, every row it
// realises hears of its record, however late the replies come, and the store keeps only what
// rows hold.
TEST_F(MessageListTest, ALongChatsRowsAllShowTheirRecords) {
    constexpr int n = 450;
    struct Case {
        const char* name;
        bool viewFirst;  // the view is made before the core lists the chat
    } const cases[] = {{"view on the listed chat", false}, {"view before the listing", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ListPipe pipe;
        ConversationManager manager{pipe.lists};
        const auto list = [&] { return manager.messages(withB); };
        const auto listing = [&] {
            pipe.deliver(R"({"listAll":{"type":"conversation"}})");
            pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"conversation","last":true,"elements":[)"
                                        R"({"conversationUri":"pavpim://conversation/withb","numMessages":"%1",)"
                                        R"("lastMessage":"%1"}]}})")
                             .arg(n));
        };
        if (!c.viewFirst) listing();
        const ConversationManager::Messages messages = list();
        pavtest::MirroredList view(new DataModelAdapter<Message>(messages));
        if (c.viewFirst) listing();
        ASSERT_EQ(messages.size(), n);
        // Every request answered in turn, each answer long after its rows were read.
        int requests = 0;
        const auto answerAll = [&] {
            for (QStringList sent = requestedIds(pipe.takeSent()); !sent.isEmpty();
                 sent = requestedIds(pipe.takeSent())) {
                ASSERT_EQ(sent.size(), 1);
                ASSERT_LT(++requests, n) << "the store keeps asking";
                QList<qint64> ids;
                for (const QString& id : sent[0].split(',')) ids << id.toLongLong();
                const QString cookie = manager.messageStore()->cookie();
                pipe.deliver(QStringLiteral(R"({"listElements":{"type":"message","cookie":"%1"}})").arg(cookie));
                pipe.deliver(reply(cookie, ids));
            }
        };
        answerAll();
        EXPECT_EQ(requests, 1) << "the rows of one screen";
        EXPECT_LT(view.list().rows().size(), 50);
        QStringList wrong;
        const auto check = [&] {
            for (const auto& [path, node] : view.list().realizedRows()) {
                const auto* row = qobject_cast<wm::rillwork::testing::MirrorRow*>(node);
                ASSERT_NE(row, nullptr);
                const QString text = row->data().value<Message>().text();
                const int i = path[0].toInt();
                if (text != QStringLiteral("m%1").arg(i + 1)) wrong << QStringLiteral("%1 shows '%2'").arg(i).arg(text);
            }
        };
        // Scrolled a screen at a time to the end: each screen's rows realised, then answered.
        for (int top = 0; top < n; top += 20) {
            view.list().scrollToItemTop({top}, 0);
            answerAll();
            check();
        }
        EXPECT_LE(requests, 1 + (n + 19) / 20) << "one request a screen at most";
        EXPECT_EQ(wrong.size(), 0) << "rows without their record, first: " << wrong.value(0).toStdString();
        EXPECT_LE(manager.messageStore()->loader().keys().size(), 150 + 20) << "answered values are held weakly";
    }
}

}  // namespace
}  // namespace pav
