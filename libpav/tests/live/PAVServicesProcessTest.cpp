// The services registry on a whole phone: the core's object open from the registry's start and its
// list replies routed, the groups service's object opened only once asked for, and the core killed
// and started again under a registry that keeps routing.
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/Recorder.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"

#include <gtest/gtest.h>

#include <csignal>

namespace pav {
namespace {

using pav::testing::phone::Service;
using test::afterUiEvents;

// The whole-list replies of one list type.
class ReplyCounter : public ListApiHandler {
public:
    void listChunk(iface::JsonReaderNode value) override {
        bool last = false;
        iface::JsonReaderAttribute(value, "last").read(last);
        if (last) ++replies;
    }
    int replies = 0;
};

void requestAll(const ListApiMultiplexer& lists, const char* type) {
    QSharedPointer<JsonWriter> request(new JsonWriter("requestListAll"));
    request->addAttribute("type", QString(type));
    lists.requests().send(request);
}

class PAVServicesProcessTest : public test::CorePhoneTest {
protected:
    PAVServicesProcessTest() {
        PAVServices::setConstructionHook([this](const char* getter) { m_made << getter; });
    }
    ~PAVServicesProcessTest() override { PAVServices::setConstructionHook({}); }

    // The options manager's store.
    test::TemporaryHome m_home;
    QStringList m_made;
};

TEST_F(PAVServicesProcessTest, TheRegistryRoutesBothServicesAndFollowsTheCoresReturn) {
    QSharedPointer<PAVServices> services;
    std::unique_ptr<test::Recorder> resynchs;
    ReplyCounter categories;
    ReplyCounter groups;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_phone}, {Service::Core, Service::Groups});
    script
        .step(
            "the registry opens the core's object at once; a category list comes back to its handler",
            [&] {
                services = PAVServices::create();
                EXPECT_TRUE(services->pavPipe()->connected()->get());
                resynchs = std::make_unique<test::Recorder>(*services->pavPipe(), QStringList({"__RESYNCH__"}));
                services->listApiMultiplexer()->registerHandler("category", "", &categories);
                requestAll(*services->listApiMultiplexer(), "category");
            },
            afterUiEvents([&] { return categories.replies == 1; }))
        .step(
            "the groups service's object opens only now; its group list comes back",
            [&] {
                EXPECT_EQ(m_made, QStringList({"pavPipe", "listApiMultiplexer", "statusManager", "globalsManager",
                                               "optionsManager", "nfcManager"}));
                EXPECT_TRUE(m_log.has("Incoming JSON (pav): listChunk type=category, "));
                EXPECT_FALSE(m_log.has("tuq")) << m_log.lines.filter("tuq").join(QChar(10)).toStdString();
                m_made.clear();
                services->tuqListApiMultiplexer()->registerHandler("group", "", &groups);
                EXPECT_EQ(m_made, QStringList({"tuqPipe", "tuqListApiMultiplexer"}));
                EXPECT_TRUE(services->tuqPipe()->connected()->get());
                requestAll(*services->tuqListApiMultiplexer(), "group");
            },
            afterUiEvents([&] { return groups.replies == 1; }))
        .step(
            "pavcore is killed: the core pipe opens its object again",
            [&] {
                EXPECT_TRUE(m_log.has("Incoming JSON (tuq): listChunk type=group, "));
                m_phone.stop(SIGKILL);
            },
            afterUiEvents([&] { return resynchs->heard.size() == 1; }));
    pav::testing::phone::startPhones(script, m_server, {&m_phone}, {Service::Core});
    script
        .waitFor("back on its object, the core has the pipe resynchronise",
                 afterUiEvents([&] { return resynchs->heard.size() == 2; }))
        .step(
            "the category list routes again", [&] { requestAll(*services->listApiMultiplexer(), "category"); },
            afterUiEvents([&] { return categories.replies == 2; }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(resynchs->heard, QStringList({"__RESYNCH__ |@pav", "__RESYNCH__ +@pav"}));
    // Nothing more was made on the way.
    EXPECT_EQ(m_made, QStringList({"tuqPipe", "tuqListApiMultiplexer"}));
    services->listApiMultiplexer()->unregisterHandler(&categories);
    services->tuqListApiMultiplexer()->unregisterHandler(&groups);
    resynchs.reset();
    services.reset();
    pav::testing::phone::stopPhones({&m_phone});
}

}  // namespace
}  // namespace pav
