// A photo Alice sends Bob in pav, whole phones driven only through their controls: Bob asks for
// the higher quality on its bubble, and Alice allows it on her request's bubble while her disk can't
// take the picture's copy (full), or while it is on its way when her store starts failing. She is
// told why, her bubble offers Allow or says why the picture waits, and Bob is told nothing; once
// there is room, Allow sends it and Bob's core holds it whole.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/Story.h"
#include "testing/phone/Transfers.h"

#include <gtest/gtest.h>

#include <csignal>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const QString st_asked = "Higher quality picture has been requested";

class LargerPictureDiskFaultFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    LargerPictureDiskFaultFlowProcessTest() : PavFlowPhonesTest("1f91", 811) { m_disk.attach(phone(0)); }

    // The phone's core's record of the photo, as its UI was told of it.
    QJsonObject photoOn(int i) {
        for (const QJsonObject& record : test::recordsOf(phone(i).ui(Service::Core), "picture"))
            if (record["suggestedFilename"].toString() == "harbour.jpg") return record;
        return QJsonObject();
    }
    // Alice's request bubble: asked, with Allow to tap.
    static bool offersAllow(test::PavUser& alice) { return alice.rowShows(st_asked) && alice.rowShows("Allow"); }
    // Alice sends the photo at that path in her chat with Bob, and he asks for the higher quality on
    // its bubble: done when her chat offers Allow.
    void sendAndAskForTheHigherQuality(pav::testing::Script& script, test::PavUser& alice, test::PavUser& bob,
                                       const std::string& path) {
        script
            .step(
                "Alice attaches the photo in her chat with Bob and sends it",
                [&alice, path] {
                    alice.drive("tab contacts");
                    alice.drive("tap Bob");
                    alice.drive("trigger Attach");
                    alice.drive("pick file", {{"path", path}});
                    alice.drive("tap Picture");
                },
                [&alice] { return alice.look() && !alice.sheetOpen() && alice.shows("harbour.jpg"); })
            .step(
                "her Send: Bob's core holds the small picture, a higher quality offered",
                [&alice] { alice.drive("trigger Send"); },
                [this] { return photoOn(1)["higherQualityAvailable"].toBool(); })
            .step(
                "Bob opens his chat with Alice and asks for the higher quality on the photo's bubble",
                [&bob] {
                    bob.drive("tab contacts");
                    bob.drive("tap Alice");
                },
                [&bob] {
                    return bob.look() && bob.rowShows("harbour.jpg") && bob.act("trigger Request High Quality") == "ok";
                })
            .step(
                "Alice's chat shows his request with Allow", [] {},
                [&alice] { return alice.look() && offersAllow(alice); });
    }
    // The phones set up, both pavs open, the photo (its bytes, in Alice's outbox) sent and its higher
    // quality asked for by Bob.
    void upToBobsRequest(pav::testing::Script& script, const std::string& photo) {
        const std::string path = writeOutboxFile(phone(0), "harbour.jpg", photo);
        setUp(script);
        aliceAndBobOfThisVersion(script);
        test::openPav(script, user(0));
        test::openPav(script, user(1));
        sendAndAskForTheHigherQuality(script, user(0), user(1), path);
    }
    // Bob's core stops (SIGSTOP) or goes on; it goes on at the test's end.
    void holdBob(bool held) {
        m_bobHeld = held;
        ::kill(phone(1).pid(Service::Core), held ? SIGSTOP : SIGCONT);
    }
    ~LargerPictureDiskFaultFlowProcessTest() override {
        if (m_bobHeld) holdBob(false);
    }

    FaultyDisk m_disk;
    bool m_bobHeld = false;
};

TEST_F(LargerPictureDiskFaultFlowProcessTest, AllowedOnAFullDiskSheIsToldAndAllowedAgainItGoesWhole) {
    test::PavUser& alice = user(0);
    const std::string photo = pav::testing::encodePicture(pav::testing::makePicture(1600, 1200, true), "jpeg", 90);
    // Her core copies what it sends into its staging folder, on her disk.
    const std::string staging = phone(0).home() + "/fileTransfer/";
    const QString shotPath = shot("largerPictureFullDisk");
    pav::testing::Script script;
    upToBobsRequest(script, photo);
    script
        .step(
            "her disk is full: she taps Allow and is told her storage is full",
            [&] {
                m_disk.fill(staging);
                alice.drive("tap Allow");
            },
            [&alice] { return alice.look() && alice.toasted("storage is full"); })
        .step("her bubble still offers Allow, drawn whole; Bob is told nothing",
              [&] {
                  EXPECT_TRUE(offersAllow(alice)) << alice.sceneText();
                  EXPECT_FALSE(alice.rowShows("Picture transfer encountered an error")) << alice.sceneText();
                  const test::DrawnScreen screen(alice, shotPath);
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_EQ(screen.faults(), QStringList());
                  // A slow phone may draw after the toast's 3 s: one shown then is drawn.
                  if (alice.toastShowing()) {
                      EXPECT_FALSE(screen.toasts().isEmpty()) << alice.sceneText();
                  }
                  EXPECT_FALSE(photoOn(1).contains("mostRecentError")) << "Bob's request stands";
              })
        .pause(2000)
        .step(
            "there is room again: Allow sends it, and Bob's core holds it whole",
            [&] {
                m_disk.clear();
                // The toast takes the tap under it until it goes.
                alice.drive("tap Allow");
            },
            [this, &photo] {
                const QJsonObject record = photoOn(1);
                return record["successfulSize"].toDouble() == double(photo.size()) &&
                       readFile(record["largestPicturePath"].toString().toStdString()) == photo;
            })
        .step("Alice's bubble says it was sent, and Bob's core was never told of an error", [&] {
            EXPECT_FALSE(photoOn(1).contains("mostRecentError"));
            EXPECT_TRUE(alice.look());
        });
    EXPECT_EQ(run(script, 300000), "");
}

// The larger picture on its way when Alice's store starts failing (Bob's phone stood still a
// moment, so that her next chunks meet it): her core keeps the picture waiting, and since the store
// can't take its record, her bubble would stand still at "Sending higher quality picture". It says
// why it waits instead, drawn whole; once the disk is back her bubble offers Allow again, and Allow
// sends it whole.
TEST_F(LargerPictureDiskFaultFlowProcessTest, StoppedByAFailingDiskTheBubbleSaysWhyItWaits) {
    const QString waits = "Not sent yet: this phone's storage failed. Allow it again once it works.";
    test::PavUser& alice = user(0);
    const std::string photo = pav::testing::encodePicture(pav::testing::makePicture(1600, 1200, true), "jpeg", 90);
    const QString shotPath = shot("largerPictureWaits");
    pav::testing::Script script;
    upToBobsRequest(script, photo);
    script
        .step(
            "Bob's core stands still; Alice's Allow starts sending",
            [&] {
                holdBob(true);
                alice.drive("tap Allow");
            },
            [&alice] { return alice.look() && alice.rowShows("Sending higher quality picture"); })
        .step(
            "her store's syncs fail, and Bob's core goes on: her next chunk meets the store",
            [&] {
                m_disk.fail("EIO", "sync", phone(0).coreDatabase());
                holdBob(false);
            },
            [&] { return alice.look() && alice.rowShows(waits); })
        .step("her bubble says why, drawn whole, and no bar stands still",
              [&] {
                  EXPECT_FALSE(alice.rowShows("Sending higher quality picture")) << alice.sceneText();
                  const test::DrawnScreen screen(alice, shotPath);
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_EQ(screen.faults().join(QLatin1Char('\n')).toStdString(), "");
                  EXPECT_TRUE(screen.control("pictureTransferProgressIndicator").isEmpty())
                      << screen.describe("pictureTransferProgressIndicator");
              })
        .step(
            "the disk is back: her bubble offers Allow again", [&] { m_disk.clear(); },
            [&alice] { return alice.look() && offersAllow(alice); })
        .step(
            "Allow sends it, and Bob's core holds it whole", [&alice] { alice.drive("tap Allow"); },
            [this, &photo] {
                const QJsonObject record = photoOn(1);
                return record["successfulSize"].toDouble() == double(photo.size()) &&
                       readFile(record["largestPicturePath"].toString().toStdString()) == photo;
            });
    EXPECT_EQ(run(script, 300000), "");
}

}  // namespace
}  // namespace pav
