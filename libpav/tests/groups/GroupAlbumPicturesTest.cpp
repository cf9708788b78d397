// The group album, the picture handler and the picture files, over the whole services bundle and a
// scripted groups service: the album's sections and their order, a first comment, opening the
// viewer and leaving; the invocations the handler takes or refuses; where a saved picture goes.
#include "groups/GroupPicturesSupport.h"
#include "iface/MapUtil.h"
#include "live/DrawnTexts.h"
#include "pavui/ImageRotator.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/PictureHandler.h"
#include "pavui/groups/GroupAlbumPicturesPane.h"
#include "pavui/groups/GroupPictureCommented.h"
#include "pavui/groups/PictureCommentPage.h"
#include "pavui/groups/PictureFiles.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/sysroot/sysroot.h"
#include "platform/wm/device/DeviceInfo.h"
#include "testing/Pictures.h"
#include "testing/Process.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>

namespace pavui {
namespace {

using namespace pavtest;

template <class T = QObject>
T* child(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

// "Recent: 3, 1 | All: 2, 3, 1" by picture number.
QString shown(wm::rillwork::DataModel* model) {
    QStringList out;
    for (int h = 0; model && h < model->childCount({}); ++h) {
        QStringList numbers;
        for (int i = 0; i < model->childCount({h}); ++i) {
            const QVariant row = model->data({h, i});
            const pav::GroupPicture picture = model->itemType({h, i}) == "pav::GroupPictureCommented"
                                                  ? iface::MapUtil::variantTo<pav::GroupPictureCommented>(row).picture
                                                  : iface::MapUtil::variantTo<pav::GroupPicture>(row);
            numbers << picture.uri().section('_', -1);
        }
        const QString header = model->itemType({h}) == "HeaderAllPictures" ? "All" : "Recent";
        out << header + ": " + numbers.join(", ");
    }
    return out.join(" | ");
}

class GroupAlbumPicturesTest : public GroupPicturesFixture {
protected:
    GroupAlbumPicturesPane* openAlbum() {
        m_callbacks.reset(new GroupAlbumPicturesPaneCallbacks);
        m_callbacks->createGroupBanner = [](SpNavigationContext, QString groupUri) {
            auto* banner = new wm::rillwork::Container;
            banner->setObjectName("banner " + groupUri);
            return banner;
        };
        m_callbacks->openPictureComments = [this](SpNavigationContext, PictureCommentPageParams params) {
            m_opened << params;
        };
        m_albumPane = new GroupAlbumPicturesPane(PageContext{m_navigation, m_activity, m_services}, picturesGroupUri,
                                                 m_callbacks);
        m_navigation->push(m_albumPane, true, true);
        settle();
        return m_albumPane;
    }
    wm::rillwork::ListView* list() const { return child<wm::rillwork::ListView>(m_albumPane->page(), "picturesList"); }

    QSharedPointer<GroupAlbumPicturesPaneCallbacks> m_callbacks;
    QPointer<GroupAlbumPicturesPane> m_albumPane;
    QList<PictureCommentPageParams> m_opened;
};

struct OrderRow {
    const char* name;
    QJsonArray pictures;
    const char* shown;
};

TEST_F(GroupAlbumPicturesTest, SectionsHoldTheThreeLatestCommentedAndAllPicturesNewestFirst) {
    const OrderRow rows[] = {
        {"no comments: no recent section", {pictureJson(1, bob, "9"), pictureJson(2, bob, "10")}, "All: 2, 1"},
        {"times as numbers",
         {pictureJson(1, bob, "9", "9"), pictureJson(2, bob, "10", "100"), pictureJson(3, bob, "100", "10")},
         "Recent: 2, 3, 1 | All: 3, 2, 1"},
        {"at most three recent",
         {pictureJson(1, bob, "1", "40"), pictureJson(2, bob, "2", "10"), pictureJson(3, bob, "3", "30"),
          pictureJson(4, bob, "4", "20")},
         "Recent: 1, 3, 4 | All: 4, 3, 2, 1"},
        {"uncommented pictures only in all",
         {pictureJson(1, bob, "5"), pictureJson(2, bob, "6", "7"), pictureJson(3, bob, "7")},
         "Recent: 2 | All: 3, 2, 1"},
    };
    openAlbum();
    EXPECT_NE(child(m_albumPane->page(), "banner " + picturesGroupUri.toLatin1()), nullptr);
    EXPECT_TRUE(child<wm::rillwork::Container>(m_albumPane->page(), "tapToStartContainer")->isVisible());
    EXPECT_TRUE(m_albumPane->page()->property("listVisible").toBool()) << "after the push transition";
    for (const OrderRow& row : rows) {
        SCOPED_TRACE(row.name);
        listPictures(row.pictures);
        EXPECT_EQ(shown(list()->dataModel()), row.shown);
        EXPECT_EQ(list()->verify(), "");
        EXPECT_FALSE(child<wm::rillwork::Container>(m_albumPane->page(), "tapToStartContainer")->isVisible());
    }
}

// The album fills the screen with its pictures, three square thumbnails a row under each section's
// header, not one a row.
TEST_F(GroupAlbumPicturesTest, ThePicturesFillTheScreenThreeSquareThumbnailsARow) {
    QTemporaryDir thumbnails;
    QJsonArray pictures;
    for (int n = 1; n <= 10; ++n) {
        const QString path = thumbnails.filePath(QString("%1.jpg").arg(n));
        pav::testing::writeWhole(path.toStdString(),
                                 pav::testing::encodePicture(pav::testing::makePicture(240, 180, true, n), "jpeg", 85));
        QJsonObject picture = pictureJson(n, bob, QString::number(100 + n), n == 4 ? "50" : QString());
        picture["picturePathThumbnail"] = path;
        pictures.append(picture);
    }
    openAlbum();
    listPictures(pictures);
    wm::rillwork::Application::instance()->setScene(m_pane.get());
    wm::rillwork::SceneRenderer renderer;
    const QImage drawn = renderer.render();
    const QString logs = qEnvironmentVariable("PAV_TEST_LOGS");
    if (!logs.isEmpty()) drawn.save(logs + "/album-grid.png");
    // All Pictures is the second section, newest first.
    QList<QRect> cells;
    for (int i = 0; i < 6; ++i) cells << renderer.rectOf(list()->rowAt({1, i}));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(cells[i].isNull());
        EXPECT_GE(cells[i].width(), 230);
        EXPECT_EQ(cells[i].height(), cells[i].width()) << "square";
        EXPECT_EQ(cells[i].top(), cells[i - i % 3].top()) << "three a row";
    }
    EXPECT_GT(cells[1].left(), cells[0].right());
    EXPECT_GT(cells[3].top(), cells[0].bottom());
    EXPECT_EQ(renderer.faults().filter("picturesList"), QStringList());
    EXPECT_EQ(renderer.faults().filter("groupPictureListItem"), QStringList());
    wm::rillwork::Application::instance()->setScene(nullptr);
}

// An empty album says there is nothing in it yet, not only what to do: a blank list is not left
// unexplained.
TEST_F(GroupAlbumPicturesTest, AnEmptyAlbumSaysItHasNoPictureYet) {
    openAlbum();
    pav::test::DrawnScene scene(m_pane.get());
    // Whole, over as many lines as it takes.
    const QString drawn = scene.texts().join(' ').simplified();
    EXPECT_EQ(scene.faults(), QStringList());
    EXPECT_TRUE(drawn.contains("No pictures yet. Tap Add to share a picture with the group.")) << drawn.toStdString();
}

TEST_F(GroupAlbumPicturesTest, AFirstCommentMovesThePictureIntoRecentCommentsAndItsBubbleCounts) {
    listPictures({pictureJson(1, bob, "100"), pictureJson(2, bob, "200")});
    QJsonObject updated = pictureJson(2, bob, "200");
    updated["isPictureUpdated"] = true;
    updated["favorite"] = true;
    changePictures({updated});
    listComments(1, {"300:first"});
    openAlbum();
    EXPECT_EQ(shown(list()->dataModel()), "All: 2, 1");
    auto* row = list()->rowAt({0, 0});
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(child<wm::rillwork::ImageView>(row, "splat")->isVisible());
    EXPECT_TRUE(child<wm::rillwork::ImageView>(row, "favorite")->isVisible());
    EXPECT_FALSE(child<wm::rillwork::Container>(row, "containerBubble")->isVisible());

    changePictures({pictureJson(1, bob, "100", "300")});
    EXPECT_EQ(shown(list()->dataModel()), "Recent: 1 | All: 2, 1");
    EXPECT_EQ(list()->verify(), "");
    auto* recent = list()->rowAt({0, 0});
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(child<wm::rillwork::Container>(recent, "containerBubble")->isVisible());
    EXPECT_EQ(child<wm::rillwork::Label>(recent, "labelNbComments")->text(), "1 Comment");
    EXPECT_EQ(child<wm::rillwork::Header>(list()->rowAt({0}), "")->title(), "Recent Comments");
    EXPECT_EQ(child<wm::rillwork::Header>(list()->rowAt({1}), "")->title(), "All Pictures");
    addComment(1, "310:second");
    EXPECT_EQ(child<wm::rillwork::Label>(list()->rowAt({0, 0}), "labelNbComments")->text(), "2 Comments");
}

// An unseen and a liked picture show their marks over the thumbnail's corners, each drawn from its
// picture: the unseen mark at the top, the liked one at the foot.
TEST_F(GroupAlbumPicturesTest, TheUnseenAndLikedMarksAreDrawnInTheThumbnailsCorners) {
    QTemporaryDir dir;
    QImage thumbnail(240, 240, QImage::Format_RGB32);
    thumbnail.fill(QColor(40, 90, 160));
    ASSERT_TRUE(thumbnail.save(dir.filePath("1.png")));
    QJsonObject marked = pictureJson(1, bob, "100");
    marked["picturePathThumbnail"] = dir.filePath("1.png");
    marked["isPictureUpdated"] = true;
    marked["favorite"] = true;
    listPictures({marked});
    openAlbum();
    pav::test::DrawnScene scene(m_pane.get());
    scene.texts();
    auto* row = list()->rowAt({0, 0});
    ASSERT_NE(row, nullptr);
    const wm::rillwork::SceneRenderer& drawn = scene.renderer();
    const QRect picture = drawn.rectOf(child(row, "image"));
    // Its square cell: a third of the screen.
    EXPECT_EQ(picture.width(), picture.height());
    EXPECT_GE(picture.width(), 230);
    struct Mark {
        const char* name;
        const char* file;
        bool top;
    };
    for (const Mark& mark : {Mark{"splat", "splat54x54.png", true}, Mark{"favorite", "liked54x54.png", false}}) {
        SCOPED_TRACE(mark.name);
        const QObject* view = child(row, mark.name);
        const QRect rect = drawn.rectOf(view);
        EXPECT_EQ(rect.size(), QSize(54, 54));
        EXPECT_TRUE(picture.contains(rect)) << rect.x() << "," << rect.y();
        EXPECT_GT(rect.left(), picture.center().x());
        EXPECT_EQ(rect.top() < picture.center().y(), mark.top);
        const bool fromItsFile = std::any_of(drawn.items().begin(), drawn.items().end(), [&](const auto& item) {
            return item.node == view && item.kind == wm::rillwork::detail::DrawnItem::Image && !item.placeholder &&
                   item.file.endsWith(QLatin1String(mark.file));
        });
        EXPECT_TRUE(fromItsFile);
    }
    EXPECT_EQ(scene.faults(), QStringList());
}

TEST_F(GroupAlbumPicturesTest, ATapOpensTheViewerOnTheWholeAlbumAndLeavingClearsThePicturesMark) {
    listPictures({pictureJson(1, bob, "100", "150"), pictureJson(2, bob, "200")});
    openAlbum();
    sent();
    list()->trigger({0});
    list()->trigger({0, 0});
    settle();
    ASSERT_EQ(m_opened.size(), 1) << "a header opens nothing";
    EXPECT_EQ(m_opened[0].pictureUri(), pictureUri(1));
    EXPECT_EQ(m_opened[0].groupUri(), picturesGroupUri);
    EXPECT_FALSE(m_opened[0].toastOnRemoval());
    EXPECT_TRUE(m_opened[0].canScrollItems());
    ASSERT_EQ(m_opened[0].pictures().size(), 2);
    EXPECT_EQ(m_opened[0].pictures().at(0).uri(), pictureUri(2)) << "newest first";
    QList<Request> requests = sent();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].first, "groupClearSplatPicture");
    EXPECT_EQ(requests[1].first, "groupClearSplatPictureComments");
    EXPECT_EQ(requests[1].second.value("pictureUri").toString(), pictureUri(1));

    m_navigation->performPop(m_albumPane);
    settle();
    EXPECT_TRUE(m_albumPane.isNull());
    requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupClearSplatGroup");
    EXPECT_EQ(requests[0].second,
              QJsonObject({{"groupUri", picturesGroupUri}, {"splat", "Pictures"}, {"cookie", "pavOwn"}}));
}

TEST_F(GroupAlbumPicturesTest, WithoutABannerTheAlbumCannotBeBuilt) {
    auto callbacks = QSharedPointer<GroupAlbumPicturesPaneCallbacks>::create();
    callbacks->openPictureComments = [](SpNavigationContext, PictureCommentPageParams) {};
    EXPECT_THROW(GroupAlbumPicturesPane(PageContext{m_navigation, m_activity, m_services}, picturesGroupUri, callbacks),
                 std::bad_function_call);
}

struct InvocationRow {
    const char* name;
    const char* action;
    QString uri;
    bool opens;
};

TEST_F(GroupAlbumPicturesTest, ThePictureHandlerOpensOnlyAGroupPictureLink) {
    const QString link = "pav-pic://tuq/x?pictureUri=tuqpim%3A%2F%2FgroupPicture%2F1_7";
    const InvocationRow rows[] = {
        {"direct picture", "wm.action.TUQPICTURE", pictureUri(7), true},
        {"direct, not a picture", "wm.action.TUQPICTURE", "tuqpim://group/1", false},
        {"inbox item", "wm.action.VIEW", "uib:vnd.wm.pav.picture:a:b:" + link, true},
        {"pim item, scheme in capitals", "wm.action.VIEW",
         "PIM:vnd.wm.pav:a:b:PAV-PIC://tuq/x?pictureUri=" + QUrl::toPercentEncoding(pictureUri(7)), true},
        {"every escape decoded", "wm.action.VIEW",
         "uib:vnd.wm.pav:a:b:pav-pic://tuq/x?pictureUri=%74uqpim%3a%2f%2fgroupPicture%2f1_7", true},
        {"other mime type", "wm.action.VIEW", "uib:text/plain:a:b:" + link, false},
        {"other scheme", "wm.action.VIEW", "file:vnd.wm.pav:a:b:" + link, false},
        {"link not pav-pic", "wm.action.VIEW", "uib:vnd.wm.pav:a:b:http://tuq/x?pictureUri=x", false},
        {"host pav", "wm.action.VIEW", "uib:vnd.wm.pav:a:b:pav-pic://pav/x?pictureUri=tuqpim://groupPicture/1_7",
         false},
        {"host other", "wm.action.VIEW", "uib:vnd.wm.pav:a:b:pav-pic://other/x?pictureUri=x", false},
        {"no pictureUri", "wm.action.VIEW", "uib:vnd.wm.pav:a:b:pav-pic://tuq/x?other=1", false},
        {"two pictureUri", "wm.action.VIEW",
         "uib:vnd.wm.pav:a:b:" + link + "&pictureUri=tuqpim%3A%2F%2FgroupPicture%2F1_8", false},
        {"not a picture in the link", "wm.action.VIEW", "uib:vnd.wm.pav:a:b:pav-pic://tuq/x?pictureUri=..%2F..%2Fetc",
         false},
        {"other action", "wm.action.OPEN", pictureUri(7), false},
    };
    listPictures({pictureJson(7, bob, "100")});
    for (const InvocationRow& row : rows) {
        SCOPED_TRACE(row.name);
        wm::system::InvokeRequest request;
        request.setAction(row.action);
        request.setUri(QUrl(row.uri));
        NavigationCallbacks openers;
        bindPageOpeners(openers);
        PictureHandler handler(PageContext{m_navigation, m_activity, m_services}, openers, request);
        EXPECT_EQ(handler.handle(), row.opens);
        settle();
        auto* viewer = m_pane->top() ? m_pane->top()->findChild<PictureCommentPage*>() : nullptr;
        EXPECT_EQ(viewer != nullptr, row.opens);
        if (!viewer) continue;
        EXPECT_EQ(viewer->currentPictureUri(), pictureUri(7));
        EXPECT_EQ(viewer->groupUri(), picturesGroupUri);
        EXPECT_FALSE(viewer->scrollControl()->isMoveable()) << "one picture, no swiping";
        m_navigation->performPop(viewer);
        settle();
    }
}

// The accounts root in a temporary folder, the media card's state as it was.
TEST_F(GroupAlbumPicturesTest, APictureMarkedUnseenAfterItsRowIsShownGetsTheMark) {
    listPictures({});
    openAlbum();
    listAdd("groupPicture", picturesGroupUri, {pictureJson(1, bob, "100")});
    settle();
    auto* row = list()->rowAt({0, 0});
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(child<wm::rillwork::ImageView>(row, "splat")->isVisible());
    QJsonObject updated = pictureJson(1, bob, "100");
    updated["isPictureUpdated"] = true;
    changePictures({updated});
    row = list()->rowAt({0, 0});
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(child<wm::rillwork::ImageView>(row, "splat")->isVisible());
}

class PictureFilesTest : public ::testing::Test {
protected:
    PictureFilesTest() { ImageRotator::setAccountsRoot(m_root.path() + "/"); }
    ~PictureFilesTest() override {
        ImageRotator::setAccountsRoot(QString());
        wm::device::SdCardInfo::setState(wm::device::SdCardState::NotMounted);
    }
    pav::GroupPicture picture(const QString& caption, const QString& full, const QString& thumbnail = QString()) {
        pav::GroupPicture p;
        p.editFields().caption = caption;
        p.editFields().picturePathFullsize = full;
        p.editFields().picturePathThumbnail = thumbnail;
        p.editFields().timestamp = "0";
        return p;
    }
    QString file(const QString& name) {
        const QString path = m_root.path() + "/" + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(name.toUtf8());
        return path;
    }

    QTemporaryDir m_root;
};

TEST_F(PictureFilesTest, NamesAndFolders) {
    const struct {
        QString caption;
        const char* name;
    } captions[] = {
        {"a/b:c", "a_b_c"}, {"abcdefghijklmnopqrst", "abcdefghijklmnop"}, {R"(x\y|z<>*?")", "x_y_z_____"}, {"", ""}};
    for (const auto& row : captions) EXPECT_EQ(PictureFiles::nameFromCaption(row.caption), row.name);
    const struct {
        QString group;
        const char* folder;
    } groups[] = {{"Team: A/B", "Team_ A_B"}, {"..", "__"}, {".", "_"}, {"../x", ".._x"}, {"a.b", "a.b"}};
    for (const auto& row : groups) EXPECT_EQ(PictureFiles::groupFolderName(row.group), row.folder);
    EXPECT_EQ(PictureFiles::extension("/x/pic.jpg"), ".jpg");
    EXPECT_EQ(PictureFiles::extension("/x.d/pic"), "pic");

    bool card = true;
    EXPECT_EQ(PictureFiles::saveFolder("Team", &card), m_root.path() + "/shared/photos/WintermossPav/Team");
    EXPECT_FALSE(card);
    wm::device::SdCardInfo::setState(wm::device::SdCardState::Mounted);
    EXPECT_EQ(PictureFiles::saveFolder("Team", &card), m_root.path() + "/removable/sdcard/photos/WintermossPav/Team");
    EXPECT_TRUE(card);
}

TEST_F(PictureFilesTest, SaveCopiesTheFullSizeFileElseTheThumbnailUnderAFreeName) {
    const QString full = file("full.jpg");
    const QString thumb = file("thumb.png");
    const QString folder = m_root.path() + "/shared/photos/WintermossPav/Team_ A_B/";
    EXPECT_EQ(PictureFiles::save(picture("Sea", full, thumb), "Team: A/B"), folder + "Sea.jpg");
    EXPECT_EQ(PictureFiles::save(picture("Sea", full, thumb), "Team: A/B"), folder + "Sea_2.jpg")
        << "an existing file is kept";
    EXPECT_EQ(PictureFiles::save(picture("Sea", "/gone.jpg", thumb), "Team: A/B"), folder + "Sea.png");
    QFile saved(folder + "Sea.png");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "thumb.png");
    const QString fromTime = QDateTime::fromSecsSinceEpoch(0).toString("yyyyMMdd_HHmmss");
    EXPECT_EQ(PictureFiles::save(picture("", full), "Team: A/B"), folder + fromTime + ".jpg") << "a name from the time";
    EXPECT_EQ(PictureFiles::save(picture("Sea", "/gone.jpg", "/gone.png"), "Team"), "") << "nothing to copy";
    EXPECT_EQ(PictureFiles::save(picture("Sea", full), ".."),
              m_root.path() + "/shared/photos/WintermossPav/__/Sea.jpg");
}

// Without a root of its own a phone saves below its sysroot (the one of the moment), as its other
// fixed paths: in its sandbox, not in the machine's own photos.
TEST_F(PictureFilesTest, UnsetTheFoldersLieBelowTheSysrootOfTheMoment) {
    const QByteArray previous = qgetenv(zel::sysroot::environmentName);
    const QString phone = m_root.path() + "/phone";
    ImageRotator::setAccountsRoot(QString());
    qputenv(zel::sysroot::environmentName, QFile::encodeName(phone));
    EXPECT_EQ(ImageRotator::accountsRoot(), phone + "/accounts/1000/");
    EXPECT_EQ(PictureFiles::save(picture("Sea", file("full.jpg")), "Team"),
              phone + "/accounts/1000/shared/photos/WintermossPav/Team/Sea.jpg");
    wm::device::SdCardInfo::setState(wm::device::SdCardState::Mounted);
    EXPECT_EQ(PictureFiles::saveFolder("Team"), phone + "/accounts/1000/removable/sdcard/photos/WintermossPav/Team");
    qunsetenv(zel::sysroot::environmentName);
    EXPECT_EQ(ImageRotator::accountsRoot(), "/accounts/1000/");
    qputenv(zel::sysroot::environmentName, previous);
    if (previous.isNull()) qunsetenv(zel::sysroot::environmentName);
}

}  // namespace
}  // namespace pavui
