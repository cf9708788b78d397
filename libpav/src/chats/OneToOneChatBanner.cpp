#include "pavui/chats/OneToOneChatBanner.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/AnimatedImageView.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBanner.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/formatStatusLine.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rtcservice/QAvailability.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

using wm::rillwork::HorizontalAlignment;
using wm::rillwork::VerticalAlignment;
using wm::rtcservice::AvailabilityIconData;
using wm::rtcservice::QAvailability;

const char* const st_context = "pavui::OneToOneChatBanner";
const char* const st_chooser = "extraVideoButtonsContainer";
const int st_dismissMs = 5000;

QString prv_tr(const char* text) { return QCoreApplication::translate(st_context, text); }

AvailabilityIconData prv_iconOf(const QVariant& state) {
    if (state.userType() != pav::metaTypeId<QAvailability::ContactState>())
        return AvailabilityIconData::fromContact(QAvailability::ContactState());
    return AvailabilityIconData::fromContact(state.value<QAvailability::ContactState>());
}

void prv_fill(wm::rillwork::Control* control) {
    control->setHorizontalAlignment(HorizontalAlignment::Fill);
    control->setVerticalAlignment(VerticalAlignment::Fill);
}

void prv_setImages(wm::rillwork::ImageButton* button, const char* normal, const char* pressed, const char* disabled) {
    if (!button) return;
    button->setDefaultImageSource(QUrl(QLatin1String(normal)));
    button->setPressedImageSource(QUrl(QLatin1String(pressed)));
    button->setDisabledImageSource(QUrl(QLatin1String(disabled)));
}

// One half of the call chooser: the button with its label over it.
wm::rillwork::Container* prv_chooserCell(const char* buttonName, const char* labelName, const QString& text,
                                         float leftPadding, float rightPadding, const wm::rillwork::Color& textColor) {
    auto* cell = new wm::rillwork::Container;
    cell->setLayout(new wm::rillwork::DockLayout);
    prv_fill(cell);
    cell->setLeftPadding(leftPadding);
    cell->setRightPadding(rightPadding);
    auto* quota = new wm::rillwork::StackLayoutProperties;
    quota->setSpaceQuota(1.0f);
    cell->setLayoutProperties(quota);
    auto* button = new wm::rillwork::ImageButton;
    button->setObjectName(QLatin1String(buttonName));
    prv_fill(button);
    prv_setImages(button, "asset:///images/title_bar/core_titlebar_button_inactive.amd",
                  "asset:///images/title_bar/core_titlebar_button_disabled.amd",
                  "asset:///images/title_bar/core_titlebar_button_pressed.amd");
    cell->add(button);
    auto* over = new wm::rillwork::Container;
    over->setHorizontalAlignment(HorizontalAlignment::Fill);
    over->setVerticalAlignment(VerticalAlignment::Center);
    over->setLeftPadding(25);
    over->setRightPadding(25);
    over->setTopPadding(10);
    over->setBottomPadding(10);
    auto* label = new wm::rillwork::Label;
    label->setObjectName(QLatin1String(labelName));
    label->setText(text);
    label->setHorizontalAlignment(HorizontalAlignment::Fill);
    label->textStyle()->setColor(textColor);
    over->add(label);
    cell->add(over);
    return cell;
}

}  // namespace

OneToOneChatBanner::OneToOneChatBanner(const QString& conversationUri, const PageContext& context,
                                       OpenProfileCallback viewProfile, bool inCall, QObject* parent)
    : wm::rillwork::CustomControl(parent),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity),
      m_conversationUri(conversationUri),
      m_viewProfile(std::move(viewProfile)),
      m_inCall(inCall) {
    m_dismissTimer.setSingleShot(true);
    // The participant is known once the chat is listed, which may come after the banner.
    m_profileBanner = ProfileBanner::following(
        m_services, m_navigationContext, m_activityContext, [this] { return prv_participant(); }, false, nullptr);
    m_profileBanner->setObjectName(QStringLiteral("profileBannerInOneToOneChatBanner"));
    auto* root = new wm::rillwork::Container;
    root->setLayout(new wm::rillwork::DockLayout);
    prv_fill(root);
    root->add(m_profileBanner);
    m_chooser = prv_buildChooser();
    root->add(m_chooser);
    setRoot(root);
    auto* tap = new wm::rillwork::TapHandler(this);
    connect(tap, &wm::rillwork::TapHandler::tapped, this, &OneToOneChatBanner::handleTapped);
    addGestureHandler(tap);

    if (m_inCall) {
        if (auto* description = m_profileBanner->findChild<wm::rillwork::Label*>(QStringLiteral("description")))
            description->setVisible(false);
        auto* inCallLabel = new wm::rillwork::Label;
        inCallLabel->setObjectName(QStringLiteral("descriptionInCall"));
        inCallLabel->setText(prv_tr("in a call"));
        inCallLabel->setHorizontalAlignment(HorizontalAlignment::Fill);
        if (m_services && m_services->uiServices())
            inCallLabel->textStyle()->setColor(m_services->uiServices()->uiStyleManager()->titleBarSecondaryColor());
        if (auto* row = m_profileBanner->findChild<wm::rillwork::Container*>(QStringLiteral("descriptionContainer")))
            row->add(inCallLabel);
        else
            inCallLabel->setParent(this);
        prv_setVideoButtonShown(true);
        prv_setImages(m_profileBanner->videoChatButton(), "asset:///images/VideoVoiceChat/videochat_switch_idle.png",
                      "asset:///images/VideoVoiceChat/videochat_switch_pressed.png",
                      "asset:///images/VideoVoiceChat/videochat_switch_disabled.png");
    }

    new iface::ObservableMonitor([this] { prv_monitorNameAndMusic(); }, this);
    if (!m_inCall) new iface::ObservableMonitor([this] { prv_monitorVideoChat(); }, this);
    new iface::ObservableMonitor([this] { prv_monitorAvatar(); }, this);
    new iface::ObservableMonitor([this] { prv_monitorStatus(); }, this);

    connect(&m_dismissTimer, &QTimer::timeout, this, &OneToOneChatBanner::dismissExtraVideoCallButtons);
    m_voiceButton = root->findChild<wm::rillwork::ImageButton*>(QStringLiteral("videoCallVoiceButton"));
    m_videoButton = root->findChild<wm::rillwork::ImageButton*>(QStringLiteral("videoCallVideoButton"));
    if (m_voiceButton)
        connect(m_voiceButton, &wm::rillwork::ImageButton::clicked, this,
                &OneToOneChatBanner::onVideoCallVoiceButtonClicked);
    if (m_videoButton)
        connect(m_videoButton, &wm::rillwork::ImageButton::clicked, this,
                &OneToOneChatBanner::onVideoCallVideoButtonClicked);
    connect(m_chooser, &wm::rillwork::VisualNode::touch, this,
            &OneToOneChatBanner::onTwoButtonVideoChatCallContainerTouch);
}

OneToOneChatBanner::~OneToOneChatBanner() = default;

wm::rillwork::Container* OneToOneChatBanner::prv_buildChooser() {
    const bool ui = m_services && m_services->uiServices();
    const wm::rillwork::Color textColor =
        ui ? m_services->uiServices()->uiStyleManager()->titleBarPrimaryColor() : wm::rillwork::Color();
    auto* chooser = new wm::rillwork::Container;
    chooser->setObjectName(QLatin1String(st_chooser));
    chooser->setVisible(false);
    prv_fill(chooser);
    chooser->setLayout(new wm::rillwork::StackLayout);
    if (ui) chooser->setLeftPadding(m_services->uiServices()->uiLayoutManager()->defaultAvatarSize());
    auto* dock = new wm::rillwork::Container;
    dock->setLayout(new wm::rillwork::DockLayout);
    prv_fill(dock);
    for (const char* image : {"asset:///images/title_bar/core_titlebar_gradient.png",
                              "asset:///images/title_bar/core_titlebar_gradient_overlay.png"}) {
        auto* view = new wm::rillwork::ImageView;
        view->setImageSource(QUrl(QLatin1String(image)));
        prv_fill(view);
        dock->add(view);
    }
    auto* cells = new wm::rillwork::Container;
    auto* layout = new wm::rillwork::StackLayout;
    layout->setOrientation(wm::rillwork::LayoutOrientation::LeftToRight);
    cells->setLayout(layout);
    cells->setHorizontalAlignment(HorizontalAlignment::Fill);
    cells->setVerticalAlignment(VerticalAlignment::Center);
    cells->add(prv_chooserCell("videoCallVoiceButton", "pavVoiceCallLabel", prv_tr("PAV Voice"), 20, 10, textColor));
    cells->add(prv_chooserCell("videoCallVideoButton", "pavVideoCallLabel", prv_tr("PAV Video"), 10, 20, textColor));
    dock->add(cells);
    chooser->add(dock);
    return chooser;
}

QString OneToOneChatBanner::prv_participant() const {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return QString();
    const QStringList participants = pav->conversationManager()->conversation(m_conversationUri).participants();
    for (const QString& uri : participants)
        if (!uri.isEmpty()) return uri;
    return QString();
}

pav::Contact OneToOneChatBanner::prv_contact() const {
    const QString uri = prv_participant();
    if (uri.isEmpty() || !m_services || !m_services->pavServices()) return pav::Contact();
    return m_services->pavServices()->contactManager()->contact(uri);
}

bool OneToOneChatBanner::extraVideoCallButtonsVisible() const { return m_chooser && m_chooser->isVisible(); }

void OneToOneChatBanner::dismissExtraVideoCallButtons() {
    if (m_chooser) m_chooser->setVisible(false);
}

void OneToOneChatBanner::onEditKeyPressed() { handleTapped(nullptr); }

void OneToOneChatBanner::prv_monitorNameAndMusic() {
    if (prv_participant().isEmpty()) return;
    const pav::Contact contact = prv_contact();
    if (auto* name = m_profileBanner->findChild<wm::rillwork::Label*>(QStringLiteral("name")))
        name->setText(contact.name());
    if (auto* music = findChild<wm::rillwork::ImageView*>(QStringLiteral("music")))
        music->setVisible(!contact.nowPlayingMessage().isEmpty());
}

void OneToOneChatBanner::prv_monitorAvatar() {
    const QString uri = prv_participant();
    if (uri.isEmpty() || !m_profileBanner->avatar()) return;
    if (const auto picture = m_services->pavServices()->avatarManager()->getAvatar(uri))
        m_profileBanner->avatar()->setImage(*picture);
}

void OneToOneChatBanner::prv_monitorStatus() {
    if (prv_participant().isEmpty()) return;
    if (m_services->pavServices()->conversationManager()->typingUsers(m_conversationUri).size() > 0) {
        if (auto* description = m_profileBanner->findChild<wm::rillwork::Label*>(QStringLiteral("description")))
            description->setText(QCoreApplication::translate("QObject", "is writing a message..."));
        LocaleManager::trackLocale();
        return;
    }
    setPersonalMessage();
}

void OneToOneChatBanner::setPersonalMessage() {
    if (m_inCall) {
        if (auto* inCall = findChild<wm::rillwork::Label*>(QStringLiteral("descriptionInCall")))
            inCall->setText(prv_tr("in a call"));
        LocaleManager::trackLocale();
        return;
    }
    if (prv_participant().isEmpty()) return;
    const pav::Contact contact = prv_contact();
    if (auto* description = m_profileBanner->findChild<wm::rillwork::Label*>(QStringLiteral("description")))
        description->setText(formatStatusLine(contact.personalMessage(), contact.currentStatus(),
                                              contact.nowPlayingMessage(), contact.showBusy()));
}

void OneToOneChatBanner::prv_monitorVideoChat() {
    if (!m_services || !m_services->uiServices()) return;
    const QSharedPointer<VideoChatManager> videoChat = m_services->uiServices()->videoChatManager();
    if (!videoChat->videoChatEnabled()->get()) {
        prv_setVideoButtonShown(false);
        return;
    }
    if (prv_participant().isEmpty()) return;
    const pav::Contact contact = prv_contact();
    if (contact.pin().isEmpty()) return;
    m_contactState = videoChat->availability(contact.pin())->get();
    const AvailabilityIconData icon = prv_iconOf(m_contactState);
    PAV_LOG(pav::LogFilter::Info) << "OneToOneChatBanner::monitorVChatAvail::AvailabilityIconData::visible -> "
                                  << (icon.visible() ? "true" : "false");
    PAV_LOG(pav::LogFilter::Info) << "OneToOneChatBanner::monitorVChatAvail::AvailabilityIconData::type -> "
                                  << icon.type();
    prv_setVideoButtonShown(icon.visible());
    if (!icon.visible()) return;
    wm::rillwork::ImageButton* button = m_profileBanner->videoChatButton();
    switch (icon.type()) {
    case 0:
        prv_setImages(button, "asset:///images/VideoVoiceChat/Videochat_Online_ChatBanner.png",
                      "asset:///images/VideoVoiceChat/Videochat_Pressed_ChatBanner.png",
                      "asset:///images/VideoVoiceChat/Videochat_Offline_ChatBanner.png");
        break;
    case 2:
        prv_setImages(button, "asset:///images/VideoVoiceChat/Videochat_Offline_ChatBanner.png",
                      "asset:///images/VideoVoiceChat/Videochat_Pressed_ChatBanner.png",
                      "asset:///images/VideoVoiceChat/Videochat_Offline_ChatBanner.png");
        break;
    case 1:
        prv_setImages(button, "asset:///images/VideoVoiceChat/VoiceChat_Online_ChatBanner.png",
                      "asset:///images/VideoVoiceChat/VoiceChat_Pressed_ChatBanner.png",
                      "asset:///images/VideoVoiceChat/VoiceChat_Offline_ChatBanner.png");
        break;
    case 3:
        prv_setImages(button, "asset:///images/VideoVoiceChat/VoiceChat_Offline_ChatBanner.png",
                      "asset:///images/VideoVoiceChat/VoiceChat_Pressed_ChatBanner.png",
                      "asset:///images/VideoVoiceChat/VoiceChat_Offline_ChatBanner.png");
        break;
    default: break;
    }
}

void OneToOneChatBanner::prv_setVideoButtonShown(bool show) {
    if (!show) {
        if (m_connectedButton)
            disconnect(m_connectedButton, &wm::rillwork::ImageButton::clicked, this,
                       &OneToOneChatBanner::onVideoChatButtonClicked);
        m_connectedButton = nullptr;
        m_profileBanner->setVideoChatButtonVisible(false);
        return;
    }
    m_profileBanner->setVideoChatButtonVisible(true);
    wm::rillwork::ImageButton* button = m_profileBanner->videoChatButton();
    if (!button || button == m_connectedButton) return;
    connect(button, &wm::rillwork::ImageButton::clicked, this, &OneToOneChatBanner::onVideoChatButtonClicked,
            Qt::UniqueConnection);
    m_connectedButton = button;
}

void OneToOneChatBanner::handleTapped(wm::rillwork::TapEvent* event) {
    Q_UNUSED(event)
    PAV_USER_EVENT("handleTapped");
    const QString uri = prv_participant();
    if (uri.isEmpty() || !m_viewProfile) return;
    m_viewProfile(PageContext{m_navigationContext, m_activityContext, m_services}, ViewProfileParams(uri, false));
}

void OneToOneChatBanner::onVideoChatButtonClicked() {
    PAV_USER_EVENT("OneToOneChatBanner::onVideoChatButtonClicked");
    if (m_inCall) {
        emit videoButtonClickedDuringVideoChat();
        return;
    }
    if (prv_participant().isEmpty()) return;
    const AvailabilityIconData icon = prv_iconOf(m_contactState);
    if (icon.type() == 0 && icon.visible()) {
        if (m_chooser) m_chooser->setVisible(true);
        m_dismissTimer.start(st_dismissMs);
        return;
    }
    prv_startCall(icon.type());
}

void OneToOneChatBanner::prv_startCall(int type) {
    if (prv_participant().isEmpty() || !m_services || !m_services->uiServices()) return;
    const AvailabilityIconData icon = prv_iconOf(m_contactState);
    const bool start = icon.startCall();
    m_services->uiServices()->videoChatManager()->startCall(m_activityContext, prv_contact(), start, type,
                                                            icon.errorMessage());
}

void OneToOneChatBanner::onVideoCallVoiceButtonClicked() {
    PAV_USER_EVENT("OneToOneChatBanner::onVideoCallVoiceButtonClicked");
    prv_startCall(1);
}

void OneToOneChatBanner::onVideoCallVideoButtonClicked() {
    PAV_USER_EVENT("OneToOneChatBanner::onVideoCallVideoButtonClicked");
    prv_startCall(0);
}

void OneToOneChatBanner::onTwoButtonVideoChatCallContainerTouch(wm::rillwork::TouchEvent* event) {
    m_touchDownOnChooser = event && event->isDown();
}

}  // namespace pavui
