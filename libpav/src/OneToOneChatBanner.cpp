#include "pavui/OneToOneChatBanner.h"

#include "pav/Contact.h"
#include "pavui/AllServices.h"
#include "pavui/ProfileBanner.h"

namespace pavui {

OneToOneChatBanner::OneToOneChatBanner(const QString& conversationUri, QSharedPointer<AllServices> services,
                                       OpenProfileCallback viewProfile, SpNavigationContext navigationContext,
                                       SpActivityContext activityContext, bool inCall, QObject* parent)
    : wm::rillwork::CustomControl(parent),
      m_services(std::move(services)),
      m_navigationContext(std::move(navigationContext)),
      m_activityContext(std::move(activityContext)),
      m_conversationUri(conversationUri),
      m_viewProfile(std::move(viewProfile)),
      m_inCall(inCall) {}

OneToOneChatBanner::~OneToOneChatBanner() = default;

bool OneToOneChatBanner::extraVideoCallButtonsVisible() const { return false; }
void OneToOneChatBanner::dismissExtraVideoCallButtons() {}
void OneToOneChatBanner::onEditKeyPressed() {}
void OneToOneChatBanner::handleTapped(wm::rillwork::TapEvent*) {}
void OneToOneChatBanner::onVideoChatButtonClicked() {}
void OneToOneChatBanner::setPersonalMessage() {}
void OneToOneChatBanner::onVideoCallVoiceButtonClicked() {}
void OneToOneChatBanner::onVideoCallVideoButtonClicked() {}
void OneToOneChatBanner::onTwoButtonVideoChatCallContainerTouch(wm::rillwork::TouchEvent*) {}

}  // namespace pavui
