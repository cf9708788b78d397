// A received picture shared on, as users take it, on three whole phones where Alice is a contact of
// Bob and of Carol, each pav driven only through its controls: Bob sends Alice the picture
// "checker.png" from his chat's Attach sheet; on her picture's bubble Alice takes Share, picks PAV
// among the targets the platform offers and Carol in its contact picker, and sends it in her chat
// with Carol. Carol's core receives it under the name Bob gave it.
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

class ForwardedPictureFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ForwardedPictureFlowProcessTest() : PavFlowPhonesTest("7f01", 1209, 3) {}

    // The names of the pictures the phone's core received and holds whole.
    QStringList receivedPictures(int i) {
        QStringList names;
        for (const QJsonObject& record : test::recordsOf(phone(i).ui(Service::Core), "picture"))
            if (record["incoming"].toBool() && record["success"].toBool())
                names << record["suggestedFilename"].toString();
        return names;
    }
};

TEST_F(ForwardedPictureFlowProcessTest, APictureSharedOnKeepsItsName) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    auto shared = std::make_shared<std::string>();
    // Bob's picture, where his core sends files from.
    const std::string outbox = phone(1).home() + "/tmp/transfer";
    QDir().mkpath(QString::fromStdString(outbox));
    pav::testing::writeWhole(outbox + "/checker.png",
                             pav::testing::encodePicture(pav::testing::makePicture(160, 120), "png"));
    pav::testing::Script script;
    setUp(script);
    aliceBetweenBobAndCarol(script);
    test::openPav(script, alice);
    test::openPav(script, bob);
    script
        .step(
            "Bob attaches checker.png in his chat with Alice and sends it",
            [&bob, outbox] {
                bob.drive("tab contacts");
                bob.drive("tap Alice");
                bob.drive("trigger Attach");
                bob.drive("pick file", {{"path", outbox + "/checker.png"}});
                bob.drive("tap Picture");
            },
            [&bob] { return bob.look() && !bob.sheetOpen() && bob.shows("checker.png"); })
        .step(
            "his Send: Alice's core holds the picture", [&bob] { bob.drive("trigger Send"); },
            [this] { return receivedPictures(0).contains("checker.png"); })
        .step(
            "Alice opens her chat with Bob: the picture's bubble shows it",
            [&alice] {
                alice.drive("tab contacts");
                alice.drive("tap Bob");
            },
            [&alice] { return alice.look() && alice.rowShows("checker.png"); })
        .step(
            "Share on its bubble asks the platform to share the picture",
            [&alice] { EXPECT_EQ(alice.act("trigger Share"), "ok") << alice.sceneText(); },
            [&alice, shared] { return alice.look() && !(*shared = alice.sharedUri()).empty(); })
        .step(
            "she picks PAV among the targets: its contact picker opens",
            [&alice, shared] {
                alice.drive("invoke sys.pav.sharehandler",
                            {{"action", "wm.action.SHARE"}, {"mime", "image/png"}, {"uri", *shared}});
            },
            [&alice] { return alice.look() && alice.rowShows("Carol"); })
        .step(
            "she picks Carol: her chat with Carol holds the picture", [&alice] { alice.drive("tap Carol"); },
            [&alice] { return alice.look() && alice.shows("checker.png") && alice.controlIndex("Send") >= 0; })
        .step(
            "she sends it: Carol's core receives it named checker.png", [&alice] { alice.drive("trigger Send"); },
            [this] { return !receivedPictures(2).isEmpty(); })
        .step("(the name as Bob gave it)", [this] { EXPECT_EQ(receivedPictures(2), QStringList{"checker.png"}); });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
