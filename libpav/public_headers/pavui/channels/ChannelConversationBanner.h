// The banner of a channel chat's conversation pane. On the channel owner's side it shows the
// subscriber the owner chats with (name, picture, status line), on a subscriber's side the channel
// (picture, name, description); "is writing a message..." while the other side types. It appears
// once the conversation is known. UI thread only.
#ifndef PAVUI_CHANNELCONVERSATIONBANNER_H
#define PAVUI_CHANNELCONVERSATIONBANNER_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "pavui/ProfileBanner.h"
#include "platform/rillwork/Control.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace iface {
class ObservableMonitor;
}

namespace wm::rillwork {
class Container;
class TapEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class ChannelConversationBanner : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    ChannelConversationBanner(const QString& conversationUri, const PageContext& context, QObject* parent = nullptr);
    ~ChannelConversationBanner() override;

    // None until the conversation is known: a ProfileBanner of the subscriber on the owner's side,
    // a ChannelProfileBanner on a subscriber's.
    wm::rillwork::CustomControl* innerBanner() const { return m_innerBanner; }

private slots:
    void handleTapped(wm::rillwork::TapEvent* event);

private:
    bool prv_createInnerBanner();
    void prv_updateStatus();
    QString prv_subscriber() const;

    QSharedPointer<AllServices> m_services;
    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QString m_conversationUri;
    wm::rillwork::Container* m_root = nullptr;
    QPointer<wm::rillwork::CustomControl> m_innerBanner;
    iface::ObservableMonitor* m_statusMonitor = nullptr;
};

}  // namespace pavui

#endif
