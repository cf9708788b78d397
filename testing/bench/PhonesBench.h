// What the benchmarks of the kit's phones share: the kit's paths, and a user's way into a chat.
#ifndef PAV_TESTING_BENCH_PHONESBENCH_H
#define PAV_TESTING_BENCH_PHONESBENCH_H

#include "PavUser.h"
#include "testing/LoopRunner.h"

#include <fstream>
#include <string>

namespace pav::bench {

// The kit finds the checkout (the run's routes, pav's documents) through test_paths.txt in the
// working folder, which a benchmark's is not: written there.
inline void writeTestPaths() { std::ofstream("test_paths.txt") << PAV_SOURCE_DIR << "\n" << PAV_BUILD_DIR << "\n"; }

// The user opens the chat of that name from the Chats tab: done when its composer is in front.
inline void openChat(pav::testing::Script& script, pav::test::PavUser& user, std::string const& name) {
    script.step(
        user.phone().name() + " opens the chat with " + name + " from the Chats tab",
        [&user] { user.drive("tab chats"); },
        [&user, name] {
            if (!user.look()) return false;
            if (user.activeTab() == "chats" && user.pages() == 1 && user.rowShows(QString::fromStdString(name)))
                user.act("tap " + name);
            return user.look() && user.controlIndex("Write a message") >= 0;
        });
}

}  // namespace pav::bench

#endif
