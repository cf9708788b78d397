// The post composer's picker follows the focus of its two fields, on touch and keyboard devices;
// one picture picker opened as often as asked; cancelling forgets the picture and the indicator.
#include "iface/tests/support.h"
#include "pavui/ComposeChannelUpdate.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/VkbManager.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/wm/device/DeviceInfo.h"
#include "testing/TestPaths.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::rillwork::Container;
using wm::rillwork::pickers::FilePicker;

class ComposeChannelUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousAssets = qgetenv("PAV_ASSET_DIR");
        qputenv("PAV_ASSET_DIR", QByteArray::fromStdString(pav::testing::sourceDir() + "/libpav/assets"));
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
        m_compose.reset(new ComposeChannelUpdate(QSharedPointer<VkbManager>(new VkbManager)));
        ASSERT_TRUE(m_compose->sheet());
    }
    void TearDown() override {
        m_compose.reset();
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
        qputenv("PAV_ASSET_DIR", m_previousAssets);
    }
    template <class T = Container>
    T* find(const char* name) const {
        return m_compose->sheet()->findChild<T*>(QLatin1String(name));
    }
    wm::rillwork::Page* page() const { return find<wm::rillwork::Page>("pav.channels.composeUpdate.page"); }
    bool button() const { return find("emoticonInputArea")->property("showEmoticonButton").toBool(); }
    // The picker shown in place of the keyboard.
    void showPicker() {
        m_compose->emoticonHandler()->setShowEmoticonButton(false);
        m_compose->emoticonHandler()->setVisible(true);
    }

    QByteArray m_previousAssets;
    QScopedPointer<ComposeChannelUpdate> m_compose;
};

TEST_F(ComposeChannelUpdateTest, FocusWhileThePickerIsShownHidesItDirectly) {
    for (bool keyboardDevice : {false, true}) {
        SCOPED_TRACE(keyboardDevice);
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(keyboardDevice);
        showPicker();
        find("emoticonInputArea")->setVisible(false);
        page()->setResizeBehavior(1);
        find<wm::rillwork::TextField>("postTitle")->requestFocus();
        EXPECT_EQ(m_compose->focusedField(), 1);
        EXPECT_TRUE(button());
        EXPECT_TRUE(find("emoticonInputArea")->isVisible());
        EXPECT_EQ(page()->resizeBehavior(), 0);
        EXPECT_FALSE(find("emoticons")->isVisible());
        EXPECT_EQ(find("emoticonContainer")->isVisible(), !keyboardDevice);
        find<wm::rillwork::TextField>("postTitle")->loseFocus();
    }
}

TEST_F(ComposeChannelUpdateTest, FocusWithoutThePickerMakesRoomForTheKeyboard) {
    find<wm::rillwork::TextField>("postTitle")->requestFocus();
    find<wm::rillwork::TextField>("postTitle")->loseFocus();
    page()->setResizeBehavior(0);
    find<wm::rillwork::TextArea>("postContent")->requestFocus();
    EXPECT_EQ(m_compose->focusedField(), 0);
    EXPECT_EQ(page()->resizeBehavior(), 1);
    EXPECT_TRUE(button());
    EXPECT_FALSE(m_compose->emoticonHandler()->isVisible());
}

TEST_F(ComposeChannelUpdateTest, LosingFocusHidesThePickerOnlyWhileTheButtonIsShown) {
    // Button shown: the handler hides picker and container.
    m_compose->emoticonHandler()->setVisible(true);
    m_compose->onFocusChangedPost(false);
    EXPECT_FALSE(find("emoticons")->isVisible());
    EXPECT_FALSE(find("emoticonContainer")->isVisible());
    EXPECT_EQ(m_compose->focusedField(), 0);

    // Button hidden: nothing but the field changes.
    showPicker();
    page()->setResizeBehavior(1);
    m_compose->onFocusChangedTitle(false);
    EXPECT_EQ(m_compose->focusedField(), 1);
    EXPECT_TRUE(find("emoticons")->isVisible());
    EXPECT_TRUE(find("emoticonContainer")->isVisible());
    EXPECT_FALSE(button());
    EXPECT_EQ(page()->resizeBehavior(), 1);
}

TEST_F(ComposeChannelUpdateTest, OnePickerOpenedTwiceAndCancellingForgetsThePicture) {
    const int opened = FilePicker::openCount();
    FilePicker::setNextResult({"/pictures/a.jpg", "/pictures/b.jpg"});
    find<wm::rillwork::Button>("attachPicture")->click();
    iface::testing::turnLoop();
    EXPECT_EQ(m_compose->picturePath(), "/pictures/a.jpg");
    FilePicker* picker = m_compose->filePicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->parent(), m_compose.data());
    EXPECT_EQ(picker->type(), 1);
    EXPECT_EQ(picker->mode(), 0);
    EXPECT_EQ(picker->title(), "Select Picture");

    m_compose->sheet()->setProperty("showIndicator", true);
    FilePicker::setNextCancel();
    find<wm::rillwork::Button>("attachPicture")->click();
    iface::testing::turnLoop();
    EXPECT_EQ(FilePicker::openCount(), opened + 2);
    EXPECT_EQ(m_compose->findChildren<FilePicker*>().size(), 1);
    EXPECT_EQ(m_compose->filePicker(), picker);
    EXPECT_TRUE(m_compose->picturePath().isNull());
    EXPECT_EQ(m_compose->sheet()->property("showIndicator"), QVariant(false));

    // Cancelling with no picture on the way still drops the indicator.
    m_compose->sheet()->setProperty("showIndicator", true);
    m_compose->handlePictureCropperCanceled();
    EXPECT_TRUE(m_compose->picturePath().isNull());
    EXPECT_EQ(m_compose->sheet()->property("showIndicator"), QVariant(false));
}

}  // namespace
}  // namespace pavui
