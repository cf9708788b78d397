// The group album's viewer as a user swipes through it, on two whole phones whose users share a
// group (the picture cloud between them), Alice's pav driven only through its controls and her
// finger's swipes: her album holds three pictures of hers, each of its own colour and caption. She
// opens the first and swipes to the next and the next (and back); on each she likes it and edits
// its caption, and deletes one after another. Each picture is drawn alone, its number, caption and
// date with it and nothing of its neighbours over them; what she does reaches Bob's groups service
// on the picture she sees and on no other.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/Pictures.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";

// Alice's pictures in her album's order (newest first).
struct Picture {
    QString caption;
    QRgb colour;
};
const Picture st_pictures[] = {{"Dawn at the slipway", qRgb(200, 40, 40)},
                               {"Noon on the water", qRgb(40, 160, 60)},
                               {"Dusk at the moorings", qRgb(40, 70, 200)}};
const int st_count = int(sizeof st_pictures / sizeof st_pictures[0]);

QString edited(int i) { return st_pictures[i].caption + " (rowed out)"; }

// The group's pictures as a phone's groups service told its UI of them: each one's caption by uri,
// and the pictures liked.
struct Album {
    QMap<QString, QString> captions;
    QSet<QString> liked;

    static Album of(Phone& phone) {
        Album album;
        for (const std::string& reply : groupsUi(phone).replies()) {
            const QJsonObject message = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
            for (const QString& kind : message.keys()) {
                const QJsonObject list = message[kind].toObject();
                for (const QJsonValue& value : list["elements"].toArray()) {
                    const QJsonObject element = value.toObject();
                    if (list["type"] == QLatin1String("groupPicture") && kind == QLatin1String("listRemove"))
                        album.captions.remove(element["uri"].toString());
                    else if (list["type"] == QLatin1String("groupPicture"))
                        album.captions[element["uri"].toString()] = element["caption"].toString();
                    else if (list["type"] == QLatin1String("groupPictureComment") && kind == QLatin1String("listAdd") &&
                             element["message"] == QLatin1String("Likes this picture."))
                        album.liked << list["id"].toString();
                }
            }
        }
        return album;
    }
};

class AlbumViewerSwipeFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    AlbumViewerSwipeFlowProcessTest() : PavFlowPhonesTest("8a14", 2411) {}

    // Alice shares her pictures through her groups service, the oldest first: done when Bob's
    // lists each; their uris known then.
    void sharePictures(pav::testing::Script& script) {
        for (int i = st_count - 1; i >= 0; --i)
            script.step(
                "Alice shares \"" + st_pictures[i].caption.toStdString() + "\"",
                [this, i] {
                    const std::string path = phone(0).home() + "/data/album-" + std::to_string(i) + ".jpg";
                    QImage image(800, 600, QImage::Format_RGB32);
                    image.fill(st_pictures[i].colour);
                    pav::testing::writeWhole(path, pav::testing::encodePicture(image, "jpeg", 95));
                    groupsUi(phone(0)).request(
                        request("groupPictureShare", {{"picturePath", path},
                                                      {"caption", st_pictures[i].caption.toStdString()},
                                                      {"groupUri", st_group},
                                                      {"cookie", "album-" + std::to_string(i)}}));
                },
                [this, i] {
                    const Album bobs = Album::of(phone(1));
                    m_uris[i] = bobs.captions.key(st_pictures[i].caption);
                    return !m_uris[i].isEmpty();
                });
    }
    // Alice's viewer has settled on the picture of that caption: the page's actions, which a swipe
    // holds back until it ends, are hers again. A picture that became the current one while its
    // number and caption showed hides them: she taps the picture to see them again.
    void settlesOn(pav::testing::Script& script, const std::string& what, const QString& caption) {
        test::PavUser& alice = user(0);
        script.step(
            what, [] {},
            [&alice, caption] {
                if (!alice.look() || !alice.frontIs("pictureCommentPage") ||
                    (alice.controlIndex("Like Picture") < 0 && alice.controlIndex("Unlike Picture") < 0))
                    return false;
                if (alice.shows(caption)) return true;
                EXPECT_EQ(alice.actOn("picture"), "ok");
                return false;
            });
    }
    // What Alice's screen draws is picture i alone (number shown + 1 of count, its caption given):
    // its number, caption and date, its picture (file and colour), nothing of another over or beside
    // it. A picture that became the current one while its number showed hides the number: she taps
    // the picture to see it again.
    void drawnAlone(pav::testing::Script& script, int i, int shown, int count, const QString& caption) {
        test::PavUser& alice = user(0);
        const QString name = QString("viewer-%1-%2-of-%3").arg(++m_shots, 2, 10, QChar('0')).arg(i).arg(count);
        script.step(
            "the viewer draws picture " + std::to_string(shown + 1) + " of " + std::to_string(count) +
                " with its number",
            [] {},
            [this, &alice, name] {
                if (!test::DrawnScreen(alice, shot(qPrintable(name))).onScreen("imageNumber").isEmpty()) return true;
                EXPECT_EQ(alice.actOn("picture"), "ok");
                return false;
            });
        script.step("it is drawn alone, with its own number, caption and date", [this, name, i, shown, count, caption] {
            const test::DrawnScreen screen(shot(qPrintable(name)));
            ASSERT_TRUE(screen.drawn());
            EXPECT_EQ(screen.onScreen("imageNumber").join(" | ").toStdString(),
                      QString("Picture %1 of %2").arg(shown + 1).arg(count).toStdString());
            EXPECT_EQ(screen.onScreen("imageCaption").join(" | ").toStdString(), caption.toStdString());
            const QStringList dates = screen.onScreen("postedBy");
            EXPECT_TRUE(dates.size() == 1 && dates[0].startsWith("Added today at ") && dates[0].endsWith(" by Alice"))
                << dates.join(" | ").toStdString();
            // The picture's own file: the groups service keeps it under its time.
            const QStringList pictures = screen.onScreen("picture");
            EXPECT_TRUE(pictures.size() == 1 && pictures[0].endsWith("/" + m_uris[i].section('_', -1) + ".jpg"))
                << pictures.join(" | ").toStdString();
            for (int other = 0; other < st_count; ++other)
                EXPECT_EQ(screen.drewPictureOf(st_pictures[other].colour), other == i)
                    << "the colour of \"" << st_pictures[other].caption.toStdString() << "\"";
            EXPECT_EQ(screen.faults().join("\n").toStdString(), "");
        });
    }
    // On the picture shown (i), Like Picture: Bob's groups service has its like, and the likes of
    // those liked before it, no other.
    void likes(pav::testing::Script& script, int i, std::shared_ptr<QSet<QString>> liked) {
        test::PavUser& alice = user(0);
        script.step(
            "she likes it: Bob's groups service has the like on that picture",
            [&alice, this, i, liked] {
                alice.drive("trigger Like Picture");
                *liked << m_uris[i];
            },
            [this, liked] { return Album::of(phone(1)).liked == *liked; });
        script.step(
            "her viewer offers Unlike Picture", [] {},
            [&alice] { return alice.look() && alice.controlIndex("Unlike Picture") >= 0; });
    }
    // On the picture shown (i), Edit Caption opens its caption with its picture; she types a new
    // one and saves: Bob's groups service has it on that picture, the others as they were.
    void editsCaption(pav::testing::Script& script, int i, std::shared_ptr<QMap<QString, QString>> captions) {
        test::PavUser& alice = user(0);
        script.step(
            "Edit Caption opens the sheet with that picture and its caption",
            [&alice] { alice.drive("trigger Edit Caption"); },
            [&alice, i] {
                return alice.look() && alice.frontIs("groupPictureShareInfoSheet") && alice.shows("Edit Picture") &&
                       alice.shows(st_pictures[i].caption);
            });
        script.step("the sheet draws that picture", [this, i] {
            const test::DrawnScreen screen(user(0), shot(("caption-" + std::to_string(i)).c_str()));
            EXPECT_EQ(screen.pictures("imageViewPictureToShare").size(), 1);
            for (int other = 0; other < st_count; ++other)
                EXPECT_EQ(screen.drewPictureOf(st_pictures[other].colour), other == i)
                    << "the colour of \"" << st_pictures[other].caption.toStdString() << "\"";
        });
        script.step(
            "she types a new caption and saves: Bob's groups service has it on that picture",
            [&alice, this, i, captions] {
                alice.drive("type textAreaCaption", {{"text", edited(i).toStdString()}});
                alice.drive("trigger Save");
                (*captions)[m_uris[i]] = edited(i);
            },
            [this, captions] { return Album::of(phone(1)).captions == *captions; });
        script.step(
            "the sheet closed on her viewer", [] {},
            [&alice] { return alice.look() && !alice.sheetOpen() && alice.frontIs("pictureCommentPage"); });
    }
    // On the picture shown (i), Delete Picture: the viewer closes on "Picture deleted"; once its
    // toast goes without Undo, Bob's groups service has that picture no more, the others still.
    void deletes(pav::testing::Script& script, int i, std::shared_ptr<QMap<QString, QString>> captions) {
        test::PavUser& alice = user(0);
        script.step(
            "she deletes it: her album is in front with \"Picture deleted\"",
            [&alice, this, i, captions] {
                alice.drive("trigger Delete Picture");
                captions->remove(m_uris[i]);
            },
            [&alice] {
                return alice.look() && alice.frontIs("groupPictureAlbums") && alice.toasted("Picture deleted");
            });
        script.step(
            "the toast goes without Undo: Bob's groups service no longer has that picture", [] {},
            [this, captions] { return Album::of(phone(1)).captions == *captions; });
    }
    // In her album, she taps the picture of that row ("Picture 1"...).
    void opens(pav::testing::Script& script, const QString& row, const QString& caption) {
        test::PavUser& alice = user(0);
        script.step(
            "in her album she taps " + row.toStdString(), [] {},
            [&alice, row] {
                if (!alice.look() || alice.toastShowing()) return false;
                if (alice.frontIs("groupPictureAlbums")) {
                    EXPECT_EQ(alice.actOn(row), "ok");
                }
                return true;
            });
        settlesOn(script, "its viewer opens", caption);
    }
    void swipes(pav::testing::Script& script, const char* way) {
        test::PavUser& alice = user(0);
        script.step(std::string("she swipes ") + way,
                    [&alice, way] { alice.drive(std::string("swipe ") + way + " hScrollControl"); });
    }

    QString m_uris[st_count];
    int m_shots = 0;
};

TEST_F(AlbumViewerSwipeFlowProcessTest, EachPictureSwipedToIsDrawnAloneAndLikedEditedAndDeletedItself) {
    test::PavUser& alice = user(0);
    auto liked = std::make_shared<QSet<QString>>();
    auto captions = std::make_shared<QMap<QString, QString>>();
    pav::testing::Script script;
    setUpTeam(script, st_group);
    sharePictures(script);
    test::openPav(script, alice);
    test::openGroupLobby(script, alice, "Team");
    script.step(
        "the lobby's pictures tile counts three: she opens her album",
        [this, captions] {
            for (int i = 0; i < st_count; ++i) (*captions)[m_uris[i]] = st_pictures[i].caption;
        },
        [&alice] {
            if (!alice.look()) return false;
            if (alice.frontIs("groupLobbyPane") && alice.shows("Pictures (3)")) alice.act("tap Pictures (3)");
            return alice.look() && alice.frontIs("groupPictureAlbums");
        });
    opens(script, "Picture 1", st_pictures[0].caption);
    for (int i = 0; i < st_count; ++i) {
        if (i > 0) {
            swipes(script, "left");
            settlesOn(script, "the viewer settles on the next picture", st_pictures[i].caption);
        }
        drawnAlone(script, i, i, 3, st_pictures[i].caption);
        likes(script, i, liked);
        editsCaption(script, i, captions);
        drawnAlone(script, i, i, 3, edited(i));
    }
    // Past the last picture a swipe springs back.
    swipes(script, "left");
    settlesOn(script, "past the last picture the viewer stays on it", edited(2));
    drawnAlone(script, 2, 2, 3, edited(2));
    swipes(script, "right");
    settlesOn(script, "back on the middle picture", edited(1));
    drawnAlone(script, 1, 1, 3, edited(1));
    deletes(script, 1, captions);
    opens(script, "Picture 2", edited(2));
    drawnAlone(script, 2, 1, 2, edited(2));
    deletes(script, 2, captions);
    opens(script, "Picture 1", edited(0));
    swipes(script, "right");
    settlesOn(script, "before the first picture the viewer stays on it", edited(0));
    drawnAlone(script, 0, 0, 1, edited(0));
    deletes(script, 0, captions);
    script.step(
        "her album says it has no pictures", [] {},
        [&alice] {
            return alice.look() && alice.frontIs("groupPictureAlbums") &&
                   alice.shows("No pictures yet. Tap Add to share a picture with the group.");
        });
    EXPECT_EQ(run(script), "");
    EXPECT_TRUE(liked->size() == st_count);
}

}  // namespace
}  // namespace pav
