#include "platform/rillwork/Animations.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/tests/support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rillwork;
using namespace wm::rillwork::tests;

namespace {

TEST(AnimationTest, PlaySetsEndValuesAndEndsOnTheNextTurn) {
    Container banner;
    auto* group = new ParallelAnimation(&banner);
    auto* fade = new FadeTransition;
    fade->setToOpacity(0.0f);
    auto* slide = new TranslateTransition;
    slide->setToX(-120.0f);
    group->add(fade);
    group->add(slide);
    group->setTarget(&banner);
    QSignalSpy ended(group, &AbstractAnimation::ended);
    QSignalSpy fadeEnded(fade, &AbstractAnimation::ended);

    group->play();
    EXPECT_FLOAT_EQ(banner.opacity(), 0.0f);
    EXPECT_FLOAT_EQ(banner.translationX(), -120.0f);
    EXPECT_EQ(ended.size(), 0);
    nextTurn();
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(fadeEnded.size(), 1);
}

TEST(AnimationTest, StoppedAnimationDoesNotEnd) {
    Container banner;
    FadeTransition fade;
    fade.setTarget(&banner);
    QSignalSpy ended(&fade, &AbstractAnimation::ended);
    fade.play();
    fade.stop();
    nextTurn();
    EXPECT_EQ(ended.size(), 0);
    EXPECT_FALSE(fade.isPlaying());
}

}  // namespace
