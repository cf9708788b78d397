#include "platform/rillwork/Animations.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/detail/Refusals.h"
#include "platform/rillwork/tests/support.h"

#include <QSignalSpy>

#include <functional>
#include <memory>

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
    fade.setToOpacity(0.5f);
    QSignalSpy ended(&fade, &AbstractAnimation::ended);
    fade.play();
    fade.stop();
    nextTurn();
    EXPECT_EQ(ended.size(), 0);
    EXPECT_FALSE(fade.isPlaying());
}

QStringList st_logged;

void prv_keep(QtMsgType, QMessageLogContext const&, QString const& message) { st_logged << message; }

QString prv_refusalOf(QObject const* owner) {
    for (detail::Refusal const& refusal : detail::refusals())
        if (refusal.owner == owner) return refusal.why;
    return QString();
}

// An animation that can show nothing is refused loudly when played: one log line and a standing
// refusal, nothing set on its target, and its end as any other; played again as it should be, the
// refusal goes.
TEST(AnimationTest, AnAnimationThatShowsNothingIsRefusedWhenPlayed) {
    struct Row {
        char const* name;
        std::function<AbstractAnimation*(Container*)> make;
        char const* why;
        std::function<void(AbstractAnimation*)> mend;
    };
    Row const rows[] = {
        {"a fade with no target",
         [](Container*) {
             auto* fade = new FadeTransition;
             fade->setToOpacity(0);
             return fade;
         },
         "plays with no target",
         [](AbstractAnimation* fade) { fade->setTarget(qobject_cast<VisualNode*>(fade->parent())); }},
        {"a fade with neither opacity",
         [](Container* target) {
             auto* fade = new FadeTransition;
             fade->setTarget(target);
             return fade;
         },
         "fades with neither fromOpacity nor toOpacity: it changes nothing",
         [](AbstractAnimation* fade) { static_cast<FadeTransition*>(fade)->setToOpacity(0); }},
        {"a fade from where it ends",
         [](Container* target) {
             auto* fade = new FadeTransition;
             fade->setTarget(target);
             fade->setFromOpacity(0.5f);
             fade->setToOpacity(0.5f);
             return fade;
         },
         "fades from 0.5 to 0.5: it changes nothing",
         [](AbstractAnimation* fade) { static_cast<FadeTransition*>(fade)->setToOpacity(0); }},
        {"a move with no end",
         [](Container* target) {
             auto* slide = new TranslateTransition;
             slide->setTarget(target);
             return slide;
         },
         "moves with no toX: it changes nothing",
         [](AbstractAnimation* slide) { static_cast<TranslateTransition*>(slide)->setToX(0); }},
        {"a group of none",
         [](Container* target) {
             auto* group = new ParallelAnimation;
             group->setTarget(target);
             return group;
         },
         "plays no animation",
         [](AbstractAnimation* group) {
             auto* fade = new FadeTransition;
             fade->setToOpacity(0);
             static_cast<ParallelAnimation*>(group)->add(fade);
         }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Container banner;
        banner.setOpacity(1);
        banner.setTranslationX(5);
        AbstractAnimation* animation = row.make(&banner);
        animation->setParent(&banner);
        QSignalSpy ended(animation, &AbstractAnimation::ended);
        st_logged.clear();
        QtMessageHandler const before = qInstallMessageHandler(prv_keep);
        animation->play();
        animation->play();
        qInstallMessageHandler(before);
        ASSERT_EQ(st_logged.size(), 1) << st_logged.join('\n').toStdString();
        EXPECT_TRUE(st_logged.first().contains(row.why)) << st_logged.first().toStdString();
        EXPECT_EQ(prv_refusalOf(animation), row.why);
        EXPECT_FLOAT_EQ(banner.opacity(), 1);
        EXPECT_FLOAT_EQ(banner.translationX(), 5);
        nextTurn();
        EXPECT_EQ(ended.size(), 1) << "it ends as any other";

        row.mend(animation);
        animation->play();
        EXPECT_EQ(prv_refusalOf(animation), "");
        nextTurn();
    }
}

// A fade a document attaches to a control animates nothing unless it names its target: the
// control it is attached to is none.
TEST(AnimationTest, AnAttachedFadeWithoutTargetFadesNothing) {
    writeAsset("Attached.qml",
               "import wm.rillwork 1.0\nContainer {\n    attachedObjects: [ FadeTransition { objectName: \"fade\"; "
               "toOpacity: 0 } ]\n}\n");
    std::unique_ptr<QmlDocument> document(QmlDocument::create(QUrl("asset:///Attached.qml")));
    std::unique_ptr<Container> root(document->createRootObject<Container>());
    ASSERT_NE(root, nullptr);
    auto* fade = root->findChild<FadeTransition*>("fade");
    ASSERT_NE(fade, nullptr);
    QtMessageHandler const before = qInstallMessageHandler(prv_keep);
    fade->play();
    qInstallMessageHandler(before);
    EXPECT_FLOAT_EQ(root->opacity(), 1);
    EXPECT_EQ(prv_refusalOf(fade), "plays with no target");
    nextTurn();
}

}  // namespace
