// A channel's picture as its owner gives it and its followers see it, on two whole phones whose
// cores reach one web services' stand-in as scripts/run's phones do (over https, trusting its CA):
// Alice makes her channel, Bob follows it by its PIN; on her Edit Channel page she picks a picture
// with Change Picture and crops it, and leaving the page sends it. Bob's Channels tab shows it once
// his pav comes back to the front (the kit's stand-in pushes nothing; scripts/run's does); he opens
// the channel's timeline, Alice changes the picture again, and his timeline shows the new one. The Edit Channel page
// shows the one picture the channel will have, its button whole. And Bob, on the Channel Preview of a channel Discover
// Channels features, copies its PIN: the clipboard holds it and a toast says so; the preview offers to copy no detail
// the channel lacks.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/Story.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const QRgb st_green = qRgb(0x2e, 0x7d, 0x32);
const QRgb st_blue = qRgb(0x15, 0x65, 0xc0);

class ChannelPictureFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChannelPictureFlowProcessTest() : PavFlowPhonesTest("2c03", 771) {
        m_web.channels();
        channelsAt(m_web);
        for (int i = 0; i < 2; ++i) {
            // Discover Channels features the channels of the phone's country.
            phone(i).setZeldVariable("ZEL_COUNTRY", "CA");
            phone(i).restartZeld();
        }
    }

    QString shot(int i, const std::string& name) const {
        return QString::fromStdString(m_phones.at(std::size_t(i))->home() + "/" + name + ".png");
    }
    // A picture of one colour in Alice's home, for her file picker.
    std::string picture(const char* name, QRgb colour) const {
        const std::string path = m_phones.front()->home() + "/" + name + ".png";
        QImage square(320, 320, QImage::Format_RGB32);
        square.fill(colour);
        EXPECT_TRUE(square.save(QString::fromStdString(path), "PNG"));
        return path;
    }
    // The user's screen, drawn into its own picture, shows a picture of that colour.
    bool drawsPictureOf(test::PavUser& user, int i, const std::string& name, QRgb colour) {
        return test::DrawnScreen(user, shot(i, name)).drewPictureOf(colour);
    }
    // Alice, with her channel's summary page in front, opens Edit Channel from its banner, picks the
    // picture with Change Picture and crops it: the page shows it alone, its button drawn whole.
    void changePicture(pav::testing::Script& script, const std::string& path, QRgb colour, const std::string& name) {
        test::PavUser& alice = user(0);
        script
            .step(
                "Alice opens Edit Channel from her channel's banner", [&alice] { alice.drive("tap Harbour Notes"); },
                [&alice] { return alice.look() && alice.frontIs("editChannelPage"); })
            .step(
                "Change Picture, with the picture she picks, opens the cropper",
                [&alice, path] {
                    alice.drive("pick file", {{"path", path}});
                    alice.drive("tap Change Picture");
                },
                [&alice] { return alice.look() && alice.frontIs("pictureCropperSheet"); })
            .step(
                "Done crops it: the page shows it", [&alice] { alice.drive("trigger Done"); },
                [this, &alice, colour, name] {
                    return alice.look() && !alice.sheetOpen() && alice.frontIs("editChannelPage") &&
                           drawsPictureOf(alice, 0, name, colour);
                })
            .step("it shows the new picture alone, beside a whole Change Picture",
                  [this, name] {
                      const test::DrawnScreen screen(shot(0, name));
                      EXPECT_EQ(screen.pictures("avatarImageTracker"), QStringList())
                          << screen.describe("avatarImageTracker");
                      EXPECT_EQ(screen.texts("changePictureButton"), QStringList({"Change Picture"}))
                          << screen.describe("changePictureButton");
                      // The picture keeps the page's margin, as its texts do.
                      EXPECT_GE(screen.control("channelAvatar").left(), 16) << screen.describe("channelAvatar");
                      EXPECT_EQ(screen.faults(), QStringList());
                  })
            .step(
                "she leaves the page: her channel's page is in front again", [&alice] { alice.back(); },
                [&alice] { return alice.look() && alice.frontIs("channelSummaryPage"); });
    }

    PhoneWebServices m_web;
    std::string m_pin;
};

TEST_F(ChannelPictureFlowProcessTest, AFollowerSeesThePictureTheOwnerGaveHerChannelAndItsChange) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    const std::string green = picture("harbour-green", st_green);
    const std::string blue = picture("harbour-blue", st_blue);
    pav::testing::Script script;
    setUpWithPavs(script);
    test::createChannel(script, alice, "Harbour Notes", "Ann Harbour", [this] {
        m_pin = m_web.channelNamed("Harbour Notes").id;
        return !m_pin.empty();
    });
    test::followChannel(script, bob, m_pin, "Harbour Notes");
    script.step(
        "Alice opens her channel", [&alice] { alice.drive("tap Harbour Notes"); },
        [&alice] { return alice.look() && alice.frontIs("channelSummaryPage"); });
    changePicture(script, green, st_green, "edit-green");
    script.step(
        "Bob's pav goes away and comes back: his Channels tab shows the channel's picture",
        [&bob] {
            bob.drive("invisible");
            bob.drive("fullscreen");
        },
        [this, &bob] {
            return test::channelsTabLists(bob, "Harbour Notes") && drawsPictureOf(bob, 1, "tab-green", st_green);
        });
    script.step(
        "Bob opens its timeline: it shows the picture", [&bob] { bob.drive("tap Harbour Notes"); },
        [this, &bob] {
            return bob.look() && bob.frontIs("channelTimelinePage") &&
                   drawsPictureOf(bob, 1, "timeline-green", st_green);
        });
    changePicture(script, blue, st_blue, "edit-blue");
    script.step(
        "Bob's pav goes away and comes back: his open timeline shows the new picture",
        [&bob] {
            bob.drive("invisible");
            bob.drive("fullscreen");
        },
        [this, &bob] {
            return bob.look() && bob.frontIs("channelTimelinePage") &&
                   drawsPictureOf(bob, 1, "timeline-blue", st_blue) &&
                   !drawsPictureOf(bob, 1, "timeline-blue", st_green);
        });
    EXPECT_EQ(run(script), "");
}

TEST_F(ChannelPictureFlowProcessTest, CopyPinOnAChannelsPreviewCopiesItsPinAndSaysSo) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    pav::testing::Script script;
    setUpWithPavs(script);
    test::createChannel(script, alice, "Harbour Notes", "Ann Harbour", [this] {
        m_pin = m_web.channelNamed("Harbour Notes").id;
        return !m_pin.empty();
    });
    script
        .step(
            "Bob's Discover Channels features Alice's channel",
            [&bob] {
                bob.drive("tab channel");
                bob.drive("trigger Discover Channels");
            },
            [&bob] { return bob.look() && bob.frontIs("discoverChannelsPage") && bob.shows("Harbour Notes"); })
        .step(
            "he opens its preview", [&bob] { bob.drive("tap Harbour Notes"); },
            [&bob] { return bob.look() && bob.frontIs("externalChannelPreview"); })
        .step("it offers to copy its PIN, and no phone number, e-mail or website it has not",
              [this, &bob] {
                  EXPECT_GE(bob.controlIndex("Copy PIN"), 0) << bob.sceneText();
                  for (const char* none : {"Copy Phone Number", "Copy Email", "Copy Website"})
                      EXPECT_LT(bob.controlIndex(none), 0) << none << "\n" << bob.sceneText();
                  const test::DrawnScreen screen(bob, shot(1, "preview"));
                  EXPECT_EQ(screen.faults(), QStringList());
              })
        .step(
            "Copy PIN: the clipboard holds the channel's PIN, and a toast says so",
            [&bob] { bob.drive("trigger Copy PIN"); },
            [this, &bob] {
                return bob.look() && bob.toasted("PIN Copied") &&
                       bob.scene()["clipboard"].toString() == QString::fromStdString(m_pin);
            })
        .step("(the toast drawn)", [this, &bob] {
            const test::DrawnScreen screen(bob, shot(1, "preview-copied"));
            EXPECT_TRUE(screen.drewText("PIN Copied"));
            EXPECT_EQ(screen.faults(), QStringList());
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
