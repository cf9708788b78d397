// scripts/run started and stopped again and again, as a user does, in a private copy of the
// checkout's top (testing/tests/Terminal.h), its phones headless: ten two-phone starts in a row,
// each stopped with three Ctrl-C's, the second and third while it stops; and the README's two
// terminals (the server's phone and another) started in the same moment. Each start gets its
// phones up, never refused by the one beside it or by the stop before it; each stop ends with
// "run: stopped" and status 0, and leaves none of the run's processes behind. Two two-phone runs
// started in the same moment: one is refused at once, the other gets ready. A run on a full or a
// failing disk says which, and a two-phone run says it in its own terminal. A pav that SIGTERM
// ended is not one its user left.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Process.h"
#include "testing/tests/Terminal.h"

#include <dirent.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using pav::testing::CheckoutCopy;
using pav::testing::readWhole;
using pav::testing::Terminal;

// The processes whose environment names the folder: what the runs started there, at any depth.
std::vector<pid_t> runningIn(std::string const& folder) {
    std::vector<pid_t> found;
    DIR* processes = ::opendir("/proc");
    if (!processes) return found;
    while (dirent const* entry = ::readdir(processes)) {
        pid_t const pid = std::atoi(entry->d_name);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (readWhole("/proc/" + std::to_string(pid) + "/environ").find(folder) != std::string::npos)
            found.push_back(pid);
    }
    ::closedir(processes);
    return found;
}

std::string described(std::vector<pid_t> const& pids) {
    std::string out;
    for (pid_t pid : pids) {
        std::string command = readWhole("/proc/" + std::to_string(pid) + "/cmdline");
        for (char& c : command)
            if (c == '\0') c = ' ';
        out += std::to_string(pid) + ": " + command + "\n";
    }
    return out;
}

class RunStartsTest : public ::testing::Test {
protected:
    std::string sandboxes() const { return m_top.file(".sandbox"); }
    Terminal& open(std::string const& command) {
        m_terminals.push_back(std::make_unique<Terminal>(
            m_top.top(), m_top.file("terminal" + std::to_string(m_terminals.size() + 1)), command));
        return *m_terminals.back();
    }
    // Until the terminal printed the line or ended.
    static std::function<bool()> printed(Terminal& terminal, std::string const& line) {
        return [&terminal, line] { return terminal.output().find(line) != std::string::npos || terminal.ended(); };
    }
    // The stop left nothing of the runs running.
    std::function<bool()> nothingRuns() {
        return [this] { return runningIn(sandboxes()).empty(); };
    }
    // The run (once known) stopped with status 0 and "run: stopped", then nothing of the runs is
    // left running.
    pav::testing::Script& stopsWhole(pav::testing::Script& script, std::string const& name, Terminal* const& run) {
        return script
            .step(name + ": it stopped whole",
                  [this, &run] {
                      EXPECT_EQ(0, run->wait()) << report();
                      EXPECT_NE(std::string::npos, run->output().find("run: stopped")) << report();
                  })
            .waitFor(name + ": nothing of it runs", nothingRuns());
    }
    std::string report() {
        std::string out = described(runningIn(sandboxes()));
        for (auto const& terminal : m_terminals) out += "--- terminal:\n" + terminal->output() + "\n";
        for (char const* phone : {"a", "b"})
            out +=
                std::string("--- ") + phone + "'s run:\n" + readWhole(m_top.file(".sandbox/") + phone + "/log/run.log");
        return out;
    }

    CheckoutCopy m_top;
    orv::io::AsyncLoop m_loop;
    std::vector<std::unique_ptr<Terminal>> m_terminals;
};

TEST_F(RunStartsTest, TenTwoPhoneStartsInARowEachStoppedWithThreeCtrlCs) {
    for (int round = 1; round <= 10; ++round) {
        std::string const name = "start " + std::to_string(round);
        Terminal* run = nullptr;
        pid_t firstToStop = 0;
        pav::testing::Script script;
        script
            .step(
                name + ": scripts/run --headless", [&] { run = &open("scripts/run --headless"); },
                [&] { return printed(*run, "run: ready: phones a and b")(); })
            .step(
                name + ": its phones are up",
                [&] {
                    ASSERT_FALSE(run->ended()) << report();
                    // b's run stops its pav first.
                    firstToStop =
                        pav::testing::numberAfter(readWhole(m_top.file(".sandbox/b/log/run.log")), "run: pav (pid ");
                    ASSERT_GT(firstToStop, 0) << report();
                    run->interrupt();
                },
                [&] { return ::kill(firstToStop, 0) != 0 || run->ended(); })
            .step(
                name + ": two more Ctrl-C's while it stops",
                [&] {
                    run->interrupt();
                    run->interrupt();
                },
                [&] { return run->ended(); });
        stopsWhole(script, name, run);
        ASSERT_EQ("", script.run(m_loop, 900000)) << report();
    }
}

TEST_F(RunStartsTest, TheServersPhoneAndAnotherStartedInOneMomentBothRun) {
    Terminal* a = nullptr;
    Terminal* b = nullptr;
    pav::testing::Script script;
    script
        .step(
            "scripts/run --server --phone a and scripts/run --phone b, at once",
            [&] {
                a = &open("scripts/run --server --phone a");
                b = &open("scripts/run --phone b");
            },
            [&] { return printed(*a, "run: Ctrl-C stops")() && printed(*b, "run: Ctrl-C stops")(); })
        .step(
            "both run; Ctrl-C stops b, then a",
            [&] {
                ASSERT_FALSE(a->ended()) << report();
                ASSERT_FALSE(b->ended()) << report();
                b->interrupt();
            },
            [&] { return b->ended(); })
        .step(
            "(a)", [&] { a->interrupt(); }, [&] { return a->ended(); })
        .step("each stopped",
              [&] {
                  for (Terminal* terminal : {a, b}) {
                      EXPECT_EQ(0, terminal->wait()) << report();
                      EXPECT_NE(std::string::npos, terminal->output().find("run: stopped")) << report();
                  }
              })
        .waitFor("nothing of them runs", nothingRuns());
    ASSERT_EQ("", script.run(m_loop, 900000)) << report();
}

// Two two-phone runs started in one moment on one sandbox, ten times: the one that comes second is
// refused at once, with why, before it touched the phones, the server or their lines; the other
// gets its phones ready as if alone, and stops whole.
TEST_F(RunStartsTest, OfTwoTwoPhoneRunsStartedInOneMomentOneIsRefusedAtOnceTheOtherGetsReady) {
    for (int round = 1; round <= 10; ++round) {
        std::string const name = "round " + std::to_string(round);
        Terminal* runs[2] = {};
        Terminal* refused = nullptr;
        Terminal* running = nullptr;
        pav::testing::Script script;
        script
            .step(
                name + ": scripts/run --headless in two terminals at once",
                [&] {
                    for (Terminal*& run : runs) run = &open("scripts/run --headless");
                },
                [&] { return runs[0]->ended() || runs[1]->ended(); })
            .step(name + ": one was refused, with why, before the other's phones ran",
                  [&] {
                      refused = runs[0]->ended() ? runs[0] : runs[1];
                      running = refused == runs[0] ? runs[1] : runs[0];
                      std::string const output = refused->output();
                      EXPECT_EQ(1, refused->wait()) << report();
                      EXPECT_NE(std::string::npos,
                                output.find("run: another scripts/run runs the test server and phones a and b in " +
                                            sandboxes() + " (pid "))
                          << report();
                      for (char const* touched : {"removing", "starts: scripts/run"})
                          EXPECT_EQ(std::string::npos, output.find(touched)) << touched << "\n" << report();
                      ASSERT_FALSE(running->ended()) << report();
                      EXPECT_EQ(std::string::npos, running->output().find("run: phone a runs")) << report();
                  })
            .step(name + ": the other gets its phones ready", {},
                  [&] { return printed(*running, "run: ready: phones a and b")(); })
            .step(
                name + ": it runs; Ctrl-C stops it",
                [&] {
                    ASSERT_FALSE(running->ended()) << report();
                    running->interrupt();
                },
                [&] { return running->ended(); });
        stopsWhole(script, name, running);
        ASSERT_EQ("", script.run(m_loop, 900000)) << report();
        if (::testing::Test::HasFailure()) return;
    }
}

// A run whose core's store meets a full disk, or a failing one, says which and what mends it: room
// for the one, while freeing space does not mend the other. Ctrl-C stops it as it waits.
TEST_F(RunStartsTest, ARunOnAFullOrFailingDiskSaysWhichAndWhatMendsIt) {
    struct Disk {
        char const* rule;
        char const* said;
        char const* unsaid;
    };
    Disk const disks[] = {
        {"ENOSPC write master.db",
         "run: The phone's storage is full: pavcore waits for room and goes on once the store can be written; "
         "free some space (logs: ",
         "the disk fails"},
        {"EIO write master.db",
         "run: The phone's storage fails: pavcore waits until the store can be written and goes on then; the disk "
         "fails, which freeing space does not mend (logs: ",
         "free some space"},
    };
    for (Disk const& disk : disks) {
        pav::testing::writeWhole(m_top.file("disk"), std::string(disk.rule) + "\n");
        Terminal* run = nullptr;
        pav::testing::Script script;
        script
            .step(
                std::string(disk.rule) + ": scripts/run --alone on that disk",
                [&] { run = &open("PAV_RUN_FAULTY_DISK=disk scripts/run --alone"); },
                [&] { return printed(*run, "run: The phone's storage")(); })
            .step(
                "it says which and what mends it; Ctrl-C stops it",
                [&] {
                    ASSERT_FALSE(run->ended()) << report();
                    EXPECT_NE(std::string::npos, run->output().find(disk.said)) << report();
                    EXPECT_EQ(std::string::npos, run->output().find(disk.unsaid)) << report();
                    run->interrupt();
                },
                [&] { return run->ended(); });
        stopsWhole(script, disk.rule, run);
        ASSERT_EQ("", script.run(m_loop, 900000)) << report();
    }
}

// A two-phone run whose phones' stores meet a full disk says so in its own terminal while it
// waits, naming the phone, as the phone's run says it in its lines; Ctrl-C stops it as it waits.
TEST_F(RunStartsTest, ATwoPhoneRunOnAFullDiskSaysSoInItsTerminal) {
    pav::testing::writeWhole(m_top.file("disk"), "ENOSPC write master.db\n");
    Terminal* run = nullptr;
    std::string const said = "run: phone a: The phone's storage is full: pavcore waits for room";
    pav::testing::Script script;
    script
        .step(
            "scripts/run --headless on a full disk",
            [&] { run = &open("PAV_RUN_FAULTY_DISK=disk scripts/run --headless"); },
            [&] { return printed(*run, said)(); })
        .step(
            "it says so while it waits; Ctrl-C stops it",
            [&] {
                ASSERT_FALSE(run->ended()) << report();
                EXPECT_EQ(1u, pav::testing::occurrences(run->output(), said)) << report();
                run->interrupt();
            },
            [&] { return run->ended(); });
    stopsWhole(script, "the two phones on a full disk", run);
    ASSERT_EQ("", script.run(m_loop, 900000)) << report();
}

// A pav that SIGTERM ended, not its user's Exit, is no end of the phone's own: the run says how it
// ended, never "its user left it", and stops.
TEST_F(RunStartsTest, APavEndedBySigtermIsNotOneItsUserLeft) {
    Terminal* run = nullptr;
    pid_t pav = -1;
    pav::testing::Script script;
    script
        .step(
            "scripts/run --alone", [&] { run = &open("scripts/run --alone"); },
            [&] { return printed(*run, "run: Ctrl-C stops")(); })
        .step(
            "SIGTERM ends its pav",
            [&] {
                ASSERT_FALSE(run->ended()) << report();
                pav = pav::testing::numberAfter(run->output(), "run: pav (pid ");
                ASSERT_GT(pav, 0) << report();
                ASSERT_EQ(0, ::kill(pav, SIGTERM));
            },
            [&] { return run->ended(); })
        .step("the run says how pav ended, and stopped",
              [&] {
                  std::string const output = run->output();
                  EXPECT_NE(std::string::npos,
                            output.find("run: pav (pid " + std::to_string(pav) +
                                        ") was stopped from outside the run (exit status 0), not by its user's Exit"))
                      << report();
                  EXPECT_EQ(std::string::npos, output.find("its user left it")) << report();
                  EXPECT_NE(std::string::npos, output.find("run: stopped")) << report();
                  EXPECT_EQ(1, run->wait()) << report();
              })
        .waitFor("nothing of it runs", nothingRuns());
    ASSERT_EQ("", script.run(m_loop, 900000)) << report();
}

}  // namespace
