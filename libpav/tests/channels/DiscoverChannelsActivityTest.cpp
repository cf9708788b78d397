// The discover-channels page over a scripted core: joining by a typed PIN and by a scanned channel
// code (only the PIN is taken from it), the featured mosaic and what a tapped featured channel
// opens.
#include "ChannelPagesSupport.h"

#include "pavui/NavigationContext.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/channels/DiscoverChannelsActivity.h"
#include "pavui/channels/EditChannel.h"
#include "pavui/channels/ExternalChannelPreview.h"
#include "pavui/channels/FeaturedChannelContainer.h"
#include "pavui/channels/FeaturedChannelsListItemProvider.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using wm::rillwork::Container;
using wm::rillwork::NavigationPane;

QJsonObject channel(const QString& pin, const QString& name, bool owner, bool subscriber) {
    return {{"uri", "pavpim://channel/ex/" + pin}, {"pin", pin},         {"displayName", name}, {"isOwner", owner},
            {"isSubscriber", subscriber},          {"status", "Created"}};
}

TEST(DiscoverChannelsCodeTest, OnlyTheChannelCodePrefixGivesAPin) {
    const struct {
        const char* text;
        const char* pin;
    } cases[] = {{"pavc:ABCD1234", "ABCD1234"},
                 {"pavc:abcd1234;x=1", "abcd1234"},
                 {"pavc:abcd1234,extra", "abcd1234"},
                 {"pavc:abcd1234?x", "abcd1234"},
                 {"pavc:abcd1234:more", "abcd1234"},
                 {"pavc:ab;x,y?z", "ab"},
                 {"PAVC:abcd1234", ""},
                 {"pav:abcd1234", ""},
                 {"http://x/pavc:abcd1234", ""},
                 {"pavc:", ""},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(DiscoverChannelsActivity::channelCodePin(c.text), c.pin) << c.text;
}

class DiscoverChannelsActivityTest : public test::ChannelPagesTest {
protected:
    void SetUp() override {
        ChannelPagesTest::SetUp();
        m_navigationPane->push(m_root);
    }
    void TearDown() override {
        delete m_discover.data();
        m_navigationPane.reset();
        iface::testing::turnLoop();
        ChannelPagesTest::TearDown();
    }
    void open() {
        m_discover = new DiscoverChannelsActivity(PageContext{m_navigation, m_activity, m_services});
        m_navigation->push(m_discover, true);
        iface::testing::turnLoop();
        requests();
    }
    template <class T = QObject>
    T* child(const char* name) const {
        return m_discover->page()->findChild<T*>(QLatin1String(name));
    }
    // The channelSubscribe requests as "channelUri reason".
    QStringList subscriptions() {
        QStringList sent;
        for (const QString& r : requests())
            if (kind(r) == "channelSubscribe")
                sent << body(r)["channelUri"].toString() + ' ' + body(r)["reason"].toString();
        return sent;
    }
    void scan(const QString& text) {
        child<wm::rillwork::AbstractActionItem>("scanToJoinAction")->trigger();
        ASSERT_TRUE(m_discover->scanner());
        ASSERT_TRUE(m_discover->scanner()->sheet()->isOpened());
        auto* detector =
            m_discover->scanner()->root()->findChild<wm::rillwork::multimedia::BarcodeDetector*>("scanner");
        ASSERT_TRUE(detector);
        detector->detect(text);
        iface::testing::turnLoop();
    }
    void featured(const QList<QJsonObject>& records) {
        QStringList uris;
        for (const QJsonObject& r : records) uris << r.value("uri").toString();
        uriList("featuredChannel", uris);
        answerChannels(records);
        auto* list = child<wm::rillwork::ListView>("featuredChannelsListView");
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->rows().size() == records.size(); }, 5000));
    }
    template <class T>
    T* top() const {
        return m_navigationPane->top() ? m_navigationPane->top()->findChild<T*>() : nullptr;
    }

    NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<NavigationPane> m_navigationPane{new NavigationPane};
    wm::rillwork::Page* m_root = new wm::rillwork::Page;
    SpNavigationContext m_navigation{new NavigationContext(m_navigationPane.get())};
    SpActivityContext m_activity{new ActivityContext};
    QPointer<DiscoverChannelsActivity> m_discover;
};

TEST_F(DiscoverChannelsActivityTest, AScannedChannelCodeJoinsByItsPinOnceAndCloses) {
    open();
    scan("pavc:abcd1234;x,y?z");
    EXPECT_EQ(subscriptions(), QStringList{"pavpim://channel/ex/ABCD1234 barcode"});
    EXPECT_EQ(toasts(), QStringList{"Joining channel"});
    EXPECT_EQ(m_navigationPane->top(), m_root) << "the page closes after the join";
}

TEST_F(DiscoverChannelsActivityTest, AnyOtherCodeIsRefusedAndThePageStays) {
    open();
    for (const char* text : {"pav:2a3b4c5d1fa0b1c22a3b4c5d", "PAVC:ABCD1234", "pavc:  ;x"}) {
        scan(text);
        EXPECT_EQ(subscriptions(), QStringList()) << text;
        EXPECT_EQ(toasts().value(toasts().size() - 1), "Must be a PAV Channels QR code") << text;
        EXPECT_EQ(m_navigationPane->top(), m_discover->page()) << text;
    }
}

TEST_F(DiscoverChannelsActivityTest, ATypedPinIsTrimmedAndJoinedWithTheChannelPinMethod) {
    open();
    auto* field = child<wm::rillwork::TextField>("channelUriField");
    auto* join = child<wm::rillwork::ImageButton>("joinChannel");
    field->type(" 12ab ");
    EXPECT_TRUE(join->isEnabled());
    field->type("");
    EXPECT_FALSE(join->isEnabled());
    field->type("   ");
    EXPECT_TRUE(join->isEnabled()) << "the button follows the untrimmed text";
    join->click();
    EXPECT_EQ(subscriptions(), QStringList()) << "a blank PIN sends nothing";
    EXPECT_EQ(m_navigationPane->top(), m_discover->page());

    field->type(" 12ab ");
    join->click();
    EXPECT_EQ(subscriptions(), QStringList{"pavpim://channel/ex/12AB channelPIN"});
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_EQ(m_navigationPane->top(), m_root);
}

// "No channels are featured" is said once the core answered so, not while its answer is on the way,
// and goes when channels come.
TEST_F(DiscoverChannelsActivityTest, NoFeaturedChannelIsSaidOnlyOnceTheCoreAnsweredSo) {
    open();
    auto* none = child<wm::rillwork::Label>("noFeaturedLabel");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isVisible()) << "said before the core answered";
    uriList("featuredChannel", {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return none->isVisible(); }, 5000)) << "the core answered none";
    featured({channel("AA000001", "One", false, false)});
    EXPECT_FALSE(none->isVisible()) << "said over a featured channel";
}

TEST_F(DiscoverChannelsActivityTest, AFeaturedChannelOpensByItsStatus) {
    open();
    featured({channel("AA000001", "Own <b>one</b>", true, true), channel("AA000002", "Followed", false, true),
              channel("AA000003", "Other", false, false)});
    auto* list = child<wm::rillwork::ListView>("featuredChannelsListView");
    auto* tile = qobject_cast<FeaturedChannelContainer*>(list->rows().value(0));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->objectName(), "wrapperContainer");
    EXPECT_EQ(tile->channelUri(), "pavpim://channel/ex/AA000001");
    EXPECT_EQ(tile->at(0)->property("labelText").toString(), "Own <b>one</b>");

    list->trigger({0});
    ASSERT_TRUE(top<EditChannel>());
    m_navigation->performPop(top<EditChannel>());
    list->trigger({1});
    ASSERT_TRUE(top<ChannelProfilePage>());
    m_navigation->performPop(top<ChannelProfilePage>());
    list->trigger({7});
    EXPECT_EQ(m_navigationPane->top(), m_discover->page()) << "a row past the end opens nothing";
    requests();

    list->trigger({2});
    auto* preview = top<ExternalChannelPreview>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->joinMethod(), pav::ChannelManager::FeaturedChannel);
    preview->handleJoinAction();
    iface::testing::turnLoop();
    EXPECT_EQ(subscriptions(), QStringList{"pavpim://channel/ex/AA000003 featuredChannel"});
    EXPECT_EQ(m_navigationPane->top(), m_root) << "subscribing from the preview closes both pages";
}

// Every featured tile has one size, whatever its place: three a row, the name under the picture.
TEST(FeaturedChannelsLayoutTest, EveryTileHasOneSizeThreeARow) {
    const int side = FeaturedChannelsListItemProvider::tileSize();
    ASSERT_EQ(side, wm::device::DisplayInfo().pixelSize().width() / 3);
    wm::rillwork::ListView list;
    FeaturedChannelsListItemProvider::setup(&list, {});
    auto* grid = qobject_cast<wm::rillwork::GridListLayout*>(list.layout());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(list.preferredWidth(), 3 * side);
    Container cell;
    auto* tile = new Container;
    auto* image = new wm::rillwork::ImageView;
    image->setObjectName("image");
    tile->add(image);
    cell.add(tile);
    FeaturedChannelsListItemProvider::layoutTile(&cell);
    EXPECT_EQ(cell.preferredWidth(), side);
    EXPECT_EQ(cell.translationX(), 0);
    EXPECT_EQ(tile->preferredWidth(), side);
    EXPECT_LT(image->maxHeight(), side) << "room for the name";
}

}  // namespace
}  // namespace pavui
