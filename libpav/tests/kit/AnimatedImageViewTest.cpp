// The animated image's stops with hand-run timers: finishing the loop, stopping at once, both in
// turn, none; each new image starting afresh.
#include "iface/Scheduler.h"
#include "iface/tests/support.h"
#include "pavui/AnimatedImageView.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"

#include "iface/tests/TimeoutRecorder.h"

#include <gtest/gtest.h>

#include <QtCore/QList>

namespace pavui {
namespace {

using wm::rillwork::Image;
using wm::rillwork::ImageData;

// One single-shot timer; fire() runs the connected slot.
class HandTimer : public iface::testing::TimeoutRecorder {
public:
    void start(int delayMs) override {
        delay = delayMs;
        running = true;
    }
    void stop() override { running = false; }
    long long now() override { return 0; }
    void fire() {
        running = false;
        timeout();
    }

    int delay = -1;
    bool running = false;
};

class AnimatedImageViewTest : public ::testing::Test {
protected:
    AnimatedImageView::TimerFactory factory() {
        return [this] {
            QSharedPointer<HandTimer> timer(new HandTimer);
            timers << timer;
            return timer;
        };
    }
    // The timers running now, by delay.
    QList<int> running() const {
        QList<int> delays;
        for (const auto& t : timers)
            if (t->running) delays << t->delay;
        return delays;
    }
    HandTimer& last() { return *timers.last(); }
    static Image frames() { return Image(ImageData(0, 4, 4)); }

    QList<QSharedPointer<HandTimer>> timers;
};

TEST_F(AnimatedImageViewTest, SoftAndHardStopsAsTheirTimesSay) {
    struct Case {
        int soft, hard;
        QList<int> afterStart, afterSoft;
        int seekAfterSoft;  // 0: still playing
        bool hardFires;
    };
    const Case cases[] = {
        {3000, 0, {3000}, {}, 1, false},
        {3000, -1, {3000}, {}, 2, false},
        {3000, 500, {3000}, {500}, 2, true},
        {-1, 500, {}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.soft << " " << c.hard);
        timers.clear();
        AnimatedImageView view(QString(), c.soft, c.hard, nullptr, factory());
        view.setImage(frames());
        ASSERT_TRUE(view.animator());
        EXPECT_TRUE(view.animator()->isPlaying());
        EXPECT_EQ(running(), c.afterStart);
        if (c.afterStart.isEmpty()) continue;
        last().fire();
        EXPECT_EQ(running(), c.afterSoft);
        EXPECT_EQ(view.animator()->isPlaying(), c.seekAfterSoft == 0);
        EXPECT_EQ(view.animator()->lastSeekMode(), c.seekAfterSoft);
        if (c.hardFires) {
            last().fire();
            EXPECT_EQ(view.animator()->lastSeekMode(), 1);
        }
        iface::testing::turnLoop();
    }
}

TEST_F(AnimatedImageViewTest, ANewImageStartsAfreshAndNullOrEmptyOnesAreIgnored) {
    AnimatedImageView view(QString(), 3000, 500, nullptr, factory());
    view.setImage(frames());
    last().fire();
    QPointer<wm::rillwork::ImageAnimator> first = view.animator();
    ASSERT_EQ(running(), QList<int>({500}));
    view.setImage(Image());
    view.setImageSource(QUrl());
    EXPECT_EQ(view.animator(), first.data());
    view.setImage(frames());
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(view.animator()->isPlaying());
    EXPECT_EQ(running(), QList<int>({3000}));
    view.stopAnimation();
    EXPECT_EQ(view.animator()->lastSeekMode(), 2);
    iface::testing::turnLoop();
}

TEST_F(AnimatedImageViewTest, ScalingMethodsMapOneToOneAndUnknownReadsAsNone) {
    AnimatedImageView view;
    for (int type : {AnimatedImageView::AspectFit, AnimatedImageView::AspectFill, AnimatedImageView::Fill,
                     AnimatedImageView::None}) {
        view.setScalingMethod(type);
        EXPECT_EQ(view.scalingMethod(), type);
    }
    view.imageView()->setScalingMethod(7);
    EXPECT_EQ(view.scalingMethod(), AnimatedImageView::None);
}

}  // namespace
}  // namespace pavui
