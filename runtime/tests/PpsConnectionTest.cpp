#include "runtime/pps/ClientConnection.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/ServerConnection.h"
#include "runtime/pps/detail/assemble.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

using orv::pps::Attribute;
using orv::pps::Object;
using orv::pps::RemoteProcess;
using orv::pps::ServerConnection;
using pav::testing::Script;

namespace {

orv::os::Permissions const permissions(0666, getuid(), getgid());

orv::pps::ConnectionOptions options(std::uint32_t readsPerSpin = 1) {
    orv::pps::ConnectionOptions o;
    o.deltaBufferSize = 64;
    o.readsPerSpin = readsPerSpin;
    return o;
}

std::unique_ptr<Attribute> attr(std::string name, std::string value) {
    return std::make_unique<Attribute>(std::move(name), std::move(value));
}

class Server : public ServerConnection {
public:
    Server(orv::io::AsyncLoop& loop, std::string const& path, std::uint32_t readsPerSpin = 1)
        : ServerConnection(loop, path, permissions, options(readsPerSpin)) {
        connect();
    }
    std::vector<std::string> m_events;
    std::vector<RemoteProcess> m_joined;

protected:
    void onClientConnected(RemoteProcess const& client) override {
        m_events.push_back("joined " + client.m_clientId);
        m_joined.push_back(client);
    }
    void onClientDisconnected(RemoteProcess const& client) override { m_events.push_back("left " + client.m_clientId); }
    void onMessage(RemoteProcess const& sender, Attribute const& msg, Attribute const& dat,
                   Attribute const* id) override {
        m_events.push_back(sender.m_clientId + " " + msg.m_value + " " + dat.m_value +
                           (id ? " id=" + id->m_value : ""));
    }
    void onReply(RemoteProcess const& sender, Object const& reply) override {
        m_events.push_back(sender.m_clientId + " reply " + reply.get("res")->m_value);
    }
};

class Client : public orv::pps::ClientConnection {
public:
    Client(orv::io::AsyncLoop& loop, std::string const& path)
        : ClientConnection(loop, path, orv::pps::File::Mode::Client, permissions, options()) {}
    std::vector<std::string> m_events;
    int m_connected = 0;
    int m_disconnected = 0;

protected:
    void onConnected() override { ++m_connected; }
    void onDisconnected() override { ++m_disconnected; }
    void onMessage(Attribute const& msg, Attribute const& dat, Attribute const*) override {
        m_events.push_back(msg.m_value + " " + dat.m_value);
    }
};

class PpsConnectionTest : public ::testing::Test {
protected:
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
};

// A frame the daemon would send, handed to the server as its loop would.
void deliver(Server& server, char const* text) {
    std::string frame = text;
    std::unique_ptr<Object> object = orv::pps::detail::assembleServerFrame(frame.data());
    ASSERT_TRUE(object);
    // onObject is protected: reach it through a derived helper.
    struct Access : Server {
        using Server::onObject;
    };
    (server.*(&Access::onObject))(*object);
}

bool contains(std::vector<std::string> const& events, std::string const& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

}  // namespace

TEST_F(PpsConnectionTest, ServerWithTwoClientsAndADaemonRestart) {
    std::string const path = "/pps/services/test/pav";
    Server server(m_loop, path);
    server.setRetryDelay(boost::posix_time::milliseconds(20));
    Client one(m_loop, path), two(m_loop, path);
    std::string idOne, idTwo, newId;
    for (Client* client : {&one, &two}) {
        client->setRetryDelay(boost::posix_time::milliseconds(20));
        client->connect();
    }
    Script script;
    script.waitFor("join", [&] { return server.clients().size() == 2 && one.m_connected && two.m_connected; })
        .step(
            "requests",
            [&] {
                ASSERT_EQ(2u, server.m_joined.size());
                for (auto const& joined : server.m_joined) {
                    EXPECT_EQ("pav", joined.m_name);
                    EXPECT_EQ(getpid(), joined.m_clientProcessId);
                    EXPECT_EQ(std::int32_t(getuid()), joined.m_user);
                    ASSERT_FALSE(joined.m_groups.empty());
                    EXPECT_EQ(std::int32_t(getgid()), joined.m_groups.front());
                }
                idOne = server.m_joined[0].m_clientId;
                idTwo = server.m_joined[1].m_clientId;
                EXPECT_NE(idOne, idTwo);
                // Requests carry the sender; each client's frames are told apart.
                EXPECT_TRUE(one.send(attr("msg", "Hello"), attr("dat", "{}"), attr("id", "1")));
                EXPECT_TRUE(two.send(attr("res", "Ping"), attr("id", "2")));
            },
            [&] {
                return contains(server.m_events, idOne + " Hello {} id=1") &&
                       contains(server.m_events, idTwo + " reply Ping");
            })
        .step(
            "unicast and broadcast",
            [&] {
                EXPECT_EQ(ServerConnection::SendResult::Sent,
                          server.sendMessage(attr("msg", "only"), attr("dat", "1"), idTwo));
                EXPECT_EQ(ServerConnection::SendResult::Sent,
                          server.sendMessage(attr("msg", "all"), attr("dat", "2"), ""));
                EXPECT_EQ(ServerConnection::SendResult::NoRecipient,
                          server.sendMessage(attr("msg", "x"), attr("dat", "y"), "no-such-client"));
            },
            [&] { return one.m_events.size() == 1 && two.m_events.size() == 2; })
        .step(
            "a client leaves",
            [&] {
                EXPECT_EQ((std::vector<std::string>{"all 2"}), one.m_events);
                EXPECT_EQ((std::vector<std::string>{"only 1", "all 2"}), two.m_events);
                one.close();
            },
            [&] { return server.clients().size() == 1 && one.m_disconnected == 1; })
        .step(
            "the daemon restarts",
            [&] {
                EXPECT_TRUE(contains(server.m_events, "left " + idOne));
                EXPECT_EQ(ServerConnection::SendResult::NoRecipient,
                          server.sendMessage(attr("msg", "x"), attr("dat", "y"), idOne));
                server.m_events.clear();
                m_zeld.restart();
            },
            [&] {
                return server.connected() && two.connected() && server.clients().size() == 1 && two.m_connected >= 2;
            })
        .step(
            "unicast after the restart",
            [&] {
                EXPECT_TRUE(contains(server.m_events, "left " + idTwo));
                EXPECT_EQ(1, one.m_connected) << "a closed client stays closed";
                newId = server.clients().begin()->first;
                EXPECT_EQ(ServerConnection::SendResult::Sent,
                          server.sendMessage(newId, attr("msg", "back"), attr("dat", "3")));
            },
            [&] { return contains(two.m_events, "back 3"); });
    EXPECT_EQ("", script.run(m_loop));
}

// zeld is killed under a server and its client, both with the minute's retry delay: each looks for
// the daemon every second while it is away, and they find each other soon after it is back (the
// client may come before the server has made its object again).
TEST_F(PpsConnectionTest, AKilledDaemonIsFoundAgainSoonAfterItReturns) {
    std::string const path = "/pps/services/test/killed";
    Server server(m_loop, path);
    Client client(m_loop, path);
    client.connect();
    zel::slog::SlogCapture capture;
    Script script;
    script.waitFor("join", [&] { return server.clients().size() == 1 && client.m_connected == 1; })
        .step(
            "zeld killed", [&] { m_zeld.kill(); },
            [&] { return !server.connected() && !client.connected() && client.m_disconnected == 1; })
        .pause(1500)
        .step(
            "zeld back", [&] { m_zeld.start(); },
            [&] { return server.connected() && client.m_connected == 2 && server.clients().size() == 1; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_TRUE(capture.contains(": Connection refused"));
}

// zeld is killed and back at once, its server not yet: the client, its file lost with the daemon,
// finds the daemon without the object and looks again at the daemon's pace, not its minute's retry
// delay, until the server makes the object again.
TEST_F(PpsConnectionTest, AnObjectMadeLateAfterTheDaemonIsBackIsFoundSoon) {
    std::string const path = "/pps/services/test/late";
    auto server = std::make_unique<Server>(m_loop, path);
    Client client(m_loop, path);
    client.connect();
    zel::slog::SlogCapture capture;
    Script script;
    script.waitFor("join", [&] { return server->clients().size() == 1 && client.m_connected == 1; })
        .step(
            "zeld killed and back at once, without the server",
            [&] {
                m_zeld.kill();
                server.reset();
                m_zeld.start();
            },
            [&] {
                return client.m_disconnected == 1 && capture.contains(path + "?backlog=64: No such file or directory");
            })
        .step(
            "the server makes its object again", [&] { server = std::make_unique<Server>(m_loop, path); },
            [&] { return client.m_connected == 2 && server->clients().size() == 1; });
    EXPECT_EQ("", script.run(m_loop));
}

TEST_F(PpsConnectionTest, ClientsSeeTheServerLeave) {
    std::string const path = "/pps/services/test/leave";
    auto server = std::make_unique<Server>(m_loop, path);
    std::unique_ptr<Server> again;
    Client client(m_loop, path);
    client.setRetryDelay(boost::posix_time::milliseconds(20));
    client.connect();
    zel::slog::SlogCapture capture;
    Script script;
    script.waitFor("join", [&] { return server->clients().size() == 1; })
        .step(
            "the server goes", [&] { server.reset(); }, [&] { return client.m_disconnected == 1; })
        .step(
            "a new server finds the re-opened client",
            [&] {
                EXPECT_TRUE(capture.contains("Server has become disconnected; closing to re-attempt a connection"));
                again = std::make_unique<Server>(m_loop, path);
            },
            [&] { return again->clients().size() == 1; })
        .step(
            "broadcast", [&] { again->sendMessage(attr("msg", "hi"), attr("dat", "x"), ""); },
            [&] { return contains(client.m_events, "hi x"); });
    EXPECT_EQ("", script.run(m_loop));
}

TEST_F(PpsConnectionTest, ConnectRetriesUntilTheObjectExists) {
    std::string const path = "/pps/services/test/later";
    zel::slog::SlogCapture capture;
    Client client(m_loop, path);
    client.setRetryDelay(boost::posix_time::milliseconds(20));
    client.connect();
    EXPECT_FALSE(client.connected());
    EXPECT_TRUE(capture.contains("Failed to establish connection; will retry: orv::pps::open_error: " + path +
                                 "?backlog=64: No such file or directory"));
    std::unique_ptr<Server> server;
    Script script;
    script.pause(60).step(
        "server",
        [&] {
            EXPECT_FALSE(client.connected());
            EXPECT_TRUE(capture.contains("Attempting to connect"));
            server = std::make_unique<Server>(m_loop, path);
        },
        [&] { return client.connected() && client.m_connected == 1; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_TRUE(capture.contains("Cancelling retry timer on successful open"));
}

TEST_F(PpsConnectionTest, CloseWhileWaitingCancelsTheTimer) {
    Client client(m_loop, "/pps/services/test/never");
    client.setRetryDelay(boost::posix_time::milliseconds(5));
    client.connect();
    client.close();
    zel::slog::SlogCapture capture;
    EXPECT_EQ("", Script().pause(40).run(m_loop));
    EXPECT_FALSE(capture.contains("Attempting to connect"));
    EXPECT_EQ(0, client.m_disconnected);
    client.close();
    EXPECT_TRUE(capture.contains("Won't close again when already closed"));
}

TEST_F(PpsConnectionTest, TasksOfADestroyedConnectionDoNothing) {
    Server server(m_loop, "/pps/services/test/gone");
    auto client = std::make_unique<Client>(m_loop, "/pps/services/test/gone");
    client->connect();
    EXPECT_TRUE(client->connected());
    client.reset();  // its "transport_connected" task is still queued
    EXPECT_EQ("", Script().pause(20).run(m_loop));
}

TEST_F(PpsConnectionTest, ConnectTwiceLogsAndChangesNothing) {
    Server server(m_loop, "/pps/services/test/twice");
    zel::slog::SlogCapture capture;
    server.connect();
    EXPECT_TRUE(capture.contains("orv::pps::ServerConnection["));
    EXPECT_TRUE(capture.contains("]: Won't connect again when already connected"));
}

// Refused writes while away are said once, not once a frame, and counted when it is connected again.
TEST_F(PpsConnectionTest, WriteWhenNotConnected) {
    Client client(m_loop, "/pps/services/test/none");
    zel::slog::SlogCapture capture;
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(client.send(attr("msg", "x"), attr("dat", "y")));
    auto const said = [&](std::string const& piece) {
        auto const records = capture.records();
        return std::count_if(records.begin(), records.end(), [&](auto const& record) {
            return record.severity < 6 && record.text.find(piece) != std::string::npos;
        });
    };
    EXPECT_EQ(1, said("Can't write when not connected (nor what comes until it is again)"));
    Server server(m_loop, "/pps/services/test/none");
    std::string const failed =
        Script().waitFor("connected", [&] { return client.connect() && client.connected(); }).run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ(1, said("Connected again, after 5 writes it could not make while away"));
}

TEST_F(PpsConnectionTest, ReadsPerSpinLimitsOneTurn) {
    std::string const path = "/pps/services/test/spin";
    Server server(m_loop, path);
    Client client(m_loop, path);
    client.connect();
    zel::slog::SlogCapture capture;
    Script script;
    script.waitFor("join", [&] { return server.clients().size() == 1; })
        .step(
            "three frames",
            [&] {
                for (int i = 0; i < 3; ++i)
                    server.sendMessage(attr("msg", "m" + std::to_string(i)), attr("dat", ""), "");
            },
            [&] { return client.m_events.size() == 3; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_TRUE(capture.contains("Read limit of 1 frames per spin"));
}

TEST_F(PpsConnectionTest, ALimitAboveTheWaitingFramesReadsThoseAndReturns) {
    std::string const path = "/pps/services/test/manyreads";
    Server server(m_loop, path, 15);
    Client client(m_loop, path);
    client.connect();
    zel::slog::SlogCapture capture;
    Script script;
    script.waitFor("join", [&] { return server.clients().size() == 1; })
        .step(
            "two frames",
            [&] {
                EXPECT_TRUE(client.send(attr("msg", "a"), attr("dat", "1")));
                EXPECT_TRUE(client.send(attr("msg", "b"), attr("dat", "2")));
            },
            [&] { return server.m_events.size() == 3; })
        .pause(20);
    EXPECT_EQ("", script.run(m_loop)) << "the loop kept turning";
    EXPECT_FALSE(capture.contains("Read limit of"));
}

TEST_F(PpsConnectionTest, FailureEventReportsEveryClientOnceThenReopens) {
    std::string const path = "/pps/services/test/fail";
    Server server(m_loop, path);
    server.setRetryDelay(boost::posix_time::milliseconds(20));
    Client one(m_loop, path), two(m_loop, path);
    one.connect();
    two.connect();
    Script script;
    script.waitFor("join", [&] { return server.clients().size() == 2; })
        .step(
            "zeld stops",
            [&] {
                server.m_events.clear();
                m_zeld.stop();
            },
            [&] { return server.m_events.size() == 2 && !server.connected(); })
        .step(
            "zeld starts", [&] { m_zeld.start(); }, [&] { return server.connected(); });
    EXPECT_EQ("", script.run(m_loop));
    std::sort(server.m_events.begin(), server.m_events.end());
    EXPECT_EQ(2u, server.m_events.size());
    EXPECT_EQ(0u, server.m_events[0].rfind("left ", 0));
    EXPECT_EQ(0u, server.m_events[1].rfind("left ", 0));
}

TEST_F(PpsConnectionTest, AnnouncedTwiceIsDisconnectedThenConnected) {
    // The server side of a repeated announcement, driven by frames the daemon would send.
    Server server(m_loop, "/pps/services/test/again");
    ASSERT_TRUE(server.connected());
    auto announce = [&](char const* text) { deliver(server, text); };
    announce("+@again.7.nlocal.p1.u2.g3\n");
    announce("+@again.7.nlocal.p4.u2.g3\n");
    EXPECT_EQ((std::vector<std::string>{"joined 7", "left 7", "joined 7"}), server.m_events);
    EXPECT_EQ(4, server.clients().at("7")->m_clientProcessId);
    zel::slog::SlogCapture capture;
    announce("-@again.8\n");
    EXPECT_TRUE(capture.contains("Unknown clientId=\"8\" has disconnected"));
    announce("@again.9\nmsg::x\ndat::y\n");
    EXPECT_TRUE(
        capture.contains("Ignoring received message from clientId=\"9\" that is not known to be currently "
                         "connected:\n@again.9\nmsg::x\ndat::y"));
    EXPECT_EQ(3u, server.m_events.size());
}

TEST_F(PpsConnectionTest, AClientOfTheReopenedServerOutlivesTheEndOfTheOldConnection) {
    // Closed and opened again in one turn: a client announced to the new connection before the
    // loop ran the old connection's end must stay.
    Server server(m_loop, "/pps/services/test/reopen");
    deliver(server, "+@reopen.1.nlocal.p1.u2.g3\n");
    server.close();
    server.connect();
    EXPECT_EQ((std::vector<std::string>{"joined 1", "left 1"}), server.m_events);
    deliver(server, "+@reopen.2.nlocal.p1.u2.g3\n");
    EXPECT_EQ("", Script().pause(20).run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"joined 1", "left 1", "joined 2"}), server.m_events);
    EXPECT_EQ(1u, server.clients().count("2"));
}

TEST_F(PpsConnectionTest, WriteFailureThenCloseCancelsTheReconnect) {
    std::string const path = "/pps/services/test/writefail";
    Server server(m_loop, path);
    Client client(m_loop, path);
    client.connect();
    zel::slog::SlogCapture capture;
    Script script;
    script.waitFor("join", [&] { return server.clients().size() == 1 && client.m_connected == 1; })
        .step(
            "the daemon goes; a write fails; close before the next turn",
            [&] {
                m_zeld.stop();
                EXPECT_FALSE(client.send(attr("msg", "x"), attr("dat", "y")));
                EXPECT_FALSE(client.connected());
                client.close();
            },
            [&] { return client.m_disconnected == 1; })
        .pause(30);
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_TRUE(capture.contains("Encountered write failure; closing to re-attempt a connection"));
    EXPECT_TRUE(capture.contains("Reconnect cancelled by explicit close() call"));
    for (auto const& text : capture.texts())
        EXPECT_FALSE(text.find("orv::pps::ClientConnection[") == 0 &&
                     text.find("Failed to establish") != std::string::npos)
            << "the closed client tried to open: " << text;
    EXPECT_EQ(1, client.m_disconnected);
}

TEST_F(PpsConnectionTest, BroadcastWithoutClientsWritesNothing) {
    Server server(m_loop, "/pps/services/test/alone");
    zel::slog::SlogCapture capture;
    EXPECT_EQ(ServerConnection::SendResult::NoRecipient, server.sendMessage(attr("msg", "x"), attr("dat", "y"), ""));
    EXPECT_TRUE(capture.contains("No clients available to receive message"));
    EXPECT_FALSE(capture.contains("Writing sequence"));
}
