#include "pavui/bubbles/MessageNoHeader.h"

#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/bubbleImages.h"
#include "pavui/bubbles/textBubbleLayout.h"
#include "pavui/listSupport.h"
#include "pavui/messageStateIcon.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {

namespace {

const unsigned st_highlightBackground = 0x7f00a8df;

}  // namespace

MessageNoHeader::MessageNoHeader(QSharedPointer<AllServices> services)
    : CopyableTextBubble(std::move(services), QStringLiteral("MessageNoHeader.qml")) {
    wm::rillwork::Container* root = pro_rootContainer();
    if (!root) return;
    m_bubble = root->findChild<wm::rillwork::Container*>(QStringLiteral("bubble"));
    m_statusIcon = root->findChild<wm::rillwork::ImageView*>(QStringLiteral("statusIcon"));
    m_messageContainer = root->findChild<wm::rillwork::Container*>(QStringLiteral("messageContainer"));
    if (!m_messageContainer) return;
    m_textBackground =
        m_messageContainer->findChild<wm::rillwork::Container*>(QStringLiteral("textBackgroundContainer"));
    m_label = createBubbleLabel();
    m_label->textStyle()->setColor(bubbleTextColor(*this->services(), pav::MessageType::Text));
    if (m_textBackground)
        m_textBackground->add(m_label);
    else
        m_label->setParent(this);
}

void MessageNoHeader::update() {
    const BubbleElement r = row();
    const pav::Message& message = r.message;
    const UILayoutManager& layout = *services()->uiServices()->uiLayoutManager();
    if (m_bubble) {
        m_bubble->setTopPadding(float(bubbleTopPadding(r.section, layout)));
        m_bubble->setBottomPadding(float(bubbleBottomPadding(r.section, layout)));
        m_bubble->setBackground(QVariant::fromValue(messageBubbleImage(r.section, message.incoming(), r.colorIndex)));
    }
    if (wm::rillwork::Container* root = pro_rootContainer()) {
        root->setLeftPadding(float(message.incoming() ? 45 : layout.bubbleListPadding() - 5));
        root->setRightPadding(float(message.incoming() ? layout.bubbleListPadding() - 7 : 43));
        root->setBottomPadding(float(bubbleBottomSpacing(r.section)));
    }
    if (m_messageContainer)
        m_messageContainer->setLeftPadding(
            float(bubbleAvatarIndent(r.section, r.flags & BubbleElement::st_avatarFlag, message.incoming(), layout)));
    if (m_statusIcon)
        m_statusIcon->setImageSource(messageStateIcon(message, !(r.flags & BubbleElement::st_conferenceFlag)));
    if (m_label) m_label->setText(message.text());
    CopyUtil::retranslateActions(this);
}

void MessageNoHeader::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) {
    if (state == wm::rillwork::ContextMenuVisualState::VisibleCompact) {
        if (m_label) m_label->textStyle()->setColor(wm::rillwork::Color::White);
        if (m_textBackground)
            m_textBackground->setBackground(QVariant::fromValue(wm::rillwork::Color::fromARGB(st_highlightBackground)));
    } else if (state == wm::rillwork::ContextMenuVisualState::Hidden) {
        if (m_label) m_label->textStyle()->setColor(bubbleTextColor(*services(), pav::MessageType::Text));
        if (m_textBackground) m_textBackground->setBackground(QVariant());
    }
}

}  // namespace pavui
