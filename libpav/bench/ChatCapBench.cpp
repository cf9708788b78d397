// A chat at its cap against one below it, as pav takes texts into them: 1,000 texts into a chat of
// 1,000 (which grows to 2,000) and into one of 10,000 (which, at the core's cap, lets its oldest text
// go for each new one): the contact's with the chat open on the Chats tab and with the Chats tab
// alone, and the user's own (sent, then delivered) with the Chats tab alone. The core's announcements of each text are
// played over a private zeld from this process (PlayedCore.h), one text every $PAV_BENCH_TEXT_INTERVAL_US (2,000 by
// default); pav runs in a child process per burst (ChatRuns.h) and measures its processor time, all its threads, from
// the first text to the last one's announcement taken (interleaved rounds, $PAV_BENCH_ROUNDS of them, 5 by default;
// medians). Prints BENCH lines, the chat at its cap against the one below it, each within 1.2 times as its target, and
// exits 1 when a figure misses its target, a child fails or a chat (or its row) does not show its newest text.
#include "ChatRuns.h"
#include "PlayedCore.h"
#include "SelfChild.h"
#include "chatTexts.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTexts = 1000;
// The most a chat at its cap may cost over one below it.
constexpr double kMost = 1.2;

int envNumber(char const* name, int fallback) {
    char const* value = std::getenv(name);
    int const number = value ? std::atoi(value) : 0;
    return number > 0 ? number : fallback;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// What pav shows while the texts come, and whose they are.
struct Mode {
    char const* name;
    bool chatOpen;
    bool sent;
};
constexpr Mode kModes[] = {
    {"chat open", true, false}, {"Chats tab", false, false}, {"Chats tab, texts sent", false, true}};
constexpr int kModeCount = int(sizeof kModes / sizeof *kModes);

// One burst in a child of this program: the burst starts once the child says it is ready; the
// child's processor time in *cpuMs. False when the child failed.
bool runBurst(PlayedCore& core, chatTexts::Chat const& chat, Mode const& mode, std::chrono::microseconds interval,
              double* cpuMs) {
    core.reset();
    std::string out;
    int status = 0;
    bool started = false;
    bool const ran = selfChild::run({"--burst", chat.id, mode.chatOpen ? "open" : "tab", std::to_string(kTexts)}, &out,
                                    &status, [&](std::string const& read) {
                                        if (started || read.find("ready\n") == std::string::npos) return;
                                        started = true;
                                        core.burst(chat, kTexts, interval, mode.sent);
                                    });
    if (!ran || !started) {
        std::fprintf(stderr, "chat_cap_bench: the burst into %s (%s) failed (status %d)\n", chat.id, mode.name, status);
        return false;
    }
    std::istringstream lines(out.substr(out.find("ready\n") + 6));
    std::string word;
    double wallMs = 0;
    if (!(lines >> word >> *cpuMs >> wallMs) || word != "burst") return false;
    std::fprintf(stderr, "bench: %d texts into %d, %s: %.0f ms of processor, %.0f ms\n", kTexts, chat.size, mode.name,
                 *cpuMs, wallMs);
    return true;
}

// "10,000".
std::string grouped(int number) {
    std::string digits = std::to_string(number);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return digits;
}

int bench() {
    pav::testing::ZeldProcess zeld;
    PlayedCore core;
    QTemporaryDir logs;
    std::string const log = (logs.path() + "/pav.log").toStdString();
    ::setenv("ZEL_SLOG_FILE", log.c_str(), 1);
    int const rounds = envNumber("PAV_BENCH_ROUNDS", 5);
    std::chrono::microseconds const interval(envNumber("PAV_BENCH_TEXT_INTERVAL_US", 2000));
    chatTexts::Chat const below = chatTexts::kThousand;
    chatTexts::Chat const capped = chatTexts::kLarge;
    bool missed = false;
    struct Figures {
        std::vector<double> below;
        std::vector<double> capped;
    };
    Figures figures[kModeCount];
    int const runs = 2 * kModeCount;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < runs; ++k) {
            // Each round in another order.
            int const which = (k + round) % runs;
            Mode const& mode = kModes[which % kModeCount];
            bool const atCap = (which / kModeCount + round) % 2 == 1;
            double cpuMs = 0;
            if (!runBurst(core, atCap ? capped : below, mode, interval, &cpuMs)) return 1;
            Figures& of = figures[which % kModeCount];
            (atCap ? of.capped : of.below).push_back(cpuMs / 1e3 * 1000 / kTexts);
        }
    }
    std::string const c = grouped(capped.size);
    std::string const b = grouped(below.size);
    for (int m = 0; m < kModeCount; ++m) {
        double const atCap = median(figures[m].capped);
        double const under = median(figures[m].below);
        double const ratio = under / std::max(atCap, 1e-6);
        bool const miss = atCap > kMost * under;
        missed = missed || miss;
        std::fprintf(stderr,
                     "chat_cap_bench: %s: pav's processor per %s texts into a chat of %s %.2f s, of %s %.2f s: "
                     "%.2f times (target: at most %.1f times)%s\n",
                     kModes[m].name, grouped(kTexts).c_str(), c.c_str(), atCap, b.c_str(), under,
                     atCap / std::max(under, 1e-6), kMost, miss ? ": MISSED" : "");
        // Ratios: higher is better; the chat below the cap stands as the reference.
        std::printf(
            "BENCH\tchat cap: pav's processor per %s texts, %s, into %s against %s\t%.3f\t%.3f\ts\t%.2f\t%.2f\n",
            grouped(kTexts).c_str(), kModes[m].name, c.c_str(), b.c_str(), atCap, under, ratio, 1 / kMost);
    }
    return missed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("PAV_ASSET_DIR", PAV_SOURCE_DIR "/libpav/assets", 1);
    if (argc >= 5 && std::strcmp(argv[1], "--burst") == 0) {
        chatTexts::Chat const* chat = chatTexts::chatOf(argv[2]);
        return chat ? chatRuns::burst(argc, argv, *chat, std::strcmp(argv[3], "open") == 0, std::atoi(argv[4])) : 2;
    }
    return bench();
}
