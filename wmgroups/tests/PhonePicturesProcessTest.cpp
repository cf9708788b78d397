// The groups service takes the pictures its UI names from the phone's shared area and removable
// media, found below the phone's sysroot as its other fixed paths (its photos, a media card's), and
// none that a "..", a link or a look-alike folder takes outside them.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/GroupsPhone.h"
#include "testing/phone/Json.h"

#include <gtest/gtest.h>
#include <boost/filesystem/operations.hpp>

#include <memory>

namespace tuq::test {
namespace {

using namespace pav::testing::phone;

TEST(PhonePicturesProcessTest, PicturesComeFromThePhonesSharedAreaAndMediaCardBelowItsSysroot) {
    orv::io::AsyncLoop loop;
    GroupsPhone a{"0a0b0c41", "Alice", "41"};
    std::string const accounts = a.root() + "/accounts/1000";
    std::string const temporary = a.home() + "/../tmp";
    std::string const jpeg = pav::testing::encodePicture(pav::testing::makePicture(64, 48), "jpeg", 80);
    for (std::string const& path :
         {accounts + "/shared/photos/harbour.jpg", accounts + "/removable/sdcard/photos/card.jpg",
          accounts + "/secret.jpg", accounts + "/sharedx/look.jpg", a.root() + "/outside.jpg",
          a.root() + "/elsewhere/far.jpg"}) {
        boost::filesystem::create_directories(boost::filesystem::path(path).parent_path());
        pav::testing::writeWhole(path, jpeg);
    }
    boost::filesystem::create_directories(temporary);
    boost::filesystem::create_symlink(a.root() + "/outside.jpg", accounts + "/shared/photos/link.jpg");
    boost::filesystem::create_directory_symlink(a.root() + "/elsewhere", accounts + "/shared/linked");
    struct Case {
        std::string picture;
        char const* status;
    } const cases[] = {
        {accounts + "/shared/photos/harbour.jpg", "Succeeded"},
        {accounts + "/removable/sdcard/photos/card.jpg", "Succeeded"},
        {accounts + "/shared/../secret.jpg", "FailedFileAccessError"},
        {accounts + "/shared/photos/link.jpg", "FailedFileAccessError"},
        {accounts + "/shared/linked/far.jpg", "FailedFileAccessError"},
        {accounts + "/sharedx/look.jpg", "FailedFileAccessError"},
    };
    pav::testing::Script script;
    script.step(
        "A starts", [&] { a.start(); }, [&] { return a.started() && a.uiOpen(); });
    createGroup(script, a, "Team", "c1");
    for (Case const& c : cases) {
        auto const answer = std::make_shared<std::string>();
        script
            .step(
                "the UI prepares " + c.picture + " for upload",
                [&] {
                    a.request(request(
                        "groupPictureResizeForUpload",
                        {{"picturePath", c.picture}, {"tempDir", temporary}, {"groupUri", "tuqpim://group/1"}}));
                },
                [&, answer] {
                    for (std::string const& reply : a.replies())
                        if (reply.find("groupPictureResizeForUploadResponse") != std::string::npos &&
                            reply.find(R"("picturePath":")" + c.picture + "\"") != std::string::npos)
                            *answer = reply;
                    return !answer->empty();
                })
            .step(std::string("its answer: ") + c.status, [&, answer] {
                EXPECT_NE(std::string::npos, answer->find(std::string(R"("status":")") + c.status + "\""))
                    << c.picture << "\n"
                    << *answer;
            });
    }
    EXPECT_EQ("", script.run(loop, 120000)) << a.log().substr(a.log().size() > 6000 ? a.log().size() - 6000 : 0);
    EXPECT_EQ(0, a.stop());
}

}  // namespace
}  // namespace tuq::test
