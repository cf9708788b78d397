// The page that shows a channel the user does not follow yet: picture, name, description, status,
// contact details, address and a small map, each detail copyable, and "subscribe", which sends the
// subscription with the join method the page was opened with, pops the page and tells the opener.
// The page follows the channel record, its picture and the locale. UI thread only.
#ifndef PAVUI_EXTERNALCHANNELPREVIEW_H
#define PAVUI_EXTERNALCHANNELPREVIEW_H

#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "pavui/channels/ChannelMapLoader.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class Channel;
}
namespace wm::rillwork {
class TapEvent;
}

namespace pavui {

class AllServices;
class ChannelMapLoader;

class ExternalChannelPreview : public Activity {
    Q_OBJECT
public:
    ExternalChannelPreview(const QString& channelUri, const PageContext& context, int joinMethod);
    ~ExternalChannelPreview() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString channelUri() const { return m_channelUri; }
    int joinMethod() const { return m_joinMethod; }

    // The preview a chat's channel invitation opens: join method social invitation, pushed with
    // the back button shown.
    static ExternalChannelPreview* pushFromInvitation(const QString& channelUri, const PageContext& context);

    // Fills the page from the channel record (run by the page's monitor).
    void populate();

signals:
    void channelJoinedSignal(QString channelUri);

public slots:
    void handleJoinAction();
    void handlePavDetailClicked(wm::rillwork::TapEvent* event);
    void handleCopyPavPin();
    void handleCopyPhoneNumber();
    void handleCopyEmail();
    void handleCopyWebsite();
    void handleCopyLocation();
    void handleMapImageTapped(wm::rillwork::TapEvent* event);

private:
    pav::Channel prv_channel() const;
    template <class T = QObject>
    T* prv_child(const char* name) const;

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Page> m_page;
    QString m_channelUri;
    int m_joinMethod;
    QPointer<ChannelMapLoader> m_map;
};

}  // namespace pavui

#endif
