#include "pavui/bubbles/TextMessage.h"

#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/bubbleImages.h"
#include "pavui/bubbles/senderAvatar.h"
#include "pavui/bubbles/textBubbleLayout.h"
#include "pavui/messageStateIcon.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {

TextMessage::TextMessage(QSharedPointer<AllServices> services)
    : CopyableTextBubble(std::move(services), QStringLiteral("Message.qml")), m_parts(pro_rootContainer()) {}

void TextMessage::update() {
    const BubbleElement r = row();
    const pav::Message& message = r.message;
    const UILayoutManager& layout = *services()->uiServices()->uiLayoutManager();
    const bool headerAllowed = r.flags & BubbleElement::st_headerFlag;
    wm::rillwork::Container* root = pro_rootContainer();
    setBubbleMetrics(root, r.section, message.incoming(), headerAllowed, layout);
    if (m_parts.background)
        m_parts.background->setImage(messageBubbleImage(r.section, message.incoming(), r.colorIndex));
    if (root) root->setProperty("showHeader", r.showsHeader());
    if (r.showsHeader()) {
        drawSenderAvatar(m_parts.avatar, m_parts.avatarContainer, r, layout);
        if (root) {
            root->setProperty("contactName", r.senderName);
            root->setProperty("timestamp",
                              services()->uiServices()->timestampManager()->formatRelativeTime(message.timestamp(), 1));
        }
    }
    if (m_parts.statusIcon)
        m_parts.statusIcon->setImageSource(messageStateIcon(message, !(r.flags & BubbleElement::st_conferenceFlag)));
    contentLabel(m_parts.label, m_parts.content, this)->setText(CopyUtil::messageText(message));
    m_parts.label->textStyle()->setColor(bubbleTextColor(*services(), message.type()));
    CopyUtil::retranslateActions(this);
}

void TextMessage::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) {
    highlightBubble(state, m_parts.highlight, m_parts.content, m_parts.label,
                    bubbleTextColor(*services(), row().message.type()));
}

}  // namespace pavui
