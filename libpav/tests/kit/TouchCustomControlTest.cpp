// Touch sequences through the gesture base with a hand-run clock: what each one turns into.
#include "iface/tests/ManualClock.h"
#include "iface/tests/support.h"
#include "pavui/TouchCustomControl.h"
#include "platform/rillwork/Events.h"

#include <gtest/gtest.h>

#include <vector>

namespace pavui {
namespace {

using wm::rillwork::TouchType;

class Recorder : public TouchCustomControl {
public:
    using TouchCustomControl::TouchCustomControl;
    QStringList calls;

protected:
    void add(const char* name, float x, float y, int ms = -1) {
        calls << QStringLiteral("%1 %2,%3").arg(name).arg(x).arg(y) +
                     (ms >= 0 ? QStringLiteral(" %1ms").arg(ms) : QString());
    }
    void onDragStart(float x, float y) override { add("dragStart", x, y); }
    void onDragMove(float x, float y) override { add("dragMove", x, y); }
    void onDragEnd(float x, float y, int ms) override { add("dragEnd", x, y, ms); }
    void onTap(float x, float y) override { add("tap", x, y); }
    void onDoubleTap(float x, float y) override { add("doubleTap", x, y); }
    void onCancel(float x, float y, int ms) override { add("cancel", x, y, ms); }
    void onPress(float x, float y) override { add("press", x, y); }
};

const int Wait = -1;  // the clock moves on by x ms; the tap timer runs out when it was due

struct Step {
    int type;
    float x, y;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    QStringList calls;
};

TEST(TouchCustomControlTest, SequencesAsTheTableSays) {
    const Case cases[] = {
        {"tap", {{TouchType::Down, 5, 5}, {TouchType::Up, 5, 5}, {Wait, 500, 0}}, {"press 5,5", "tap 5,5"}},
        {"tap not yet due", {{TouchType::Down, 5, 5}, {TouchType::Up, 5, 5}, {Wait, 499, 0}}, {"press 5,5"}},
        {"double tap",
         {{TouchType::Down, 5, 5},
          {TouchType::Up, 5, 5},
          {Wait, 200, 0},
          {TouchType::Down, 6, 5},
          {TouchType::Up, 6, 5},
          {Wait, 500, 0}},
         {"press 5,5", "doubleTap 6,5"}},
        {"second press far right drops the tap",
         {{TouchType::Down, 5, 5}, {TouchType::Up, 5, 5}, {TouchType::Down, 40, 5}, {Wait, 500, 0}},
         {"press 5,5"}},
        {"drag after 11 px",
         {{TouchType::Down, 100, 50},
          {TouchType::Move, 95, 52},
          {TouchType::Move, 89, 55},
          {Wait, 30, 0},
          {TouchType::Move, 80, 55},
          {TouchType::Up, 70, 55}},
         {"press 100,50", "dragStart 89,55", "dragMove 80,55", "dragEnd 70,55 30ms"}},
        {"exactly 10 px is no drag", {{TouchType::Down, 100, 50}, {TouchType::Move, 90, 50}}, {"press 100,50"}},
        {"vertical movement of 10 px blocks the drag",
         {{TouchType::Down, 100, 50}, {TouchType::Move, 80, 60}},
         {"press 100,50"}},
        {"cancel while dragging",
         {{TouchType::Down, 0, 0}, {TouchType::Move, 20, 0}, {Wait, 7, 0}, {TouchType::Cancel, 25, 1}},
         {"press 0,0", "dragStart 20,0", "cancel 25,1 7ms"}},
        {"moves while idle are ignored", {{TouchType::Move, 1, 1}, {TouchType::Up, 1, 1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QSharedPointer<iface::testing::ManualClock> clock(new iface::testing::ManualClock);
        Recorder control(nullptr, clock);
        long long due = -1;
        for (const Step& step : c.steps) {
            if (step.type != Wait) {
                const int started = clock->starts.size();
                control.sendTouch(step.type, step.x, step.y);
                if (clock->starts.size() > started) due = clock->time + clock->starts.last();
                continue;
            }
            clock->time += static_cast<long long>(step.x);
            if (due >= 0 && clock->time >= due) {
                due = -1;
                QMetaObject::invokeMethod(&control, "tapTimeout");
            }
        }
        EXPECT_EQ(control.calls, c.calls);
        EXPECT_TRUE(clock->starts.isEmpty() || clock->starts.last() == 500);
    }
}

TEST(TouchCustomControlTest, ABlockedControlHearsNothingUntilUnblocked) {
    QSharedPointer<iface::testing::ManualClock> clock(new iface::testing::ManualClock);
    Recorder control(nullptr, clock);
    control.setTouchBlocked(true);
    control.sendTouch(TouchType::Down, 1, 1);
    EXPECT_TRUE(control.calls.isEmpty());
    control.setTouchBlocked(false);
    control.setTouchBlocked(false);
    control.sendTouch(TouchType::Down, 2, 2);
    EXPECT_EQ(control.calls, QStringList({"press 2,2"}));
}

}  // namespace
}  // namespace pavui
