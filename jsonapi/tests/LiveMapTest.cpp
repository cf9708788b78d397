// The live map on messages fed to the pipe: lookups batched into requests of at most 50 keys with
// one in flight, load states, the messages that fill values, resynchronisation and the lost reply.
#include "ListPipe.h"
#include "TestRecords.h"
#include "pav/LiveMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using test::Post;

using Map = LiveMap<QString, Post>;
using Value = Map::Loader::Value;

// The keys of a request as "a,b,c" and its cookie.
struct Request {
    QString cookie;
    QStringList keys;
};

Request parse(const QString& text) {
    Request r;
    r.cookie = text.section("\"cookie\":\"", 1).section('"', 0, 0);
    for (const QString& part : text.split("{\"id\":\"").mid(1)) r.keys << part.section('"', 0, 0);
    return r;
}

class LiveMapTest : public ::testing::Test {
protected:
    LiveMapTest() : m_map(Map::create(m_pipe.lists, test::postAdapter(), "post", "")) {}

    // The records for the keys as one reply: header with the cookie, then two chunks.
    void reply(const QString& cookie, const QStringList& keys) {
        QStringList elements;
        for (const QString& key : keys) elements << QString(R"({"id":"%1","title":"t%1"})").arg(key);
        m_pipe.deliver(QString(R"({"listElements":{"type":"post","cookie":"%1"}})").arg(cookie));
        m_pipe.deliver(R"({"listChunk":{"type":"post","elements":[]}})");
        m_pipe.deliver(QString(R"({"listChunk":{"type":"post","elements":[%1],"last":true}})").arg(elements.join(',')));
    }
    QList<Request> sent() {
        QList<Request> out;
        for (const QString& text : m_pipe.takeSent()) out << parse(text);
        return out;
    }

    test::ListPipe m_pipe;
    Map::Handle m_map;
};

TEST_F(LiveMapTest, LookupsOfOneTurnGoInOneRequest) {
    const Value a = m_map->loaderValue("a");
    const iface::ObservableValue<Post> again = m_map->value("a");
    const Value b = m_map->loaderValue("b");
    const Value c = m_map->loaderValue("c");
    EXPECT_EQ(again.data(), a.data());
    EXPECT_EQ(a->state(), 2);
    EXPECT_EQ(a.get(), Post());
    const QStringList texts = m_pipe.takeSent();
    ASSERT_EQ(texts.size(), 1);
    const QString cookie = parse(texts[0]).cookie;
    EXPECT_EQ(
        texts[0],
        QString(
            R"({"requestListElements":{"cookie":"%1","elements":[{"id":"a"},{"id":"b"},{"id":"c"}],"type":"post"}})")
            .arg(cookie));
    // The reply brings a and c: b is not found and keeps the default record.
    reply(cookie, {"a", "c"});
    EXPECT_EQ(a->state(), 0);
    EXPECT_EQ(a.get().title, "ta");
    EXPECT_EQ(b->state(), 1);
    EXPECT_EQ(b.get(), Post());
    EXPECT_EQ(c->state(), 0);
    EXPECT_TRUE(m_pipe.takeSent().isEmpty());
}

TEST_F(LiveMapTest, BatchesOfFiftyOneInFlight) {
    QList<Value> values;
    for (int i = 0; i < 120; ++i) values << m_map->loaderValue(QString::number(i));
    QList<int> batches;
    for (;;) {
        const QList<Request> requests = sent();
        if (requests.isEmpty()) break;
        ASSERT_EQ(requests.size(), 1);
        batches << requests[0].keys.size();
        reply(requests[0].cookie, requests[0].keys);
    }
    EXPECT_EQ(batches, QList<int>({50, 50, 20}));
    for (const Value& v : values) EXPECT_EQ(v->state(), 0);
}

TEST_F(LiveMapTest, WhatFillsValuesAndWhatDoesNot) {
    const Value a = m_map->loaderValue("a");
    const Value b = m_map->loaderValue("b");
    const Request request = sent().value(0);
    // Another map's reply fills what it carries but settles nothing.
    reply("other", {"a"});
    EXPECT_EQ(a->state(), 0);
    EXPECT_EQ(b->state(), 2);
    // A change of a pending key is dropped; of a loaded one it takes only the members present.
    m_pipe.deliver(R"({"listChange":{"type":"post","elements":[{"id":"b","title":"x"},{"id":"a","content":"c"}]}})");
    EXPECT_EQ(b.get(), Post());
    EXPECT_EQ(a.get(), (Post{"a", "ta", "c"}));
    m_pipe.deliver(R"({"listRemove":{"type":"post","elements":[{"id":"a"}]}})");
    EXPECT_EQ(a->state(), 0);
    EXPECT_EQ(a.get().title, "ta");
    // A listAdd fills values nobody asked for; the map keeps the last 20 of them alive.
    m_pipe.deliver(R"({"listAdd":{"type":"post","elements":[{"id":"b","title":"added"},{"id":"n"}]}})");
    EXPECT_EQ(b->state(), 0);
    EXPECT_EQ(b.get().title, "added");
    EXPECT_EQ(m_map->loader().find("n")->currentState(), 0);
    reply(request.cookie, {});
    EXPECT_EQ(b->state(), 0);
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(LiveMapTest, ResynchronisationAsksForEveryHeldKeyAgain) {
    const Value a = m_map->loaderValue("a");
    const Value b = m_map->loaderValue("b");
    const Request first = sent().value(0);
    reply(first.cookie, {"a"});
    const Value c = m_map->loaderValue("c");
    // c waits: no batch is in flight any more, so it goes at once.
    const Request second = sent().value(0);
    EXPECT_EQ(second.keys, QStringList({"c"}));
    m_pipe.resynch();
    EXPECT_EQ(a->state(), 2);
    EXPECT_EQ(a.get().title, "ta");
    EXPECT_EQ(b->state(), 2);
    const Request third = sent().value(0);
    QStringList keys = third.keys;
    keys.sort();
    EXPECT_EQ(keys, QStringList({"a", "b", "c"}));
    // The reply to the batch before the resynchronisation settles nothing now.
    reply(second.cookie, {});
    EXPECT_EQ(c->state(), 2);
    reply(third.cookie, {"a", "b", "c"});
    EXPECT_EQ(c->state(), 0);
}

TEST_F(LiveMapTest, HeldRequestsALostReplyAndADroppedValue) {
    m_map->setRequestsHeld(true);
    m_map->setRequestsHeld(true);
    auto a = std::make_unique<Value>(m_map->loaderValue("a"));
    EXPECT_TRUE(sent().isEmpty());
    m_map->setRequestsHeld(false);
    EXPECT_TRUE(sent().isEmpty());
    m_map->setRequestsHeld(false);
    const Request lost = sent().value(0);
    EXPECT_EQ(lost.keys, QStringList({"a"}));
    // The reply does not come: when the watch runs out, the batch goes again.
    const Value b = m_map->loaderValue("b");
    EXPECT_TRUE(sent().isEmpty());
    m_map->replyOverdue();
    const Request again = sent().value(0);
    EXPECT_EQ(again.keys, QStringList({"a", "b"}));
    EXPECT_NE(again.cookie, lost.cookie);
    reply(lost.cookie, {});
    EXPECT_EQ((*a)->state(), 2);
    reply(again.cookie, {"b"});
    EXPECT_EQ((*a)->state(), 1);
    // A value nobody holds any more starts again.
    a.reset();
    EXPECT_EQ(m_map->loader().find("a"), nullptr);
    const Value fresh = m_map->loaderValue("a");
    EXPECT_EQ(fresh->state(), 2);
    EXPECT_EQ(sent().value(0).keys, QStringList({"a"}));
}

TEST_F(LiveMapTest, ValuesOutliveTheirMapAndCookiesDifferBetweenMaps) {
    Map::Handle other = Map::create(m_pipe.lists, test::postAdapter(), "post", "x");
    const Value mine = m_map->loaderValue("a");
    const Value theirs = other->loaderValue("a");
    const QList<Request> requests = sent();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_NE(requests[0].cookie, requests[1].cookie);
    const Value late = other->loaderValue("b");
    other.reset();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(late->state(), 2);
    m_pipe.deliver(R"({"listAdd":{"type":"post","id":"x","elements":[{"id":"b"}]}})");
    EXPECT_EQ(late->state(), 2);
    EXPECT_EQ(mine->state(), 2);
}

}  // namespace
}  // namespace pav
