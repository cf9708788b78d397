// The group picture viewer over the whole services bundle, the groups service played by a scripted
// PPS daemon: actions by owner and role once the user's own contact is known, swiping and the
// shortcuts while pictures come and go, delete with undo, the comments and the comment field, the
// share link, the full-size view, the caption sheet and the poster line.
#include "groups/GroupPicturesSupport.h"
#include "live/DrawnTexts.h"
#include "pavui/HorizontalScrollControl.h"
#include "pavui/ImageRotator.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/GroupPictureShareInfoSheet.h"
#include "pavui/groups/PictureCommentPage.h"
#include "pavui/groups/PictureCommentScrollItem.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <iterator>

namespace pavui {
namespace {

using namespace pavtest;
using wm::rillwork::AbstractActionItem;

template <class T = QObject>
T* child(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

class GroupPictureViewerTest : public GroupPicturesFixture {
protected:
    PictureCommentPage* open(int picture, bool canScroll = true) {
        PictureCommentPageParams params;
        params.setPictures(PictureCommentPageParams::Pictures(m_album.data()))
            .setPictureUri(pictureUri(picture))
            .setGroupUri(picturesGroupUri);
        params.setCanScrollItems(canScroll);
        m_page = new PictureCommentPage(PageContext{m_navigation, m_activity, m_services}, params);
        m_navigation->push(m_page, true);
        settle();
        return m_page;
    }
    AbstractActionItem* action(const char* name) const { return child<AbstractActionItem>(m_page->page(), name); }
    PictureCommentScrollItem* current() const {
        return qobject_cast<PictureCommentScrollItem*>(m_page->scrollControl()->currentItem());
    }
    QString itemText(const char* label) const {
        auto* item = current();
        auto* text = item ? child<wm::rillwork::Label>(item->itemRoot(), label) : nullptr;
        return text ? text->text() : QString("<none>");
    }
    int aliveItems() const {
        settle();
        return m_page->scrollControl()->findChildren<PictureCommentScrollItem*>().size();
    }
    void shortcut(const char* name) {
        child<wm::rillwork::AbstractShortcut>(m_page->page(), name)->trigger();
        settle();
        settle();
    }
    QStringList sentOf(const char* kind) {
        QStringList out;
        for (const Request& request : sent())
            if (request.first == kind) out << request.second.value("pictureUri").toString();
        return out;
    }

    QPointer<PictureCommentPage> m_page;
};

struct RoleRow {
    const char* name;
    QString owner;
    bool admin;
    bool caption;
    bool remove;
};

TEST_F(GroupPictureViewerTest, CaptionAndDeleteFollowOwnerAndRoleOnceTheOwnContactIsKnown) {
    const RoleRow rows[] = {
        {"own picture", me, false, true, true},
        {"another's picture, administrator", bob, true, false, true},
        {"another's picture, member", bob, false, false, false},
    };
    for (const RoleRow& row : rows) {
        SCOPED_TRACE(row.name);
        group(row.admin);
        listPictures({pictureJson(1, row.owner, "100", "", "Sea")});
        open(1);
        if (!m_services->groupManager()->groupGlobalsManager()->selfUri().isEmpty()) {
            EXPECT_EQ(action("AddCaption") != nullptr, row.caption);
        } else {
            EXPECT_EQ(action("AddCaption"), nullptr) << "not before the own contact";
            EXPECT_EQ(action("deletePictureAction"), nullptr);
            EXPECT_EQ(action("sharePicture"), nullptr);
            selfUri();
        }
        EXPECT_EQ(action("AddCaption") != nullptr, row.caption);
        EXPECT_EQ(action("deletePictureAction") != nullptr, row.remove);
        ASSERT_NE(action("sharePicture"), nullptr);
        EXPECT_EQ(action("TagAsFavorite")->title(), "Like Picture");
        if (row.caption) {
            EXPECT_EQ(action("AddCaption")->title(), "Edit Caption");
            changePictures({pictureJson(1, row.owner, "100")});
            EXPECT_EQ(action("AddCaption")->title(), "Add Caption");
        }
        m_navigation->performPop(m_page);
        settle();
    }
}

TEST_F(GroupPictureViewerTest, SwipesAndShortcutsFollowTheListWhilePicturesComeAndGo) {
    selfUri();
    listPictures({pictureJson(1, bob, "100"), pictureJson(2, bob, "200"), pictureJson(3, bob, "300")});
    open(2);
    EXPECT_EQ(m_page->scrollControl()->index(), 1);
    EXPECT_EQ(itemText("imageNumber"), "Picture 2 of 3");
    EXPECT_EQ(aliveItems(), 3);
    EXPECT_FALSE(m_pane->isPeekEnabled()) << "swiping, not peeking";
    sent();

    shortcut("nextShortcut");
    EXPECT_EQ(m_page->currentPictureUri(), pictureUri(3));
    EXPECT_EQ(itemText("imageNumber"), "Picture 3 of 3");
    EXPECT_LE(aliveItems(), 3);
    EXPECT_EQ(sentOf("groupClearSplatPicture"), QStringList{pictureUri(3)});

    // A picture before it: the item renumbers and the viewer stays on it.
    listAll("groupPicture", picturesGroupUri,
            {pictureJson(4, bob, "400"), pictureJson(1, bob, "100"), pictureJson(2, bob, "200"),
             pictureJson(3, bob, "300")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_album->size() == 4; }, 5000));
    settle();
    EXPECT_EQ(m_page->scrollControl()->index(), 3);
    EXPECT_EQ(itemText("imageNumber"), "Picture 4 of 4");
    EXPECT_LE(aliveItems(), 3);

    // The shown picture goes: its neighbour with the toast.
    removePicture(3);
    EXPECT_EQ(m_page->currentPictureUri(), pictureUri(2));
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->body(), "The picture was deleted");
    EXPECT_EQ(itemText("imageNumber"), "Picture 3 of 3");

    shortcut("previousShortcut");
    EXPECT_EQ(m_page->currentPictureUri(), pictureUri(1));
    for (int n : {4, 2}) removePicture(n);
    ASSERT_FALSE(m_page.isNull());
    EXPECT_EQ(m_page->currentPictureUri(), pictureUri(1));

    // The only picture goes: the viewer closes.
    removePicture(1);
    settle();
    EXPECT_TRUE(m_page.isNull());
    EXPECT_EQ(toast()->body(), "The picture was deleted");
}

TEST_F(GroupPictureViewerTest, OnePictureWithoutSwipingKeepsThePeek) {
    selfUri();
    listPictures({pictureJson(1, bob, "100"), pictureJson(2, bob, "200")});
    open(1, false);
    EXPECT_TRUE(m_pane->isPeekEnabled());
    EXPECT_FALSE(m_page->page()->property("canScrollItems").toBool());
    EXPECT_FALSE(m_page->scrollControl()->isMoveable());
}

TEST_F(GroupPictureViewerTest, DeleteWaitsOnItsToastAndBlocksEveryViewersActions) {
    selfUri();
    group(false);
    listPictures({pictureJson(1, me, "100"), pictureJson(2, me, "200")});
    open(1);
    sent();
    action("deletePictureAction")->trigger();
    settle();
    EXPECT_TRUE(m_page.isNull()) << "the viewer closes at once";
    EXPECT_EQ(m_album->size(), 1);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->body(), "Picture deleted");
    EXPECT_EQ(toast()->button()->label(), "Undo");

    open(2);
    for (const char* name : {"AddCaption", "deletePictureAction", "sharePicture", "TagAsFavorite", "SavePicture"}) {
        ASSERT_NE(action(name), nullptr) << name;
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    }
    m_navigation->performPop(m_page);
    settle();

    endToast(wm::system::SystemUiResult::ButtonSelection);
    EXPECT_EQ(m_album->size(), 2) << "undo shows it again";
    EXPECT_TRUE(m_pictures->pendingDeleteUri().isEmpty());
    EXPECT_TRUE(sentOf("groupPictureDelete").isEmpty());

    open(1);
    EXPECT_TRUE(action("deletePictureAction")->isEnabled());
    sent();
    action("deletePictureAction")->trigger();
    settle();
    endToast(wm::system::SystemUiResult::Other);
    const QList<Request> requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupPictureDelete");
    EXPECT_EQ(requests[0].second, QJsonObject({{"localOnly", false}, {"pictureUri", pictureUri(1)}}));
    EXPECT_TRUE(m_pictures->pendingDeleteUri().isEmpty()) << "sent: nothing waits any more";
}

TEST_F(GroupPictureViewerTest, CommentsOldestFirstUnderThePictureFollowOnlyAtTheEndAndBlanksAreNotSent) {
    selfUri();
    listPictures({pictureJson(1, bob, "100")});
    listComments(1, {"10:second", "9:first"});
    open(1);
    wm::rillwork::ListView* list = current()->commentListView();
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (int i = 0; i < list->dataModel()->childCount({}); ++i)
        shown << list->dataModel()->data({i}).value<pav::PictureComment>().message();
    EXPECT_EQ(shown, QStringList({"first", "second"})) << "9 before 10";
    EXPECT_EQ(current()->itemRoot()->property("nbComments").toInt(), 2);
    EXPECT_FALSE(list->lastScrollTarget().isValid()) << "it opens on the picture heading the comments";

    // Scrolled up by the user: a new comment leaves the list where it is.
    current()->scrollState()->setState(true, false, true, {});
    list->scrollToPosition(wm::rillwork::ScrollPosition::Beginning);
    current()->scrollState()->setState(true, false, false, {});
    addComment(1, "11:third");
    EXPECT_EQ(list->dataModel()->childCount({}), 3);
    EXPECT_EQ(list->lastScrollTarget().toInt(), int(wm::rillwork::ScrollPosition::Beginning));
    // Back at its end it follows.
    current()->scrollState()->setState(false, true, false, {});
    addComment(1, "12:fourth");
    EXPECT_EQ(list->lastScrollTarget().toInt(), int(wm::rillwork::ScrollPosition::End));

    auto* input = child<SmartTextArea>(m_page->page(), "input");
    EXPECT_EQ(input->hintText(), "Enter a comment");
    sent();
    input->textArea()->type("   ");
    settle();
    EXPECT_FALSE(action("sendComment")->isEnabled());
    input->textArea()->submit();
    settle();
    EXPECT_TRUE(sentOf("groupPictureCommentAdd").isEmpty()) << "blanks are not sent";
    input->textArea()->type("  nice one ");
    settle();
    ASSERT_TRUE(action("sendComment")->isEnabled());
    action("sendComment")->trigger();
    settle();
    const QList<Request> requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].second, QJsonObject({{"message", "nice one"}, {"pictureUri", pictureUri(1)}}));
    EXPECT_EQ(input->text(), "");
}

// Each comment row shows its text: rows bound without the page's contexts stayed empty.
TEST_F(GroupPictureViewerTest, CommentRowsShowTheirText) {
    selfUri();
    listPictures({pictureJson(1, bob, "100")});
    listComments(1, {"10:second", "9:first"});
    open(1);
    settle();
    wm::rillwork::ListView* list = current()->commentListView();
    ASSERT_NE(list, nullptr);
    QStringList texts;
    for (int i = 0; i < 2; ++i) {
        wm::rillwork::VisualNode* row = list->rowAt({i});
        ASSERT_NE(row, nullptr) << i;
        texts << child<wm::rillwork::Label>(row, "message")->text();
    }
    EXPECT_EQ(texts, QStringList({"first", "second"}));
}

// The picture's number and caption lie over its foot as the viewer opens; when their time is up
// they fade out, and a tap on the picture fades them in again.
TEST_F(GroupPictureViewerTest, TheNumberAndCaptionFadeOverThePicture) {
    selfUri();
    QTemporaryDir dir;
    QImage full(960, 640, QImage::Format_RGB32);
    full.fill(QColor(40, 90, 160));
    ASSERT_TRUE(full.save(dir.filePath("1.jpg")));
    QJsonObject picture = pictureJson(1, bob, "100", QString(), "Sea at dawn");
    picture["picturePathFullsize"] = dir.filePath("1.jpg");
    listPictures({picture});
    open(1);
    PictureCommentScrollItem* item = current();
    ASSERT_NE(item, nullptr);
    pav::test::DrawnScene scene(m_pane.get());
    const auto shown = [&] {
        const QStringList texts = scene.texts();
        return QStringList{texts.contains("Picture 1 of 1") ? "number" : "",
                           texts.contains("Sea at dawn") ? "caption" : ""}
            .join(' ')
            .trimmed();
    };
    EXPECT_EQ(shown(), "number caption");
    const QRect shownPicture = scene.renderer().rectOf(child(item->itemRoot(), "picture"));
    const QRect overlay = scene.renderer().rectOf(child(item->itemRoot(), "imageCaptionContainer"));
    EXPECT_EQ(shownPicture.height(), 480) << "the picture across the screen";
    EXPECT_TRUE(shownPicture.contains(overlay))
        << overlay.y() << " in " << shownPicture.y() << "+" << shownPicture.height();
    EXPECT_EQ(overlay.bottom(), shownPicture.bottom());
    EXPECT_EQ(scene.faults(), QStringList());

    // Its time up, as its timer ends it.
    auto* timer = item->findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isActive());
    timer->stop();
    item->timerExpired();
    settle();
    EXPECT_EQ(shown(), "");
    item->showImageCaption();
    settle();
    EXPECT_EQ(shown(), "number caption");
    EXPECT_EQ(scene.faults(), QStringList());
}

TEST_F(GroupPictureViewerTest, LikeAndUnlikeThePictureShown) {
    selfUri();
    listPictures({pictureJson(1, bob, "100")});
    open(1);
    sent();
    action("TagAsFavorite")->trigger();
    QJsonObject liked = pictureJson(1, bob, "100");
    liked["favorite"] = true;
    changePictures({liked});
    EXPECT_EQ(action("TagAsFavorite")->title(), "Unlike Picture");
    EXPECT_TRUE(current()->itemRoot()->property("isFavourite").toBool());
    action("TagAsFavorite")->trigger();
    const QList<Request> requests = sent();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].second, QJsonObject({{"pictureUri", pictureUri(1)}, {"message", "Likes this picture."}}));
    EXPECT_EQ(requests[1].first, "groupPictureFavoriteTagRemove");
}

TEST_F(GroupPictureViewerTest, TheShareLinkBelongsToThePictureShownAndGoesWithThePage) {
    QTemporaryDir files;
    const QByteArray keptTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(files.path()));
    for (const char* name : {"/a.jpg", "/b.png"}) {
        QFile file(files.path() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("picture");
    }
    QJsonObject first = pictureJson(1, bob, "100", "", "a/b:c");
    first["picturePathFullsize"] = files.path() + "/a.jpg";
    QJsonObject second = pictureJson(2, bob, "200", "", "Harbour");
    second["picturePathFullsize"] = files.path() + "/b.png";
    selfUri();
    listPictures({first, second});
    open(1);
    const QString firstLink = m_page->shareLinkPath();
    EXPECT_TRUE(firstLink.endsWith("/WintermossPav/a_b_c.jpg")) << firstLink.toStdString();
    EXPECT_EQ(QFileInfo(firstLink).symLinkTarget(), files.path() + "/a.jpg");
    auto* share = child<wm::rillwork::InvokeActionItem>(m_page->page(), "sharePicture");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->title(), "Share Picture");
    EXPECT_EQ(share->query()->mimeType(), "image/jpg");
    EXPECT_EQ(share->query()->uri().toString(), "file://" + firstLink);
    EXPECT_EQ(share->query()->invokeActionId(), "wm.action.SHARE");

    // Typing re-runs the refresh; the link stays.
    child<SmartTextArea>(m_page->page(), "input")->textArea()->type("x");
    settle();
    EXPECT_EQ(m_page->shareLinkPath(), firstLink);

    shortcut("nextShortcut");
    const QString secondLink = m_page->shareLinkPath();
    EXPECT_TRUE(secondLink.endsWith("/Harbour.png"));
    EXPECT_FALSE(QFileInfo::exists(firstLink)) << "the earlier link is gone";
    share = child<wm::rillwork::InvokeActionItem>(m_page->page(), "sharePicture");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->query()->mimeType(), "image/png");
    EXPECT_EQ(share->query()->uri().toString(), "file://" + secondLink);

    m_navigation->performPop(m_page);
    settle();
    EXPECT_TRUE(m_page.isNull());
    EXPECT_FALSE(QFileInfo(secondLink).isSymLink()) << "the page takes its link with it";
    qputenv("TMPDIR", keptTmp);
    if (keptTmp.isEmpty()) qunsetenv("TMPDIR");
}

TEST_F(GroupPictureViewerTest, SaveTellsWhereThePictureWentOrThatItFailed) {
    QTemporaryDir root;
    ImageRotator::setAccountsRoot(root.path() + "/");
    QFile full(root.path() + "/full.jpg");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    full.write("picture");
    full.close();
    QJsonObject saved = pictureJson(1, bob, "100", "", "Sea");
    saved["picturePathFullsize"] = full.fileName();
    selfUri();
    group(false, "Team: A/B");
    listPictures({saved, pictureJson(2, bob, "200", "", "Gone")});
    open(1);
    action("SavePicture")->trigger();
    settle();
    EXPECT_EQ(toast()->body(), "Picture saved to device");
    EXPECT_TRUE(QFile::exists(root.path() + "/shared/photos/WintermossPav/Team_ A_B/Sea.jpg"));
    wm::device::SdCardInfo::setState(wm::device::SdCardState::Mounted);
    action("SavePicture")->trigger();
    settle();
    EXPECT_EQ(toast()->body(), "Picture saved to media card");
    EXPECT_TRUE(QFile::exists(root.path() + "/removable/sdcard/photos/WintermossPav/Team_ A_B/Sea.jpg"));
    wm::device::SdCardInfo::setState(wm::device::SdCardState::NotMounted);
    shortcut("nextShortcut");
    action("SavePicture")->trigger();
    settle();
    EXPECT_EQ(toast()->body(), "Unable to save picture.") << "its files are not on the phone";
    ImageRotator::setAccountsRoot(QString());
}

TEST_F(GroupPictureViewerTest, ThePosterLineCountsDaysFromTheServicesMilliseconds) {
    const QDateTime now = QDateTime::currentDateTime();
    selfUri();
    // Calendar days: yesterday is yesterday at any hour, a picture from the future counts its days.
    struct Case {
        int days;
        const char* line;
    };
    const Case cases[] = {
        {0, "Added today at "}, {-2, "Added 2 days ago by "}, {-1, "Added yesterday at "}, {2, "Added 2 days ago by "}};
    QJsonArray pictures;
    for (int i = 0; i < int(std::size(cases)); ++i)
        pictures.append(pictureJson(i + 1, bob, QString::number(now.addDays(cases[i].days).toMSecsSinceEpoch())));
    listPictures(pictures);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        open(i + 1, false);
        EXPECT_TRUE(itemText("postedBy").startsWith(cases[i].line)) << itemText("postedBy").toStdString();
    }
}

// The "O" and "I" shortcuts open the picture in the previewer: its full-size file, or the thumbnail
// while that is missing.
TEST_F(GroupPictureViewerTest, TheViewShortcutsOpenThePictureInThePreviewer) {
    QTemporaryDir files;
    const QString full = files.filePath("full.jpg");
    QFile file(full);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QJsonObject withFile = pictureJson(2, bob, "200");
    withFile.insert("picturePathFullsize", full);
    selfUri();
    listPictures({pictureJson(1, bob, "100"), withFile});
    wm::system::InvokeManager::reset();
    open(1);
    shortcut("oViewShortcut");
    shortcut("nextShortcut");
    shortcut("iViewShortcut");
    const QList<wm::system::InvokeRequest> invoked = wm::system::InvokeManager::invocations();
    ASSERT_EQ(invoked.size(), 2);
    EXPECT_EQ(invoked[0].uri(), QUrl("file:///thumbs/1.jpg"));
    EXPECT_EQ(invoked[1].uri(), QUrl("file://" + full));
    for (const wm::system::InvokeRequest& request : invoked) {
        EXPECT_EQ(request.action(), "wm.action.VIEW");
        EXPECT_EQ(request.target(), "sys.pictures.card.previewer");
        EXPECT_EQ(request.fileTransferMode(), 4);
    }
    wm::system::InvokeManager::reset();
}

// The caption action of an own picture opens the caption sheet over the viewer, filled with the
// caption; closing it lets the sheet go, and a second opening makes a new one.
TEST_F(GroupPictureViewerTest, TheCaptionSheetOpensFromTheViewer) {
    selfUri();
    // The sheet waits for the largest picture the service takes.
    deliver(
        R"({"listAdd":{"type":"global","elements":[{"name":"maxPictureShareSize","value":{"sizeInKiloBytes":2000}}]}})");
    listPictures({pictureJson(1, me, "100", "", "Sea")});
    open(1);
    ASSERT_NE(action("AddCaption"), nullptr);
    action("AddCaption")->trigger();
    settle();
    QPointer<GroupPictureShareInfoSheet> sheet = m_page->findChild<GroupPictureShareInfoSheet*>();
    ASSERT_FALSE(sheet.isNull());
    ASSERT_NE(sheet->sheet(), nullptr);
    EXPECT_TRUE(sheet->sheet()->isOpened());
    EXPECT_EQ(sheet->captionField()->text(), "Sea");
    sheet->sheet()->close();
    settle();
    EXPECT_TRUE(sheet.isNull()) << "released once closed";
    action("AddCaption")->trigger();
    settle();
    EXPECT_EQ(m_page->findChildren<GroupPictureShareInfoSheet*>().size(), 1);
    EXPECT_TRUE(m_page->findChild<GroupPictureShareInfoSheet*>()->sheet()->isOpened());
}

// The square screen, where the comments can hide behind the picture; the layout manager reads the
// display once, so it is set before the services.
class SquarePictureViewerTest : public GroupPictureViewerTest {
protected:
    void SetUp() override {
        wm::device::DisplayInfo::setPixelSize(QSize(720, 720));
        GroupPictureViewerTest::SetUp();
    }
    void TearDown() override {
        GroupPictureViewerTest::TearDown();
        wm::device::DisplayInfo::setPixelSize(QSize(720, 1280));
    }
    static bool shows(HorizontalScrollControlItem* item) {
        auto* picture = qobject_cast<PictureCommentScrollItem*>(item);
        return picture && picture->itemRoot()->property("showComments").toBool();
    }
    bool inputFocused() const { return child<SmartTextArea>(m_page->page(), "input")->isFocused(); }
    float padding() const {
        return child<wm::rillwork::Container>(current()->itemRoot(), "ciaPaddingContainer")->preferredHeight();
    }
};

// The page puts itself in line with the shown picture, which alone has its comments out, and pads
// them by the input area's height; the picture left behind by a swipe hides its comments.
TEST_F(SquarePictureViewerTest, OnlyTheShownPictureHasItsCommentsOut) {
    selfUri();
    listPictures({pictureJson(1, bob, "100"), pictureJson(2, bob, "200"), pictureJson(3, bob, "300")});
    open(2);
    HorizontalScrollControl* strip = m_page->scrollControl();
    m_page->page()->setProperty("ciaHeight", 40);
    for (bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        current()->itemRoot()->setProperty("showComments", shown);
        for (HorizontalScrollControlItem* other : {strip->previousItem(), strip->nextItem()})
            qobject_cast<PictureCommentScrollItem*>(other)->itemRoot()->setProperty("showComments", true);
        m_page->setupControls();
        EXPECT_EQ(m_page->page()->property("showConversationInputArea").toBool(), shown);
        EXPECT_EQ(shows(strip->currentItem()), shown);
        EXPECT_FALSE(shows(strip->previousItem()));
        EXPECT_FALSE(shows(strip->nextItem()));
        EXPECT_EQ(padding(), 40.0f);
    }
    EXPECT_TRUE(inputFocused()) << "comments out: the field takes the keys";

    shortcut("nextShortcut");
    EXPECT_EQ(m_page->currentPictureUri(), pictureUri(3));
    EXPECT_FALSE(shows(strip->previousItem())) << "the picture left behind";
}

// The tall screen leaves the comments as the items have them.
TEST_F(GroupPictureViewerTest, TheTallScreenLeavesEveryPictureItsComments) {
    selfUri();
    listPictures({pictureJson(1, bob, "100"), pictureJson(2, bob, "200")});
    open(1);
    current()->itemRoot()->setProperty("showComments", false);
    m_page->setupControls();
    EXPECT_TRUE(m_page->page()->property("showConversationInputArea").toBool());
    auto* next = qobject_cast<PictureCommentScrollItem*>(m_page->scrollControl()->nextItem());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->itemRoot()->property("showComments").toBool());
}

}  // namespace
}  // namespace pavui
