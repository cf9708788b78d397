#include "pavui/bubbles/BaseConversationPane.h"

#include "iface/ObservableMonitor.h"
#include "pav/ConversationState.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/VkbManager.h"
#include "pavui/bubbles/ToastList.h"
#include "pavui/registerControlTypes.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/wm/device/DeviceInfo.h"

#include <memory>

namespace pavui {

namespace {

const char* const st_showButton = "showEmoticonButton";
// Framework values: alignments, the send submit key, text input flags, page resize behaviours.
const int st_alignBottom = 1;
const int st_alignFill = 3;
const int st_submitSend = 6;
const int st_inputFlags = 0x401;
const int st_keepSize = 0;
const int st_resize = 1;

bool prv_physicalKeyboard() { return wm::device::HardwareInfo().isPhysicalKeyboardDevice(); }

}  // namespace

wm::rillwork::Control* BaseConversationPane::pro_createChannelBanner(const QString& conversationUri) {
    if (!m_openers.channelBanner) return nullptr;
    return m_openers.channelBanner(pageContext(m_services), {conversationUri});
}

BaseConversationPane::BaseConversationPane(const PageContext& context, OpenProfileCallback openProfile, bool showToasts,
                                           ConversationPaneOpeners openers)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_openProfile(std::move(openProfile)),
      m_openers(std::move(openers)),
      m_showToasts(showToasts) {}

BaseConversationPane::~BaseConversationPane() = default;

void BaseConversationPane::initToasts(const QString& conversationUri) {
    wm::rillwork::Container* strip = nullptr;
    if (m_showToasts) {
        auto* toasts = new ToastList(conversationUri, m_services);
        connect(toasts, &ToastList::conversationClicked, this, &BaseConversationPane::onToastConversationClicked);
        strip = toasts;
    } else {
        strip = new wm::rillwork::Container;
    }
    if (m_stackContainer)
        m_stackContainer->insert(0, strip);
    else
        strip->setParent(this);
}

void BaseConversationPane::pro_followDraft(std::function<pav::ConversationState()> stored,
                                           std::function<void(const QString&)> show) {
    auto followed = std::make_shared<QString>(stored().unsentText());
    iface::ObservableMonitor::create(
        [this, stored, show, followed] {
            const pav::ConversationState state = stored();
            if (!state.notSent().isEmpty() || state.unsentText() == *followed) return;
            *followed = state.unsentText();
            if (m_input && m_input->text() != *followed) show(*followed);
        },
        this, QString(), true);
}

void BaseConversationPane::initInputArea(wm::rillwork::Control* messageList) {
    registerControlTypes();
    m_inputArea = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///ConversationInputArea.qml"), m_page);
    if (!m_inputArea) return;
    m_inputArea->setObjectName(QStringLiteral("conversationInputArea"));
    m_inputArea->setVerticalAlignment(st_alignBottom);
    m_inputArea->setHorizontalAlignment(st_alignFill);
    m_input = m_inputArea->findChild<SmartTextArea*>(QStringLiteral("input"));
    if (m_input) {
        m_input->setHeightLimits(80.0f, 240.0f);
        m_input->setSubmitKey(st_submitSend);
        if (m_input->inputProperties()) m_input->inputProperties()->setFlags(st_inputFlags);
        connect(m_input, &SmartTextArea::textChanging, this, &BaseConversationPane::onTextChanging);
        connect(m_input, &SmartTextArea::textChanged, this, &BaseConversationPane::onTextChanged);
        if (m_input->inputProperties())
            connect(m_input->inputProperties(), &wm::rillwork::TextInputProperties::submitted, this,
                    &BaseConversationPane::onSendClicked);
        connect(m_input, &SmartTextArea::focusedChanged, this, &BaseConversationPane::onFocusChanged);
    }
    connect(m_inputArea, SIGNAL(showVkb(bool)), this, SLOT(onShowVkb(bool)));
    if (auto* emoticons = m_inputArea->findChild<wm::rillwork::Container*>(QStringLiteral("emoticons")))
        connect(emoticons, &wm::rillwork::VisualNode::touch, this, &BaseConversationPane::blockPeek);
    if (messageList)
        connect(messageList, &wm::rillwork::VisualNode::touch, this, &BaseConversationPane::touchHandlerHideEmoticons);
    QSharedPointer<VkbManager> vkb;
    if (m_services && m_services->uiServices()) vkb = m_services->uiServices()->vkbManager();
    m_emoticonHandler = new EmoticonHandler(m_inputArea, m_page, vkb, this, false, 141, 105);
}

bool BaseConversationPane::prv_showEmoticonButton() const {
    return m_inputArea && m_inputArea->property(st_showButton).toBool();
}

void BaseConversationPane::prv_setShowEmoticonButton(bool show) {
    if (m_inputArea) m_inputArea->setProperty(st_showButton, show);
}

void BaseConversationPane::onFocusChanged(bool focus) {
    const bool wasShowingButton = prv_showEmoticonButton();
    if (!wasShowingButton) prv_setShowEmoticonButton(true);
    if (!m_emoticonHandler) return;
    if (focus) {
        if (m_page) m_page->setResizeBehavior(m_emoticonHandler->isVisible() ? st_keepSize : st_resize);
        if (prv_physicalKeyboard()) m_emoticonHandler->setVisible(false);
    } else if (wasShowingButton) {
        m_emoticonHandler->setVisible(false);
    }
}

void BaseConversationPane::onShowVkb(bool show) {
    if (!m_emoticonHandler) return;
    const bool vkbShown = m_services && m_services->uiServices() && m_services->uiServices()->vkbManager() &&
                          m_services->uiServices()->vkbManager()->isVisible();
    if (!(!prv_physicalKeyboard() && vkbShown) && show && m_input) m_input->requestFocus();
    m_emoticonHandler->updateForKeyboard(show);
}

void BaseConversationPane::touchHandlerHideEmoticons() {
    if (prv_showEmoticonButton() || !m_inputArea) return;
    PAV_USER_EVENT("hide emoticons");
    prv_setShowEmoticonButton(true);
    if (m_emoticonHandler) m_emoticonHandler->setVisible(false);
}

void BaseConversationPane::blockPeek(wm::rillwork::TouchEvent* event) {
    auto* pane = m_page ? qobject_cast<wm::rillwork::NavigationPane*>(m_page->parent()) : nullptr;
    if (pane && event) pane->setPeekEnabled(event->isUp() || event->isCancel());
}

void BaseConversationPane::onVisibilityChanged(bool visible) {
    if (!visible || !m_input || !m_services || !m_services->uiServices()) return;
    if (m_services->uiServices()->uiLayoutManager()->conversationFocusOnTextFieldByDefault()) m_input->requestFocus();
}

void BaseConversationPane::onToastConversationClicked(QString convId) {
    if (!m_openers.conversationPage || !navigationContext()) return;
    if (Activity* pane = m_openers.conversationPage(pageContext(m_services), {convId}))
        navigationContext()->replaceTop(pane, true);
}

}  // namespace pavui
