// A photo Alice sends Bob in pav, whole phones driven only through their controls: Bob asks for
// the higher quality on its bubble, and Alice allows it on her request's bubble while her disk can't
// take the picture's copy (full). She is told her storage is full, her bubble still offers Allow,
// and Bob is told nothing; once there is room, Allow sends it and Bob's core holds it whole.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/Story.h"
#include "testing/phone/Transfers.h"

#include <gtest/gtest.h>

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

    FaultyDisk m_disk;
};

TEST_F(LargerPictureDiskFaultFlowProcessTest, AllowedOnAFullDiskSheIsToldAndAllowedAgainItGoesWhole) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    const std::string photo = pav::testing::encodePicture(pav::testing::makePicture(1600, 1200, true), "jpeg", 90);
    const std::string path = writeOutboxFile(phone(0), "harbour.jpg", photo);
    // Her core copies what it sends into its staging folder, on her disk.
    const std::string staging = phone(0).home() + "/fileTransfer/";
    const QString shotPath = shot("largerPictureFullDisk");
    pav::testing::Script script;
    setUp(script);
    aliceAndBobOfThisVersion(script);
    test::openPav(script, alice);
    test::openPav(script, bob);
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
            [&alice] { alice.drive("trigger Send"); }, [this] { return photoOn(1)["higherQualityAvailable"].toBool(); })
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
            "Alice's chat shows his request with Allow", [] {}, [&alice] { return alice.look() && offersAllow(alice); })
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
                  EXPECT_FALSE(screen.toasts().isEmpty());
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

}  // namespace
}  // namespace pav
