// A followed channel's public profile: picture, name, description, status, PIN, contact details,
// address and, when the owner allows it, a small map. Each detail can be copied, the channel's
// barcode shown and the map opened in the platform's map application. Opening the page marks the
// channel visited. The page follows the channel record, its picture and the locale. UI thread only.
#ifndef PAVUI_CHANNELPROFILEPAGE_H
#define PAVUI_CHANNELPROFILEPAGE_H

#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "pavui/channels/ChannelMapLoader.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class Channel;
}  // namespace pav
namespace wm::rillwork {
class TapEvent;
}

namespace pavui {

class AllServices;
class ChannelBarcodeSheet;
class ChannelMapLoader;
struct NavigationCallbacks;

class ChannelProfilePage : public Activity {
    Q_OBJECT
public:
    // The callbacks are kept for the pages opened from here; they may be empty.
    ChannelProfilePage(const QString& channelUri, const PageContext& context,
                       QSharedPointer<NavigationCallbacks> callbacks);
    ~ChannelProfilePage() override;

    wm::rillwork::Page* page() override { return m_page; }
    // The barcode sheet of the last refresh.
    ChannelBarcodeSheet* barcodeSheet() const { return m_barcodeSheet.data(); }

public slots:
    void handleShowBarcodeAction();
    void handleStartChatAction();
    void handlePavDetailClicked(wm::rillwork::TapEvent* event);
    void handleCopyPavPin();
    void handleCopyPhoneNumber();
    void handleCopyEmail();
    void handleCopyWebsite();
    void handleCopyLocation();
    void handleMapImageTapped(wm::rillwork::TapEvent* event);

private:
    void prv_refresh();
    pav::Channel prv_channel() const;
    template <class T = QObject>
    T* prv_child(const char* name) const;

    QSharedPointer<AllServices> m_services;
    QSharedPointer<NavigationCallbacks> m_callbacks;
    QString m_channelUri;
    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<ChannelBarcodeSheet> m_barcodeSheet;
    QPointer<ChannelMapLoader> m_map;
};

}  // namespace pavui

#endif
