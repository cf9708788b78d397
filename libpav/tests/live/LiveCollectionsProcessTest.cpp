// The live collections against the services as processes: the category list of a core with a
// seeded master database through additions, renames, removals and the core's loss and return; the
// channel map and a channel's posts; the group list on the groups service's pipe.
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "UiPipe.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/Replayer.h"
#include "jsonapi/tests/TestRecords.h"
#include "pav/Category.h"
#include "pav/Channel.h"
#include "pav/JsonWriter.h"
#include "pav/LiveList.h"
#include "pav/LiveMap.h"
#include "pav/SparseList.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/GroupsPhone.h"
#include "testing/phone/PhoneWebServices.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace pav {
namespace {

using pav::testing::phone::GroupsPhone;
using pav::testing::phone::Service;
using test::afterUiEvents;
using test::UiPipe;

using Categories = LiveList<Category, int>;

// "id:name" of each category.
QString describe(Categories& list) {
    QStringList out;
    for (int i = 0; i < list.size(); ++i) out << QString("%1:%2").arg(list.at(i).id()).arg(list.at(i).name());
    return out.join(' ');
}

// A request on the pipe with one element.
void requestList(UiPipe& pipe, const char* name, const char* type, const QString& elementJsonName,
                 const std::function<void(const QSharedPointer<JsonWriter>&)>& element) {
    QSharedPointer<JsonWriter> request(new JsonWriter(name));
    request->addAttribute("type", QString(type));
    {
        // Children are finished before the message is.
        const auto elements = request->addChild("elements", JsonWriter::Array);
        element(elements->addChild(elementJsonName, JsonWriter::Object));
    }
    pipe->requests().send(request);
}

using LiveCollectionsProcessTest = test::CorePhoneTest;

TEST_F(LiveCollectionsProcessTest, TheCategoryListFollowsTheCore) {
    std::unique_ptr<UiPipe> pipe;
    QSharedPointer<ListApiMultiplexer> lists;
    Categories::Handle categories;
    std::unique_ptr<test::Replayer<Category>> replayer;
    QString seeded;
    pav::testing::Script script;
    seed(script,
         "insert into Categories (CategoryId, Name, IsDefault) values (1, 'General', 1), (10, 'Family', 0), (11, "
         "'Work', 0);");
    startCore(script);
    script
        .step(
            "a live list of categories asks once, after the loop turned",
            [&] {
                pipe = std::make_unique<UiPipe>();
                lists.reset(new ListApiMultiplexer(pipe->shared()));
                m_log.lines.clear();
                categories =
                    Categories::create(lists, StructJsonAdapter<Category, int>::create("id"), "category", "", true);
                replayer = std::make_unique<test::Replayer<Category>>(categories.data());
                EXPECT_EQ(m_log.count("Outgoing JSON (pav): requestListAll"), 0);
                EXPECT_EQ(categories->contains(10), 2);
            },
            afterUiEvents([&] { return !categories->isLoading(); }))
        .step(
            "it equals the store",
            [&] {
                EXPECT_EQ(m_log.count("Outgoing JSON (pav): requestListAll"), 1);
                seeded = describe(*categories);
                EXPECT_EQ(seeded, "1:General 10:Family 11:Work");
                EXPECT_EQ(categories->contains(11), 0);
                EXPECT_EQ(replayer->takeSignals(), "C O");
                EXPECT_TRUE(replayer->matches());
                requestList(*pipe, "requestListAdd", "category", "", [](const QSharedPointer<JsonWriter>& e) {
                    e->addAttribute("id", 20);
                    e->addAttribute("name", QString("Club"));
                });
            },
            afterUiEvents([&] { return categories->indexOfKey(20) >= 0; }))
        .step(
            "an addition arrives",
            [&] {
                EXPECT_EQ(describe(*categories), seeded + " 20:Club");
                EXPECT_TRUE(categories->valueForKey(20).canDelete());
                EXPECT_EQ(replayer->takeSignals(), "A" + QString::number(categories->size() - 1));
                requestList(*pipe, "requestListChange", "category", "", [](const QSharedPointer<JsonWriter>& e) {
                    e->addAttribute("id", 10);
                    e->addAttribute("name", QString("Kin"));
                });
            },
            afterUiEvents([&] { return categories->valueForKey(10).name() == "Kin"; }))
        .step(
            "a rename arrives", [&] { categories->requestRemove(11); },
            afterUiEvents([&] { return categories->indexOfKey(11) < 0; }))
        .step(
            "a removal arrives",
            [&] {
                EXPECT_TRUE(replayer->matches());
                EXPECT_EQ(describe(*categories), "1:General 10:Kin 20:Club");
                replayer->takeSignals();
                m_phone.stop(SIGKILL);
            },
            afterUiEvents([&] { return pipe->resynchs().size() == 1; }))
        .step("the core is gone: the list asked again and shows what it had", [&] {
            EXPECT_TRUE(categories->isLoading());
            EXPECT_EQ(replayer->takeSignals(), "O");
            EXPECT_EQ(describe(*categories), "1:General 10:Kin 20:Club");
        });
    startCore(script);
    script
        // The pipe may reopen before the core serves its object again ("Connected", then "served
        // again"): one more resynchronisation, and the list asked once more.
        .waitFor("back, the core has the pipe resynchronise and answers",
                 afterUiEvents([&] { return pipe->resynchs().size() >= 2 && !categories->isLoading(); }))
        .step("nothing changed: nothing but the end of the loading", [&] {
            const QStringList signalsSeen = replayer->takeSignals().split(' ');
            EXPECT_GE(signalsSeen.size(), 2);
            EXPECT_EQ(signalsSeen.count("O"), signalsSeen.size()) << signalsSeen.join(' ').toStdString();
            EXPECT_TRUE(replayer->matches());
            EXPECT_EQ(describe(*categories), "1:General 10:Kin 20:Club");
        });
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_log.count("Outgoing JSON (pav): requestListAll"), int(pipe->resynchs().size()) + 1);
    categories.reset();
    EXPECT_EQ(m_phone.stop(), 0);
}

TEST_F(LiveCollectionsProcessTest, TheChannelMapAndAChannelsPostsFromTheCore) {
    pav::testing::phone::PhoneWebServices web;
    web.route("GET", "/pavchannels/channels/C/feeds", 200,
              R"([{"id":"p3","channelId":"C","title":"Three","content":"text 3","timePosted":300},)"
              R"({"id":"p1","channelId":"C","content":"text 1","timePosted":100},)"
              R"({"id":"p2","channelId":"C","content":"text 2","timePosted":200}])");
    web.serve(m_phone);
    const QString uri = "pavpim://channel/ex/C";
    std::unique_ptr<UiPipe> pipe;
    QSharedPointer<ListApiMultiplexer> lists;
    QSharedPointer<SparseApiMultiplexer> sparse;
    LiveMap<QString, Channel>::Handle channels;
    std::unique_ptr<LiveMap<QString, Channel>::Loader::Value> known;
    std::unique_ptr<LiveMap<QString, Channel>::Loader::Value> unknown;
    SparseList<test::Post>::Handle posts;
    pav::testing::Script script;
    seed(script,
         "insert into Channels (ExternalId, Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel, "
         "DisplayName, City, CreationTime) values ('C', 0, 0, 1, 0, 0, 'Chan', 'Bonn', 1700000000123);");
    startCore(script);
    script
        .step(
            "the channel map looks up a channel of the store and one it does not know",
            [&] {
                pipe = std::make_unique<UiPipe>();
                lists.reset(new ListApiMultiplexer(pipe->shared()));
                sparse.reset(new SparseApiMultiplexer(pipe->shared()));
                channels = LiveMap<QString, Channel>::create(lists, StructJsonAdapter<Channel, QString>::create("uri"),
                                                             "channel", "");
                known = std::make_unique<LiveMap<QString, Channel>::Loader::Value>(channels->loaderValue(uri));
                unknown = std::make_unique<LiveMap<QString, Channel>::Loader::Value>(
                    channels->loaderValue("pavpim://channel/ex/Nope"));
            },
            afterUiEvents([&] { return (*known)->state() != 2 && (*unknown)->state() != 2; }))
        .step(
            "the channel came with its fields; the other is not found",
            [&] {
                EXPECT_EQ((*known)->state(), 0);
                const Channel channel = known->get();
                EXPECT_EQ(channel.uri(), uri);
                EXPECT_EQ(channel.fields().displayName, "Chan");
                EXPECT_EQ(channel.fields().location.city(), "Bonn");
                EXPECT_EQ(channel.fields().creationTime, 1700000000);
                EXPECT_EQ((*unknown)->state(), 1);
                EXPECT_EQ(unknown->get(), Channel());
                posts = SparseList<test::Post>::create(sparse, test::postAdapter(), "channelPost", uri);
            },
            afterUiEvents([&] { return posts->size() == 3; }))
        .step("the channel's posts came from the web service, newest first", [&] {
            // The core keys posts by time and id, so that the keys' text order is the posts' order.
            EXPECT_EQ(test::describe(*posts), "000000000000300 p3:Three 000000000000200 p2 000000000000100 p1");
            EXPECT_EQ(posts->iface::BaseListImpl<test::Post>::at(1).content, "text 2");
            bool asked = false;
            for (const auto& request : web.journal()) asked = asked || request.path == "/pavchannels/channels/C/feeds";
            EXPECT_TRUE(asked);
        });
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_phone.stop(), 0);
}

// The groups service with the test playing the core: a live list of group URIs on its own pipe.
TEST(LiveGroupsProcessTest, AGroupListOnTheGroupsPipe) {
    PPSManager::setRetrySpeedUp(10);
    orv::io::AsyncLoop loop;
    GroupsPhone phone{"0a0b0c11", "Alice", "11"};
    iface::testing::LogCapture log;
    QSharedPointer<PPSManager> pipe;
    QSharedPointer<ListApiMultiplexer> lists;
    LiveList<QString, QString>::Handle groups;
    QStringList created;
    pav::testing::Script script;
    script
        .step(
            "wmgroups starts", [&] { phone.start(); }, [&] { return phone.started() && phone.uiOpen(); })
        .step(
            "a live list of groups on the groups pipe loads the empty list",
            [&] {
                pipe.reset(new PPSManager("/pps/services/wmgroups/tuq", "tuq", "tuq-pps", "?backlog=2048"));
                lists.reset(new ListApiMultiplexer(pipe));
                groups =
                    LiveList<QString, QString>::create(lists, BasicJsonAdapter<QString>::create(), "group", "", true);
            },
            afterUiEvents([&] { return !groups->isLoading(); }))
        .step(
            "a group created through the pipe arrives, with the request's cookie",
            [&] {
                EXPECT_EQ(groups->size(), 0);
                groups->addCookieListener(
                    "c1", [&](QList<QString> keys) { created = keys; }, 0);
                QSharedPointer<JsonWriter> request(new JsonWriter("groupCreateNew"));
                request->addAttribute("name", QString("Team"));
                request->addAttribute("cookie", QString("c1"));
                pipe->requests().send(request);
            },
            afterUiEvents([&] { return groups->size() == 1; }))
        .step("the listener heard the group's URI", [&] {
            EXPECT_EQ(created, QStringList({groups->at(0)}));
            EXPECT_TRUE(groups->at(0).startsWith("tuqpim://group/")) << groups->at(0).toStdString();
            EXPECT_EQ(groups->contains(groups->at(0)), 0);
        });
    const std::string stuck = script.run(loop, 60000);
    if (!stuck.empty()) std::cerr << phone.log() << "\n" << log.lines.join('\n').toStdString() << "\n";
    EXPECT_EQ(stuck, "");
    groups.reset();
    EXPECT_EQ(phone.stop(), 0);
    PPSManager::setRetrySpeedUp(1);
}

}  // namespace
}  // namespace pav
