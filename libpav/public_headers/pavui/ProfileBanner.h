// The contact or own-profile banner control. Here: its content container and the video-chat button
// that the one-to-one chat banner adds and removes.
#ifndef PAVUI_PROFILEBANNER_H
#define PAVUI_PROFILEBANNER_H

#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>

namespace pavui {

class ProfileBanner : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    explicit ProfileBanner(QObject* parent = nullptr);

    // Adds the button "videoChatButtonIcon" to the content container once, or removes and deletes it.
    void setVideoChatButtonVisible(bool show);
    // The button while it is shown, else none.
    wm::rillwork::ImageButton* videoChatButton() const { return m_videoChatButton; }
    wm::rillwork::Container* container() const { return m_container; }

private:
    QPointer<wm::rillwork::Container> m_container;
    QPointer<wm::rillwork::ImageButton> m_videoChatButton;
};

}  // namespace pavui

#endif
