// scripts/run's phones as a new user tries them, on the run itself (its two phones a and b with the
// server, and a third phone c started beside them, in a private copy of the checkout's top), each
// road the tests' phones have taken through pav's driver as a user takes it: Discover Channels lists
// the featured channels of the phone's country; Email Chat goes to the e-mail composer of the
// phone's e-mail account instead of saying there is none; a follower's comment on the owner's post
// reaches the owner's open post, pushed; a restore with the new phone's e-mail address is answered
// by the server (no account has that address) instead of waiting for good.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/UiApp.h"
#include "testing/tests/Terminal.h"

#include "platform/pps/client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using pav::testing::Terminal;

// How phone a lists phone b once set up: the name of b's identity account.
char const st_nameB[] = "b Zel";

class RunPhonesRoadsTest : public ::testing::Test {
protected:
    ~RunPhonesRoadsTest() override {
        for (auto& terminal : m_terminals)
            if (!terminal->ended()) {
                terminal->interrupt();
                terminal->wait();
            }
    }
    std::string folder(std::string const& phone) const { return m_top.file(".sandbox/" + phone + "/run"); }
    // The driver's answer to a command on the phone's pav: "ok" or why not; the scene is kept.
    std::string act(std::string const& phone, std::string const& command,
                    std::vector<std::pair<std::string, std::string>> const& attributes = {}) {
        std::string lines = "cmd::" + command;
        for (auto const& [name, value] : attributes) lines += "\n" + name + "::" + value;
        pav::testing::phone::UiApp::Answer answer;
        if (!pav::testing::phone::driverCommand(folder(phone), "r" + std::to_string(++m_ids), lines, &answer))
            return "no answer";
        m_scenes[phone] = answer.scene;
        return answer.result;
    }
    void drive(std::string const& phone, std::string const& command,
               std::vector<std::pair<std::string, std::string>> const& attributes = {}) {
        EXPECT_EQ("ok", act(phone, command, attributes)) << phone << ": " << command << "\n" << m_scenes[phone];
    }
    // A new look at the phone's scene, and whether it holds the text (a JSON string of it).
    bool sees(std::string const& phone, std::string const& text) {
        return act(phone, "dump") == "ok" && m_scenes[phone].find("\"" + text + "\"") != std::string::npos;
    }
    // The last look saw the page or sheet of that object name.
    bool showing(std::string const& phone, std::string const& name) {
        return m_scenes[phone].find("\"objectName\":\"" + name + "\"") != std::string::npos;
    }
    // The phone's core is asked as its UI asks it (what the roads need that is no user's action here).
    void request(std::string const& phone, std::string const& json) {
        int const fd = zel::pps::openIn(folder(phone), "/pps/services/pavcore/pav", O_WRONLY);
        ASSERT_GE(fd, 0) << phone;
        std::string const frame = "msg::pav\ndat:json:" + json + "\n";
        EXPECT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size()));
        ::close(fd);
    }
    Terminal& open(std::string const& command) {
        std::string const output = m_top.file("terminal" + std::to_string(m_terminals.size() + 1));
        m_terminals.push_back(std::make_unique<Terminal>(m_top.top(), output, command));
        return *m_terminals.back();
    }
    std::string tails() {
        std::string out;
        for (auto const& terminal : m_terminals) out += "--- terminal:\n" + terminal->output() + "\n";
        for (char const* phone : {"a", "b", "c"}) {
            out += std::string("--- ") + phone + "'s last scene:\n" + m_scenes[phone] + "\n";
            for (char const* service : {"pavcore", "webservices", "testserver"}) {
                std::string const text = m_top.log(phone, service);
                out += std::string("--- ") + phone + " " + service + ":\n" +
                       text.substr(text.size() > 2000 ? text.size() - 2000 : 0) + "\n";
            }
        }
        return out;
    }

    pav::testing::CheckoutCopy m_top;
    orv::io::AsyncLoop m_loop;
    std::vector<std::unique_ptr<Terminal>> m_terminals;
    std::map<std::string, std::string> m_scenes;
    int m_ids = 0;
};

TEST_F(RunPhonesRoadsTest, WhatTheTestsPhonesReachTheRunsPhonesReachToo) {
    pav::testing::Script script;
    script.step(
        "scripts/run: the server and phones a and b, set up", [this] { open("scripts/run"); },
        [this] {
            return m_terminals[0]->output().find("run: ready: phones a and b") != std::string::npos ||
                   m_terminals[0]->ended();
        });
    script.step("the run is up", [this] { ASSERT_FALSE(m_terminals[0]->ended()) << tails(); });

    // Featured channels of the phone's country.
    script.step(
        "a's Discover Channels lists the featured channels", [this] { drive("a", "tab channel"); },
        [this] {
            if (!sees("a", "Discover Channels")) return false;
            if (m_scenes["a"].find("\"discoverChannelsPage\"") == std::string::npos)
                act("a", "trigger Discover Channels");
            return sees("a", "Town Bakery") && sees("a", "Lake Cafe") &&
                   m_scenes["a"].find("No channels are featured right now.") == std::string::npos;
        });

    // Email Chat with the phone's e-mail account.
    script.step(
        "a's chat with b: Email Chat goes to the e-mail composer",
        [this] {
            drive("a", "back");
            drive("a", "tab Contacts");
        },
        [this] {
            if (!sees("a", "End Chat")) {
                act("a", "tap " + std::string(st_nameB));
                return false;
            }
            act("a", "trigger Email Chat");
            return sees("a", "End Chat") && m_scenes["a"].find("sys.pim.uib.email.hybridcomposer") != std::string::npos;
        });
    script.step("no phone said it has no e-mail account", [this] {
        EXPECT_EQ(std::string::npos, m_scenes["a"].find("Email accounts haven't been added yet.")) << m_scenes["a"];
        drive("a", "back");
    });

    // A follower's comment, pushed to the owner's open post.
    script.step(
        "a makes its channel; b follows it",
        [this] {
            request("a", R"({"requestListAdd":{"type":"channel","elements":[{"displayName":"Al's Garden",)"
                         R"("description":"Notes","location":{"city":"Town","country":"CA"},"showMap":false,)"
                         R"("badge":false,"chatEnabled":true,"commentsEnabled":true,"moderationOn":false}]}})");
            drive("a", "tab channel");
        },
        [this] { return sees("a", "Al's Garden"); });
    script.step(
        "a posts an update on its channel's timeline", [] {},
        [this] {
            if (sees("a", "Add Post")) {
                drive("a", "trigger Add Post");
                drive("a", "type Title", {{"text", "First tomatoes"}});
                drive("a", "type Write an update", {{"text", "Red at last."}});
                drive("a", "trigger Post");
                return true;
            }
            if (sees("a", "Timeline"))
                act("a", "tap Timeline");
            else if (sees("a", "Al's Garden"))
                act("a", "tap Al's Garden");
            return false;
        });
    script.step(
        "b follows it and opens the post; a opens its post too",
        [this] {
            request("b", R"({"channelSubscribe":{"channelUri":"pavpim://channel/ex/A00001","cookie":"r",)"
                         R"("reason":"channelPIN"}})");
            drive("b", "tab channel");
        },
        [this] {
            if (sees("a", "First tomatoes") && !showing("a", "channelViewPostPage")) act("a", "tap First tomatoes");
            if (act("b", "dump") != "ok" || !showing("b", "channelViewPostPage")) {
                if (sees("b", "First tomatoes"))
                    act("b", "tap First tomatoes");
                else if (sees("b", "Al's Garden"))
                    act("b", "tap Al's Garden");
                return false;
            }
            return sees("a", "First tomatoes") && showing("a", "channelViewPostPage");
        });
    script.step(
        "b comments: a's open post shows the comment",
        [this] {
            drive("b", "type Write a comment", {{"text", "Looks great"}});
            drive("b", "trigger Comment");
        },
        [this] { return sees("a", "Looks great"); });

    // A restore answered.
    script.step(
        "a third phone, c, starts beside them", [this] { open("scripts/run --phone c"); },
        [this] {
            return m_terminals[1]->output().find("run: Ctrl-C stops") != std::string::npos || m_terminals[1]->ended();
        });
    script.step(
        "c restores with its e-mail address: the server answers that no account has it",
        [this] { ASSERT_FALSE(m_terminals[1]->ended()) << tails(); },
        [this] {
            if (sees("c", "Email Not Valid")) return true;
            std::string const pinC = m_terminals[1]->output().substr(m_terminals[1]->output().find("has PIN ") + 8, 8);
            if (sees("c", pinC + "@example.org"))
                act("c", "tap " + pinC + "@example.org");
            else if (sees("c", "Restore with an email address"))
                act("c", "tap Restore with an email address");
            return false;
        });

    ASSERT_EQ("", script.run(m_loop, 900000)) << tails();
    for (auto& terminal : m_terminals) {
        terminal->interrupt();
        EXPECT_EQ(0, terminal->wait()) << terminal->output();
    }
}

}  // namespace
