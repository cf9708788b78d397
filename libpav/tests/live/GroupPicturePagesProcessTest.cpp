// A group picture through the album and the viewer on two whole phones (messaging core and groups
// service each, the picture cloud between them): Alice adds a picture from her album through the
// share sheet; Bob's album shows it unseen, he opens it, reads who added it and comments; Alice's
// viewer and album follow; her like reaches both viewers; her delete is undone at once, then lets
// its toast expire and the picture leaves Bob's album.
#include "GroupListsUi.h"
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "KeptTmpdir.h"
#include "QtSteps.h"
#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "libpav/tests/AssetDir.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pav/PictureComment.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/HorizontalScrollControl.h"
#include "pavui/NavigationContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/GroupAlbumPicturesPane.h"
#include "pavui/groups/GroupPictureShareInfoSheet.h"
#include "pavui/groups/PictureCommentPage.h"
#include "pavui/groups/PictureCommentScrollItem.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/SystemToast.h"
#include "testing/Pictures.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;
using test::childNamed;

const QString group = "tuqpim://group/1";

// One phone's picture pages: its services bundle on its own zeld, a navigation pane with a page
// below the album (the album is pushed over it, as over the lobby), and the album's viewer opener.
struct PicturesPhone : test::GroupPagesPhone {
    void start(Phone& phone) {
        GroupPagesPhone::start(phone, group);
        const auto globals = services->groupManager()->groupGlobalsManager();
        watch = iface::ObservableMonitor::createShared([this, globals] { self = globals->selfUri(); }, QString(), true);
        pictures = services->groupManager()->groupPicturesManager()->pictures(group);
        auto* below = new wm::rillwork::Page;
        pane->insert(0, below);
    }
    bool ready() const { return membersReady() && !self.isEmpty() && !pictures->live().isLoading(); }
    std::string state() const {
        if (!services) return "not started";
        return QString("tuq %1 self '%2' members %3 pictures %4 pages %5")
            .arg(services->pavServices()->tuqPipe()->connected()->get())
            .arg(self)
            .arg(members->size())
            .arg(pictures->size())
            .arg(pane ? pane->count() : -1)
            .toStdString();
    }
    void openAlbum() {
        auto callbacks = QSharedPointer<pavui::GroupAlbumPicturesPaneCallbacks>::create();
        callbacks->createGroupBanner = [](pavui::SpNavigationContext, QString) { return new wm::rillwork::Container; };
        callbacks->openPictureComments = [this](pavui::SpNavigationContext context,
                                                pavui::PictureCommentPageParams params) {
            viewer = new pavui::PictureCommentPage(pavui::PageContext{context, activity, services}, params);
            context->push(viewer, true);
        };
        album = new pavui::GroupAlbumPicturesPane(pavui::PageContext{navigation, activity, services}, group, callbacks);
        navigation->push(album, true);
    }
    wm::rillwork::DataModel* albumModel() const {
        auto* list = album ? childNamed<wm::rillwork::ListView>(album->page(), "picturesList") : nullptr;
        return list ? list->dataModel() : nullptr;
    }
    // "Header: n rows | ..." of the album.
    QString albumSections() const {
        QStringList out;
        wm::rillwork::DataModel* model = albumModel();
        for (int h = 0; model && h < model->childCount({}); ++h)
            out << model->itemType({h}) + ": " + QString::number(model->childCount({h}));
        return out.join(" | ");
    }
    pavui::PictureCommentScrollItem* item() const {
        return viewer ? qobject_cast<pavui::PictureCommentScrollItem*>(viewer->scrollControl()->currentItem())
                      : nullptr;
    }
    QStringList comments() const {
        QStringList out;
        auto* list = item() ? item()->commentListView() : nullptr;
        for (int i = 0; list && list->dataModel() && i < list->dataModel()->childCount({}); ++i)
            out << iface::MapUtil::variantTo<PictureComment>(list->dataModel()->data({i})).message();
        return out;
    }
    wm::rillwork::AbstractActionItem* action(const char* name) const {
        return viewer ? childNamed<wm::rillwork::AbstractActionItem>(viewer->page(), name) : nullptr;
    }
    void reset() {
        pictures.reset();
        GroupPagesPhone::reset();
    }

    QString self;
    GroupPicturesManager::PictureView::Handle pictures;
    QPointer<pavui::GroupAlbumPicturesPane> album;
    QPointer<pavui::PictureCommentPage> viewer;
};

class GroupPicturePagesProcessTest : public test::GroupCloudPhonesTest {
protected:
    GroupPicturePagesProcessTest() : GroupCloudPhonesTest("0a0b0cc1", "0b0b0cc2", 181) {}

    test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupPicturePagesProcessTest, APictureAddedCommentedLikedAndDeletedThroughTheAlbumsAndViewers) {
    test::useEnglishPages();
    const test::KeptTmpdir tmpdir;
    PicturesPhone uiA;
    PicturesPhone uiB;
    auto toastOf = [](PicturesPhone& ui) {
        return ui.activity->currentToast() ? ui.activity->currentToast()->body() : QString();
    };
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    test::openGroupPages(script, "both phones' services start and know their own contacts and both members", uiA, a,
                         uiB, b)
        .step(
            "both open the album; A adds a picture through the share sheet",
            [&] {
                uiA.openAlbum();
                uiB.openAlbum();
                const QString temporary = QString::fromStdString(a.home() + "/data/tmp");
                QDir().mkpath(temporary);
                qputenv("TMPDIR", QFile::encodeName(temporary));
                const std::string source = a.home() + "/data/harbour.jpg";
                pav::testing::writeWhole(
                    source, pav::testing::encodePicture(pav::testing::makePicture(1600, 1200, true), "jpeg", 90));
                wm::rillwork::pickers::FilePicker::setNextResult({QString::fromStdString(source)});
                childNamed<wm::rillwork::AbstractActionItem>(uiA.album->page(), "addAction")->trigger();
            },
            afterUiEvents([&] {
                auto* sheet = uiA.album->shareSheet();
                auto* view =
                    sheet ? childNamed<wm::rillwork::ImageView>(sheet->sheet(), "imageViewPictureToShare") : nullptr;
                return view && !view->imageSource().isEmpty();
            }))
        .step(
            "A captions and uploads it: B's album shows it unseen under All Pictures",
            [&] {
                auto* sheet = uiA.album->shareSheet();
                sheet->captionField()->textField()->type("Harbour");
                auto* upload = childNamed<wm::rillwork::ActionItem>(sheet->sheet(), "buttonUpload");
                ASSERT_TRUE(upload->isEnabled());
                upload->trigger();
            },
            afterUiEvents([&] {
                // A row computes its content a loop turn after its data: wait for the mark itself.
                auto* list = childNamed<wm::rillwork::ListView>(uiB.album->page(), "picturesList");
                auto* row = uiB.albumSections() == "HeaderAllPictures: 1" ? list->rowAt({0, 0}) : nullptr;
                auto* splat = row ? childNamed<wm::rillwork::ImageView>(row, "splat") : nullptr;
                return !uiA.album->shareSheet() && uiB.pictures->at(0).isPictureUpdated() && splat &&
                       splat->isVisible();
            }))
        .step(
            "B opens it: the unseen mark clears and he reads who added it",
            [&] {
                EXPECT_EQ(toastOf(uiA), "Picture added");
                childNamed<wm::rillwork::ListView>(uiB.album->page(), "picturesList")->trigger({0, 0});
            },
            afterUiEvents([&] {
                auto* postedBy =
                    uiB.item() ? childNamed<wm::rillwork::Label>(uiB.item()->itemRoot(), "postedBy") : nullptr;
                return postedBy && postedBy->text().startsWith("Added today at ") &&
                       postedBy->text().endsWith(" by Alice") && !uiB.pictures->at(0).isPictureUpdated();
            }))
        .step(
            "B comments; A opens her picture and sees the comment last, her album under Recent Comments",
            [&] {
                EXPECT_EQ(uiB.action("AddCaption"), nullptr) << "not his picture";
                EXPECT_EQ(uiB.action("deletePictureAction"), nullptr);
                auto* input = childNamed<pavui::SmartTextArea>(uiB.viewer->page(), "input");
                input->textArea()->type("Lovely light");
                input->textArea()->submit();
                childNamed<wm::rillwork::ListView>(uiA.album->page(), "picturesList")->trigger({0, 0});
            },
            afterUiEvents([&] {
                return uiA.comments() == QStringList{"Lovely light"} &&
                       uiA.albumSections() == "HeaderRecentlyCommentedPictures: 1 | HeaderAllPictures: 1";
            }))
        .step(
            "A likes it: both viewers show the like",
            [&] {
                ASSERT_NE(uiA.action("AddCaption"), nullptr) << "her picture";
                uiA.action("TagAsFavorite")->trigger();
            },
            afterUiEvents([&] {
                const QStringList liked{"Lovely light", "Likes this picture."};
                return uiA.comments() == liked && uiB.comments() == liked &&
                       uiA.action("TagAsFavorite")->title() == "Unlike Picture";
            }))
        .step(
            "A deletes it and takes it back with Undo", [&] { uiA.action("deletePictureAction")->trigger(); },
            afterUiEvents([&] { return uiA.viewer.isNull() && toastOf(uiA) == "Picture deleted"; }))
        .step(
            "Undo: A's album has it again",
            [&] {
                EXPECT_EQ(uiA.pictures->size(), 0);
                wm::system::SystemToast::finish(uiA.activity->currentToast(), 1);
            },
            afterUiEvents([&] { return uiA.pictures->size() == 1 && uiA.albumSections().endsWith("AllPictures: 1"); }))
        .step(
            "A opens it again",
            [&] {
                EXPECT_EQ(uiB.pictures->size(), 1) << "the undone delete was not sent";
                childNamed<wm::rillwork::ListView>(uiA.album->page(), "picturesList")->trigger({1, 0});
            },
            afterUiEvents([&] { return uiA.action("deletePictureAction") != nullptr; }))
        .step(
            "A deletes it and lets the toast expire: B's album loses it",
            [&] {
                uiA.action("deletePictureAction")->trigger();
                ASSERT_EQ(toastOf(uiA), "Picture deleted");
                wm::system::SystemToast::finish(uiA.activity->currentToast(), 4);
            },
            afterUiEvents([&] { return uiB.pictures->size() == 0 && uiB.viewer.isNull(); }))
        .step("B's viewer closed with the notice", [&] {
            EXPECT_EQ(toastOf(uiB), "The picture was deleted");
            EXPECT_EQ(uiB.albumSections(), "");
        });
    const std::string stuck = script.run(m_loop, 240000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA: " << uiA.state() << "\nB: " << uiB.state() << "\n"
                      << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    uiB.reset();
    uiA.reset();
}

}  // namespace
}  // namespace pav
