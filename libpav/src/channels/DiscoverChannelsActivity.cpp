#include "pavui/channels/DiscoverChannelsActivity.h"

#include "iface/ObservableMonitor.h"
#include "iface/ObservableTracker.h"
#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/channels/EditChannel.h"
#include "pavui/channels/ExternalChannelPreview.h"
#include "pavui/channels/FeaturedChannelsListItemProvider.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {

namespace {

using namespace wm::rillwork;

const QString st_channelCodePrefix = QStringLiteral("pavc:");

}  // namespace

DiscoverChannelsActivity::DiscoverChannelsActivity(const PageContext& context)
    : Activity(context.navigation, context.activity), m_services(context.services) {
    m_page = QmlDocumentMgr::instance()->createRootObject<Page>(QStringLiteral("asset:///DiscoverChannelsPage.qml"));
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "DiscoverChannelsActivity: no page";
        return;
    }
    m_profileBanner =
        new ProfileBanner(m_services, Activity::navigationContext(), Activity::activityContext(), QString(), true);
    connect(m_profileBanner, &ProfileBanner::profileBannerTapped, this,
            &DiscoverChannelsActivity::handleProfileBannerTapped);
    if (auto* top = m_page->findChild<Container*>(QStringLiteral("topContainer")))
        top->insert(0, m_profileBanner);
    else
        m_profileBanner->setParent(m_page);

    m_channelUriField = m_page->findChild<TextField*>(QStringLiteral("channelUriField"));
    if (m_channelUriField)
        connect(m_channelUriField, &TextField::textChanging, this, &DiscoverChannelsActivity::onChannelUriChanged);
    if (auto* join = m_page->findChild<ImageButton*>(QStringLiteral("joinChannel")))
        connect(join, &ImageButton::clicked, this, &DiscoverChannelsActivity::onJoinChannel);

    m_scanAction = new ActionItem;
    m_scanAction->setObjectName(QStringLiteral("scanToJoinAction"));
    m_scanAction->setImageSource(QUrl(QStringLiteral("asset:///images/QRCode.png")));
    m_scanAction->setTitle(tr("Scan to Join"));
    connect(m_scanAction, &ActionItem::triggered, this, &DiscoverChannelsActivity::onBarcodeShown);
    m_page->addAction(m_scanAction, ActionBarPlacement::OnBar);

    // The list view keeps its connection; the monitor only renews the model after a locale change.
    if (auto* list = m_page->findChild<ListView*>(QStringLiteral("featuredChannelsListView")))
        connect(list, &ListView::triggered, this, &DiscoverChannelsActivity::handleTriggered);
    iface::ObservableMonitor::create([this] { setupFeaturedList(); }, this, QStringLiteral("featuredChannels"), true);
    // The page says so once the core has answered that no channel is featured, instead of a heading
    // over nothing; not while the answer is on its way.
    iface::ObservableMonitor::create(
        [this] {
            const auto channels = m_services->pavServices()->channelManager();
            const pav::ChannelManager::Channels featured = channels->featuredChannels();
            if (!m_page) return;
            m_page->setProperty("featuredCount", featured.size());
            m_page->setProperty("featuredLoading", channels->featuredChannelsLoading());
        },
        this, QStringLiteral("featuredCount"), true);
}

DiscoverChannelsActivity::~DiscoverChannelsActivity() {
    delete m_scanner.data();
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

void DiscoverChannelsActivity::setupFeaturedList() {
    LocaleManager::trackLocale();
    auto* list = m_page ? m_page->findChild<ListView*>(QStringLiteral("featuredChannelsListView")) : nullptr;
    if (!list || !m_services) return;
    const pav::ChannelManager::Channels featured = m_services->pavServices()->channelManager()->featuredChannels();
    if (!qobject_cast<FeaturedChannelsListItemProvider*>(list->listItemProvider()))
        FeaturedChannelsListItemProvider::setup(list, m_services);
    DataModel* old = list->dataModel();
    // The model follows the list itself; the step runs again only for the locale.
    iface::ObservableTracker::runUntracked(
        [&] { list->setDataModel(new pav::DataModelAdapter<pav::Channel>(featured)); });
    delete old;
}

QString DiscoverChannelsActivity::channelCodePin(const QString& text) {
    if (!text.startsWith(st_channelCodePrefix)) return QString();
    return text.section(QLatin1Char(':'), 1, 1)
        .section(QLatin1Char(';'), 0, 0)
        .section(QLatin1Char(','), 0, 0)
        .section(QLatin1Char('?'), 0, 0);
}

void DiscoverChannelsActivity::prv_subscribe(const QString& pin, int joinMethod) {
    m_services->pavServices()->channelManager()->subscribeByPin(pin, joinMethod, QString());
}

void DiscoverChannelsActivity::onJoinChannel() {
    const QString pin = m_channelUriField ? m_channelUriField->text().trimmed() : QString();
    if (pin.isEmpty()) return;
    prv_subscribe(pin, pav::ChannelManager::ChannelPin);
    finish();
}

void DiscoverChannelsActivity::onChannelUriChanged(QString text) {
    if (auto* join = m_page ? m_page->findChild<ImageButton*>(QStringLiteral("joinChannel")) : nullptr)
        join->setEnabled(!text.isEmpty());
}

void DiscoverChannelsActivity::channelJoinedSlot(QString) { finish(); }

void DiscoverChannelsActivity::onBarcodeShown() {
    PAV_USER_EVENT("DiscoverChannelsActivity::barcodeShown:");
    delete m_scanner.data();
    m_scanner = new ScanBarCodeSheet(m_services, false, nullptr, QStringLiteral("Scan Channel to Join"));
    connect(m_scanner, &ScanBarCodeSheet::barCodeScanned, this, &DiscoverChannelsActivity::onBarCodeScanned);
}

void DiscoverChannelsActivity::onBarCodeScanned(const QString& text) {
    PAV_USER_EVENT("DiscoverChannelsActivity::barcodeScanned: text=") << text;
    const QString pin = channelCodePin(text).trimmed();
    if (pin.isEmpty()) {
        PAV_LOG(pav::LogFilter::Info) << "DiscoverChannelsActivity::barcodeScanned: invalid pavc code " << text;
        if (activityContext())
            activityContext()->showSystemToast(tr("Must be a PAV Channels QR code"), QUrl(),
                                               wm::system::SystemUiPosition::TopCenter, QString(), {},
                                               wm::system::SystemUiModality::Application);
        return;
    }
    PAV_USER_EVENT("DiscoverChannelsActivity::barcodeScanned: about to join channelUri=") << pin;
    if (activityContext())
        activityContext()->showSystemToast(tr("Joining channel"), QUrl(), wm::system::SystemUiPosition::TopCenter,
                                           QString(), {}, wm::system::SystemUiModality::Application);
    prv_subscribe(pin, pav::ChannelManager::Barcode);
    finish();
}

void DiscoverChannelsActivity::handleTriggered(QVariantList indexPath) {
    if (indexPath.isEmpty() || !m_services) return;
    bool ok = false;
    const int i = indexPath.first().toInt(&ok);
    const pav::ChannelManager::Channels featured = m_services->pavServices()->channelManager()->featuredChannels();
    if (!ok || i < 0 || i >= featured->size()) return;
    const pav::Channel channel = featured->at(i);
    const pav::ChannelFields& f = channel.fields();
    if (f.uri.isEmpty()) return;
    Activity* opened = nullptr;
    if (f.isOwner) {
        opened = new EditChannel(pageContext(m_services), f.uri);
    } else if (f.isSubscriber) {
        opened = new ChannelProfilePage(f.uri, pageContext(m_services), QSharedPointer<NavigationCallbacks>());
    } else {
        auto* preview =
            new ExternalChannelPreview(f.uri, pageContext(m_services), pav::ChannelManager::FeaturedChannel);
        connect(preview, &ExternalChannelPreview::channelJoinedSignal, this,
                &DiscoverChannelsActivity::channelJoinedSlot);
        opened = preview;
    }
    navigationContext()->push(opened, true);
}

void DiscoverChannelsActivity::handleProfileBannerTapped() { emit profileBannerTapped(navigationContext()); }

void DiscoverChannelsActivity::onVisibilityChanged(bool visible) { Activity::onVisibilityChanged(visible); }

}  // namespace pavui
