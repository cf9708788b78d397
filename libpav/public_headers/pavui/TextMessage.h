// The bubble of a text, ping or broadcast of a one-to-one chat or conference, with a header
// (sender name, avatar, time) when the message opens its run. Document "Message.qml".
#ifndef PAVUI_TEXTMESSAGE_H
#define PAVUI_TEXTMESSAGE_H

#include "pavui/CopyableTextBubble.h"

#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QPointer>

namespace pavui {

class TextMessage : public CopyableTextBubble {
    Q_OBJECT
public:
    explicit TextMessage(QSharedPointer<AllServices> services);

public slots:
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) override;

protected:
    void update() override;

private:
    QPointer<wm::rillwork::Container> m_avatarContainer;
    QPointer<wm::rillwork::ImageView> m_background;
    QPointer<wm::rillwork::Container> m_content;
    QPointer<wm::rillwork::ImageView> m_statusIcon;
    QPointer<wm::rillwork::ImageView> m_avatar;
    QPointer<wm::rillwork::Label> m_label;
    QPointer<wm::rillwork::Container> m_highlight;
};

}  // namespace pavui

#endif
