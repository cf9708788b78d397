// A channel's banner at the top of the channel pages: its picture, name (the URI while unnamed) and
// custom status, kept current. A tap opens the channel's edit page for its owner or its profile page
// for a subscriber. UI thread only.
#ifndef PAVUI_CHANNELPROFILEBANNER_H
#define PAVUI_CHANNELPROFILEBANNER_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/ProfileBanner.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;
class ProfileBanner;

class ChannelProfileBanner : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    ChannelProfileBanner(const PageContext& context, const QString& channelUri, QObject* parent = nullptr);
    ~ChannelProfileBanner() override;

    QString channelUri() const { return m_channelUri; }
    ProfileBanner* innerBanner() const { return m_profileBanner; }

public slots:
    void onViewProfile();

private:
    void prv_update();
    void prv_updateAvatar();

    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QString m_channelUri;
    QPointer<ProfileBanner> m_profileBanner;
};

}  // namespace pavui

#endif
