// The banner's video-chat button: added once with its images and size, removed and deleted.
#include "pavui/ProfileBanner.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

TEST(ProfileBannerTest, TheVideoChatButtonIsAddedOnceAndDeletedWhenHidden) {
    ProfileBanner banner;
    EXPECT_EQ(banner.videoChatButton(), nullptr);
    banner.setVideoChatButtonVisible(false);
    banner.setVideoChatButtonVisible(true);
    banner.setVideoChatButtonVisible(true);
    ASSERT_EQ(banner.container()->count(), 1);
    QPointer<wm::rillwork::ImageButton> button = banner.videoChatButton();
    ASSERT_EQ(banner.container()->at(0), button.data());
    EXPECT_EQ(button->objectName(), "videoChatButtonIcon");
    EXPECT_EQ(button->horizontalAlignment(), 1);
    EXPECT_EQ(button->verticalAlignment(), 2);
    EXPECT_EQ(button->defaultImageSource(), QUrl("asset:///images/VideoVoiceChat/Videochat_Online.png"));
    EXPECT_EQ(button->pressedImageSource(), QUrl("asset:///images/VideoVoiceChat/Videochat_Pressed.png"));
    EXPECT_EQ(button->disabledImageSource(), QUrl("asset:///images/VideoVoiceChat/Videochat_Offline.png"));
    EXPECT_EQ(button->preferredWidth(), 85);
    EXPECT_EQ(button->preferredHeight(), 85);
    EXPECT_EQ(button->minWidth(), 85);
    EXPECT_EQ(button->minHeight(), 85);

    banner.setVideoChatButtonVisible(false);
    EXPECT_TRUE(button.isNull());
    EXPECT_EQ(banner.container()->count(), 0);
    EXPECT_EQ(banner.videoChatButton(), nullptr);
    banner.setVideoChatButtonVisible(true);
    EXPECT_EQ(banner.container()->count(), 1);
}

}  // namespace
}  // namespace pavui
