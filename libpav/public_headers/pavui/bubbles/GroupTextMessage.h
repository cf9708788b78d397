// The bubble of every message of a group chat, shown as its text, with a header (the member's
// name, avatar when the option "showBubbleHeaderAvatar" is on, and time) when the message opens
// its run. Document "Message.qml". Takes rows of its own type; redraws itself when an observable
// read by its last drawing changes.
#ifndef PAVUI_GROUPTEXTMESSAGE_H
#define PAVUI_GROUPTEXTMESSAGE_H

#include "pavui/GroupAvatarLoader.h"
#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/GroupBubbleElement.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Events.h"

#include "pavui/bubbles/textBubbleLayout.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class GroupTextMessage : public MonitoredRowControl<GroupBubbleElement, wm::rillwork::CustomControl> {
    Q_OBJECT
public:
    explicit GroupTextMessage(QSharedPointer<AllServices> services);

public slots:
    // "Copy Message", titled with the member's name.
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event);
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state);
    void onCopyMessageClicked();

private:
    void update() override;

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Container> m_root;
    MessageParts m_parts{nullptr};
    GroupAvatarLoader m_avatarLoader;
};

}  // namespace pavui

#endif
