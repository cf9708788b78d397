#include "pavui/bubbles/GroupTextMessage.h"

#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/MonitoredBubbleListControl.h"
#include "pavui/bubbles/bubbleImages.h"
#include "pavui/bubbles/textBubbleLayout.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

const char* const st_copyAction = "copyMessageAction";

// An own message shows sent once the groups service has it, delivered once it reached every member
// it went to; others' messages the plain mark.
QUrl statusIcon(const pav::Message& message) {
    if (message.incoming()) return QUrl(QStringLiteral("asset:///images/message_states/grey_pellet.png"));
    if (message.status() == pav::MessageStatus::Delivered)
        return QUrl(QStringLiteral("asset:///images/message_states/delivered.png"));
    return QUrl(QStringLiteral("asset:///images/message_states/sent.png"));
}

}  // namespace

GroupTextMessage::GroupTextMessage(QSharedPointer<AllServices> services) : m_services(std::move(services)) {
    m_root =
        QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(QStringLiteral("asset:///Message.qml"));
    if (m_root) {
        setRoot(m_root);
        m_parts = MessageParts(m_root);
    }
    MonitoredBubbleListControl::attachContextMenu(this);
}

void GroupTextMessage::update() {
    const pav::Message& message = pro_row().message;
    const UILayoutManager& layout = *m_services->uiServices()->uiLayoutManager();
    const bool showAvatar =
        m_services->pavServices()->optionsManager()->value(QStringLiteral("showBubbleHeaderAvatar")).toBool();
    setBubbleMetrics(m_root, pro_row().section, message.incoming(), showAvatar, layout);
    if (m_parts.background)
        m_parts.background->setImage(messageBubbleImage(pro_row().section, message.incoming(), pro_row().colorIndex));
    const bool showHeader = pro_row().section != MessageSection::Middle && pro_row().section != MessageSection::Bottom;
    if (m_root) m_root->setProperty("showHeader", showHeader);
    if (showHeader) {
        const QSharedPointer<pav::GroupContactManager> members = m_services->groupManager()->groupContactManager();
        if (showAvatar) {
            wm::rillwork::ImageView* avatar =
                showHeaderAvatar(m_parts.avatar, m_parts.avatarContainer, message.incoming(), layout);
            const wm::rillwork::Image image = m_avatarLoader.load(members, pro_row().sender.uri());
            if (!image.isNull()) avatar->setImage(image);
        } else {
            removeHeaderAvatar(m_parts.avatar, m_parts.avatarContainer);
        }
        if (m_root) {
            m_root->setProperty("contactName", members->displayName(pro_row().sender.uri()));
            m_root->setProperty(
                "timestamp", m_services->uiServices()->timestampManager()->formatRelativeTime(message.timestamp(), 1));
        }
    }
    if (m_parts.statusIcon) m_parts.statusIcon->setImageSource(statusIcon(message));
    contentLabel(m_parts.label, m_parts.content, this)->setText(message.text());
    m_parts.label->textStyle()->setColor(bubbleTextColor(*m_services, pav::MessageType::Text));
}

void GroupTextMessage::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    if (actionSetCount() == 0) {
        auto* action = new wm::rillwork::ActionItem;
        action->setObjectName(QLatin1String(st_copyAction));
        action->setImageSource(QUrl(QStringLiteral("asset:///images/ic_copy.png")));
        connect(action, &wm::rillwork::ActionItem::triggered, this, &GroupTextMessage::onCopyMessageClicked);
        auto* set = new wm::rillwork::ActionSet;
        set->add(action);
        addActionSet(set);
    }
    wm::rillwork::ActionSet* set = actionSetAt(0);
    set->setTitle(pro_row().sender.name());
    set->setSubtitle(pro_row().message.text());
    if (auto* copy = findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(st_copyAction)))
        copy->setTitle(tr("Copy Message"));
    LocaleManager::trackLocale();
}

void GroupTextMessage::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) {
    PAV_USER_EVENT("onVisualStateChanged");
    highlightBubble(state, m_parts.highlight, m_parts.content, m_parts.label,
                    bubbleTextColor(*m_services, pav::MessageType::Text));
}

void GroupTextMessage::onCopyMessageClicked() {
    PAV_USER_EVENT("onCopyMessageClicked");
    CopyUtil::copyMessage(pro_row().message.text());
}

}  // namespace pavui
