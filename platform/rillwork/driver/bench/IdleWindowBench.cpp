// The scene's window with nothing happening: a page of labels and thirteen pictures (as pav's
// groups page shows) in the window, idle for PAV_BENCH_IDLE_SECONDS (30 otherwise), then a change
// that must reach the screen. Prints the processor time the whole process took as a share of a
// core, its wake-ups a second (its threads' context switches) and how long the change took to be
// painted, each against its target. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM names
// another (xcb with a display).
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/SceneWindow.h"
#include "testing/Wakeups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace wm::rillwork;

namespace {

constexpr double st_targetCoreShare = 0.005;
constexpr double st_targetWakeups = 1;
constexpr double st_targetPaintMs = 100;

// The application's loop as it runs, waking for nothing of the bench's own until the end.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("PAV_ASSET_DIR", PAV_SOURCE_DIR "/libpav/assets", 1);
    char const* const seconds = std::getenv("PAV_BENCH_IDLE_SECONDS");
    int const idleMs = 1000 * (seconds ? std::atoi(seconds) : 30);
    Application app(argc, argv);

    auto* pane = new NavigationPane;
    auto* page = new Page;
    auto* content = new Container;
    auto* title = new Label;
    title->setText("Groups");
    content->add(title);
    for (int n = 0; n < 13; ++n) {
        auto* picture = new ImageView;
        char name[64];
        std::snprintf(name, sizeof name, "asset:///images/GroupsIcons/%02d.png", n);
        picture->setImageSource(QUrl(name));
        content->add(picture);
    }
    page->setContent(content);
    pane->push(page);
    app.setScene(pane);

    SceneWindow window;
    window.show();
    // Set up and shown before the measure.
    runFor(2000);

    pid_t const self = ::getpid();
    pav::testing::Activity const before = pav::testing::activityOf(self);
    QElapsedTimer idle;
    idle.start();
    runFor(idleMs);
    pav::testing::Activity const after = pav::testing::activityOf(self);
    double const elapsed = double(idle.elapsed()) / 1000;
    double const share = double(after.ticks - before.ticks) / double(::sysconf(_SC_CLK_TCK)) / elapsed;
    double const wakeups = double(after.switches - before.switches) / elapsed;

    // A change with no input: painted within the bound.
    title->setText("Groups (1)");
    QImage const wanted = SceneRenderer().render();
    QElapsedTimer painting;
    painting.start();
    QDeadlineTimer const deadline(10000);
    while (window.shown() != wanted && !deadline.hasExpired()) runFor(1);
    double const paintMs = window.shown() == wanted ? double(painting.elapsed()) : 1e9;

    std::fprintf(stderr, "bench: idle %.0f s: %.2f%% of a core, %.1f wake-ups a second; a change painted in %.0f ms\n",
                 elapsed, 100 * share, wakeups, paintMs);
    // Ratios over the targets: higher is better.
    std::printf("BENCH\tidle window: share of a core\t%.4f\t%.4f\tcore\t%.2f\n", share, st_targetCoreShare,
                st_targetCoreShare / std::max(share, 1e-4));
    std::printf("BENCH\tidle window: wake-ups a second\t%.2f\t%.2f\t/s\t%.2f\n", wakeups, st_targetWakeups,
                st_targetWakeups / std::max(wakeups, 0.01));
    std::printf("BENCH\tidle window: a change painted\t%.0f\t%.0f\tms\t%.2f\n", paintMs, st_targetPaintMs,
                st_targetPaintMs / std::max(paintMs, 1.0));
    app.setScene(nullptr);
    delete pane;
    return 0;
}
