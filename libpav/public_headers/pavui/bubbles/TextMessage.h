// The bubble of a text, ping or broadcast of a one-to-one chat or conference, with a header
// (sender name, avatar, time) when the message opens its run. Document "Message.qml".
#ifndef PAVUI_TEXTMESSAGE_H
#define PAVUI_TEXTMESSAGE_H

#include "pavui/bubbles/CopyableTextBubble.h"

#include "pavui/bubbles/textBubbleLayout.h"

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
    MessageParts m_parts;
};

}  // namespace pavui

#endif
