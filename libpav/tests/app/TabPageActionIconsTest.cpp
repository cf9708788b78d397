// The first pages of the tabs made from documents: each action of their bars names an icon whose
// file is there, as the Chats tab's do, so that no tab's bar shows titles alone.
#include "AssetDir.h"
#include "PlatformIcons.h"

#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/AssetResolver.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

TEST(TabPageActionIconsTest, EveryActionOfATabsFirstPageShowsAnIcon) {
    const pav::test::AssetDir assets("libpav/assets");
    const pav::test::PlatformIcons icons;
    for (const char* document :
         {"ContactsPage.qml", "GroupsTabPage.qml", "RecentUpdatesPage.qml", "ChannelPage.qml", "InvitationsPage.qml"}) {
        SCOPED_TRACE(document);
        std::unique_ptr<wm::rillwork::Page> page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
            QStringLiteral("asset:///") + QLatin1String(document)));
        ASSERT_NE(page, nullptr);
        ASSERT_GT(page->actionCount(), 0);
        for (int i = 0; i < page->actionCount(); ++i) {
            const wm::rillwork::AbstractActionItem* action = page->actionAt(i);
            const QString file = wm::rillwork::AssetResolver::localFile(action->imageSource());
            EXPECT_TRUE(!file.isEmpty() && QFileInfo(file).isFile())
                << action->title().toStdString() << ": " << action->imageSource().toString().toStdString();
        }
    }
}

}  // namespace
}  // namespace pavui
