// Profile and category requests of two UI clients over the UI object of a private zeld: both clients
// hear every change in the same order, the "profile" object follows for plain PPS readers, and the
// store (read with the sqlite3 tool) holds what was told.
#include "pavcore/core/core/DirectoryWhitelist.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "pavcore/device/PpsServer.h"
#include "pavcore/device/ProfilePublisher.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace pav::test {
namespace {

using pav::testing::RawPeer;
using pav::testing::Script;

std::string const uiPath = "/pps/services/pavcore/pav";
std::string const profilePath = "/pps/services/pavcore/profile";

class UiProfileServiceTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), "PAV_P2P", "", "java-1", 0, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {},
            [this](data::Profile const& profile) {
                if (m_publisher) m_publisher->publish(profile);
            });
        m_publisher = std::make_unique<device::ProfilePublisher>(
            m_loop, *m_profile, profilePath, orv::os::Permissions(0660, -1, -1), m_files.file("avatar"),
            orv::os::Permissions(0600, -1, -1));
        orv::pps::ConnectionOptions options;
        options.deltaBufferSize = 2048;
        options.readsPerSpin = 15;
        m_server = std::make_unique<device::PpsServer>(
            m_loop, [this](std::string const& id, std::string const& json) { m_ui->receive(id, json); }, uiPath,
            orv::os::Permissions(0660, geteuid(), getegid()), options,
            [this](std::string const& id, int, int) { m_clients.push_back(id); }, [](std::string const&) {});
        m_ui = std::make_unique<core::UiVazozizur>(
            database(), *m_profile,
            [this](std::string const& text, std::string const& clientId) { m_server->send(text, clientId); });
        m_whitelist = std::make_unique<core::DirectoryWhitelist>(std::vector<std::string>{m_files.str()});
        m_ui->setTransmitWhitelist(*m_whitelist);
    }
    void TearDown() override {
        m_server.reset();
        m_ui.reset();
        m_publisher.reset();
        m_profile.reset();
    }
    static bool write(RawPeer& peer, std::string const& json) {
        return peer.write("msg::pav\ndat:json:" + json + "\n");
    }
    static std::vector<std::string>& drain(RawPeer& peer, std::vector<std::string>& texts) {
        std::string const head = "@pav\nmsg::pav\ndat:json:";
        for (std::string frame = peer.read(0); frame != "<none>" && frame != "<end>"; frame = peer.read(0)) {
            EXPECT_EQ(0u, frame.rfind(head, 0)) << frame;
            texts.push_back(frame.substr(head.size(), frame.size() - head.size() - 1));
        }
        return texts;
    }
    static bool has(std::vector<std::string> const& texts, std::string const& piece) {
        for (auto const& text : texts)
            if (text.find(piece) != std::string::npos) return true;
        return false;
    }
    std::string picture(std::string const& name, std::size_t size) {
        std::string const path = m_files.file(name);
        std::ofstream(path, std::ios::binary) << std::string(size, 'p');
        return path;
    }
    // The store holds its file exclusively while open: the service's objects go, then the store.
    void closeStore() {
        m_server.reset();
        m_ui.reset();
        m_publisher.reset();
        m_profile.reset();
        close();
    }
    // One value read by the sqlite3 tool from the store's file.
    std::string sqlite(std::string const& sql) {
        std::string const command = "sqlite3 '" + m_path + "' \"" + sql + "\"";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        std::string out;
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        if (pipe) ::pclose(pipe);
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    pav::testing::TempDir m_files;
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::unique_ptr<data::Profile> m_profile;
    std::unique_ptr<device::ProfilePublisher> m_publisher;
    std::unique_ptr<device::PpsServer> m_server;
    std::unique_ptr<core::UiVazozizur> m_ui;
    std::unique_ptr<core::DirectoryWhitelist> m_whitelist;
    std::vector<std::string> m_clients;
};

TEST_F(UiProfileServiceTest, profileChangesReachBothClientsAndTheProfileObject) {
    zel::slog::SlogCapture log;
    RawPeer one(uiPath, O_RDWR), two(uiPath, O_RDWR);
    ASSERT_TRUE(one.ok());
    ASSERT_TRUE(two.ok());
    std::vector<std::string> atOne, atTwo;
    Script script;
    script.waitFor("join", [&] { return m_clients.size() == 2; })
        .step(
            "credentials, pictures, name, message and status from one client",
            [&] {
                // A new account id resets the profile, so the credentials come first.
                ASSERT_TRUE(write(one, "{\"wmidCredentials\":{\"ecoId\":\"eco-1\",\"token\":\"tok-1\",\"pin\":\"" +
                                           std::string(localPin) + "\"}}"));
                ASSERT_TRUE(write(one, "{\"requestChangeAvatar\":{\"file\":\"" + picture("big.jpg", 32769) +
                                           "\",\"type\":\"image/jpeg\"}}"));
                ASSERT_TRUE(write(one, "{\"requestChangeAvatar\":{\"file\":\"/etc/hostname\",\"type\":\"x\"}}"));
                ASSERT_TRUE(write(one, "{\"requestChangeAvatar\":{\"file\":\"" + picture("fits.jpg", 32768) +
                                           "\",\"type\":\"image/jpeg\"}}"));
                ASSERT_TRUE(write(one,
                                  "{\"requestListChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\","
                                  "\"value\":{\"displayName\":\"Ann\",\"personalMessage\":\"out fishing\","
                                  "\"showLocationTimezone\":true}},{\"name\":\"statusMessageId\",\"value\":{\"id\":2}}"
                                  "]}}"));
            },
            [&] { return has(drain(one, atOne), "statusMessageId") && has(drain(two, atTwo), "statusMessageId"); });
    EXPECT_EQ("", script.run(m_loop));
    drain(one, atOne);
    drain(two, atTwo);
    EXPECT_EQ(atOne, atTwo);
    // The credentials, the picture, the name and message, then the status.
    std::vector<std::string> const order = {"\"localPin\"", "\"wmidState\"", "{\"listChange\":{\"type\":\"user\"",
                                            "\"displayName\":\"Ann\"", "\"statusMessageId\""};
    std::size_t at = 0;
    for (std::string const& piece : order) {
        while (at < atOne.size() && atOne[at].find(piece) == std::string::npos) ++at;
        EXPECT_LT(at, atOne.size()) << piece;
    }
    EXPECT_TRUE(has(atOne, "{\"listChange\":{\"type\":\"user\""));
    EXPECT_TRUE(has(atOne, "\"personalMessage\":\"out fishing\""));
    EXPECT_TRUE(log.contains("Profile avatar file size=32769 exceeds limit of 32768 bytes"));
    EXPECT_TRUE(log.contains("Could not open profile avatar file=/etc/hostname"));
    for (auto const& line : log.texts()) EXPECT_EQ(std::string::npos, line.find("tok-1")) << line;

    // A plain reader of the "profile" object sees the new name, message and picture.
    std::string const object = RawPeer(profilePath, O_RDONLY).read();
    EXPECT_NE(std::string::npos, object.find("displayName:json:Ann\n")) << object;
    EXPECT_NE(std::string::npos, object.find("personalMessage:json:out fishing\n")) << object;
    EXPECT_NE(std::string::npos, object.find("avatarHash:b64:")) << object;
    EXPECT_EQ(std::string(32768, 'p'), [&] {
        std::ifstream in(m_files.file("avatar"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());

    closeStore();
    EXPECT_EQ("32768|2|2|1", sqlite("select length(AvatarData), AvatarState, StatusId, ShowLocationTimezone from "
                                    "Profile"));
    EXPECT_EQ("tok-1|eco-1", sqlite("select P.WmidToken, U.WmidEcoIdIdent from Profile P join Users U on "
                                    "U.UserId = 0"));
}

TEST_F(UiProfileServiceTest, categoryMovesAndRemovalsReachBothClientsAfterTheCommit) {
    exec("insert into Categories (CategoryId, Name, IsDefault) values (5, 'Work', 0)");
    long long const ann = addUser("11", {"a1a1a1a1"});
    addContact(ann, 5);
    long long const bob = addUser("12", {"b2b2b2b2"});
    addContact(bob, 1);
    std::string const annUri = "pavpim://user/id/" + std::to_string(ann);
    std::string const bobUri = "pavpim://user/id/" + std::to_string(bob);
    RawPeer one(uiPath, O_RDWR), two(uiPath, O_RDWR);
    ASSERT_TRUE(one.ok());
    ASSERT_TRUE(two.ok());
    std::vector<std::string> atOne, atTwo;
    Script script;
    script.waitFor("join", [&] { return m_clients.size() == 2; })
        .step(
            "a bad move, a good move, then the category removed",
            [&] {
                ASSERT_TRUE(write(two, "{\"requestChangeCategory\":{\"contacts\":[\"" + bobUri +
                                           "\",\"pavpim://user/id/999\"],\"newCategoryId\":5}}"));
                ASSERT_TRUE(write(
                    two, "{\"requestChangeCategory\":{\"contacts\":[\"" + bobUri + "\"],\"newCategoryId\":\"5\"}}"));
                ASSERT_TRUE(
                    write(two, "{\"requestChangeCategory\":{\"contacts\":[\"" + bobUri + "\"],\"newCategoryId\":5}}"));
                ASSERT_TRUE(write(two, "{\"requestListRemove\":{\"type\":\"category\",\"elements\":[{\"id\":5}]}}"));
            },
            [&] { return drain(one, atOne).size() == 7 && drain(two, atTwo).size() == 7; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_EQ(atOne, atTwo);
    auto const move = [](char const* kind, char const* id, std::string const& uri) {
        return std::string("{\"") + kind + "\":{\"type\":\"categoryContents\",\"id\":\"" + id +
               "\",\"elements\":[{\"userUri\":\"" + uri + "\"}]}}";
    };
    ASSERT_EQ(7u, atOne.size());
    EXPECT_EQ(move("listRemove", "1", bobUri), atOne[0]);
    EXPECT_EQ(move("listAdd", "5", bobUri), atOne[1]);
    // The removal's moves in the category's order, then the category itself.
    EXPECT_EQ(move("listRemove", "5", annUri), atOne[2]);
    EXPECT_EQ(move("listAdd", "1", annUri), atOne[3]);
    EXPECT_EQ(move("listRemove", "5", bobUri), atOne[4]);
    EXPECT_EQ(move("listAdd", "1", bobUri), atOne[5]);
    EXPECT_EQ("{\"listRemove\":{\"type\":\"category\",\"elements\":[{\"id\":5}]}}", atOne[6]);
    closeStore();
    EXPECT_EQ("1|1", sqlite("select group_concat(CategoryId, '|') from Contacts"));
    EXPECT_EQ("1", sqlite("select count(*) from Categories"));
}

}  // namespace
}  // namespace pav::test
