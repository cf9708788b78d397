// List and sparse-list messages reach the handlers registered for their type and id.
#include "QtPump.h"
#include "ScriptedDaemon.h"
#include "iface/tests/support.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/PPSManager.h"
#include "pav/SparseApiMultiplexer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pav {
namespace {

// Notes "label.operation" for every call, and may act during it.
class Handler : public ListApiHandler, public SparseApiHandler {
public:
    Handler(QString label, QStringList& calls) : m_label(std::move(label)), m_calls(calls) {}
    ~Handler() override {
        if (m_onDestroy) m_onDestroy();
    }

    void listAdd(iface::JsonReaderNode) override { prv_note("listAdd"); }
    void listAll(iface::JsonReaderNode) override { prv_note("listAll"); }
    void listChange(iface::JsonReaderNode) override { prv_note("listChange"); }
    void listChunk(iface::JsonReaderNode value) override {
        // The value node is the message's: its members read as sent.
        bool last = false;
        iface::JsonReaderAttribute(value, "last").read(last);
        prv_note(last ? "listChunk last" : "listChunk");
    }
    void listElements(iface::JsonReaderNode) override { prv_note("listElements"); }
    void listRemove(iface::JsonReaderNode) override { prv_note("listRemove"); }
    void sparseElements(iface::JsonReaderNode) override { prv_note("sparseElements"); }
    void sparseChange(iface::JsonReaderNode) override { prv_note("sparseChange"); }
    void sparseChunk(iface::JsonReaderNode) override { prv_note("sparseChunk"); }

    std::function<void()> m_onCall;
    std::function<void()> m_onDestroy;

private:
    void prv_note(const char* operation) {
        m_calls << m_label + "." + operation;
        if (m_onCall) m_onCall();
    }
    QString m_label;
    QStringList& m_calls;
};

class RoutingTest : public ::testing::Test {
protected:
    RoutingTest()
        : m_pipe(new PPSManager("/pps/services/pavcore/pav", "pav", "pav", "?backlog=2048")),
          m_connection(m_daemon.connection(1)),
          m_lists(m_pipe),
          m_sparse(m_pipe) {}

    QStringList deliver(const QString& json) {
        m_calls.clear();
        m_daemon.deliver(m_connection, *m_pipe, "pav", "pav", json);
        return m_calls;
    }

    test::ScriptedDaemon m_daemon;
    QSharedPointer<PPSManager> m_pipe;
    const int m_connection;
    ListApiMultiplexer m_lists;
    SparseApiMultiplexer m_sparse;
    QStringList m_calls;
};

TEST_F(RoutingTest, MessagesReachTheHandlersOfTheirTypeAndId) {
    Handler exact("exact", m_calls), anyId("anyId", m_calls), conversations("conversations", m_calls),
        untyped("untyped", m_calls), twice("twice", m_calls), sparseExact("sparseExact", m_calls),
        sparseAny("sparseAny", m_calls);
    m_lists.registerHandler("message", "c1", &exact);
    m_lists.registerHandler("message", "", &anyId);
    m_lists.registerHandler("conversation", "", &conversations);
    m_lists.registerHandler("", "", &untyped);
    m_lists.registerHandler("twice", "", &twice);
    m_lists.registerHandler("twice", "", &twice);
    m_sparse.registerHandler("post", "ch", &sparseExact);
    m_sparse.registerHandler("post", "", &sparseAny);

    struct Row {
        const char* json;
        QStringList calls;
    } const rows[] = {
        {R"({"listChunk":{"type":"message","id":"c1","elements":[],"last":true}})",
         {"exact.listChunk last", "anyId.listChunk last"}},
        {R"({"listAll":{"type":"message","id":"c1"}})", {"exact.listAll"}},
        {R"({"listAll":{"type":"message"}})", {"anyId.listAll"}},
        {R"({"listAdd":{"type":"message","id":"c2","elements":[]}})", {"anyId.listAdd"}},
        {R"({"listElements":{"type":"message","id":"c1","cookie":"k"}})", {"exact.listElements", "anyId.listElements"}},
        {R"({"listChange":{"type":"conversation","elements":[]}})", {"conversations.listChange"}},
        {R"({"listRemove":{"type":"conversation","id":"x","elements":[]}})", {"conversations.listRemove"}},
        {R"({"listRemove":{"type":"unknown","id":"x"}})", {}},
        {R"({"listChunk":{"elements":[]}})", {"untyped.listChunk"}},
        {R"({"listChunk":{"type":7,"id":8}})", {"untyped.listChunk"}},
        {R"({"listAdd":{"type":"twice"}})", {"twice.listAdd", "twice.listAdd"}},
        {R"({"sparseElements":{"type":"post","id":"ch","minId":"1","maxId":"9"}})",
         {"sparseExact.sparseElements", "sparseAny.sparseElements"}},
        {R"({"sparseChunk":{"type":"post","id":"ch","last":true}})",
         {"sparseExact.sparseChunk", "sparseAny.sparseChunk"}},
        {R"({"sparseChange":{"type":"post","id":"other"}})", {"sparseAny.sparseChange"}},
        {R"({"sparseChange":{"type":"message","id":"c1"}})", {}},
        {R"({"listChange":{"type":"post","id":"ch"}})", {}},
        {R"({"stream":{"type":"message","id":"c1"}})", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(deliver(row.json), row.calls) << row.json;

    m_lists.unregisterHandler(&twice);
    EXPECT_EQ(deliver(R"({"listAdd":{"type":"twice"}})"), QStringList());
    m_lists.unregisterHandler(&twice);
    for (Handler* handler : {&exact, &anyId, &conversations, &untyped}) m_lists.unregisterHandler(handler);
    m_sparse.unregisterHandler(&sparseExact);
    m_sparse.unregisterHandler(&sparseAny);
    EXPECT_EQ(deliver(R"({"listChunk":{"type":"message","id":"c1"}})"), QStringList());
}

TEST_F(RoutingTest, AMessageWithoutAListTypeIsLoggedByItsName) {
    iface::testing::LogCapture log;
    deliver(R"({"listChunk":{"elements":[{"id":"secret"}]}})");
    deliver(R"({"sparseChange":{"type":7}})");
    deliver(R"({"listAdd":{"type":"contact"}})");
    EXPECT_EQ(log.count("listChunk without a list type"), 1);
    EXPECT_EQ(log.count("sparseChange without a list type"), 1);
    EXPECT_EQ(log.count("without a list type"), 2);
    EXPECT_EQ(log.count("secret"), 0);
}

TEST_F(RoutingTest, HandlersComingAndGoingDuringARouting) {
    Handler first("first", m_calls), second("second", m_calls), added("added", m_calls);
    auto doomed = std::make_unique<Handler>("doomed", m_calls);
    Handler* const doomedHandler = doomed.get();
    doomed->m_onDestroy = [this, doomedHandler] { m_lists.unregisterHandler(doomedHandler); };
    first.m_onCall = [&] {
        m_lists.unregisterHandler(&second);
        m_lists.registerHandler("message", "", &added);
        doomed.reset();
    };
    m_lists.registerHandler("message", "", &first);
    m_lists.registerHandler("message", "", &second);
    m_lists.registerHandler("message", "", doomedHandler);
    EXPECT_EQ(deliver(R"({"listAdd":{"type":"message","id":"c1"}})"), QStringList({"first.listAdd"}));
    first.m_onCall = nullptr;
    EXPECT_EQ(deliver(R"({"listAdd":{"type":"message"}})"), QStringList({"first.listAdd", "added.listAdd"}));
    m_lists.unregisterHandler(&first);
    m_lists.unregisterHandler(&added);
}

TEST_F(RoutingTest, RegisteringUnderAnotherKeyMovesTheHandler) {
    Handler mover("mover", m_calls);
    m_lists.registerHandler("contact", "", &mover);
    m_lists.registerHandler("category", "", &mover);
    EXPECT_EQ(deliver(R"({"listAdd":{"type":"contact"}})"), QStringList());
    EXPECT_EQ(deliver(R"({"listAdd":{"type":"category"}})"), QStringList({"mover.listAdd"}));
    m_lists.unregisterHandler(&mover);
    EXPECT_EQ(deliver(R"({"listAdd":{"type":"category"}})"), QStringList());
    EXPECT_EQ(deliver(R"({"listAdd":{"type":"contact"}})"), QStringList());
}

TEST_F(RoutingTest, AGoneMultiplexerHearsNothingAndRequestsLeaveOnItsPipe) {
    Handler handler("h", m_calls);
    {
        ListApiMultiplexer other(m_pipe);
        other.registerHandler("contact", "", &handler);
        EXPECT_EQ(deliver(R"({"listAdd":{"type":"contact"}})"), QStringList({"h.listAdd"}));
        QSharedPointer<JsonWriter> request(new JsonWriter("requestListAll"));
        request->addAttribute("type", QString("contact"));
        other.requests().send(request);
        EXPECT_EQ(m_daemon.read(m_daemon.connection(1)),
                  "msg::pav\ndat:json:{\"requestListAll\":{\"type\":\"contact\"}}\n");
    }
    EXPECT_EQ(deliver(R"({"listAdd":{"type":"contact"}})"), QStringList());
}

}  // namespace
}  // namespace pav
