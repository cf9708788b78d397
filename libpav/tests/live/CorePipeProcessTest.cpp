// The UI's pipe to the messaging core of a phone of the kit, the test server between the phone and
// the world: requests reach the core, lists come back to their mirror, and the pipe follows the
// core through its absence, its loss and its return.
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "UiPipe.h"
#include "iface/tests/support.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"

#include <gtest/gtest.h>

#include <csignal>

namespace pav {
namespace {

using test::afterUiEvents;
using test::UiPipe;

// The category list as the UI's mirror of it hears it.
class CategoryMirror : public ListApiHandler {
public:
    void listAll(iface::JsonReaderNode) override { heard << "listAll"; }
    void listChunk(iface::JsonReaderNode value) override {
        bool last = false;
        iface::JsonReaderAttribute(value, "last").read(last);
        const bool elements = iface::JsonReaderAttribute(value, "elements").toNode().found();
        heard << QString("listChunk%1%2").arg(elements ? " with elements" : "").arg(last ? ", last" : "");
    }
    int replies() const { return heard.count("listChunk with elements, last"); }
    QStringList heard;
};

void requestCategories(const ListApiMultiplexer& lists) {
    QSharedPointer<JsonWriter> request(new JsonWriter("requestListAll"));
    request->addAttribute("type", QString("category"));
    lists.requests().send(request);
}

class CorePipeProcessTest : public test::CorePhoneTest {};

TEST_F(CorePipeProcessTest, RequestsListsAndTheCoresLossAndReturn) {
    std::unique_ptr<UiPipe> pipe;
    std::unique_ptr<ListApiMultiplexer> lists;
    CategoryMirror categories;
    pav::testing::Script script;
    startCore(script);
    script
        .step(
            "the UI's pipe connects, without a resynchronisation",
            [&] {
                pipe = std::make_unique<UiPipe>();
                lists = std::make_unique<ListApiMultiplexer>(pipe->shared());
                lists->registerHandler("category", "", &categories);
            },
            afterUiEvents([&] { return pipe->connected() && m_log.has("pav: Connected ...."); }))
        .step(
            "clearSystemNotifications reaches the core",
            [&] { (*pipe)->requests().send(Requests::make("clearSystemNotifications", JsonWriter::Null)); },
            [&] { return m_phone.logged("cleared notifications"); })
        .step(
            "the category list comes back to its mirror", [&] { requestCategories(*lists); },
            afterUiEvents([&] { return categories.replies() == 1; }))
        .step(
            "pavcore is killed: the object's loss closes the pipe",
            [&] {
                EXPECT_TRUE(pipe->resynchs().isEmpty());
                m_phone.stop(SIGKILL);
            },
            afterUiEvents([&] { return pipe->connections.contains("down"); }))
        // zeld keeps the object of a service that left: the pipe opens it again at once, and only
        // the service's return to it brings the lists back.
        .waitFor("the pipe opens the object again at once",
                 afterUiEvents([&] { return pipe->connected() && pipe->resynchs().size() == 1; }));
    startCore(script);
    script
        .waitFor("back on its object, the core has the pipe resynchronise",
                 afterUiEvents([&] { return pipe->resynchs().size() == 2; }))
        .step(
            "the category list comes back again", [&] { requestCategories(*lists); },
            afterUiEvents([&] { return categories.replies() == 2; }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(pipe->resynchs(), QStringList({"__RESYNCH__ |@pav", "__RESYNCH__ +@pav"}));
    // Connected from its construction on: then down once, and up again.
    EXPECT_EQ(pipe->connections, QStringList({"down", "up"}));
    EXPECT_EQ(UiPipe::retries(m_log.lines), QStringList({"0"}));
    EXPECT_TRUE(m_log.has("]: pav: PPS Object has been deleted: pavcore probably disconnected: -@pav (6 bytes)"));
    EXPECT_TRUE(m_log.has("]: pav: PPS Object is served again"));
    EXPECT_EQ(categories.heard.mid(0, 2), QStringList({"listAll", "listChunk with elements, last"}));
    EXPECT_TRUE(m_log.lines.contains("Outgoing JSON (pav): clearSystemNotifications"));
    lists->unregisterHandler(&categories);
    EXPECT_EQ(m_phone.stop(), 0);
}

// The object goes with the core: here the phone's zeld starts again without it.
TEST_F(CorePipeProcessTest, ACoreKilledWithItsObjectIsAwaitedUntilItReturns) {
    std::unique_ptr<UiPipe> pipe;
    QStringList whileGone;
    pav::testing::Script script;
    startCore(script);
    script
        .step(
            "the UI's pipe connects", [&] { pipe = std::make_unique<UiPipe>(); },
            afterUiEvents([&] { return pipe->connected(); }))
        .step(
            "pavcore is killed and its object goes: the pipe retries with a growing delay",
            [&] {
                m_phone.stop(SIGKILL);
                m_phone.restartZeld();
                m_phone.publishPlatformData();
            },
            afterUiEvents([&] { return !pipe->connected() && UiPipe::retries(m_log.lines).size() >= 5; }))
        .step("nothing was resynchronised meanwhile", [&] {
            EXPECT_EQ(pipe->connections, QStringList({"down"}));
            EXPECT_TRUE(pipe->resynchs().isEmpty());
            EXPECT_TRUE(m_log.has("pav: Failed to open PPS channel. Error: No such file or directory"));
            whileGone = UiPipe::retries(m_log.lines);
        });
    startCore(script);
    script
        .waitFor("pavcore is back: one reopen, one resynchronisation",
                 afterUiEvents([&] { return pipe->connected() && !pipe->resynchs().isEmpty(); }))
        .step(
            "the delay starts again from 200 ms",
            [&] {
                m_log.lines.clear();
                m_phone.stop(SIGTERM);
            },
            afterUiEvents([&] { return !UiPipe::retries(m_log.lines).isEmpty() && pipe->connected(); }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(whileGone.mid(0, 5), QStringList({"0", "0", "0", "1", "3"}));
    EXPECT_EQ(UiPipe::retries(m_log.lines), QStringList({"0"}));
    EXPECT_EQ(pipe->connections, QStringList({"down", "up", "down", "up"}));
    // The second one follows the last loss, whose object zeld kept.
    EXPECT_EQ(pipe->resynchs(), QStringList({"__RESYNCH__ |@pav", "__RESYNCH__ |@pav"}));
}

TEST_F(CorePipeProcessTest, OpensOnceTheCoreServesItsObject) {
    std::unique_ptr<UiPipe> pipe;
    QStringList absent;
    pav::testing::Script script;
    script.step(
        "the UI's pipe finds no object: it retries with a growing delay", [&] { pipe = std::make_unique<UiPipe>(); },
        afterUiEvents([&] { return UiPipe::retries(m_log.lines).size() >= 5; }));
    startCore(script);
    script.waitFor("one reopen, one resynchronisation", afterUiEvents([&] { return pipe->connected(); }))
        .step(
            "the delay starts again from 200 ms",
            [&] {
                EXPECT_EQ(pipe->resynchs(), QStringList({"__RESYNCH__ |@pav"}));
                EXPECT_TRUE(m_log.has("pav: Failed to open PPS channel. Error: No such file or directory"));
                absent = UiPipe::retries(m_log.lines);
                m_log.lines.clear();
                m_phone.stop(SIGTERM);
            },
            afterUiEvents([&] { return !UiPipe::retries(m_log.lines).isEmpty(); }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(absent.mid(0, 5), QStringList({"0", "0", "0", "1", "3"}));
    EXPECT_EQ(UiPipe::retries(m_log.lines), QStringList({"0"}));
    EXPECT_EQ(pipe->connections.mid(0, 2), QStringList({"up", "down"}));
    EXPECT_EQ(pipe->resynchs().size(), 1);
}

}  // namespace
}  // namespace pav
