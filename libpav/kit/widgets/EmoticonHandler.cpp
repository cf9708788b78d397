#include "pavui/EmoticonHandler.h"

#include "pav/Log.h"
#include "pavui/SmartTextArea.h"
#include "pavui/VkbManager.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Page.h"
#include "platform/wm/device/DeviceInfo.h"

namespace pavui {

namespace {

const char* const st_showButton = "showEmoticonButton";
const int st_keyboardDeviceHeight = 180;
const int st_portraitMinimum = 376;
const int st_landscapeMinimum = 278;
// Page resize behaviours: the page keeps its size, or makes room for the keyboard.
const int st_keepSize = 0;
const int st_resize = 1;

bool prv_physicalKeyboard() { return wm::device::HardwareInfo().isPhysicalKeyboardDevice(); }

}  // namespace

EmoticonHandler::EmoticonHandler(wm::rillwork::Control* inputArea, wm::rillwork::Page* page,
                                 QSharedPointer<VkbManager> vkbManager, QObject* parent, bool hideInputArea,
                                 int portraitOffset, int landscapeOffset)
    : QObject(parent),
      m_inputArea(inputArea),
      m_page(page),
      m_vkbManager(std::move(vkbManager)),
      m_hideInputArea(hideInputArea),
      m_orientation(wm::rillwork::OrientationSupport::instance()->orientation()),
      m_portraitOffset(portraitOffset),
      m_landscapeOffset(landscapeOffset) {
    if (m_inputArea) {
        m_inputArea->setVisible(!m_hideInputArea);
        m_emoticons = m_inputArea->findChild<wm::rillwork::Container*>(QStringLiteral("emoticons"));
        m_emoticonContainer = m_inputArea->findChild<wm::rillwork::Container*>(QStringLiteral("emoticonContainer"));
    }
    if (!prv_physicalKeyboard() && m_vkbManager) {
        connect(m_vkbManager.data(), &VkbManager::onkeyboardShow, this, &EmoticonHandler::onKeyboardShown);
        connect(m_vkbManager.data(), &VkbManager::onkeyboardHide, this, &EmoticonHandler::onKeyboardHidden);
        connect(m_vkbManager.data(), &VkbManager::onkeyboardHeightChanged, this, &EmoticonHandler::onKeyboardHeight);
    }
    if (!m_emoticons || !m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "One argument is null and this class may cause a segfault";
    }
    connect(wm::rillwork::OrientationSupport::instance(), &wm::rillwork::OrientationSupport::orientationChanged, this,
            &EmoticonHandler::onOrientationChanged);
}

bool EmoticonHandler::isVisible() const { return m_emoticons && m_emoticons->isVisible(); }

void EmoticonHandler::setVisible(bool visible) {
    if (m_emoticonContainer) m_emoticonContainer->setVisible(visible);
    if (m_emoticons) m_emoticons->setVisible(visible);
}

bool EmoticonHandler::showEmoticonButton() const {
    return m_inputArea && m_inputArea->property(st_showButton).toBool();
}

void EmoticonHandler::setShowEmoticonButton(bool show) {
    if (m_inputArea) m_inputArea->setProperty(st_showButton, show);
}

bool EmoticonHandler::keyboardAvailable() const {
    return prv_physicalKeyboard() || (m_vkbManager && m_vkbManager->isVisible());
}

void EmoticonHandler::updateForKeyboard(bool showVkb) {
    if (prv_physicalKeyboard()) {
        if (showVkb)
            setVisible(false);
        else
            prv_showPickerForButton();
        return;
    }
    if (m_vkbManager && m_vkbManager->isVisible()) {
        if (showVkb) return;
        virtualkeyboard_hide();
        prv_setResizeBehavior(st_keepSize);
    } else if (showVkb) {
        prv_setResizeBehavior(isVisible() ? st_keepSize : st_resize);
        return;
    }
    prv_showPickerForButton();
}

void EmoticonHandler::followKeyboardRequest(bool showVkb, SmartTextArea* input) {
    // Not while the virtual keyboard already shows for it.
    const bool virtualShown = !prv_physicalKeyboard() && m_vkbManager && m_vkbManager->isVisible();
    if (showVkb && input && !virtualShown) input->requestFocus();
    updateForKeyboard(showVkb);
}

void EmoticonHandler::followInputFocus(bool focus) {
    const bool wasShown = showEmoticonButton();
    if (!wasShown) setShowEmoticonButton(true);
    if (focus) {
        prv_setResizeBehavior(isVisible() ? st_keepSize : st_resize);
        if (prv_physicalKeyboard()) setVisible(false);
    } else if (wasShown) {
        setVisible(false);
    }
}

bool EmoticonHandler::hideForTouch() {
    if (showEmoticonButton()) return false;
    setShowEmoticonButton(true);
    setVisible(false);
    return true;
}

void EmoticonHandler::onKeyboardHeight(int height) {
    const bool showButton = showEmoticonButton();
    if (prv_physicalKeyboard()) {
        setVisible(!showButton);
        if (m_emoticons) m_emoticons->setPreferredHeight(st_keyboardDeviceHeight);
        return;
    }
    if (height < 0) return;
    m_orientation = wm::rillwork::OrientationSupport::instance()->orientation();
    const bool landscape = m_orientation != wm::rillwork::UIOrientation::Portrait;
    const int h = height - (landscape ? m_landscapeOffset : m_portraitOffset);
    if (h < 1 && showButton) {
        if (m_emoticons) m_emoticons->setPreferredHeight(0);
        setVisible(false);
        return;
    }
    setVisible(!showButton);
    if (!m_emoticons) return;
    const int minimum = landscape ? st_landscapeMinimum : st_portraitMinimum;
    m_emoticons->setPreferredHeight(h < minimum && m_emoticons->isVisible() ? minimum : h);
}

void EmoticonHandler::onKeyboardShown() {
    setShowEmoticonButton(true);
    setVisible(true);
    prv_setResizeBehavior(st_keepSize);
    onKeyboardHeight(prv_keyboardHeight());
}

void EmoticonHandler::onKeyboardHidden() {
    if (!showEmoticonButton()) return;
    if (m_inputArea && !m_hideInputArea) m_inputArea->setVisible(true);
    setVisible(false);
}

void EmoticonHandler::onOrientationChanged(wm::rillwork::UIOrientation::Type orientation) {
    m_orientation = orientation;
    onKeyboardHeight(prv_keyboardHeight());
}

void EmoticonHandler::prv_showPickerForButton() {
    const bool showButton = showEmoticonButton();
    setVisible(!showButton);
    if (!showButton) onKeyboardHeight(prv_keyboardHeight());
}

void EmoticonHandler::prv_setResizeBehavior(int behavior) {
    if (m_page) m_page->setResizeBehavior(behavior);
}

int EmoticonHandler::prv_keyboardHeight() const { return m_vkbManager ? m_vkbManager->keyboardHeight() : -1; }

}  // namespace pavui
