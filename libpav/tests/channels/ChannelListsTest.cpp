// The channel list views on a scripted core: grid and list forms with their layouts and providers,
// section headers titled by key and again after a change of language, channel rows and cells, and
// the long-press menu by ownership and creation status, rebuilt when a recycled item shows another
// channel, with its settings page and leave actions.
#include "ChannelPagesSupport.h"

#include "pav/ChannelImageManager.h"
#include "pav/MetaType.h"
#include "pavui/ActivityContext.h"
#include "pavui/HighlightingGridListItem.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationContext.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelHeaderRenderer.h"
#include "pavui/channels/ChannelListItemActionHandler.h"
#include "pavui/channels/ChannelSettingsPage.h"
#include "pavui/channels/setUpChannelListView.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QTranslator>

#include <memory>

namespace pavui {
namespace {

using wm::rillwork::ListView;

const QString st_owned = "pavpim://channel/ex/0WNED001";
const QString st_failed = "pavpim://channel/ex/FA1LED01";
const QString st_followed = "pavpim://channel/ex/F0110W01";

// Section keys with their channels, two levels.
class ChannelModel : public wm::rillwork::DataModel {
public:
    QList<QPair<QString, QList<QVariant>>> sections;

    int childCount(const QVariantList& path) override {
        if (path.isEmpty()) return sections.size();
        if (path.size() == 1) return sections.value(path[0].toInt()).second.size();
        return 0;
    }
    bool hasChildren(const QVariantList& path) override { return childCount(path) > 0; }
    QString itemType(const QVariantList& path) override {
        return path.size() == 1 ? sections.value(path[0].toInt()).first : QStringLiteral("pav::Channel");
    }
    QVariant data(const QVariantList& path) override {
        if (path.size() == 1) return sections.value(path[0].toInt()).first;
        if (path.size() == 2) return sections.value(path[0].toInt()).second.value(path[1].toInt());
        return QVariant();
    }
};

class German : public QTranslator {
public:
    QString translate(const char*, const char* text, const char*, int) const override {
        const QHash<QString, QString> texts = {{"My Channels", "Meine Kanäle"},
                                               {"Subscribed Channels", "Abonnierte Kanäle"},
                                               {"Channel Settings", "Kanaleinstellungen"},
                                               {"Leave Channel", "Kanal verlassen"},
                                               {"Delete %1", "%1 löschen"}};
        return texts.value(QLatin1String(text));
    }
    bool isEmpty() const override { return false; }
};

class ChannelListsTest : public test::ChannelPagesTest {
protected:
    void SetUp() override {
        ChannelPagesTest::SetUp();
        localChannels({channel(st_owned, "Bakery", true, "Created"), channel(st_failed, "Florist", true, "Failed"),
                       channel(st_followed, "News <b>now</b>", false, "Created")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return channels().channel(st_followed).uri() == st_followed; }, 5000));
        m_model = new ChannelModel;
        m_model->sections = {{"pav::Channel::Admin", {variant(st_owned), variant(st_failed)}},
                             {"pav::Channel::Subscribed", {variant(st_followed)}}};
        m_list.setDataModel(m_model);
        requests();
    }
    void releaseHeld() override {
        ChannelPagesTest::releaseHeld();
        m_list.setDataModel(nullptr);
        m_list.setListItemProvider(nullptr);
        delete m_model.data();
        m_navigationPane.reset();
    }
    static QJsonObject channel(const QString& uri, const QString& name, bool owner, const char* status) {
        return {{"uri", uri},       {"displayName", name},    {"description", "about " + name},
                {"isOwner", owner}, {"isSubscriber", !owner}, {"status", status}};
    }
    QVariant variant(const QString& uri) { return pav::variantOf(channels().channel(uri)); }
    void setUp(bool grid) {
        setUpChannelListView(&m_list, PageContext{m_navigation, m_activity, m_services}, grid);
        iface::testing::turnLoop();
    }
    wm::rillwork::Header* header(int i) const { return qobject_cast<wm::rillwork::Header*>(m_list.rowAt({i})); }
    wm::rillwork::Control* row(int section, int i) const {
        return qobject_cast<wm::rillwork::Control*>(m_list.rowAt({section, i}));
    }
    // Shows the row's menu: the actions' names with their titles, after the set's title and subtitle.
    static QStringList menu(wm::rillwork::Control* control) {
        control->contextMenuHandler()->showMenu();
        iface::testing::turnLoop();
        QStringList shown;
        for (int s = 0; s < control->actionSetCount(); ++s) {
            wm::rillwork::ActionSet* set = control->actionSetAt(s);
            shown << set->title() + " / " + set->subtitle();
            for (int i = 0; i < set->count(); ++i) shown << set->at(i)->objectName() + ": " + set->at(i)->title();
        }
        control->contextMenuHandler()->hideMenu();
        return shown;
    }
    static void trigger(wm::rillwork::Control* control, const char* action) {
        control->contextMenuHandler()->showMenu();
        auto* item = control->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }

    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_navigationPane.get())};
    SpActivityContext m_activity{new ActivityContext};
    ListView m_list;
    QPointer<ChannelModel> m_model;
};

TEST_F(ChannelListsTest, GridAndListFormsReplaceTheViewsLayoutAndProvider) {
    setUp(true);
    QPointer<wm::rillwork::ListLayout> gridLayout = m_list.layout();
    QPointer<wm::rillwork::ListItemProvider> gridProvider = m_list.listItemProvider();
    auto* grid = qobject_cast<wm::rillwork::GridListLayout*>(gridLayout.data());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->headerMode(), 3);
    EXPECT_EQ(grid->columnCount(), m_services->uiServices()->uiLayoutManager()->gridListNumColumns());
    EXPECT_EQ(grid->horizontalCellSpacing(), 4.0f);
    EXPECT_EQ(grid->verticalCellSpacing(), 4.0f);
    auto* cell = qobject_cast<HighlightingGridListItem*>(row(0, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(test::labelText(cell, "label"), "Bakery");
    ASSERT_NE(cell->findChild<QObject*>("actionHandler"), nullptr);

    setUp(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gridLayout.isNull());
    EXPECT_TRUE(gridProvider.isNull());
    auto* stack = qobject_cast<wm::rillwork::StackListLayout*>(m_list.layout());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->headerMode(), 3);
    auto* item = qobject_cast<HighlightingListItem*>(row(1, 0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(test::labelText(item, "name"), "News <b>now</b>");
    EXPECT_EQ(test::labelText(item, "description"), "about News <b>now</b>");
    EXPECT_EQ(item->findChild<wm::rillwork::Label*>("description")->textFormat(), wm::rillwork::TextFormat::Plain);
    const auto picture = m_services->pavServices()->channelImageManager()->channelImage(st_followed);
    ASSERT_TRUE(picture);
    EXPECT_EQ(item->findChild<wm::rillwork::ImageView*>("avatar")->image(), *picture);

    setUp(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_list.findChildren<wm::rillwork::ListLayout*>().size(), 1);
    EXPECT_EQ(m_list.findChildren<wm::rillwork::ListItemProvider*>().size(), 1);
}

TEST_F(ChannelListsTest, HeadersAreTitledByKeyAndFollowTheLanguage) {
    setUp(false);
    EXPECT_EQ(header(0)->title(), "My Channels");
    EXPECT_EQ(header(1)->title(), "Subscribed Channels");
    const struct {
        const char* key;
        const char* title;
    } keys[] = {{"pav::Channel::All", "PAV Channels"}, {"pav::Channel::Other", ""}};
    for (const auto& k : keys) {
        wm::rillwork::Header header;
        new ChannelHeaderRenderer(&header, k.key);
        EXPECT_EQ(header.title(), k.title) << k.key;
    }

    const QStringList before = menu(row(1, 0));
    German german;
    QCoreApplication::installTranslator(&german);
    LocaleManager::instance()->notifyObservers();
    iface::testing::turnLoop();
    EXPECT_EQ(header(0)->title(), "Meine Kanäle");
    EXPECT_EQ(header(1)->title(), "Abonnierte Kanäle");
    EXPECT_EQ(menu(row(1, 0)),
              QStringList({"News <b>now</b> / about News <b>now</b>", "deleteChannelAction: Kanal verlassen"}));
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(before.value(1), "deleteChannelAction: Leave Channel");
}

TEST_F(ChannelListsTest, TheMenuFollowsOwnershipAndCreationStatus) {
    for (bool grid : {true, false}) {
        SCOPED_TRACE(grid ? "grid" : "list");
        setUp(grid);
        EXPECT_EQ(menu(row(0, 0)), QStringList({"Bakery / about Bakery", "editSettingsAction: Channel Settings"}));
        EXPECT_EQ(menu(row(0, 1)), QStringList({"Florist / about Florist", "editSettingsAction: Channel Settings",
                                                "deleteChannelAction: Delete Florist"}));
        EXPECT_EQ(menu(row(1, 0)),
                  QStringList({"News <b>now</b> / about News <b>now</b>", "deleteChannelAction: Leave Channel"}));
    }
}

TEST_F(ChannelListsTest, ARecycledItemBuildsItsMenuForItsNewChannel) {
    setUp(false);
    wm::rillwork::Control* item = row(0, 0);
    ASSERT_EQ(menu(item).size(), 2);
    const struct {
        QString uri;
        QStringList menu;
    } next[] = {
        {st_followed, {"News <b>now</b> / about News <b>now</b>", "deleteChannelAction: Leave Channel"}},
        {st_failed,
         {"Florist / about Florist", "editSettingsAction: Channel Settings", "deleteChannelAction: Delete Florist"}},
        {st_owned, {"Bakery / about Bakery", "editSettingsAction: Channel Settings"}},
    };
    for (const auto& n : next) {
        m_list.listItemProvider()->updateItem(&m_list, item, "pav::Channel", {0, 0}, variant(n.uri));
        iface::testing::turnLoop();
        EXPECT_EQ(menu(item), n.menu) << n.uri.toStdString();
        EXPECT_EQ(item->actionSetCount(), 1);
    }
    // Data holding no channel renders an empty record.
    m_list.listItemProvider()->updateItem(&m_list, item, "pav::Channel", {0, 0}, QVariant(7));
    EXPECT_EQ(test::labelText(item, "name"), "");
}

TEST_F(ChannelListsTest, SettingsOpenTheSettingsPageAndDeleteLeavesOrRemoves) {
    setUp(true);
    trigger(row(0, 0), "editSettingsAction");
    iface::testing::turnLoop();
    wm::rillwork::Page* top = m_navigationPane->top();
    ASSERT_NE(top, nullptr);
    auto* settings = qobject_cast<ChannelSettingsPage*>(top->property("PROP_ACT").value<QPointer<Activity>>().data());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->channelUri(), st_owned);
    EXPECT_TRUE(requests().isEmpty());

    trigger(row(1, 0), "deleteChannelAction");
    QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_EQ(kind(sent[0]), "channelUnsubscribe");
    EXPECT_EQ(body(sent[0])["channelUri"].toString(), st_followed);

    trigger(row(0, 1), "deleteChannelAction");
    sent = allRequests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_EQ(kind(sent[0]), "requestListRemove");
    EXPECT_TRUE(sent[0].contains(st_failed));
}

}  // namespace
}  // namespace pavui
