// The page on which the user finds channels to follow: join by a typed PIN, by a scanned channel
// code, or open one of the featured channels shown as a mosaic (the own channel on its edit page,
// a followed one on its profile, any other on the preview, whose subscription closes this page).
// UI thread only.
#ifndef PAVUI_DISCOVERCHANNELSACTIVITY_H
#define PAVUI_DISCOVERCHANNELSACTIVITY_H

#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ScanBarCodeSheet.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>

namespace wm::rillwork {
class ActionItem;
class Page;
class TextField;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class ProfileBanner;
class ScanBarCodeSheet;

class DiscoverChannelsActivity : public Activity {
    Q_OBJECT
public:
    DiscoverChannelsActivity(const PageContext& context);
    ~DiscoverChannelsActivity() override;

    wm::rillwork::Page* page() override { return m_page; }
    // The scanner opened last, while it is open.
    ScanBarCodeSheet* scanner() const { return m_scanner; }

    // The PIN of a channel code ("pavc:" + PIN, cut at ";", "," or "?"); empty for any other text.
    static QString channelCodePin(const QString& text);

signals:
    void profileBannerTapped(SpNavigationContext navigationContext);

public slots:
    void onJoinChannel();
    void onChannelUriChanged(QString text);
    void channelJoinedSlot(QString channelUri);
    void onBarcodeShown();
    void onBarCodeScanned(const QString& text);
    void handleTriggered(QVariantList indexPath);
    void handleProfileBannerTapped();
    void onVisibilityChanged(bool visible) override;

private:
    void setupFeaturedList();
    void prv_subscribe(const QString& pin, int joinMethod);

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::TextField> m_channelUriField;
    QPointer<wm::rillwork::Page> m_page;
    QPointer<ProfileBanner> m_profileBanner;
    QPointer<wm::rillwork::ActionItem> m_scanAction;
    QPointer<ScanBarCodeSheet> m_scanner;
};

}  // namespace pavui

#endif
