// The big phones' history (testing/phone/History.h) made on two running phones of scripts/run:
//   phonehistory --control SOCKET --a PIN SANDBOX --b PIN SANDBOX [--seed N]
//   phonehistory --facts [--seed N]
// Phones a and b (their PINs, their sandboxes as testing/phone/Sandbox.h lays them out) must run
// both services, be set up and be each other's contacts on the test server whose control socket is
// SOCKET (testserver --control). It prints the parts as they are made, every ten seconds what is
// made so far, then "history: made in N s"; exit status 0 then, 1 when a step did not happen in
// its time (standard error says which and how far it got), 2 on bad usage. With --facts it prints
// what a test of the big phones looks for, as bash assignments (big_first_text='...' and so on: the
// chat's first and newest texts, the Chats tab's last row, the group, its chat and its list, the
// channel, its oldest post, the post with the comments and its oldest comment, the album's size, the
// viewer's middle picture and the captions of its first, middle and last).
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"
#include "testing/LoopRunner.h"
#include "testing/phone/History.h"
#include "testing/phone/HistoryPlan.h"
#include "testing/phone/Sandbox.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using pav::testing::phone::History;
using pav::testing::phone::HistoryPlan;
using pav::testing::phone::Sandbox;

// How long the steps may take in all: a loaded machine's sanitized build.
constexpr int st_limitMs = 60 * 60 * 1000;

struct Options {
    std::string control;
    History::User a;
    History::User b;
    unsigned seed = 1;
};

// The paths absolute: the core sends a file of the user's only by its whole path.
History::User userOf(std::string const& pin, std::string const& sandboxTop) {
    std::string const top = boost::filesystem::absolute(sandboxTop).string();
    Sandbox::Options options;
    options.pin = pin;
    Sandbox const sandbox(top, options);
    return History::User{pin, top + "/run", sandbox.home(), sandbox.sharedFolder()};
}

// The text as one word of bash, in single quotes.
std::string quoted(std::string const& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int printFacts(unsigned seed) {
    HistoryPlan const plan(seed);
    std::pair<char const*, std::string> const facts[] = {
        {"big_first_text", HistoryPlan::firstText()},
        {"big_newest_text", HistoryPlan::newestText()},
        {"big_oldest_chat", plan.oldestChatName()},
        {"big_group", HistoryPlan::groupName()},
        {"big_group_chat", HistoryPlan::groupChatName()},
        {"big_group_newest", plan.groupChat().back().text},
        {"big_list", HistoryPlan::listName()},
        {"big_channel", HistoryPlan::channelName()},
        {"big_oldest_post", plan.oldestPostTitle()},
        {"big_commented_post", plan.commentedPostTitle()},
        {"big_oldest_comment", plan.comments().front().text},
        {"big_album_pictures", std::to_string(HistoryPlan::albumPictures)},
        {"big_album_middle", std::to_string(HistoryPlan::albumMiddle)},
        {"big_album_first_caption", plan.albumShown(1).caption},
        {"big_album_middle_caption", plan.albumShown(HistoryPlan::albumMiddle).caption},
        {"big_album_last_caption", plan.albumShown(HistoryPlan::albumPictures).caption},
    };
    for (auto const& [name, value] : facts) std::cout << name << "=" << quoted(value) << "\n";
    return 0;
}

bool parse(std::vector<std::string> const& args, Options& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--control" && i + 1 < args.size()) {
            options.control = args[++i];
        } else if ((args[i] == "--a" || args[i] == "--b") && i + 2 < args.size()) {
            (args[i] == "--a" ? options.a : options.b) = userOf(args[i + 1], args[i + 2]);
            i += 2;
        } else if (args[i] == "--seed" && i + 1 < args.size() &&
                   args[i + 1].find_first_not_of("0123456789") == std::string::npos && args[i + 1].size() < 9) {
            options.seed = unsigned(std::stoul(args[++i]));
        } else {
            return false;
        }
    }
    return !options.control.empty() && !options.a.pin.empty() && !options.b.pin.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    bool const facts = !args.empty() && args.front() == "--facts";
    if (facts) {
        args.erase(args.begin());
        options.control = "-";
        options.a.pin = options.b.pin = "-";
    }
    if (!parse(args, options)) {
        std::cerr << "usage: phonehistory --control SOCKET --a PIN SANDBOX --b PIN SANDBOX [--seed N]\n"
                     "       phonehistory --facts [--seed N]"
                  << std::endl;
        return 2;
    }
    if (facts) return printFacts(options.seed);
    // The loop's own records would drown the lines below: its warnings and errors only.
    orv::log::detail::setThreshold(3);
    try {
        auto const started = std::chrono::steady_clock::now();
        HistoryPlan const plan(options.seed);
        History history(options.a, options.b, options.control, plan);
        orv::io::AsyncLoop loop;
        pav::testing::Script script;
        history.make(script);
        loop.schedulePeriodic([&history] { std::cout << history.progress() << std::flush; }, "history progress",
                              boost::posix_time::seconds(10), true);
        std::string const failed = script.run(loop, st_limitMs);
        if (!failed.empty()) {
            std::cerr << "history: not made: " << failed << "\n" << history.progress() << std::flush;
            return 1;
        }
        double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << history.progress() << "history: made in " << int(seconds + 0.5) << " s" << std::endl;
    } catch (std::exception const& e) {
        std::cerr << "phonehistory: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
