// A picture Alice adds in her group's lobby while her phone's disk is full where her groups service
// writes the copy it makes ready: the share sheet says the phone's storage is full, drawn whole,
// and nothing can be uploaded; once there is room, she adds it again and Bob's groups service lists
// it with its caption.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
const QString st_full = "This phone's storage is full. Make room, then add the picture again.";

class GroupPictureFullDiskFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupPictureFullDiskFlowProcessTest() : PavFlowPhonesTest("1e31", 733) { m_disk.attach(phone(0)); }

    FaultyDisk m_disk;
};

TEST_F(GroupPictureFullDiskFlowProcessTest, TheSheetSaysThePhonesStorageIsFullAndOnceThereIsRoomThePictureGoes) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    const std::string photo = inSharedFolder(
        0, "harbour.jpg", pav::testing::encodePicture(pav::testing::makePicture(800, 600, true), "jpeg", 85));
    const QString shotPath = shot("groupPictureFullDisk");
    pav::testing::Script script;
    setUpTeam(script, st_group);
    test::openPav(script, alice);
    test::openGroupLobby(script, alice, "Team");
    script
        .step(
            "her disk is full where pav's copies go; Add Picture with the picture she picks opens its sheet",
            [&] {
                m_disk.fill(a.sandbox().temporary());
                alice.drive("pick file", {{"path", photo}});
                alice.drive("trigger Add Picture");
            },
            [&alice] { return alice.look() && alice.frontIs("groupPictureShareInfoSheet") && alice.shows(st_full); })
        .step("the sheet says why, drawn whole; nothing can be uploaded",
              [&] {
                  EXPECT_FALSE(alice.shows("Couldn't resize. Please try again.")) << alice.sceneText();
                  EXPECT_FALSE(alice.shows("Unable to access picture.")) << alice.sceneText();
                  const test::DrawnScreen screen(alice, shotPath);
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_EQ(screen.faults(), QStringList());
                  // Drawn whole, over the lines it takes.
                  EXPECT_EQ(screen.texts("errorInfoLabel").join(' ').replace('\n', ' '), st_full)
                      << screen.describe("errorInfoLabel");
                  alice.drive("type Enter a caption", {{"text", "The harbour at noon"}});
                  EXPECT_NE(alice.act("trigger Upload"), "ok") << "nothing to upload";
                  alice.drive("trigger Cancel");
              })
        .step(
            "the sheet closes", [] {}, [&alice] { return alice.look() && !alice.sheetOpen(); })
        .step(
            "there is room again: she adds the picture, and once it is ready uploads it",
            [&] {
                m_disk.clear();
                alice.drive("pick file", {{"path", photo}});
                alice.drive("trigger Add Picture");
                alice.drive("type Enter a caption", {{"text", "The harbour at noon"}});
            },
            [&alice] {
                if (!alice.look() || !alice.frontIs("groupPictureShareInfoSheet")) return false;
                EXPECT_FALSE(alice.shows(st_full)) << alice.sceneText();
                return alice.act("trigger Upload") == "ok";
            })
        .step(
            "the sheet closes", [] {}, [&alice] { return alice.look() && !alice.sheetOpen(); })
        .step(
            "Bob's groups service lists the picture with its caption", [] {},
            [&b] { return everyoneListed({&b}, "groupPicture", "caption", "The harbour at noon"); });
    EXPECT_EQ(run(script, 300000), "");
}

}  // namespace
}  // namespace pav
