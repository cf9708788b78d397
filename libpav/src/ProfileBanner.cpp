#include "pavui/ProfileBanner.h"

#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"

namespace pavui {

namespace {
const char* const st_videoChatButton = "videoChatButtonIcon";
const float st_buttonSize = 85;
}  // namespace

ProfileBanner::ProfileBanner(QObject* parent) : wm::rillwork::CustomControl(parent) {
    m_container = new wm::rillwork::Container;
    setRoot(m_container);
}

void ProfileBanner::setVideoChatButtonVisible(bool show) {
    if (!m_container) return;
    auto* existing = m_container->findChild<wm::rillwork::ImageButton*>(QLatin1String(st_videoChatButton));
    if (show) {
        if (existing) return;
        auto* button = new wm::rillwork::ImageButton;
        button->setObjectName(QLatin1String(st_videoChatButton));
        button->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Center);
        button->setVerticalAlignment(wm::rillwork::VerticalAlignment::Bottom);
        button->setDefaultImageSource(QUrl(QStringLiteral("asset:///images/VideoVoiceChat/Videochat_Online.png")));
        button->setPressedImageSource(QUrl(QStringLiteral("asset:///images/VideoVoiceChat/Videochat_Pressed.png")));
        button->setDisabledImageSource(QUrl(QStringLiteral("asset:///images/VideoVoiceChat/Videochat_Offline.png")));
        button->setPreferredWidth(st_buttonSize);
        button->setPreferredHeight(st_buttonSize);
        button->setMinWidth(st_buttonSize);
        button->setMinHeight(st_buttonSize);
        m_container->add(button);
        m_videoChatButton = button;
    } else if (existing) {
        if (m_videoChatButton) {
            m_container->remove(m_videoChatButton);
            m_videoChatButton->setParent(nullptr);
            delete m_videoChatButton.data();
        }
        m_videoChatButton = nullptr;
    }
}

}  // namespace pavui
