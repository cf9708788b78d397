// The bubble of a text inside a run, without header. Document "MessageNoHeader.qml": a root
// container with "bubble", "statusIcon" and "messageContainer", which holds
// "textBackgroundContainer", the place of the text label.
#ifndef PAVUI_MESSAGENOHEADER_H
#define PAVUI_MESSAGENOHEADER_H

#include "pavui/bubbles/CopyableTextBubble.h"

#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QPointer>

namespace pavui {

class MessageNoHeader : public CopyableTextBubble {
    Q_OBJECT
public:
    explicit MessageNoHeader(QSharedPointer<AllServices> services);

public slots:
    // Tints the text's background while the menu shows.
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state) override;

protected:
    void update() override;

private:
    QPointer<wm::rillwork::Container> m_bubble;
    QPointer<wm::rillwork::ImageView> m_statusIcon;
    QPointer<wm::rillwork::Container> m_messageContainer;
    QPointer<wm::rillwork::Container> m_textBackground;
    QPointer<wm::rillwork::Label> m_label;
};

}  // namespace pavui

#endif
