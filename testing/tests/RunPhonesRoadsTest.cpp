// scripts/run's phones as a new user tries them, on the run itself (its two phones a and b with the
// server, and more phones started beside them, in a private copy of the checkout's top), each road
// the tests' phones have taken through pav's driver as a user takes it: Discover Channels lists the
// featured channels of the phone's country; Email Chat goes to the e-mail composer of the phone's
// e-mail account instead of saying there is none; a card of a person in a's address book arrives
// at b with its bytes; a follower's comment on the owner's post reaches the owner's open post,
// pushed, and the owner's rename of the channel, the picture she gives it and then changes (over
// https, as every web request of the run's phones) and removal of the post reach the follower's
// open timeline, and his Channels tab draws the picture; a restore with the new phone's e-mail address is answered by
// the server (no account has that address) instead of waiting for good. And a's account moves: onto a phone of a's user
// (--account a) by the set-up's "Switch", then onto another (--email a) by a restore with a's
// e-mail address; each time the set-up completes, the old phone's core wipes its data and stops
// while its run goes on, and the account keeps its contacts: the new phone lists b, and b's text
// to a reaches it; the old phone's user leaves its pav by Exit, and the server and the other phones
// run on, writing to each other. And what users do with files and pictures there stays on the phones: a file
// and a group's picture go from a to b, a picture saved on b lands in b's sandbox.
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/phone/UiApp.h"
#include "testing/phone/drawnPicture.h"
#include "testing/tests/Terminal.h"

#include "platform/pps/client.h"

#include <QtGui/QImage>

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using pav::testing::readWhole;
using pav::testing::Terminal;
using pav::testing::phone::Service;

// How the phones list each other once set up: the names of their identity accounts.
char const st_nameA[] = "a Zel";
char const st_nameB[] = "b Zel";
// A road takes seconds; a stalled one fails within its program's time-out, with the step and the
// phones' last lines.
int const st_budgetMs = 300000;
// The pictures the owner gives her channel.
QRgb const st_green = qRgb(0x2e, 0x7d, 0x32);
QRgb const st_blue = qRgb(0x15, 0x65, 0xc0);

// The one file below the folder whose name ends so, or that holds the text; "" when there is none.
std::string fileBelow(std::string const& folder, std::string const& ending, std::string const& holding = "") {
    boost::system::error_code failed;
    for (boost::filesystem::recursive_directory_iterator it(folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        std::string const path = it->path().string();
        if (!boost::filesystem::is_regular_file(it->path())) continue;
        if (path.size() >= ending.size() && path.compare(path.size() - ending.size(), ending.size(), ending) == 0 &&
            (holding.empty() || readWhole(path).find(holding) != std::string::npos))
            return path;
    }
    return "";
}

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
    // The phone's Back that leaves what is in front: while the on-screen keyboard is up (a chat's
    // composer takes the focus as it opens, a field typed keeps it), a first Back lowers it.
    void back(std::string const& phone) {
        if (act(phone, "dump") == "ok" && m_scenes[phone].find("\"keyboard\":") != std::string::npos)
            drive(phone, "back");
        drive(phone, "back");
    }
    // A new look at the phone's scene, and whether it holds the text (a JSON string of it).
    bool sees(std::string const& phone, std::string const& text) {
        return act(phone, "dump") == "ok" && m_scenes[phone].find("\"" + text + "\"") != std::string::npos;
    }
    // The last look saw the page or sheet of that object name.
    bool showing(std::string const& phone, std::string const& name) {
        return m_scenes[phone].find("\"objectName\":\"" + name + "\"") != std::string::npos;
    }
    // The last look's front page came from that document ("ChannelPage.qml").
    bool facing(std::string const& phone, std::string const& document) {
        return m_scenes[phone].find("\"document\":\"" + document + "\"") != std::string::npos;
    }
    // A new look, and whether a row of the lists in front shows the text (a page keeps the texts
    // of a row it took away until it deletes its control).
    bool listed(std::string const& phone, std::string const& text) {
        if (act(phone, "dump") != "ok") return false;
        std::string const& scene = m_scenes[phone];
        std::size_t const lists = scene.find("\"lists\":");
        std::size_t const panes = scene.find("\"panes\":", lists);
        return lists != std::string::npos &&
               scene.substr(lists, panes - lists).find("\"" + text + "\"") != std::string::npos;
    }
    // A new look, and whether the scene holds the text anywhere (in a longer text too).
    bool shows(std::string const& phone, std::string const& text) {
        return act(phone, "dump") == "ok" && m_scenes[phone].find(text) != std::string::npos;
    }
    // The PIN the run printed for the phone ("run: phone a (PIN ca978112) ...", "has PIN ...").
    std::string pinOf(std::string const& phone) const {
        for (auto const& terminal : m_terminals) {
            std::string const output = terminal->output();
            for (std::string const& head : {"run: phone " + phone + " (PIN ", "run: phone " + phone + " has PIN "}) {
                std::size_t const at = output.find(head);
                if (at != std::string::npos) return output.substr(at + head.size(), 8);
            }
        }
        return "";
    }
    // The set-up of a phone's pav as its user finishes it once it shows "Setup complete": Continue,
    // which leaves the set-up dialog.
    bool setUpDone(std::string const& phone) {
        if (act(phone, "dump") != "ok") return false;
        if (!showing(phone, "setupDialog")) return true;
        if (sees(phone, "Setup complete")) act(phone, "tap Continue");
        return false;
    }
    // The phone's core wiped its data and stopped, as the core does once its account moved; the
    // phone's run (its lines given) says so and goes on, and its pav says it lost its connection.
    bool goneAway(std::string const& phone, std::string const& runLines) {
        return m_top.log(phone, "pavcore").find("Completed PAV data wipe, stopping pavcore") != std::string::npos &&
               runLines.find("wiped the phone's data and stopped") != std::string::npos &&
               shows(phone, "PAV has lost its connection.");
    }
    // The phone's user continues past the completed set-up, and its Contacts tab lists b.
    void listsBOnceSetUp(pav::testing::Script& script, std::string const& phone) {
        script.waitFor(phone + "'s user continues: " + phone + " lists b", [this, phone] {
            if (!setUpDone(phone)) return false;
            act(phone, "tab Contacts");
            return listed(phone, st_nameB);
        });
    }
    // One phone's user writes to another's through the Contacts tab, the row, the composer and
    // Enter; done when the text shows in the other's Chats tab.
    void writes(pav::testing::Script& script, std::string const& from, std::string const& toName, std::string const& to,
                std::string const& text) {
        script.step(
            from + " writes \"" + text + "\" to " + toName, [this, from] { drive(from, "tab Contacts"); },
            [this, from, toName, text] {
                if (!sees(from, "End Chat")) {
                    act(from, "tap " + toName);
                    return false;
                }
                // The chat's composer, as the keyboard's Enter submits it.
                drive(from, "type", {{"text", text}});
                drive(from, "submit");
                return true;
            });
        script.step(
            to + "'s Chats tab shows it", [this, to] { drive(to, "tab Chats"); },
            [this, from, to, text] {
                if (listed(to, text)) {
                    back(from);
                    return true;
                }
                return false;
            });
    }
    // The phone's core (or groups service) is asked as its UI asks it (what the roads need that is no
    // user's action here).
    void request(std::string const& phone, std::string const& json, Service service = Service::Core) {
        bool const groups = service == Service::Groups;
        int const fd = zel::pps::openIn(folder(phone),
                                        groups ? "/pps/services/wmgroups/tuq" : "/pps/services/pavcore/pav", O_WRONLY);
        ASSERT_GE(fd, 0) << phone;
        std::string const frame = std::string(groups ? "msg::tuq-pps" : "msg::pav") + "\ndat:json:" + json + "\n";
        EXPECT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size()));
        ::close(fd);
    }
    // Acts on the first row the finger reaches whose kind names rowKind (a row that shows no text,
    // a picture's); the driver's answer.
    std::string actOnRow(std::string const& phone, std::string const& rowKind) {
        std::string const listed = act(phone, "controls");
        if (listed != "ok") return listed;
        orv::json::parser::Value const scene(m_scenes[phone]);
        auto const& controls = scene.asObject().get("controls").asArray();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            auto const& control = controls[i].asObject();
            auto const kind = control.find("rowKind");
            if (control.get("kind").asString() == "row" && kind != control.end() &&
                kind->value->asString().find(rowKind) != std::string::npos)
                return act(phone, "act " + std::to_string(i));
        }
        return "no row of " + rowKind;
    }
    // A new picture of the phone's screen draws a picture (a tap's size at least) whose middle is of
    // that colour.
    bool drawsColour(std::string const& phone, QRgb colour) {
        std::string const shot = m_top.file(phone + "-screen-" + std::to_string(++m_ids) + ".png");
        return act(phone, "screenshot " + shot) == "ok" &&
               pav::testing::phone::drewPictureOf(QString::fromStdString(shot), colour, 44);
    }
    // a gives its channel the picture of that colour on its Edit Channel page (from its channel's
    // page, whose banner shows the new name once a's core has it): Change Picture with the file
    // picked, the crop done, the page left.
    void givesPicture(pav::testing::Script& script, std::string const& name, QRgb colour) {
        std::string const file = m_top.file("a-" + name + ".png");
        script.step(
            "a picks a " + name + " picture with Change Picture on its Edit Channel page",
            [file, colour] {
                QImage square(320, 320, QImage::Format_RGB32);
                square.fill(colour);
                ASSERT_TRUE(square.save(QString::fromStdString(file), "PNG"));
            },
            [this, file] {
                if (act("a", "dump") != "ok") return false;
                if (!showing("a", "editChannelPage")) {
                    act("a", "tap Al's Greenhouse");
                    return false;
                }
                drive("a", "pick file", {{"path", file}});
                drive("a", "tap Change Picture");
                return true;
            });
        // Each once the step before is drawn: a Back while the cropper still closes closes only it.
        script.waitFor("(the cropper opens)",
                       [this] { return act("a", "dump") == "ok" && showing("a", "pictureCropperSheet"); });
        script.step(
            "(it crops it)", [this] { drive("a", "trigger Done"); },
            [this] { return act("a", "dump") == "ok" && !showing("a", "pictureCropperSheet"); });
        script.step(
            "(and leaves the page, which sends the picture)", [this] { back("a"); },
            [this] { return act("a", "dump") == "ok" && !showing("a", "editChannelPage"); });
    }
    // The phone's fixed path ("/accounts/1000/...") below its sysroot.
    std::string phonePath(std::string const& phone, std::string const& fixed) const {
        return m_top.file(".sandbox/" + phone + "/root" + fixed);
    }
    // The README's first command: the server and phones a and b, set up; done once it is up. A run
    // that ends before the road does fails it at once: its phones are gone.
    void startTwoPhones(pav::testing::Script& script) {
        script.failWhen([this] {
            for (std::size_t i = 0; i < m_terminals.size(); ++i)
                if (m_terminals[i]->ended()) return "the run of terminal " + std::to_string(i + 1) + " ended";
            return std::string();
        });
        std::size_t const index = m_planned++;
        script.step(
            "scripts/run: the server and phones a and b, set up", [this] { open("scripts/run"); },
            [this, index] { return prv_printed(index, "run: ready: phones a and b"); });
        script.step("the run is up", [this, index] { ASSERT_FALSE(m_terminals[index]->ended()) << tails(); });
    }
    // One more phone's run in a terminal of its own; done once it is up.
    void startPhone(pav::testing::Script& script, std::string const& what, std::string const& command) {
        std::size_t const index = m_planned++;
        script.step(
            what + ": " + command, [this, command] { open(command); },
            [this, index] { return prv_printed(index, "run: Ctrl-C stops"); });
        script.step("(its run is up)", [this, index] { ASSERT_FALSE(m_terminals[index]->ended()) << tails(); });
    }
    Terminal& open(std::string const& command) {
        std::string const output = m_top.file("terminal" + std::to_string(m_terminals.size() + 1));
        m_terminals.push_back(std::make_unique<Terminal>(m_top.top(), output, command));
        return *m_terminals.back();
    }
    std::string tails() {
        std::string out;
        for (auto const& terminal : m_terminals) out += "--- terminal:\n" + terminal->output() + "\n";
        for (char const* phone : {"a", "b", "c", "d"}) {
            out += std::string("--- ") + phone + "'s last scene:\n" + m_scenes[phone] + "\n";
            for (char const* service : {"pavcore", "webservices", "testserver"}) {
                std::string const text = m_top.log(phone, service);
                out += std::string("--- ") + phone + " " + service + ":\n" +
                       text.substr(text.size() > 2000 ? text.size() - 2000 : 0) + "\n";
            }
        }
        return out;
    }

    // The terminal printed the line, or ended.
    bool prv_printed(std::size_t index, std::string const& line) {
        return m_terminals[index]->output().find(line) != std::string::npos || m_terminals[index]->ended();
    }

    pav::testing::CheckoutCopy m_top;
    // The terminals the script opens as it runs.
    std::size_t m_planned = 0;
    orv::io::AsyncLoop m_loop;
    std::vector<std::unique_ptr<Terminal>> m_terminals;
    std::map<std::string, std::string> m_scenes;
    int m_ids = 0;
};

TEST_F(RunPhonesRoadsTest, WhatTheTestsPhonesReachTheRunsPhonesReachToo) {
    pav::testing::Script script;
    startTwoPhones(script);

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
            back("a");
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
    });

    // A card of a person in a's address book, sent in the chat with b.
    script.step(
        "a attaches a card of Ada Lake, from her address book",
        [this] {
            drive("a", "trigger Attach");
            drive("a", "pick contact", {{"contact", "1"}});
            drive("a", "tap Contact");
        },
        [this] { return listed("a", "Ada Lake.vcf") && listed("a", "Contact card sent"); });
    script.step(
        "b's chat with a shows the card received", [this] { drive("b", "tab Chats"); },
        [this] {
            if (!sees("b", "End Chat")) {
                act("b", "tap " + std::string(st_nameA));
                return false;
            }
            return listed("b", "Ada Lake.vcf") && listed("b", "Contact card received");
        });
    script.step("b holds the bytes a's pav wrote", [this] {
        std::string const sent = fileBelow(m_top.file(".sandbox/a/root/accounts/1000/shared"), "/Ada Lake.vcf");
        std::string const received = fileBelow(m_top.file(".sandbox/b/home/files"), "", "FN:Ada Lake\r\n");
        ASSERT_NE("", sent) << tails();
        ASSERT_NE("", received) << tails();
        EXPECT_EQ(readWhole(sent), readWhole(received));
        EXPECT_NE(std::string::npos, readWhole(received).find("TEL:+1 555 0142\r\n")) << readWhole(received);
        back("a");
        back("b");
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
            // b taps what its front page shows: the timeline's title would open the profile.
            if (sees("a", "First tomatoes") && !showing("a", "channelViewPostPage")) act("a", "tap First tomatoes");
            if (act("b", "dump") != "ok" || !showing("b", "channelViewPostPage")) {
                if (facing("b", "ChannelTimelinePage.qml") && listed("b", "First tomatoes"))
                    act("b", "tap First tomatoes");
                else if (facing("b", "ChannelPage.qml") && sees("b", "Al's Garden"))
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

    // The owner renames the channel and removes the post: the follower's open timeline shows both.
    script.step(
        "b goes back to the channel's timeline, a to its channel's page",
        [this] {
            back("b");
            back("a");
            back("a");
        },
        [this] {
            return listed("b", "First tomatoes") && showing("b", "channelTimelinePage") && sees("a", "Timeline") &&
                   showing("a", "channelSummaryPage");
        });
    script.step(
        "a renames its channel on its Edit Channel page (the pencil opens the name's field)",
        [this] { drive("a", "tap Al's Garden"); },
        [this] {
            if (act("a", "dump") != "ok" || !showing("a", "editChannelPage")) return false;
            drive("a", "tap editButton");
            drive("a", "type Add a channel title", {{"text", "Al's Greenhouse"}});
            back("a");
            return true;
        });
    script.waitFor("b's open timeline shows the new name",
                   [this] { return sees("b", "Al's Greenhouse") && showing("b", "channelTimelinePage"); });
    givesPicture(script, "green", st_green);
    script.waitFor("b's open timeline draws the channel's picture",
                   [this] { return showing("b", "channelTimelinePage") && drawsColour("b", st_green); });
    givesPicture(script, "blue", st_blue);
    script.waitFor("b's open timeline draws its new picture", [this] {
        return showing("b", "channelTimelinePage") && drawsColour("b", st_blue) && !drawsColour("b", st_green);
    });
    script.step(
        "b's Channels tab draws it too", [this] { back("b"); },
        [this] { return listed("b", "Al's Greenhouse") && drawsColour("b", st_blue); });
    script.step(
        "(b opens the timeline again)", [this] { drive("b", "tap Al's Greenhouse"); },
        [this] { return act("b", "dump") == "ok" && showing("b", "channelTimelinePage"); });
    script.step(
        "a deletes the post from its timeline", [this] { drive("a", "tap Timeline"); },
        [this] {
            if (!listed("a", "First tomatoes")) return false;
            drive("a", "trigger Delete Post");
            return sees("a", "No subscribers will be able to view the post. This action cannot be undone.");
        });
    script.step(
        "(its confirmation)", [this] { drive("a", "tap Delete"); }, [this] { return !listed("a", "First tomatoes"); });
    script.waitFor("b's open timeline no longer lists the post", [this] {
        return !listed("b", "First tomatoes") && showing("b", "channelTimelinePage") && sees("b", "Al's Greenhouse");
    });

    // A restore answered.
    startPhone(script, "a third phone, c, starts beside them", "scripts/run --phone c");
    script.step(
        "c restores with its e-mail address: the server answers that no account has it", [] {},
        [this] {
            if (sees("c", "Email Not Valid")) return true;
            std::string const pinC = m_terminals[1]->output().substr(m_terminals[1]->output().find("has PIN ") + 8, 8);
            if (sees("c", pinC + "@example.org"))
                act("c", "tap " + pinC + "@example.org");
            else if (sees("c", "Restore with an email address"))
                act("c", "tap Restore with an email address");
            return false;
        });

    ASSERT_EQ("", script.run(m_loop, st_budgetMs)) << tails();
    for (auto& terminal : m_terminals) {
        terminal->interrupt();
        EXPECT_EQ(0, terminal->wait()) << terminal->output();
    }
}

// What users do with files and pictures on the run's phones stays on them: a file that is no picture,
// taken from a's shared folder through a's chat, arrives whole in b's downloads and shows done on
// both; a picture of a's photos added to a group's pictures reaches its other member, b; saved from
// b's picture viewer it lands in b's own photos, nowhere outside b's sandbox.
TEST_F(RunPhonesRoadsTest, FilesAndPicturesGoFromPhoneToPhoneAndStayInTheirSandboxes) {
    std::string const document = phonePath("a", "/accounts/1000/shared/documents/harbour-notes.bin");
    std::string const downloaded = phonePath("b", "/accounts/1000/shared/downloads/harbour-notes.bin");
    std::string const photo = phonePath("a", "/accounts/1000/shared/photos/harbour.png");
    std::string const saved = phonePath("b", "/accounts/1000/shared/photos/WintermossPav/Harbour walk");
    // Where a phone without a sysroot keeps it: the machine's own.
    std::string const machineSaved = "/accounts/1000/shared/photos/WintermossPav/Harbour walk";
    bool const machineHadIt = boost::filesystem::exists(machineSaved);
    std::string pinB;
    pav::testing::Script script;
    startTwoPhones(script);
    script.step("a's shared folder holds a file of 1 MB, its photos a picture", [&] {
        std::string const output = m_terminals[0]->output();
        std::size_t const at = output.find("run: phone b (PIN ");
        ASSERT_NE(at, std::string::npos) << output;
        pinB = output.substr(at + 18, 8);
        std::string bytes(1 << 20, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 % 251);
        boost::filesystem::create_directories(boost::filesystem::path(document).parent_path());
        pav::testing::writeWhole(document, bytes);
        boost::filesystem::create_directories(boost::filesystem::path(photo).parent_path());
        ASSERT_EQ(0, std::system(("python3 -B '" + pav::testing::sourceDir() +
                                  "/libpav/assets/images/make_images.py' --photo '" + photo + "'")
                                     .c_str()));
    });

    // A file from a's shared folder, through a's chat with b.
    script.step(
        "a opens its chat with b", [this] { drive("a", "tab Contacts"); },
        [this] {
            if (sees("a", "End Chat")) return true;
            act("a", "tap " + std::string(st_nameB));
            return false;
        });
    script.step(
        "a attaches the file, picked from its shared folder",
        [&] {
            drive("a", "trigger Attach");
            drive("a", "pick file", {{"path", document}});
            drive("a", "tap File");
        },
        [this] { return sees("a", "harbour-notes.bin"); });
    script.step(
        "a sends it; b's chat with a offers it", [this] { drive("a", "trigger Send"); },
        [this] {
            if (sees("b", "End Chat")) return sees("b", "Accept");
            if (sees("b", "a Zel"))
                act("b", "tap a Zel");
            else
                act("b", "tab Chats");
            return false;
        });
    script.step(
        "b accepts it into its downloads: shown done on both phones",
        [&] {
            drive("b", "pick file", {{"path", downloaded}});
            drive("b", "tap Accept");
        },
        [this] {
            bool const failed = sees("b", "Access denied.") || sees("a", "Error writing file.");
            return failed || (sees("b", "File received") && sees("a", "File sent"));
        });
    script.step("b holds every byte a sent", [&] {
        EXPECT_TRUE(sees("b", "File received")) << m_scenes["b"];
        EXPECT_TRUE(sees("a", "File sent")) << m_scenes["a"];
        std::string const sent = pav::testing::readWhole(document);
        EXPECT_EQ(std::size_t(1 << 20), sent.size());
        EXPECT_TRUE(pav::testing::readWhole(downloaded) == sent) << downloaded;
    });

    // A picture of a's photos, added to a group b is a member of.
    script.step(
        "a makes the group Harbour walk",
        [this] {
            request("a", R"({"groupCreateNew":{"name":"Harbour walk","cookie":"walk"}})", Service::Groups);
            drive("a", "tab groups");
        },
        [this] { return sees("a", "Harbour walk"); });
    script.step(
        "a invites b; b's Invites tab shows it and opens it with Accept",
        [&] {
            request("a",
                    R"({"groupMemberInvite":{"groupUri":"tuqpim://group/1","invitee":"pavpim://user/pin/)" + pinB +
                        R"(","cookie":"walk-b"}})",
                    Service::Groups);
            drive("b", "tab invitations");
        },
        [this] {
            if (sees("b", "Pending: Harbour walk")) act("b", "tap Pending: Harbour walk");
            return showing("b", "receivedGroupInvitation") && sees("b", "Accept");
        });
    script.step(
        "b accepts: a's group lobby counts two members", [this] { drive("b", "trigger Accept"); },
        [this] {
            if (sees("a", "2 members")) return true;
            if (!showing("a", "groupLobbyPane")) act("a", "tap Harbour walk");
            return false;
        });
    script.step(
        "a adds the picture from its photos in the group's pictures", [this] { drive("a", "tap Pictures"); },
        [&] {
            if (act("a", "dump") != "ok" || !showing("a", "groupPictureAlbums")) return false;
            drive("a", "pick file", {{"path", photo}});
            drive("a", "trigger Add");
            return true;
        });
    // A picture the groups service refuses ends the road there: nothing reaches b.
    bool refused = false;
    script.step(
        "a captions it on the share sheet", [] {},
        [&] {
            refused = sees("a", "Unable to access picture.");
            if (refused || !showing("a", "groupPictureShareInfoSheet")) return refused;
            drive("a", "type textAreaCaption", {{"text", "Harbour at noon"}});
            return true;
        });
    // Upload comes on once the picture is made ready for the group, as a's user sees.
    script.step("a uploads it", {}, [&] { return refused || act("a", "trigger Upload") == "ok"; });
    script.waitFor("b's group's pictures show it", [&] {
        if (refused || showing("b", "groupPictureAlbums")) return refused || actOnRow("b", "pav::GroupPicture") == "ok";
        if (showing("b", "groupLobbyPane")) {
            // The tile counts the pictures once the lobby has a's.
            if (sees("b", "Pictures (1)")) act("b", "tap Pictures (1)");
        } else if (sees("b", "Harbour walk")) {
            act("b", "tap Harbour walk");
        } else {
            act("b", "tab groups");
        }
        return false;
    });
    script.step("the groups service took a's picture", [&] { EXPECT_FALSE(refused) << m_scenes["a"]; });
    script.step(
        "b opens it in its picture viewer", [] {},
        [&] {
            if (refused || (sees("b", "Harbour at noon") && showing("b", "pictureCommentPage"))) return true;
            if (showing("b", "groupPictureAlbums")) actOnRow("b", "pav::GroupPicture");
            return false;
        });
    script.step(
        "b saves it: it lands in b's own photos",
        [&] {
            if (!refused) drive("b", "trigger Save Picture");
        },
        [&] { return refused || sees("b", "Picture saved to device") || sees("b", "Unable to save picture."); });
    script.step("b's photos hold it, the machine's own photos do not", [&] {
        EXPECT_EQ(std::string::npos, m_scenes["b"].find("Unable to save picture.")) << m_scenes["b"];
        std::vector<std::string> files;
        if (boost::filesystem::is_directory(saved))
            for (boost::filesystem::directory_iterator it(saved), end; it != end; ++it)
                files.push_back(it->path().string());
        ASSERT_EQ(1u, files.size()) << saved;
        EXPECT_FALSE(pav::testing::readWhole(files[0]).empty()) << files[0];
        EXPECT_FALSE(!machineHadIt && boost::filesystem::exists(machineSaved)) << machineSaved;
    });

    ASSERT_EQ("", script.run(m_loop, st_budgetMs)) << tails();
    for (auto& terminal : m_terminals) {
        terminal->interrupt();
        EXPECT_EQ(0, terminal->wait()) << terminal->output();
    }
}

TEST_F(RunPhonesRoadsTest, AnAccountMovesToTheUsersNewPhonesWithItsContacts) {
    pav::testing::Script script;
    startTwoPhones(script);

    // A switch onto a phone of a's user.
    startPhone(script, "c, a phone of a's user, starts", "scripts/run --phone c --account a");
    script.step(
        "c's set-up offers to switch a's account onto it; its user switches", [] {},
        [this] {
            if (sees("c", "Setup complete")) return true;
            if (sees("c", "Switch PAV to This Phone")) act("c", "tap Switch");
            return false;
        });
    script.waitFor("a's old phone's core wiped its data and stopped, its run going on", [this] {
        return goneAway("a", readWhole(m_top.file(".sandbox/a/log/run.log"))) && !m_terminals[0]->ended();
    });
    // Its user leaves the old phone's pav by the Exit it offers: that pav ends alone; the server
    // and the other phones run on, and write to each other.
    script.step(
        "a's user taps Exit: a's pav ends, and a's run says so", [this] { act("a", "tap Exit"); },
        [this] {
            return readWhole(m_top.file(".sandbox/a/log/run.log")).find("ended: its user left it; the others run on") !=
                       std::string::npos ||
                   m_terminals[0]->ended();
        });
    script.step("(a and b's run goes on, and so does its server)", [this] {
        ASSERT_FALSE(m_terminals[0]->ended()) << tails();
        pid_t const server =
            pav::testing::numberAfter(readWhole(m_top.file(".sandbox/a/log/run.log")), "run: testserver (pid ");
        ASSERT_GT(server, 0) << tails();
        EXPECT_EQ(0, ::kill(server, 0)) << tails();
    });
    listsBOnceSetUp(script, "c");
    writes(script, "b", st_nameA, "c", "Hello after the switch");
    writes(script, "c", st_nameB, "b", "Hello from a's new phone");

    // A restore by e-mail onto another phone of a's user.
    startPhone(script, "d, with a's e-mail address, starts", "scripts/run --phone d --email a");
    script.step(
        "d restores with a's e-mail address", [] {},
        [this] {
            std::string const address = pinOf("a") + "@example.org";
            if (sees("d", "Setup complete")) return true;
            if (sees("d", address))
                act("d", "tap " + address);
            else if (sees("d", "Restore with an email address"))
                act("d", "tap Restore with an email address");
            return false;
        });
    script.waitFor("c's core wiped its data and stopped, its run going on",
                   [this] { return goneAway("c", m_terminals[1]->output()) && !m_terminals[1]->ended(); });
    listsBOnceSetUp(script, "d");
    writes(script, "b", st_nameA, "d", "Hello after the restore");

    ASSERT_EQ("", script.run(m_loop, st_budgetMs)) << tails();
    EXPECT_NE("", pinOf("a"));
    for (auto& terminal : m_terminals) {
        terminal->interrupt();
        EXPECT_EQ(0, terminal->wait()) << terminal->output();
    }
}

}  // namespace
