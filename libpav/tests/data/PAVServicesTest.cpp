// The registry over a scripted PPS daemon: what each getter makes and in which order, the core pipe
// open from the start and the groups pipe only when asked for, the incoming-message lines, a failed
// construction tried again, and members gone with the registry while work of theirs is pending.
#include "iface/Realm.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ScriptedDaemon.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/AppServices.h"
#include "pav/AvatarManager.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/FileTransferManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/IgnoreManager.h"
#include "pav/JsonStream.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LocationManager.h"
#include "pav/LogFilter.h"
#include "pav/NfcManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pav/RecentUpdateManager.h"
#include "pav/RequestManager.h"
#include "pav/SocialPlatformManager.h"
#include "pav/SpImageManager.h"
#include "pav/SparseApiMultiplexer.h"
#include "pav/StatusManager.h"
#include "pav/StreamQueue.h"

#include <gtest/gtest.h>

#include <QtCore/QRegExp>

#include <functional>
#include <map>
#include <stdexcept>

namespace pav {
namespace {

const QStringList atCreate = {"pavPipe",        "listApiMultiplexer", "statusManager",
                              "globalsManager", "optionsManager",     "nfcManager"};

// The list messages of one list type as a handler hears them.
class ListProbe : public ListApiHandler {
public:
    void listChunk(iface::JsonReaderNode value) override {
        QString type;
        iface::JsonReaderAttribute(value, "type").read(type);
        heard << "listChunk " + type;
    }
    QStringList heard;
};

// The member the getter of that name returns.
const void* member(PAVServices& services, const QString& getter) {
    using Getter = std::function<const void*(PAVServices&)>;
    static const std::map<QString, Getter> st_getters = {
        {"pavPipe", [](PAVServices& s) { return s.pavPipe().data(); }},
        {"tuqPipe", [](PAVServices& s) { return s.tuqPipe().data(); }},
        {"listApiMultiplexer", [](PAVServices& s) { return s.listApiMultiplexer().data(); }},
        {"tuqListApiMultiplexer", [](PAVServices& s) { return s.tuqListApiMultiplexer().data(); }},
        {"sparseApiMultiplexer", [](PAVServices& s) { return s.sparseApiMultiplexer().data(); }},
        {"appServices", [](PAVServices& s) { return s.appServices().data(); }},
        {"optionsManager", [](PAVServices& s) { return s.optionsManager().data(); }},
        {"contactManager", [](PAVServices& s) { return s.contactManager().data(); }},
        {"channelManager", [](PAVServices& s) { return s.channelManager().data(); }},
        {"conversationManager", [](PAVServices& s) { return s.conversationManager().data(); }},
        {"requestManager", [](PAVServices& s) { return s.requestManager().data(); }},
        {"globalsManager", [](PAVServices& s) { return s.globalsManager().data(); }},
        {"groupManager", [](PAVServices& s) { return s.groupManager().data(); }},
        {"nfcManager", [](PAVServices& s) { return s.nfcManager().data(); }},
        {"statusManager", [](PAVServices& s) { return s.statusManager().data(); }},
        {"transferManager", [](PAVServices& s) { return s.transferManager().data(); }},
        {"ignoreManager", [](PAVServices& s) { return s.ignoreManager().data(); }},
        {"locationManager", [](PAVServices& s) { return s.locationManager().data(); }},
        {"recentUpdateManager", [](PAVServices& s) { return s.recentUpdateManager().data(); }},
        {"socialPlatformManager", [](PAVServices& s) { return s.socialPlatformManager().data(); }},
        {"spImageManager", [](PAVServices& s) { return s.spImageManager().data(); }},
        {"jsonStream", [](PAVServices& s) { return s.jsonStream().data(); }},
        {"streamQueue", [](PAVServices& s) { return s.streamQueue().data(); }},
        {"realm", [](PAVServices& s) { return s.realm().data(); }},
        {"avatarManager", [](PAVServices& s) { return s.avatarManager().data(); }},
        {"channelImageManager", [](PAVServices& s) { return s.channelImageManager().data(); }},
    };
    return st_getters.at(getter)(services);
}

// The log filter's pattern while it lives.
class FilePattern {
public:
    explicit FilePattern(const QString& pattern) { prv_set(pattern); }
    ~FilePattern() { prv_set("*"); }

private:
    static void prv_set(const QString& pattern) {
        LogFilter::setPattern(QRegExp(pattern, Qt::CaseInsensitive, QRegExp::Wildcard));
    }
};

class PAVServicesTest : public ::testing::Test {
protected:
    PAVServicesTest() {
        PAVServices::setConstructionHook([this](const char* getter) {
            made << getter;
            if (failAt == getter) {
                failAt.clear();
                throw std::runtime_error("refused");
            }
        });
    }
    ~PAVServicesTest() override { PAVServices::setConstructionHook({}); }

    QStringList takeMade() {
        const QStringList out = made;
        made.clear();
        return out;
    }
    // The incoming-message lines logged so far.
    QStringList incomingLines() const { return m_log.lines.filter(QRegExp("^Incoming JSON")); }

    // The options manager's store.
    test::TemporaryHome m_home;
    test::ScriptedDaemon m_daemon;
    iface::testing::LogCapture m_log;
    QStringList made;
    // The getter whose next construction throws.
    QString failAt;
};

TEST_F(PAVServicesTest, EachGetterMakesItsMemberAfterWhatItNeedsOnce) {
    const struct Case {
        const char* getter;
        QStringList made;
    } cases[] = {
        {"pavPipe", {}},
        {"tuqPipe", {"tuqPipe"}},
        {"listApiMultiplexer", {}},
        {"tuqListApiMultiplexer", {"tuqPipe", "tuqListApiMultiplexer"}},
        {"sparseApiMultiplexer", {"sparseApiMultiplexer"}},
        {"appServices", {"appServices"}},
        {"optionsManager", {}},
        {"contactManager", {"contactManager"}},
        {"channelManager", {"sparseApiMultiplexer", "channelManager"}},
        {"conversationManager", {"conversationManager"}},
        {"requestManager", {"requestManager"}},
        {"groupManager", {"tuqPipe", "tuqListApiMultiplexer", "contactManager", "groupManager"}},
        {"globalsManager", {}},
        {"nfcManager", {}},
        {"statusManager", {}},
        {"transferManager", {"transferManager"}},
        {"ignoreManager", {"ignoreManager"}},
        {"locationManager", {"locationManager"}},
        {"recentUpdateManager", {"recentUpdateManager"}},
        {"socialPlatformManager", {"contactManager", "socialPlatformManager"}},
        {"spImageManager",
         {"jsonStream", "realm", "streamQueue", "contactManager", "socialPlatformManager", "spImageManager"}},
        {"jsonStream", {"jsonStream"}},
        {"streamQueue", {"realm", "streamQueue"}},
        {"realm", {"realm"}},
        {"avatarManager", {"contactManager", "jsonStream", "realm", "streamQueue", "avatarManager"}},
        {"channelImageManager", {"sparseApiMultiplexer", "channelManager", "channelImageManager"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.getter);
        const QSharedPointer<PAVServices> services = PAVServices::create();
        EXPECT_EQ(takeMade(), atCreate);
        const void* const first = member(*services, c.getter);
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(takeMade(), c.made);
        EXPECT_EQ(member(*services, c.getter), first);
        EXPECT_EQ(takeMade(), QStringList());
    }
}

TEST_F(PAVServicesTest, TheNfcManagerIsMadeAtCreateAndReplacedOnlyByCreateNfcManager) {
    const QSharedPointer<PAVServices> services = PAVServices::create();
    takeMade();
    const QSharedPointer<NfcManager> first = services->nfcManager();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(services->nfcManager(), first);
    EXPECT_EQ(takeMade(), QStringList());

    services->createNfcManager();
    EXPECT_EQ(takeMade(), QStringList({"nfcManager"}));
    const QSharedPointer<NfcManager> second = services->nfcManager();
    EXPECT_NE(second, first);
    // A construction that throws keeps the manager held.
    failAt = "nfcManager";
    EXPECT_THROW(services->createNfcManager(), std::runtime_error);
    EXPECT_EQ(services->nfcManager(), second);
}

TEST_F(PAVServicesTest, TheRealmIsTheThreadsDefault) {
    const QSharedPointer<PAVServices> services = PAVServices::create();
    EXPECT_EQ(services->realm(), iface::Realm::getDefault());
}

TEST_F(PAVServicesTest, TheCorePipeOpensAtCreateAndTheGroupsPipeWhenAskedFor) {
    const QSharedPointer<PAVServices> services = PAVServices::create();
    EXPECT_EQ(m_daemon.opens(), 1);
    EXPECT_EQ(m_daemon.lastPath(), "/pps/services/pavcore/pav?backlog=2048");
    EXPECT_TRUE(services->pavPipe()->connected()->get());
    EXPECT_EQ(services->listApiMultiplexer()->pipe(), services->pavPipe());
    EXPECT_EQ(services->jsonStream()->newStreamId().isEmpty(), false);
    EXPECT_EQ(m_daemon.opens(), 1);

    const QSharedPointer<ListApiMultiplexer> groups = services->tuqListApiMultiplexer();
    EXPECT_EQ(m_daemon.opens(), 2);
    EXPECT_EQ(m_daemon.lastPath(), "/pps/services/wmgroups/tuq?backlog=2048");
    EXPECT_EQ(groups->pipe(), services->tuqPipe());
    QSharedPointer<JsonWriter> request(new JsonWriter("requestListAll"));
    request->addAttribute("type", QString("group"));
    groups->requests().send(request);
    EXPECT_EQ(m_daemon.read(m_daemon.connection(2)),
              "msg::tuq-pps\ndat:json:{\"requestListAll\":{\"type\":\"group\"}}\n");
}

TEST_F(PAVServicesTest, EveryIncomingMessageIsLoggedInOneLineWithoutItsValues) {
    const struct Case {
        bool groups;
        const char* message;
        const char* line;
    } cases[] = {
        {false, R"({"listElements":{"type":"contact","elements":[{"uri":"a"},{"uri":"b"},{"uri":"c"}]}})",
         "Incoming JSON (pav): listElements type=contact, 3 element(s)"},
        {false, R"({"listElements":{"type":"contact","id":"x"}})",
         "Incoming JSON (pav): listElements type=contact, id=x"},
        {false, R"({"listChange":{"type":"user","id":"u","elements":{"password":"hunter2","token":"t0k"}}})",
         "Incoming JSON (pav): listChange type=user, id=u, 2 element(s)"},
        {false, R"({"listAll":{"type":"status","elements":[]}})",
         "Incoming JSON (pav): listAll type=status, 0 element(s)"},
        {false, R"({"listAdd":{"type":"category","elements":"secret"}})", "Incoming JSON (pav): listAdd type=category"},
        {false, R"({"listRemove":{}})", "Incoming JSON (pav): listRemove type="},
        {false, R"({"stream":{"id":"7","value":"c2VjcmV0","last":true}})",
         "Incoming JSON (pav): stream, id=7, last=true"},
        {false, R"({"stream":{"id":"7","value":"c2VjcmV0"}})", "Incoming JSON (pav): stream, id=7, last=false"},
        {false, R"({"streamError":{"id":"7","last":true}})", "Incoming JSON (pav): streamError, id=7"},
        {false, R"({"contactInvitation":{"securityAnswer":"Rex"}})", "Incoming JSON (pav): contactInvitation"},
        {true, R"({"sparseChange":{"type":"channelPost","id":"c"}})", "Incoming JSON (tuq): sparseChange"},
        {true, R"({"listChunk":{"type":"group","elements":[{"uri":"g"}],"last":true}})",
         "Incoming JSON (tuq): listChunk type=group, 1 element(s)"},
    };
    const QSharedPointer<PAVServices> services = PAVServices::create();
    const int pav = m_daemon.connection(1);
    services->tuqPipe();
    const int tuq = m_daemon.connection(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_log.lines.clear();
        if (c.groups)
            m_daemon.deliver(tuq, *services->tuqPipe(), "tuq", "tuq-pps", c.message);
        else
            m_daemon.deliver(pav, *services->pavPipe(), "pav", "pav", c.message);
        EXPECT_EQ(incomingLines(), QStringList({c.line}));
    }
}

TEST_F(PAVServicesTest, AFilterRefusingTheRegistrysFileSilencesTheLinesButNotTheRouting) {
    const QSharedPointer<PAVServices> services = PAVServices::create();
    const int pav = m_daemon.connection(1);
    ListProbe probe;
    services->listApiMultiplexer()->registerHandler("category", "", &probe);
    {
        const FilePattern only("PPS*");
        m_daemon.deliver(pav, *services->pavPipe(), "pav", "pav",
                         R"({"listChunk":{"type":"category","elements":[],"last":true}})");
        services->pavPipe()->requests().send(QSharedPointer<JsonWriter>(new JsonWriter("requestAllContacts")));
    }
    services->listApiMultiplexer()->unregisterHandler(&probe);
    EXPECT_EQ(probe.heard, QStringList({"listChunk category"}));
    EXPECT_EQ(incomingLines(), QStringList());
    // The pipe's own lines pass.
    EXPECT_TRUE(m_log.lines.contains("Outgoing JSON (pav): requestAllContacts"));
}

TEST_F(PAVServicesTest, ASparseMessageBeforeTheSparseMultiplexerIsOnlyLogged) {
    const QSharedPointer<PAVServices> services = PAVServices::create();
    const int pav = m_daemon.connection(1);
    takeMade();
    m_daemon.deliver(pav, *services->pavPipe(), "pav", "pav", R"({"sparseChange":{"type":"channelPost","id":"c"}})");
    EXPECT_EQ(incomingLines(), QStringList({"Incoming JSON (pav): sparseChange"}));
    EXPECT_EQ(takeMade(), QStringList());
}

TEST_F(PAVServicesTest, AFailedConstructionLeavesTheSlotEmptyForTheNextCall) {
    const struct Case {
        const char* failing;
        const char* getter;
        QStringList failed;
        QStringList retried;
    } cases[] = {
        {"contactManager", "contactManager", {"contactManager"}, {"contactManager"}},
        {"channelManager", "channelManager", {"sparseApiMultiplexer", "channelManager"}, {"channelManager"}},
        // The dependency made before the failure stays.
        {"tuqListApiMultiplexer",
         "tuqListApiMultiplexer",
         {"tuqPipe", "tuqListApiMultiplexer"},
         {"tuqListApiMultiplexer"}},
        {"realm", "streamQueue", {"realm"}, {"realm", "streamQueue"}},
        {"tuqPipe", "tuqPipe", {"tuqPipe"}, {"tuqPipe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        const QSharedPointer<PAVServices> services = PAVServices::create();
        takeMade();
        failAt = c.failing;
        EXPECT_THROW(member(*services, c.getter), std::runtime_error);
        EXPECT_EQ(takeMade(), c.failed);
        const void* const made = member(*services, c.getter);
        EXPECT_NE(made, nullptr);
        EXPECT_EQ(takeMade(), c.retried);
        EXPECT_EQ(member(*services, c.getter), made);
    }
}

TEST_F(PAVServicesTest, MembersGoneWithTheRegistryRunNothingThatWasPending) {
    std::size_t opened = 0;
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "kept");
        QSharedPointer<PAVServices> services = PAVServices::create();
        const int connection = m_daemon.connection(++opened);
        // A caller keeps the core pipe beyond the registry.
        const QSharedPointer<PPSManager> pipe = services->pavPipe();
        QObject receiver;
        QStringList ended;
        services->jsonStream()->expect(
            "s1", {&receiver, [&](const QString& id, const QByteArray& data, int) { ended << id + ":" + data; }},
            &receiver);
        int jobs = 0;
        services->streamQueue()->enqueue([&] { ++jobs; });
        // Held by the registry alone: its list's request waits for the realm.
        services->conversationManager();
        m_log.lines.clear();
        if (destroy) services.reset();
        iface::testing::turnLoop();
        m_daemon.deliver(connection, *pipe, "pav", "pav", R"({"stream":{"id":"s1","value":"aGk=","last":true}})");
        EXPECT_EQ(ended, destroy ? QStringList() : QStringList({"s1:hi"}));
        EXPECT_EQ(jobs, destroy ? 0 : 1);
        EXPECT_EQ(m_log.count("Outgoing JSON (pav): requestListAll"), destroy ? 0 : 1);
        EXPECT_EQ(incomingLines().size(), destroy ? 0 : 1);
    }
}

}  // namespace
}  // namespace pav
