// Pages filled to their bounds as a year of use fills them, on one whole phone whose pav is driven
// only through its controls: her profile with 12 custom statuses of the core's 256 characters and
// its Status drop-down open, a channel post of 2,000 characters with a picture, and a group
// picture whose caption takes the 256 characters a caption field takes, with comments under it.
// On each, the page's last controls are where the finger reaches them (the driver's `controls`
// lists them, a tap scrolls to them) and do what they say: Edit Status Messages opens the status
// editor (where a status is deleted), the picture's remove button takes it away, the picture's
// comment field is typed into and its comments keep room to be read; each page is drawn without a
// fault.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/Story.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

// A text of that many characters, words of the letter and spaces, starting with the head.
std::string prv_filled(std::string const& head, std::size_t characters, char letter) {
    std::string text = head;
    while (text.size() < characters) text += (text.size() % 9 == 8) ? ' ' : letter;
    text.resize(characters);
    return text;
}

class FilledPagesFlowProcessTest;

struct FilledPage {
    char const* name;
    // The page opened in front, filled to its bounds.
    void (FilledPagesFlowProcessTest::*fill)(pav::testing::Script&);
    // Its last controls, as the finger names them.
    std::vector<char const*> last;
    // A tap on the first of them, then what it leads to.
    bool (*reached)(test::PavUser&);
    // What holds the page's rows or fields: it keeps the screen under the title bar, whatever
    // heads it.
    char const* holder;
};

// The room a page's list or scroll view keeps at least: a few rows, however much heads them.
constexpr int st_roomPx = 600;

class FilledPagesFlowProcessTest : public test::PavFlowPhonesTest, public ::testing::WithParamInterface<FilledPage> {
public:
    FilledPagesFlowProcessTest() : PavFlowPhonesTest("f1e7", 3301, 1) {
        m_web.channels();
        channelsAt(m_web);
    }

    // Her profile, from the Contacts tab, with 12 statuses of her own as long as the core keeps
    // them, its Status drop-down open.
    void profileWithStatuses(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        setUp(script);
        script.step(
            "she has written 12 statuses of her own, each of 256 characters",
            [this] {
                for (int i = 0; i < 12; ++i)
                    ASSERT_TRUE(phone(0)
                                    .ui(Service::Core)
                                    .request(R"({"requestListAdd":{"type":"status","elements":[{"status":")" +
                                             prv_filled("Status " + std::to_string(i + 1) + " ", 256, char('a' + i)) +
                                             R"(","showBusy":false}]}})"));
            },
            [this] { return phone(0).ui(Service::Core).count(R"("listAdd":{"type":"status")") >= 12; });
        test::openPav(script, alice);
        script.step(
            "her profile, from the Contacts tab",
            [&alice] {
                alice.drive("tab contacts");
                alice.drive("tap Alice");
            },
            [&alice] { return alice.look() && alice.frontIs("profilePage") && alice.shows("Edit Status Messages"); });
    }
    // Her own channel's Add Post with a text of 2,000 characters, a title of 128 and a picture.
    void postWithPicture(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        setUp(script);
        test::openPav(script, alice);
        test::createChannel(script, alice, "Harbour Notes", "Ann Harbour",
                            [this] { return !m_web.channelNamed("Harbour Notes").id.empty(); });
        std::string const path = phone(0).home() + "/harbour.png";
        QImage picture(900, 1200, QImage::Format_RGB32);
        picture.fill(qRgb(40, 110, 160));
        EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
        test::openOwnChannel(script, alice, "Harbour Notes");
        script
            .step(
                "its timeline's Add Post opens the new update",
                [&alice] {
                    alice.drive("tap Timeline");
                    alice.drive("trigger Add Post");
                },
                [&alice] { return alice.look() && alice.frontIs("composeChannelUpdate"); })
            .step(
                "she adds a tall picture",
                [&alice, path] {
                    alice.drive("pick file", {{"path", path}});
                    alice.drive("tap attachPicture");
                },
                [&alice] { return alice.look() && alice.frontIs("pictureCropperSheet"); })
            .step(
                "she crops it whole: the post shows it", [&alice] { alice.drive("trigger Done"); },
                [&alice] {
                    return alice.look() && alice.frontIs("composeChannelUpdate") &&
                           alice.controlIndex("removeImagePost") >= 0;
                })
            .step(
                "she writes 2,000 characters, then the title of 128 over them",
                [&alice] {
                    alice.drive("type Write an update", {{"text", prv_filled("Tides ", 2000, 't')}});
                    alice.drive("type Title", {{"text", prv_filled("Harbour ", 128, 'h')}});
                },
                [&alice] {
                    return alice.look() && alice.shows(QString::fromStdString(prv_filled("Harbour ", 128, 'h')));
                });
    }
    // Her group's picture with a caption of 256 characters and comments, opened from its album.
    void pictureWithCaption(pav::testing::Script& script) {
        test::PavUser& alice = user(0);
        setUp(script);
        createGroup(script, phone(0), "Team", "c1");
        sharePicture(script, phone(0), prv_filled("Lake ", 256, 'l'), {&phone(0)}, m_pictureUri);
        for (int i = 1; i <= 8; ++i)
            commentPicture(script, phone(0), m_pictureUri, "Comment " + std::to_string(i), {&phone(0)});
        test::openPav(script, alice);
        test::openGroupLobby(script, alice, "Team");
        script.step(
            "she opens the picture from the album's Recent Comments",
            [&alice] {
                alice.drive("tap Pictures (1)");
                alice.drive("tap 8 Comments");
            },
            [&alice] { return alice.look() && alice.frontIs("pictureCommentPage") && alice.shows("Picture 1 of 1"); });
    }

    PhoneWebServices m_web;
    std::string m_pictureUri;
};

TEST_P(FilledPagesFlowProcessTest, ItsLastControlsAreReachedAndThePageIsDrawnWhole) {
    FilledPage const page = GetParam();
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    (this->*page.fill)(script);
    script.step("the page is drawn filled, without a fault, its last controls listed", [this, &alice, page] {
        const test::DrawnScreen screen(alice, shot(page.name));
        ASSERT_TRUE(screen.drawn());
        EXPECT_EQ(screen.faults().join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_GE(screen.control(page.holder).height(), st_roomPx) << screen.describe(page.holder);
        for (char const* control : page.last) EXPECT_GE(alice.controlIndex(control), 0) << control << alice.sceneText();
    });
    script.step(
        std::string("a tap on ") + page.last.front() + " does what it says",
        [&alice, page] { EXPECT_EQ(alice.actOn(page.last.front()), "ok"); },
        [&alice, page] { return alice.look() && page.reached(alice); });
    test::drawnWhole(script, alice, "what it leads to is drawn whole",
                     shot((std::string(page.name) + "-after").c_str()));
    EXPECT_EQ(run(script), "");
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FilledPagesFlowProcessTest,
    ::testing::Values(FilledPage{"ProfileWithTwelveStatuses",
                                 &FilledPagesFlowProcessTest::profileWithStatuses,
                                 {"Status: Edit Status Messages"},
                                 [](test::PavUser& alice) { return alice.frontIs("customStatusEditorSheet"); },
                                 "updatesListView"},
                      FilledPage{"PostWithLongTextAndPicture",
                                 &FilledPagesFlowProcessTest::postWithPicture,
                                 {"removeImagePost", "Post", "Write an update"},
                                 [](test::PavUser& alice) {
                                     return alice.frontIs("composeChannelUpdate") &&
                                            alice.controlIndex("attachPicture") >= 0 &&
                                            alice.controlIndex("removeImagePost") < 0;
                                 },
                                 "postScroll"},
                      FilledPage{"PictureWithLongCaption",
                                 &FilledPagesFlowProcessTest::pictureWithCaption,
                                 {"Alice / Comment 8", "Enter a comment"},
                                 [](test::PavUser& alice) {
                                     return alice.frontIs("pictureCommentPage") && alice.rowShows("Comment 8");
                                 },
                                 "commentListView"}),
    [](const ::testing::TestParamInfo<FilledPage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pav
