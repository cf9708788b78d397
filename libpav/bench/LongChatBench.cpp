// A chat of 10,000 texts against one of 10, as pav opens and scrolls them: the chat's pane pushed as
// the Chats tab opens it, its bubble list over the UI's data layer, which gets the texts through the
// UI's pipe in batches as it asks, drawn by the framework's renderer. The core's answers are played
// over a private zeld from this process (PlayedCore.h); pav runs in a child process per measure
// (ChatRuns.h), so that its memory is its own. Prints BENCH lines, each against its budget or ratio:
// the time from the open to the first picture that shows the newest text with its record, 10,000
// against 10 (interleaved rounds of a child each, medians); how much more pav's memory grows for
// that open at 10,000 than at 10, its resident set and its heap in use; and the processor time pav's
// thread spends on a picture while the 10,000-text chat is swiped through, from one picture to the
// next with the events between them (the swipe, the records that come): median and worst of each
// child, medians of the children; and how much more of the heap is in use once a chat of 5,000
// texts with 20 pictures was opened, swiped through from its newest text to its first and closed,
// than before its open (the Chats tab's row of the chat still reading its newest text), with the
// time its open again takes. Each child prints its figures on standard error too. Fails when a
// chat never shows its newest text or a child fails.
#include "ChatRuns.h"
#include "PlayedCore.h"
#include "SelfChild.h"
#include "chatTexts.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kOpenRounds = 9;
constexpr int kScrollRounds = 5;
constexpr int kCloseRounds = 3;
constexpr double kMemoryMb = 30;
constexpr double kFrameMs = 16;
// What a chat closed may leave in the heap.
constexpr double kClosedMb = 5;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// pav's log, which every child writes to.
std::string g_log;

// The log's last lines on standard error.
void showLogTail() {
    std::ifstream log(g_log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    std::size_t const from = lines.size() > 30 ? lines.size() - 30 : 0;
    std::fprintf(stderr, "long_chat_bench: the end of pav's log:\n");
    for (std::size_t i = from; i < lines.size(); ++i) std::fprintf(stderr, "  %s\n", lines[i].c_str());
}

// Runs this program with the arguments; false when it failed, else its standard output in *out.
bool runChild(std::vector<std::string> const& args, std::string* out) {
    int status = 0;
    if (!selfChild::run(args, out, &status)) {
        std::fprintf(stderr, "long_chat_bench: %s %s failed (status %d)\n", args[0].c_str(),
                     args.size() > 1 ? args[1].c_str() : "", status);
        showLogTail();
        return false;
    }
    return true;
}

struct OpenFigures {
    double firstMs = 0;
    double newestMs = 0;
    double frames = 0;
    double residentMb = 0;
    double peakMb = 0;
    double heapMb = 0;
    double drawMs = 0;
};

// The median of one figure over the runs.
template <class Figures>
double medianOf(std::vector<Figures> const& runs, double Figures::*figure) {
    std::vector<double> values;
    for (Figures const& run : runs) values.push_back(run.*figure);
    return median(values);
}

bool measureOpen(chatTexts::Chat const& chat, OpenFigures* figures) {
    std::string text;
    if (!runChild({"--open", chat.id}, &text)) return false;
    std::istringstream out(text);
    std::string word;
    double resident = 0, peak = 0, heap = 0;
    if (!(out >> word >> figures->firstMs >> figures->newestMs >> figures->frames >> resident >> peak >> heap >>
          figures->drawMs) ||
        word != "open")
        return false;
    figures->residentMb = resident / 1024;
    figures->peakMb = peak / 1024;
    figures->heapMb = heap / 1024;
    std::fprintf(stderr,
                 "bench: open %d texts: first picture %.1f ms, newest drawn %.1f ms (%.0f pictures, the last "
                 "drawn in %.2f ms); %.1f MB more resident, %.1f MB at the peak, %.1f MB more heap in use\n",
                 chat.size, figures->firstMs, figures->newestMs, figures->frames, figures->drawMs, figures->residentMb,
                 figures->peakMb, figures->heapMb);
    return true;
}

// The frames' processor times of one scrolling child; false when it failed.
bool measureScroll(std::vector<double>* cpuMs) {
    std::string text;
    if (!runChild({"--scroll"}, &text)) return false;
    std::istringstream out(text);
    std::map<std::string, std::vector<double>> byKind;
    std::vector<double> wallMs;
    std::string word, kind;
    for (double cpu = 0, wall = 0; out >> word >> kind >> cpu >> wall && word == "frame";) {
        cpuMs->push_back(cpu);
        wallMs.push_back(wall);
        byKind[kind].push_back(cpu);
    }
    if (cpuMs->empty()) return false;
    std::string kinds;
    for (auto const& [name, frames] : byKind) {
        char line[160];
        std::snprintf(line, sizeof line, "; %zu %s, median %.2f ms, worst %.2f ms", frames.size(), name.c_str(),
                      median(frames), *std::max_element(frames.begin(), frames.end()));
        kinds += line;
    }
    std::fprintf(stderr, "bench: scroll: %zu frames, processor median %.2f ms, worst %.2f ms (wall %.2f, %.2f)%s\n",
                 cpuMs->size(), median(*cpuMs), *std::max_element(cpuMs->begin(), cpuMs->end()), median(wallMs),
                 *std::max_element(wallMs.begin(), wallMs.end()), kinds.c_str());
    return true;
}

struct ClosedFigures {
    double beforeMb = 0;
    double scrolledMb = 0;
    double closedMb = 0;
    double residentScrolledMb = 0;
    double residentClosedMb = 0;
    double swipes = 0;
    double openMs = 0;
    double reopenMs = 0;
    double residentKeptMb = 0;
    double trimMs = 0;
};

bool measureClose(ClosedFigures* figures) {
    std::string text;
    if (!runChild({"--close"}, &text)) return false;
    std::istringstream out(text);
    std::string word;
    double before = 0, scrolled = 0, closed = 0, residentScrolled = 0, residentClosed = 0, residentKept = 0;
    if (!(out >> word >> before >> scrolled >> closed >> residentScrolled >> residentClosed >> figures->swipes >>
          figures->openMs >> figures->reopenMs >> residentKept >> figures->trimMs) ||
        word != "closed")
        return false;
    figures->residentKeptMb = residentKept / 1024;
    figures->beforeMb = before / 1024;
    figures->scrolledMb = scrolled / 1024;
    figures->closedMb = closed / 1024;
    figures->residentScrolledMb = residentScrolled / 1024;
    figures->residentClosedMb = residentClosed / 1024;
    std::fprintf(stderr,
                 "bench: close: heap in use %.1f MB before the open, %.1f MB more once scrolled end to end (%.0f "
                 "swipes), %.1f MB more once closed; resident %.1f MB and %.1f MB more (%.1f MB before the free "
                 "memory was given back, in %.2f ms); newest drawn %.1f ms after the open, %.1f ms after the open "
                 "again\n",
                 figures->beforeMb, figures->scrolledMb, figures->swipes, figures->closedMb,
                 figures->residentScrolledMb, figures->residentClosedMb, figures->residentKeptMb, figures->trimMs,
                 figures->openMs, figures->reopenMs);
    return true;
}

// "10,000".
std::string grouped(int number) {
    std::string digits = std::to_string(number);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return digits;
}

int fail(char const* message) {
    std::fprintf(stderr, "long_chat_bench: %s\n", message);
    return 1;
}

int bench() {
    pav::testing::ZeldProcess zeld;
    PlayedCore core;
    QTemporaryDir logs;
    g_log = (logs.path() + "/pav.log").toStdString();
    ::setenv("ZEL_SLOG_FILE", g_log.c_str(), 1);
    std::vector<OpenFigures> smalls, larges;
    for (int round = 0; round < kOpenRounds; ++round) {
        for (int k = 0; k < 2; ++k) {
            bool const isLarge = (round + k) % 2 == 1;
            OpenFigures figures;
            if (!measureOpen(isLarge ? chatTexts::kLarge : chatTexts::kSmall, &figures))
                return fail("a chat did not show its newest text");
            (isLarge ? larges : smalls).push_back(figures);
        }
    }
    std::vector<double> medians, worsts;
    for (int round = 0; round < kScrollRounds; ++round) {
        std::vector<double> frames;
        if (!measureScroll(&frames)) return fail("the chat did not scroll");
        medians.push_back(median(frames));
        worsts.push_back(*std::max_element(frames.begin(), frames.end()));
    }
    std::vector<ClosedFigures> closes;
    for (int round = 0; round < kCloseRounds; ++round) {
        ClosedFigures figures;
        if (!measureClose(&figures)) return fail("the chat of pictures did not scroll or open again");
        closes.push_back(figures);
    }
    double const smallMs = medianOf(smalls, &OpenFigures::newestMs);
    double const largeMs = medianOf(larges, &OpenFigures::newestMs);
    double const resident = medianOf(larges, &OpenFigures::residentMb) - medianOf(smalls, &OpenFigures::residentMb);
    double const heap = medianOf(larges, &OpenFigures::heapMb) - medianOf(smalls, &OpenFigures::heapMb);
    double const frameMs = median(medians);
    double const worstMs = median(worsts);
    std::fprintf(stderr,
                 "bench: the long chat against the short, medians: first picture %.1f ms and %.1f ms; pictures "
                 "to the newest %.0f and %.0f; the newest screen drawn in %.2f ms and %.2f ms\n",
                 medianOf(larges, &OpenFigures::firstMs), medianOf(smalls, &OpenFigures::firstMs),
                 medianOf(larges, &OpenFigures::frames), medianOf(smalls, &OpenFigures::frames),
                 medianOf(larges, &OpenFigures::drawMs), medianOf(smalls, &OpenFigures::drawMs));
    double const closedMb = medianOf(closes, &ClosedFigures::closedMb);
    std::fprintf(stderr,
                 "bench: the chat of pictures, medians: heap in use %.1f MB before the open, %.1f MB more once "
                 "scrolled end to end, %.1f MB more once closed; resident %.1f MB and %.1f MB more; newest drawn "
                 "%.1f ms after the open, %.1f ms after the open again\n",
                 medianOf(closes, &ClosedFigures::beforeMb), medianOf(closes, &ClosedFigures::scrolledMb), closedMb,
                 medianOf(closes, &ClosedFigures::residentScrolledMb),
                 medianOf(closes, &ClosedFigures::residentClosedMb), medianOf(closes, &ClosedFigures::openMs),
                 medianOf(closes, &ClosedFigures::reopenMs));
    std::string const large = grouped(chatTexts::kLarge.size);
    std::string const small = grouped(chatTexts::kSmall.size);
    char const* const l = large.c_str();
    char const* const s = small.c_str();
    // Ratios: higher is better; the budgets stand as the reference.
    std::printf("BENCH\tlong chat: open to the newest drawn, %s texts against %s\t%.1f\t%.1f\tms\t%.2f\n", l, s,
                largeMs, smallMs, smallMs / largeMs);
    std::printf("BENCH\tlong chat: resident memory of the open, %s texts over %s\t%.1f\t%.0f\tMB\t%.2f\n", l, s,
                resident, kMemoryMb, kMemoryMb / std::max(resident, 0.1));
    std::printf("BENCH\tlong chat: heap in use after the open, %s texts over %s\t%.1f\t%.0f\tMB\t%.2f\n", l, s, heap,
                kMemoryMb, kMemoryMb / std::max(heap, 0.1));
    std::printf(
        "BENCH\tlong chat: heap in use once %s texts with %d pictures were scrolled end to end and closed, "
        "over before the open\t%.1f\t%.0f\tMB\t%.2f\n",
        grouped(chatTexts::kPictured.size).c_str(), chatTexts::kPictures, closedMb, kClosedMb,
        kClosedMb / std::max(closedMb, 0.1));
    std::printf("BENCH\tlong chat: a frame while scrolling %s texts, median\t%.2f\t%.0f\tms\t%.2f\n", l, frameMs,
                kFrameMs, kFrameMs / std::max(frameMs, 0.01));
    std::printf("BENCH\tlong chat: a frame while scrolling %s texts, worst\t%.2f\t%.0f\tms\t%.2f\n", l, worstMs,
                kFrameMs, kFrameMs / std::max(worstMs, 0.01));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("PAV_ASSET_DIR", PAV_SOURCE_DIR "/libpav/assets", 1);
    if (argc >= 3 && std::strcmp(argv[1], "--open") == 0) {
        chatTexts::Chat const* chat = chatTexts::chatOf(argv[2]);
        return chat ? chatRuns::open(argc, argv, *chat) : 2;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--scroll") == 0) return chatRuns::scroll(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--close") == 0) return chatRuns::close(argc, argv);
    return bench();
}
