// The banner across the top of the main tab pages: the local user's (or a contact's) picture, name
// and status line, kept current; a tap reports profileBannerTapped(). The one-to-one chat banner
// uses the bare form: a content container and its video-chat button.
#ifndef PAVUI_PROFILEBANNER_H
#define PAVUI_PROFILEBANNER_H

#include "pav/Contact.h"
#include "pavui/AnimatedImageView.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

namespace wm::rillwork {
class ImageView;
class Label;
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

class ActivityContext;
class AllServices;
class NavigationContext;

class ProfileBanner : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    explicit ProfileBanner(QObject* parent = nullptr);
    // An empty user URI shows the local user.
    ProfileBanner(QSharedPointer<AllServices> services, QSharedPointer<NavigationContext> navigationContext,
                  QSharedPointer<ActivityContext> activityContext, const QString& userUri, bool tappable,
                  QObject* parent = nullptr);
    using ContactUri = boost::function<QString()>;
    // A banner of the contact the function names, asked again whenever what it read changes;
    // showing nothing while it names none.
    static ProfileBanner* following(QSharedPointer<AllServices> services,
                                    QSharedPointer<NavigationContext> navigationContext,
                                    QSharedPointer<ActivityContext> activityContext, ContactUri contactUri,
                                    bool tappable, QObject* parent = nullptr);

    // Adds the button "videoChatButtonIcon" to the content container once, or removes and deletes it.
    void setVideoChatButtonVisible(bool show);
    // The button while it is shown, else none.
    wm::rillwork::ImageButton* videoChatButton() const { return m_videoChatButton; }
    wm::rillwork::Container* container() const { return m_container; }

    void startAvatarAnimation(bool value);
    void stopAvatarAnimation(bool value);
    AnimatedImageView* avatar() const { return m_avatar; }

signals:
    void profileBannerTapped();

public slots:
    void onTap(wm::rillwork::TapEvent* event);

private:
    void prv_build();
    void prv_refresh();
    static QString prv_shownName(const pav::Contact& record, bool own);
    // The icon at index 0 of the row while shown; the row's left padding follows it.
    static void prv_showIcon(QPointer<wm::rillwork::ImageView>& icon, bool show, wm::rillwork::Container* row,
                             const char* name, const char* source, float standardPadding);

    QSharedPointer<AllServices> m_services;
    QSharedPointer<NavigationContext> m_navigationContext;
    QSharedPointer<ActivityContext> m_activityContext;
    QString m_userUri;
    ContactUri m_contactUri;
    QPointer<wm::rillwork::Container> m_container;
    QPointer<wm::rillwork::ImageButton> m_videoChatButton;
    QPointer<AnimatedImageView> m_avatar;
    QPointer<wm::rillwork::Container> m_nameRow;
    QPointer<wm::rillwork::Container> m_statusRow;
    QPointer<wm::rillwork::Label> m_name;
    QPointer<wm::rillwork::Label> m_description;
    QPointer<wm::rillwork::ImageView> m_busy;
    QPointer<wm::rillwork::ImageView> m_music;
};

}  // namespace pavui

#endif
