// The emoticon picker over the framework's keyboard events and orientation: its heights on touch
// and keyboard devices, the offsets taken off the keyboard, and the input area's requests.
#include "iface/tests/support.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/SmartTextArea.h"
#include "pavui/VkbManager.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/OrientationSupport.h"
#include "platform/rillwork/Page.h"
#include "platform/wm/device/DeviceInfo.h"
#include "platform/wm/nfx.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::rillwork::Container;
using wm::rillwork::OrientationSupport;
using wm::rillwork::UIOrientation;

void keyboard(int code, int height = 0) {
    wm::AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), code, height);
}

class EmoticonHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
        m_inputArea.setProperty("showEmoticonButton", true);
        m_container->setObjectName("emoticonContainer");
        m_emoticons->setObjectName("emoticons");
        m_emoticons->setVisible(false);
        m_container->setVisible(false);
        m_container->add(m_emoticons);
        m_inputArea.add(m_container);
    }
    void TearDown() override {
        keyboard(VIRTUALKEYBOARD_EVENT_HIDDEN);
        OrientationSupport::instance()->setOrientation(UIOrientation::Portrait);
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
    }
    QSharedPointer<EmoticonHandler> handler(bool hideInputArea = false) {
        return QSharedPointer<EmoticonHandler>(
            new EmoticonHandler(&m_inputArea, &m_page, m_vkb, nullptr, hideInputArea, 141, 105));
    }
    // The user taps the emoticon button: the input area hides it and asks for the picker.
    void tapEmoticonButton(EmoticonHandler& h) {
        h.setShowEmoticonButton(false);
        h.updateForKeyboard(false);
    }
    bool pickerShown() const { return m_emoticons->isVisible() && m_container->isVisible(); }
    bool pickerHidden() const { return !m_emoticons->isVisible() && !m_container->isVisible(); }
    float pickerHeight() const { return m_emoticons->preferredHeight(); }

    QSharedPointer<VkbManager> m_vkb{new VkbManager};
    Container m_inputArea;
    Container* m_container = new Container;
    Container* m_emoticons = new Container;
    wm::rillwork::Page m_page;
};

TEST_F(EmoticonHandlerTest, TouchPortraitSizesTheHiddenPickerToTheKeyboardAndShowsItAtTheMinimum) {
    const auto h = handler();
    EXPECT_TRUE(m_inputArea.isVisible());
    keyboard(VIRTUALKEYBOARD_EVENT_INFO, 400);
    keyboard(VIRTUALKEYBOARD_EVENT_VISIBLE, 400);
    EXPECT_TRUE(h->keyboardAvailable());
    EXPECT_TRUE(pickerHidden());
    EXPECT_EQ(pickerHeight(), 259);
    EXPECT_EQ(m_page.resizeBehavior(), 0);

    const int hides = wm::AbstractNfxEventHandler::keyboardHideRequests();
    m_page.setResizeBehavior(1);
    tapEmoticonButton(*h);
    EXPECT_EQ(wm::AbstractNfxEventHandler::keyboardHideRequests(), hides + 1);
    EXPECT_EQ(m_page.resizeBehavior(), 0);
    EXPECT_TRUE(pickerShown());
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(pickerHeight(), 376);

    // The keyboard goes: the picker keeps its place.
    keyboard(VIRTUALKEYBOARD_EVENT_HIDDEN);
    EXPECT_TRUE(pickerShown());
    // A tap into the text brings the keyboard back, which hides the picker.
    keyboard(VIRTUALKEYBOARD_EVENT_INFO, 400);
    keyboard(VIRTUALKEYBOARD_EVENT_VISIBLE, 400);
    EXPECT_TRUE(h->showEmoticonButton());
    EXPECT_TRUE(pickerHidden());
    keyboard(VIRTUALKEYBOARD_EVENT_HIDDEN);
    EXPECT_TRUE(pickerHidden());
    EXPECT_TRUE(m_inputArea.isVisible());
}

TEST_F(EmoticonHandlerTest, HeightsByOrientationOffsetAndMinimum) {
    struct Case {
        UIOrientation::Type orientation;
        int keyboardHeight;
        bool button;
        float height;
        bool shown;
    };
    const Case cases[] = {
        {UIOrientation::Portrait, 400, true, 259, false},  {UIOrientation::Portrait, 400, false, 376, true},
        {UIOrientation::Portrait, 600, false, 459, true},  {UIOrientation::Portrait, 141, true, 0, false},
        {UIOrientation::Portrait, 100, true, 0, false},    {UIOrientation::Portrait, 141, false, 376, true},
        {UIOrientation::Landscape, 300, true, 195, false}, {UIOrientation::Landscape, 300, false, 278, true},
        {UIOrientation::Landscape, 500, false, 395, true}, {UIOrientation::Landscape, 105, true, 0, false},
    };
    const auto h = handler();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.keyboardHeight << " " << c.button);
        OrientationSupport::instance()->setOrientation(c.orientation);
        m_emoticons->setPreferredHeight(-7);
        h->setShowEmoticonButton(c.button);
        h->onKeyboardHeight(c.keyboardHeight);
        EXPECT_EQ(pickerHeight(), c.height);
        EXPECT_EQ(pickerShown(), c.shown);
        EXPECT_EQ(pickerHidden(), !c.shown);
    }
    // A negative height is no height.
    h->setShowEmoticonButton(false);
    m_emoticons->setPreferredHeight(42);
    h->onKeyboardHeight(-1);
    EXPECT_EQ(pickerHeight(), 42);
    EXPECT_TRUE(pickerHidden());
}

TEST_F(EmoticonHandlerTest, RotatingResizesTheShownPickerWithTheOtherOffset) {
    const auto h = handler();
    keyboard(VIRTUALKEYBOARD_EVENT_INFO, 450);
    tapEmoticonButton(*h);
    EXPECT_EQ(pickerHeight(), 376);
    OrientationSupport::instance()->setOrientation(UIOrientation::Landscape);
    EXPECT_EQ(pickerHeight(), 345);
    EXPECT_TRUE(pickerShown());
}

TEST_F(EmoticonHandlerTest, AKeyboardDeviceShowsThePickerAt180AndHearsNoVirtualKeyboard) {
    wm::device::HardwareInfo::setPhysicalKeyboardDevice(true);
    const auto h = handler();
    EXPECT_TRUE(h->keyboardAvailable());
    keyboard(VIRTUALKEYBOARD_EVENT_INFO, 400);
    EXPECT_EQ(pickerHeight(), 0);
    const int hides = wm::AbstractNfxEventHandler::keyboardHideRequests();
    tapEmoticonButton(*h);
    EXPECT_TRUE(pickerShown());
    EXPECT_EQ(pickerHeight(), 180);
    h->updateForKeyboard(true);
    EXPECT_TRUE(pickerHidden());
    h->setShowEmoticonButton(true);
    h->updateForKeyboard(false);
    EXPECT_TRUE(pickerHidden());
    EXPECT_EQ(wm::AbstractNfxEventHandler::keyboardHideRequests(), hides);
}

TEST_F(EmoticonHandlerTest, AskingForTheKeyboardWhileItIsDownSetsTheResizeByThePicker) {
    const auto h = handler();
    EXPECT_FALSE(h->keyboardAvailable());
    h->updateForKeyboard(true);
    EXPECT_EQ(m_page.resizeBehavior(), 1);
    h->setVisible(true);
    h->updateForKeyboard(true);
    EXPECT_EQ(m_page.resizeBehavior(), 0);
    // The picker asked for with the keyboard down: no hide request, the picker at its minimum.
    const int hides = wm::AbstractNfxEventHandler::keyboardHideRequests();
    h->setVisible(false);
    keyboard(VIRTUALKEYBOARD_EVENT_INFO, 400);
    keyboard(VIRTUALKEYBOARD_EVENT_HIDDEN);
    tapEmoticonButton(*h);
    EXPECT_EQ(wm::AbstractNfxEventHandler::keyboardHideRequests(), hides);
    EXPECT_TRUE(pickerShown());
    EXPECT_EQ(pickerHeight(), 376);
}

TEST_F(EmoticonHandlerTest, AHiddenInputAreaStaysHiddenAndMissingPartsAreOnlyLogged) {
    {
        const auto h = handler(true);
        EXPECT_FALSE(m_inputArea.isVisible());
        keyboard(VIRTUALKEYBOARD_EVENT_INFO, 400);
        keyboard(VIRTUALKEYBOARD_EVENT_VISIBLE, 400);
        keyboard(VIRTUALKEYBOARD_EVENT_HIDDEN);
        EXPECT_FALSE(m_inputArea.isVisible());
    }
    iface::testing::LogCapture log;
    Container bare;
    EmoticonHandler h(&bare, nullptr, m_vkb, nullptr, false, 141, 105);
    EXPECT_TRUE(log.has("One argument is null and this class may cause a segfault"));
    keyboard(VIRTUALKEYBOARD_EVENT_INFO, 400);
    keyboard(VIRTUALKEYBOARD_EVENT_VISIBLE, 400);
    h.setShowEmoticonButton(false);
    h.updateForKeyboard(false);
    h.updateForKeyboard(true);
    EXPECT_FALSE(h.isVisible());
}

TEST_F(EmoticonHandlerTest, AKeyboardRequestFocusesTheInputUnlessTheVirtualKeyboardAlreadyShowsForIt) {
    const struct {
        bool physical, virtualShown, focused;
    } cases[] = {{false, false, true}, {false, true, false}, {true, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(c.physical);
        if (c.virtualShown) {
            keyboard(VIRTUALKEYBOARD_EVENT_INFO, 400);
            keyboard(VIRTUALKEYBOARD_EVENT_VISIBLE, 400);
        } else {
            keyboard(VIRTUALKEYBOARD_EVENT_HIDDEN);
        }
        const auto h = handler();
        SmartTextArea input(SmartTextArea::Validator(), 10, nullptr);
        h->followKeyboardRequest(false, &input);
        EXPECT_FALSE(input.isFocused()) << c.physical << c.virtualShown;
        h->followKeyboardRequest(true, &input);
        EXPECT_EQ(input.isFocused(), c.focused) << c.physical << c.virtualShown;
    }
}

TEST_F(EmoticonHandlerTest, ATouchBesideTheInputHidesTheShownPickerOnceAndFocusOnAKeyboardDeviceToo) {
    const auto h = handler();
    EXPECT_FALSE(h->hideForTouch());
    tapEmoticonButton(*h);
    ASSERT_TRUE(pickerShown());
    EXPECT_TRUE(h->hideForTouch());
    EXPECT_TRUE(pickerHidden());
    EXPECT_TRUE(h->showEmoticonButton());
    EXPECT_FALSE(h->hideForTouch());

    wm::device::HardwareInfo::setPhysicalKeyboardDevice(true);
    tapEmoticonButton(*h);
    ASSERT_TRUE(pickerShown());
    h->followInputFocus(true);
    EXPECT_TRUE(pickerHidden());
    EXPECT_TRUE(h->showEmoticonButton());
}

}  // namespace
}  // namespace pavui
