#include "ChatRuns.h"

#include "ChatScreen.h"
#include "PlayedCore.h"
#include "iface/QApplicationRealm.h"
#include "iface/Realm.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/systemLogMessageHandler.h"
#include "platform/rillwork/Application.h"
#include "platform/sysroot/sysroot.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace chatRuns {

namespace {

// Swipes from the newest towards the oldest, then from a jump to the middle and from the first text
// towards the newest.
constexpr int kSwipesUp = 150;
constexpr int kSwipesDown = 60;

double processCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs the events that come for that long.
void runEventsFor(int ms) {
    QDeadlineTimer const quiet(ms);
    while (ChatScreen::awaitEvents(quiet)) ChatScreen::runEvents();
}

double threadCpuMs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A member of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(char const* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    std::string const key = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size());
    return -1;
}

// The peak resident set starts again from the current one.
void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct Opened {
    int frames = 0;
    double firstMs = -1;
    double newestMs = -1;
    // The processor time of drawing the last picture.
    double drawMs = 0;
};

Opened openChat(ChatScreen& screen, chatTexts::Chat const& chat) {
    Opened opened;
    QElapsedTimer clock;
    clock.start();
    screen.open(chat);
    QDeadlineTimer const deadline(kBoundMs);
    for (;;) {
        ChatScreen::runEvents();
        double const cpu = threadCpuMs();
        screen.draw();
        opened.drawMs = threadCpuMs() - cpu;
        if (++opened.frames == 1) opened.firstMs = double(clock.nsecsElapsed()) / 1e6;
        if (screen.showsNewest()) {
            opened.newestMs = double(clock.nsecsElapsed()) / 1e6;
            return opened;
        }
        if (!ChatScreen::awaitEvents(deadline)) return opened;
    }
}

// As pav starts: the platform's application, the log, the realm and the locale, in a home and
// sysroot of the child's own (its translations linked where the application finds them).
struct ChildSetUp {
    ChildSetUp(int& argc, char** argv) {
        ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
        ::setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("ZEL_SYSROOT", sysroot.path().toLocal8Bit().constData(), 1);
        QString const translations = sysroot.filePath(zel::sysroot::translationFolder);
        QDir().mkpath(QFileInfo(translations).path());
        QFile::link(PAV_TRANSLATIONS_DIR, translations);
        application = std::make_unique<wm::rillwork::Application>(argc, argv);
        pavui::installSystemLogMessageHandler();
        iface::Realm::setDefault(QSharedPointer<iface::Realm>(new iface::QApplicationRealm));
        pavui::LocaleManager::instance();
    }
    ~ChildSetUp() { iface::Realm::setDefault(QSharedPointer<iface::Realm>()); }

    QTemporaryDir home;
    QTemporaryDir sysroot;
    std::unique_ptr<wm::rillwork::Application> application;
};

// The heap's bytes in use, in kB.
long heapKb() {
    struct mallinfo2 const heap = ::mallinfo2();
    return long((heap.uordblks + heap.hblkhd) / 1024);
}

// Draws after the scroll, then as records come, until every row drawn holds its record, printing
// each picture's line (none without what); false when they did not within the bound.
bool scrollFrames(ChatScreen& screen, char const* what, std::function<void()> const& scroll) {
    QDeadlineTimer const deadline(kBoundMs);
    QElapsedTimer wall;
    for (bool first = true;; first = false) {
        double const cpu = threadCpuMs();
        wall.start();
        if (first) {
            scroll();
        } else if (!ChatScreen::awaitEvents(deadline)) {
            return false;
        }
        ChatScreen::runEvents();
        screen.draw();
        if (what)
            std::printf("frame %s %.3f %.3f\n", first ? what : "fill", threadCpuMs() - cpu,
                        double(wall.nsecsElapsed()) / 1e6);
        if (screen.drawnRowsComplete()) return true;
    }
}

}  // namespace

int open(int argc, char** argv, chatTexts::Chat const& chat) {
    ChildSetUp setUp(argc, argv);
    ChatScreen screen;
    if (openChat(screen, chatTexts::kWarmUp).newestMs < 0) return 2;
    screen.close();
    // What the first chat left free goes back, so that each page the open touches counts.
    ::malloc_trim(0);
    long const before = statusKb("VmRSS");
    long const heapBefore = heapKb();
    resetPeak();
    Opened const opened = openChat(screen, chat);
    long const after = statusKb("VmRSS");
    long const peak = statusKb("VmHWM");
    std::printf("open %.2f %.2f %d %ld %ld %ld %.3f\n", opened.firstMs, opened.newestMs, opened.frames, after - before,
                peak - before, heapKb() - heapBefore, opened.drawMs);
    return opened.newestMs < 0 ? 3 : 0;
}

int scroll(int argc, char** argv) {
    ChildSetUp setUp(argc, argv);
    ChatScreen screen;
    if (openChat(screen, chatTexts::kLarge).newestMs < 0) return 3;
    bool filled = true;
    for (int i = 0; i < kSwipesUp && filled; ++i) filled = scrollFrames(screen, "swipe", [&] { screen.swipe(true); });
    for (int start : {chatTexts::kLarge.size / 2, 1}) {
        filled = filled && scrollFrames(screen, "jump", [&] { screen.jumpTo(start); });
        for (int i = 0; i < kSwipesDown && filled; ++i)
            filled = scrollFrames(screen, "swipe", [&] { screen.swipe(false); });
    }
    return filled ? 0 : 4;
}

int close(int argc, char** argv) {
    ChildSetUp setUp(argc, argv);
    ChatScreen screen;
    if (openChat(screen, chatTexts::kWarmUp).newestMs < 0) return 2;
    screen.close();
    ::malloc_trim(0);
    long const heapBefore = heapKb();
    long const before = statusKb("VmRSS");
    Opened const first = openChat(screen, chatTexts::kPictured);
    if (first.newestMs < 0) return 3;
    int swipes = 0;
    for (bool moved = true; moved; ++swipes)
        if (!scrollFrames(screen, nullptr, [&] { moved = screen.swipe(true); })) return 4;
    long const heapScrolled = heapKb();
    long const scrolled = statusKb("VmRSS");
    screen.close();
    long const closedKept = statusKb("VmRSS");
    QElapsedTimer trim;
    trim.start();
    ::malloc_trim(0);
    double const trimMs = double(trim.nsecsElapsed()) / 1e6;
    long const heapClosed = heapKb();
    long const closed = statusKb("VmRSS");
    Opened const again = openChat(screen, chatTexts::kPictured);
    std::printf("closed %ld %ld %ld %ld %ld %d %.2f %.2f %ld %.3f\n", heapBefore, heapScrolled - heapBefore,
                heapClosed - heapBefore, scrolled - before, closed - before, swipes, first.newestMs, again.newestMs,
                closedKept - before, trimMs);
    return again.newestMs < 0 ? 5 : 0;
}

int burst(int argc, char** argv, chatTexts::Chat const& chat, bool chatOpen, int texts) {
    ChildSetUp setUp(argc, argv);
    ChatScreen screen(true);
    if (openChat(screen, chatTexts::kWarmUp).newestMs < 0) return 2;
    screen.close();
    if (chatOpen && openChat(screen, chat).newestMs < 0) return 3;
    runEventsFor(200);
    screen.draw();
    int const last = chat.size + texts;
    int const count = std::min(last, PlayedCore::kCap);
    screen.expect(last - count + 1, count);
    QSharedPointer<pav::ConversationManager> const conversations =
        screen.services()->pavServices()->conversationManager();
    QString const uri = QString::fromStdString(chatTexts::uriOf(chat));
    std::printf("ready\n");
    std::fflush(stdout);
    double const cpu = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    QDeadlineTimer const deadline(kBoundMs);
    while (conversations->conversation(uri).lastMessage() < last)
        if (!ChatScreen::awaitEvents(deadline)) return 4;
    ChatScreen::runEvents();
    double const wallMs = double(wall.nsecsElapsed()) / 1e6;
    runEventsFor(200);
    double const cpuMs = processCpuMs() - cpu;
    screen.draw();
    bool const shown = chatOpen ? screen.showsNewest() : screen.tabShowsFirst(chat, last);
    std::printf("burst %.2f %.2f\n", cpuMs, wallMs);
    return shown ? 0 : 5;
}

}  // namespace chatRuns
