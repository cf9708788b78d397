// While a view shows the scene, animations take their time on the animations' clock (a hand-run
// one here): the delay, then the values from where they start to their end over the duration
// along the easing curve; the scene holds a pending token until they end; a group ends with its
// last child; a stop leaves the values where they got to.
#include "platform/rillwork/Animations.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/tests/support.h"

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

// The animations' clock, moved on by hand.
class HandClock : public QAnimationDriver {
public:
    qint64 elapsed() const override { return m_now; }
    // Animations started join the clock on the next turn.
    void go(int ms) {
        tests::nextTurn();
        m_now += ms;
        advance();
        tests::nextTurn();
    }

private:
    qint64 m_now = 0;
};

class AnimationTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        AbstractAnimation::setTimed(true);
        m_clock.install();
    }
    void TearDown() override {
        m_clock.uninstall();
        AbstractAnimation::setTimed(false);
    }

    HandClock m_clock;
};

TEST_F(AnimationTimeTest, AFadeWaitsItsDelayThenGoesFromItsStartToItsEnd) {
    Container row;
    row.setOpacity(0.3f);
    FadeTransition fade;
    fade.setTarget(&row);
    fade.setFromOpacity(0);
    fade.setToOpacity(0.8f);
    fade.setDelay(100);
    fade.setDuration(200);
    QSignalSpy ended(&fade, &AbstractAnimation::ended);
    fade.play();
    EXPECT_TRUE(SceneActivity::instance()->pending());
    m_clock.go(50);
    EXPECT_FLOAT_EQ(row.opacity(), 0.3f) << "during the delay";
    m_clock.go(50);
    m_clock.go(100);
    EXPECT_NEAR(row.opacity(), 0.4f, 0.02f) << "halfway, linear";
    EXPECT_EQ(ended.size(), 0);
    m_clock.go(100);
    m_clock.go(16);
    EXPECT_FLOAT_EQ(row.opacity(), 0.8f);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_FALSE(fade.isPlaying());
    EXPECT_FALSE(SceneActivity::instance()->pending());
}

TEST_F(AnimationTimeTest, AGroupMovesAlongItsEasingAndEndsWithItsLastChild) {
    Container page;
    Container next;
    next.setTranslationX(320);
    ParallelAnimation group;
    auto* slide = new TranslateTransition;
    slide->setTarget(&page);
    slide->setToX(-320);
    slide->setDuration(300);
    slide->setEasingCurve(QEasingCurve::InQuad);
    auto* follow = new TranslateTransition;
    follow->setTarget(&next);
    follow->setToX(0);
    follow->setDuration(600);
    group.add(slide);
    group.add(follow);
    QSignalSpy ended(&group, &AbstractAnimation::ended);
    group.play();
    m_clock.go(0);
    m_clock.go(150);
    // A quarter of the way at half the time, by the square.
    EXPECT_NEAR(page.translationX(), -80.0f, 2.0f);
    EXPECT_NEAR(next.translationX(), 240.0f, 2.0f);
    m_clock.go(200);
    EXPECT_FLOAT_EQ(page.translationX(), -320.0f);
    EXPECT_EQ(ended.size(), 0) << "the other still moves";
    EXPECT_TRUE(SceneActivity::instance()->pending());
    m_clock.go(300);
    EXPECT_FLOAT_EQ(next.translationX(), 0.0f);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_FALSE(SceneActivity::instance()->pending());
}

TEST_F(AnimationTimeTest, AStopLeavesTheValuesWhereTheyGotAndEndsNothing) {
    Container banner;
    FadeTransition fade;
    fade.setTarget(&banner);
    fade.setToOpacity(0);
    fade.setDuration(200);
    QSignalSpy ended(&fade, &AbstractAnimation::ended);
    fade.play();
    m_clock.go(0);
    m_clock.go(100);
    fade.stop();
    float const stopped = banner.opacity();
    EXPECT_NEAR(stopped, 0.5f, 0.05f) << "from the opacity it had";
    m_clock.go(300);
    EXPECT_FLOAT_EQ(banner.opacity(), stopped);
    EXPECT_EQ(ended.size(), 0);
    EXPECT_FALSE(SceneActivity::instance()->pending());
    // With neither delay nor duration it ends on the next turn, its end values set at once.
    fade.setDuration(0);
    fade.play();
    EXPECT_FLOAT_EQ(banner.opacity(), 0.0f);
    EXPECT_FALSE(SceneActivity::instance()->pending());
}

}  // namespace
