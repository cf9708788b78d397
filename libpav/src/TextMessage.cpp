#include "pavui/TextMessage.h"

#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbleImages.h"
#include "pavui/messageStateIcon.h"
#include "pavui/textBubbleParts.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {

TextMessage::TextMessage(QSharedPointer<AllServices> services)
    : CopyableTextBubble(std::move(services), QStringLiteral("Message.qml")) {
    if (wm::rillwork::Container* root = pro_rootContainer()) {
        m_avatarContainer = root->findChild<wm::rillwork::Container*>(QStringLiteral("avatarContainer"));
        m_background = root->findChild<wm::rillwork::ImageView*>(QStringLiteral("background"));
        m_content = root->findChild<wm::rillwork::Container*>(QStringLiteral("content"));
        m_statusIcon = root->findChild<wm::rillwork::ImageView*>(QStringLiteral("statusIcon"));
    }
}

void TextMessage::update() {
    const BubbleElement r = row();
    const pav::Message& message = r.message;
    const UILayoutManager& layout = *services()->uiServices()->uiLayoutManager();
    const bool headerAllowed = r.flags & BubbleElement::st_headerFlag;
    wm::rillwork::Container* root = pro_rootContainer();
    setBubbleMetrics(root, r.section, message.incoming(), headerAllowed, layout);
    if (m_background) m_background->setImage(messageBubbleImage(r.section, message.incoming(), r.colorIndex));
    if (root) root->setProperty("showHeader", r.showsHeader());
    if (r.showsHeader()) {
        if (r.flags & BubbleElement::st_avatarFlag) {
            wm::rillwork::ImageView* avatar = showHeaderAvatar(m_avatar, m_avatarContainer, message.incoming(), layout);
            avatar->setImage(r.senderAvatar ? *r.senderAvatar : wm::rillwork::Image());
        } else {
            removeHeaderAvatar(m_avatar, m_avatarContainer);
        }
        if (root) {
            root->setProperty("contactName", r.senderName);
            root->setProperty("timestamp",
                              services()->uiServices()->timestampManager()->formatRelativeTime(message.timestamp(), 1));
        }
    }
    if (m_statusIcon)
        m_statusIcon->setImageSource(messageStateIcon(message, !(r.flags & BubbleElement::st_conferenceFlag)));
    contentLabel(m_label, m_content, this)->setText(CopyUtil::messageText(message));
    m_label->textStyle()->setColor(bubbleTextColor(*services(), message.type()));
    CopyUtil::retranslateActions(this);
}

void TextMessage::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) {
    highlightBubble(state, m_highlight, m_content, m_label, bubbleTextColor(*services(), row().message.type()));
}

}  // namespace pavui
