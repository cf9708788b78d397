// A new profile picture as a user takes it, on two whole phones whose users are contacts: Alice's pav
// driven only through its controls and the file she picks. From her profile her picture opens Replace
// Picture; its file button, the picture picked and the crop accepted make it her avatar; the test
// server tells Bob's phone, which fetches it: his core's picture of her is the one she picked.
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

// The picked picture's one colour, wider than high: its square cut is the avatar.
const QRgb st_colour = qRgb(0x2e, 0x7d, 0x32);

class ReplacePictureFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ReplacePictureFlowProcessTest() : PavFlowPhonesTest("1d07", 699) {}

    // The picture Bob's core streams for the user: the bytes of its "stream" messages once the last
    // came; empty until then.
    QByteArray streamed(const std::string& streamId) {
        QByteArray bytes;
        for (const std::string& reply : phone(1).ui(Service::Core).replies()) {
            const QJsonObject stream =
                QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object()["stream"].toObject();
            if (stream["id"].toString().toStdString() != streamId) continue;
            bytes += QByteArray::fromBase64(stream["value"].toString().toLatin1());
            if (stream["last"].toBool()) return bytes.isEmpty() ? QByteArray("<empty>") : bytes;
        }
        return QByteArray();
    }

    std::string m_aliceUri;
    std::string m_hash;
    QByteArray m_picture;
};

TEST_F(ReplacePictureFlowProcessTest, APictureFileChosenOnReplacePictureBecomesHerAvatarOnBobsPhone) {
    test::PavUser& alice = user(0);
    const std::string picked = phone(0).home() + "/harbour-1d07.png";
    QImage wide(320, 240, QImage::Format_RGB32);
    wide.fill(st_colour);
    ASSERT_TRUE(wide.save(QString::fromStdString(picked), "PNG"));
    pav::testing::Script script;
    setUp(script);
    script.step(
        "Alice and Bob become contacts; Alice names herself",
        [this] {
            ASSERT_TRUE(addContactPair(m_server, phone(0), "Alice", phone(1), "Bob"));
            ASSERT_TRUE(
                phone(0)
                    .ui(Service::Core)
                    .request(
                        R"({"requestListChange":{"type":"global","elements":[{"name":"profile","value":{"displayName":"Alice"}}]}})"));
        },
        [this] { return aliceAndBobToldOfAContact() && aliceAndBobExchangedKeys(); });
    test::openPav(script, alice);
    script
        .step(
            "her name on the Contacts tab opens her profile", [&alice] { alice.drive("tab contacts"); },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("profilePage")) return true;
                alice.act("tap Alice");
                return false;
            })
        .step(
            "her picture, of which she has none yet, opens Replace Picture",
            [&alice] { EXPECT_EQ(alice.actOn("avatarImageView"), "ok") << alice.sceneText(); },
            [&alice] { return alice.look() && alice.frontIs("replacePicturePane"); })
        .step(
            "each of its buttons says what it does; Choose Picture File, with the picture she picks, opens "
            "the cropper",
            [&alice, picked] {
                for (const char* shown : {"Sun", "Paw Print", "Take Photo", "Choose Picture File"})
                    EXPECT_TRUE(alice.shows(shown)) << shown << "\n" << alice.sceneText();
                alice.drive("pick file", {{"path", picked}});
                alice.drive("tap Choose Picture File");
            },
            [&alice] { return alice.look() && alice.frontIs("pictureCropperSheet"); })
        .step(
            "Done crops it: it is her picture now and the page closes", [&alice] { alice.drive("trigger Done"); },
            [&alice] {
                return alice.look() && !alice.sheetOpen() && alice.toasted("PAV picture updated") &&
                       alice.frontIs("profilePage");
            })
        .step(
            "the server tells Bob's phone of her new picture, and it fetches it", [] {},
            [this] {
                m_aliceUri = phone(1).ui(Service::Core).capture(R"re("uri":"([^"]+)","avatarHash":"[^"]+")re");
                m_hash = phone(1).ui(Service::Core).capture(R"re("uri":"[^"]+","avatarHash":"([^"]+)")re");
                return !m_aliceUri.empty() && !m_hash.empty();
            })
        .step(
            "Bob's core streams the picture it keeps of her",
            [this] {
                ASSERT_TRUE(
                    phone(1)
                        .ui(Service::Core)
                        .request(request("requestAvatar", {{"userUri", m_aliceUri}, {"streamId", "avatar-of-alice"}})));
            },
            [this] {
                m_picture = streamed("avatar-of-alice");
                return !m_picture.isEmpty();
            })
        .step("it is the square cut of the picture she picked", [this] {
            const QImage avatar = QImage::fromData(m_picture);
            ASSERT_FALSE(avatar.isNull()) << m_picture.left(32).toHex().toStdString();
            EXPECT_EQ(avatar.size(), QSize(240, 240));
            const QColor centre = avatar.pixelColor(120, 120);
            const QColor expected(st_colour);
            EXPECT_LE(std::abs(centre.red() - expected.red()) + std::abs(centre.green() - expected.green()) +
                          std::abs(centre.blue() - expected.blue()),
                      6)
                << centre.name().toStdString();
        });
    EXPECT_EQ(run(script), "");
}

// A GIF chosen on Replace Picture: the cropper says its format is not cropped, the sheet is titled
// to use it whole, and Done makes it her picture.
TEST_F(ReplacePictureFlowProcessTest, AGifChosenOnReplacePictureIsUsedWhole) {
    test::PavUser& alice = user(0);
    const std::string picked = phone(0).home() + "/wave-1d07.gif";
    {
        QImage square(96, 96, QImage::Format_RGB32);
        square.fill(st_colour);
        std::ofstream(picked, std::ios::binary) << pav::testing::encodeGif(square);
    }
    pav::testing::Script script;
    setUp(script);
    script.step(
        "Alice names herself",
        [this] {
            ASSERT_TRUE(
                phone(0)
                    .ui(Service::Core)
                    .request(
                        R"({"requestListChange":{"type":"global","elements":[{"name":"profile","value":{"displayName":"Alice"}}]}})"));
        },
        [this] { return phone(0).ui(Service::Core).saw(R"("displayName":"Alice")"); });
    test::openPav(script, alice);
    script
        .step(
            "her name on the Contacts tab opens her profile", [&alice] { alice.drive("tab contacts"); },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.frontIs("profilePage")) return true;
                alice.act("tap Alice");
                return false;
            })
        .step(
            "her picture opens Replace Picture", [&alice] { EXPECT_EQ(alice.actOn("avatarImageView"), "ok"); },
            [&alice] { return alice.look() && alice.frontIs("replacePicturePane"); })
        .step(
            "Choose Picture File with the GIF opens the cropper, which says its format is not cropped",
            [&alice, picked] {
                alice.drive("pick file", {{"path", picked}});
                alice.drive("tap Choose Picture File");
            },
            [&alice] {
                return alice.look() && alice.frontIs("pictureCropperSheet") &&
                       alice.toasted("This format is not supported for cropping.");
            })
        .step(
            "the sheet is titled for what it does; Done: it is her picture now and the page closes",
            [&alice] {
                EXPECT_TRUE(alice.shows("Use Picture")) << alice.sceneText();
                alice.drive("trigger Done");
            },
            [&alice] {
                return alice.look() && !alice.sheetOpen() && alice.toasted("PAV picture updated") &&
                       alice.frontIs("profilePage");
            })
        .step(
            "her core took it as her picture (she has no contacts: the hash is hers)", [] {},
            [this] { return !phone(0).ui(Service::Core).capture(R"re("avatarHash":"([^"]+)")re").empty(); });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
