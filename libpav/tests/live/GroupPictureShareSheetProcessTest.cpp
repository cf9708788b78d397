// The share sheet on whole phones: Alice and Bob in one group, Alice's sheet has her picture
// prepared by her groups service, she captions and uploads it through the picture cloud, the sheet
// closes with "Picture added" and the picture reaches Bob's album.
#include "GroupPhonesTest.h"
#include "GroupsUi.h"
#include "KeptTmpdir.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/GroupPictureShareInfoSheet.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"
#include "testing/LoopRunner.h"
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

const QString group = "tuqpim://group/1";

class GroupPictureShareSheetProcessTest : public test::GroupCloudPhonesTest {
protected:
    GroupPictureShareSheetProcessTest() : GroupCloudPhonesTest("0a0b0c81", "0b0b0c82", 161) {}

    test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupPictureShareSheetProcessTest, APictureSharedFromTheSheetReachesBsAlbum) {
    const test::KeptTmpdir tmpdir;
    test::GroupsUi uiA;
    test::GroupsUi uiB;
    GroupPicturesManager::PictureView::Handle albumB;
    const pavui::SpActivityContext activity(new pavui::ActivityContext);
    std::unique_ptr<pavui::GroupPictureShareInfoSheet> sheet;
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    teamWithMember(script, a, b, group.toStdString(), "Alice");
    auto child = [&](const char* name) { return sheet->sheet()->findChild<QObject*>(name); };
    script
        .step(
            "both UIs connect; B takes the group's album",
            [&] {
                uiA.connect(a);
                uiB.connect(b);
                albumB = uiB.groups->groupPicturesManager()->pictures(group);
            },
            afterUiEvents([&] { return uiA.connected() && uiB.connected() && !albumB->live().isLoading(); }))
        .step(
            "A opens the sheet for a picture; her groups service prepares it",
            [&] {
                // The service takes working folders below its data folder only.
                const QString temporary = QString::fromStdString(a.home() + "/data/tmp");
                QDir().mkpath(temporary);
                qputenv("TMPDIR", QFile::encodeName(temporary));
                const std::string source = a.home() + "/data/harbour.jpg";
                pav::testing::writeWhole(
                    source, pav::testing::encodePicture(pav::testing::makePicture(1600, 1200, true), "jpeg", 90));
                sheet = std::make_unique<pavui::GroupPictureShareInfoSheet>(
                    uiA.groups, activity, QString::fromStdString(source), group, "", "", false);
            },
            afterUiEvents([&] {
                auto* view = qobject_cast<wm::rillwork::ImageView*>(child("imageViewPictureToShare"));
                return !view->imageSource().isEmpty();
            }))
        .step(
            "A captions and uploads it",
            [&] {
                sheet->captionField()->textField()->type("Harbour");
                auto* upload = qobject_cast<wm::rillwork::ActionItem*>(child("buttonUpload"));
                ASSERT_TRUE(upload->isEnabled());
                upload->trigger();
            },
            afterUiEvents([&] { return !sheet->sheet()->isOpened() && albumB->size() == 1; }))
        .step("the sheet said so and B's album shows the caption", [&] {
            ASSERT_NE(activity->currentToast(), nullptr);
            EXPECT_EQ(activity->currentToast()->body(), "Picture added");
            EXPECT_EQ(albumB->at(0).caption(), "Harbour");
        });
    const std::string stuck = script.run(m_loop, 150000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    sheet.reset();
    albumB.reset();
    uiB.reset();
    uiA.reset();
}

}  // namespace
}  // namespace pav
