// The banner at the top of a one-to-one chat: the other participant's name, avatar, music icon and
// status line (or "is writing a message..." while they type), a tap that opens their profile, and
// the video-chat button with its voice/video chooser. In a call the status line reads "in a call"
// and the button only reports its clicks. UI thread only.
#ifndef PAVUI_ONETOONECHATBANNER_H
#define PAVUI_ONETOONECHATBANNER_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/ViewProfileParams.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QVariant>

namespace pav {
class Contact;
}

namespace wm::rillwork {
class Container;
class ImageButton;
class TapEvent;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class ProfileBanner;

class OneToOneChatBanner : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    OneToOneChatBanner(const QString& conversationUri, const PageContext& context, OpenProfileCallback viewProfile,
                       bool inCall, QObject* parent = nullptr);
    ~OneToOneChatBanner() override;

    bool extraVideoCallButtonsVisible() const;
    bool isTouchDownOnVideoButtons() const { return m_touchDownOnChooser; }
    ProfileBanner* profileBanner() const { return m_profileBanner; }

signals:
    void videoButtonClickedDuringVideoChat();

public slots:
    void dismissExtraVideoCallButtons();
    void onEditKeyPressed();

private slots:
    void handleTapped(wm::rillwork::TapEvent* event);
    void onVideoChatButtonClicked();
    void setPersonalMessage();
    void onVideoCallVoiceButtonClicked();
    void onVideoCallVideoButtonClicked();
    void onTwoButtonVideoChatCallContainerTouch(wm::rillwork::TouchEvent* event);

private:
    QString prv_participant() const;
    pav::Contact prv_contact() const;
    wm::rillwork::Container* prv_buildChooser();
    void prv_setVideoButtonShown(bool show);
    void prv_monitorNameAndMusic();
    void prv_monitorVideoChat();
    void prv_monitorAvatar();
    void prv_monitorStatus();
    void prv_startCall(int type);

    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QString m_conversationUri;
    QVariant m_contactState;
    QPointer<wm::rillwork::ImageButton> m_voiceButton;
    QPointer<wm::rillwork::ImageButton> m_videoButton;
    OpenProfileCallback m_viewProfile;
    QTimer m_dismissTimer;
    bool m_touchDownOnChooser = false;
    bool m_inCall = false;
    ProfileBanner* m_profileBanner = nullptr;
    wm::rillwork::Container* m_chooser = nullptr;
    QPointer<wm::rillwork::ImageButton> m_connectedButton;
};

}  // namespace pavui

#endif
