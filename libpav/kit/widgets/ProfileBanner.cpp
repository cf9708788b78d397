#include "pavui/ProfileBanner.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/AnimatedImageView.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/formatStatusLine.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/wm/device/DeviceInfo.h"

namespace pavui {

namespace {
const char* const st_videoChatButton = "videoChatButtonIcon";
const float st_buttonSize = 85;
const float st_iconPadding = 10;

wm::rillwork::Container* row(int orientation, float leftPadding) {
    auto* container = new wm::rillwork::Container;
    auto* layout = new wm::rillwork::StackLayout;
    layout->setOrientation(orientation);
    container->setLayout(layout);
    container->setLeftPadding(leftPadding);
    container->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    return container;
}

wm::rillwork::Label* label(const char* name, const char* style, const wm::rillwork::Color& color) {
    auto* text = new wm::rillwork::Label;
    text->setObjectName(QLatin1String(name));
    text->textStyle()->setBase(QLatin1String(style));
    text->textStyle()->setColor(color);
    text->setTextFormat(wm::rillwork::TextFormat::Plain);
    auto* quota = new wm::rillwork::StackLayoutProperties;
    quota->setSpaceQuota(1);
    text->setLayoutProperties(quota);
    return text;
}
}  // namespace

ProfileBanner::ProfileBanner(QSharedPointer<AllServices> services, QSharedPointer<NavigationContext> navigationContext,
                             QSharedPointer<ActivityContext> activityContext, const QString& userUri, bool tappable,
                             QObject* parent)
    : wm::rillwork::CustomControl(parent),
      m_services(std::move(services)),
      m_navigationContext(std::move(navigationContext)),
      m_activityContext(std::move(activityContext)),
      m_userUri(userUri) {
    prv_build();
    if (tappable) {
        auto* tap = new wm::rillwork::TapHandler(this);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &ProfileBanner::onTap);
        addGestureHandler(tap);
    }
    new iface::ObservableMonitor([this] { prv_refresh(); }, this);
}

ProfileBanner* ProfileBanner::following(QSharedPointer<AllServices> services,
                                        QSharedPointer<NavigationContext> navigationContext,
                                        QSharedPointer<ActivityContext> activityContext, ContactUri contactUri,
                                        bool tappable, QObject* parent) {
    auto* banner = new ProfileBanner(std::move(services), std::move(navigationContext), std::move(activityContext),
                                     QString(), tappable, parent);
    // Set before the monitor's first run, which is posted.
    banner->m_contactUri = std::move(contactUri);
    return banner;
}

void ProfileBanner::prv_build() {
    const float padding = m_services->uiServices()->uiLayoutManager()->defaultPadding();
    const float pictureSize = m_services->uiServices()->uiLayoutManager()->defaultAvatarSize();
    const QSharedPointer<UIStyleManager> style = m_services->uiServices()->uiStyleManager();
    auto* root = row(wm::rillwork::LayoutOrientation::TopToBottom, 0);
    auto* title = new wm::rillwork::Container;
    title->setLayout(new wm::rillwork::DockLayout);
    for (const char* image : {"asset:///images/title_bar/core_titlebar_gradient.png",
                              "asset:///images/title_bar/core_titlebar_gradient_overlay.png"}) {
        auto* view = new wm::rillwork::ImageView;
        view->setImageSource(QUrl(QLatin1String(image)));
        view->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
        view->setVerticalAlignment(wm::rillwork::VerticalAlignment::Fill);
        title->add(view);
    }
    m_container = row(wm::rillwork::LayoutOrientation::LeftToRight, 0);
    m_container->setRightPadding(padding);
    m_avatar = new AnimatedImageView(QString(), 5000, 3000);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    m_avatar->setMinWidth(pictureSize);
    m_avatar->setMinHeight(pictureSize);
    m_avatar->setPreferredWidth(pictureSize);
    m_avatar->setPreferredHeight(pictureSize);
    m_avatar->setScalingMethod(AnimatedImageView::AspectFill);
    m_container->add(m_avatar);
    auto* column = row(wm::rillwork::LayoutOrientation::TopToBottom, 0);
    column->setVerticalAlignment(wm::rillwork::VerticalAlignment::Center);
    auto* quota = new wm::rillwork::StackLayoutProperties;
    quota->setSpaceQuota(1);
    column->setLayoutProperties(quota);
    m_nameRow = row(wm::rillwork::LayoutOrientation::LeftToRight, padding);
    m_name = label("name", "TitleText", style->primaryTextColor());
    m_nameRow->add(m_name);
    m_statusRow = row(wm::rillwork::LayoutOrientation::LeftToRight, padding);
    m_statusRow->setObjectName(QStringLiteral("descriptionContainer"));
    m_description = label("description", "SubtitleText", style->secondaryTextColor());
    m_statusRow->add(m_description);
    column->add(m_nameRow);
    column->add(m_statusRow);
    m_container->add(column);
    title->add(m_container);
    root->add(title);
    auto* divider = new wm::rillwork::Container;
    divider->setObjectName(QStringLiteral("divider"));
    divider->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    divider->setMinHeight(2);
    divider->setBackground(QVariant::fromValue(style->secondaryTextColor()));
    root->add(divider);
    setRoot(root);
}

void ProfileBanner::prv_showIcon(QPointer<wm::rillwork::ImageView>& icon, bool show, wm::rillwork::Container* row,
                                 const char* name, const char* source, float standardPadding) {
    if (!row) return;
    if (show && !icon) {
        icon = new wm::rillwork::ImageView;
        icon->setObjectName(QLatin1String(name));
        icon->setImageSource(QUrl(QLatin1String(source)));
        icon->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Left);
        icon->setVerticalAlignment(wm::rillwork::VerticalAlignment::Center);
        icon->setScalingMethod(0);
        row->insert(0, icon);
        row->setLeftPadding(st_iconPadding);
    } else if (!show && icon) {
        row->remove(icon);
        delete icon.data();
        row->setLeftPadding(standardPadding);
    }
}

// Before the set-up the core names the user by the device's PIN, which it does not list among the
// profile's PINs yet: it reads as a PIN does everywhere, in upper case.
QString ProfileBanner::prv_shownName(const pav::Contact& record, bool own) {
    QString device = wm::device::HardwareInfo().pin();
    if (device.startsWith(QLatin1String("0x"))) device = device.mid(2);
    if (own && record.nickname().isEmpty() && record.pins().isEmpty() &&
        record.displayName().compare(device, Qt::CaseInsensitive) == 0)
        return record.displayName().toUpper();
    return record.name();
}

void ProfileBanner::prv_refresh() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QString uri = m_contactUri ? m_contactUri() : m_userUri;
    if (m_contactUri && uri.isEmpty()) return;
    const pav::Contact record = uri.isEmpty() ? pav->globalsManager()->profile() : pav->contactManager()->contact(uri);
    if (m_name) m_name->setText(prv_shownName(record, uri.isEmpty()));
    if (m_description)
        m_description->setText(formatStatusLine(record.personalMessage(), record.currentStatus(),
                                                record.nowPlayingMessage(), record.showBusy()));
    const float padding = m_services->uiServices()->uiLayoutManager()->defaultPadding();
    prv_showIcon(m_busy, record.showBusy(), m_nameRow, "busy", "asset:///images/message_states/busy.png", padding);
    if (m_avatar) {
        if (const auto picture = pav->avatarManager()->getAvatar(record.uri())) m_avatar->setImage(*picture);
    }
    prv_showIcon(m_music, !record.nowPlayingMessage().isEmpty(), m_statusRow, "music",
                 "asset:///images/message_states/music.png", padding);
    if (m_avatar) m_avatar->startAnimation();
}

void ProfileBanner::startAvatarAnimation(bool) {
    if (m_avatar) m_avatar->startAnimation();
}

void ProfileBanner::stopAvatarAnimation(bool) {
    if (m_avatar) m_avatar->hardStop();
}

void ProfileBanner::onTap(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("onTap");
    emit profileBannerTapped();
}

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
