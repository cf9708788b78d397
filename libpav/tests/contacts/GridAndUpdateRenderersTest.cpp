// The renderers of channel posts, channel cells and recommended device contacts over the services on
// a scripted core: the post texts (picture, empty, escaped names and contents) once the channel is
// known, the channel cell's bold name, splat and overlay by status, and the recommended contact's
// row and menu.
#include "ContactsUiSupport.h"

#include "pav/ChannelManager.h"
#include "pavui/HighlightingGridListItem.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/Section.h"
#include "pavui/UiServices.h"
#include "pavui/UpdatesElement.h"
#include "pavui/channels/GridChannelRenderer.h"
#include "pavui/contacts/RecentChannelUpdateRenderer.h"
#include "pavui/contacts/RecentUpdateRenderer.h"
#include "pavui/invitations/RecommendedContactListItemRenderer.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {
namespace {

class GridAndUpdateRenderersTest : public test::ContactsUiTest {
protected:
    // Answers the core's look-ups of channels with these records.
    void answerChannels(const QList<QJsonObject>& channels) {
        for (const QString& request : allRequests()) {
            if (kind(request) != "requestListElements" || body(request)["type"].toString() != "channel") continue;
            QJsonArray elements;
            for (const QJsonObject& c : channels) elements.append(c);
            const QString cookie = body(request)["cookie"].toString();
            deliver(QString(R"({"listElements":{"type":"channel","cookie":"%1"}})").arg(cookie));
            deliver(QString(R"({"listChunk":{"type":"channel","last":true,"elements":%1}})").arg(compact(elements)));
        }
        iface::testing::turnLoop();
    }
    HighlightingListItem* row() {
        const QSharedPointer<UiServices> ui = m_services->uiServices();
        m_row.reset(new HighlightingListItem(ui->uiLayoutManager(), ui->uiStyleManager(), true));
        return m_row.data();
    }
    static QString text(QObject* row, const char* name) {
        return row->findChild<wm::rillwork::Label*>(QLatin1String(name))->text();
    }
    QScopedPointer<HighlightingListItem> m_row;
};

TEST_F(GridAndUpdateRenderersTest, ChannelPostTexts) {
    const struct {
        const char* content;
        bool picture;
        const char* channelName;
        const char* title;
    } cases[] = {
        {"", true, "News", "<html><b>News</b> added a picture.</html>"},
        {"  ", false, "News", "<html><b>News</b> posted \"  \".</html>"},
        {"", false, "News", "<html><b>News</b> posted \"\".</html>"},
        {" Hi <you> ", true, "A<B", "<html><b>A&lt;B</b> posted \" Hi &lt;you&gt; \".</html>"},
        {"", true, "A<B", "<html><b>A&lt;B</b> added a picture.</html>"},
        // A post that ends its own sentence takes no second full stop.
        {"Red at last.", false, "Garden", "<html><b>Garden</b> posted \"Red at last.\"</html>"},
        {"Ready? ", false, "Garden", "<html><b>Garden</b> posted \"Ready? \"</html>"},
        {"Wow!", false, "Garden", "<html><b>Garden</b> posted \"Wow!\"</html>"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString uri = QString("pavc:%1").arg(++n);
        HighlightingListItem* item = row();
        auto* renderer = new RecentChannelUpdateRenderer(item, m_services);
        pav::ChannelPost post;
        post.setContent(c.content);
        post.setChannelUri(uri);
        post.editFields().timePosted = 1781092800;
        if (c.picture) post.setImages({pav::ChannelPostImage("http://img/1.jpg", 480, 480)});
        renderer->setData(QVariant::fromValue(toUpdatesElement(post)));
        EXPECT_EQ(text(item, "name"), QString()) << "the channel is not known yet";
        EXPECT_FALSE(text(item, "description").isEmpty()) << "the time";
        answerChannels({{{"uri", uri}, {"displayName", c.channelName}}});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !text(item, "name").isEmpty(); }, 5000)) << c.title;
        EXPECT_EQ(text(item, "name"), c.title);
        EXPECT_EQ(item->findChild<wm::rillwork::Label*>("name")->textFormat(), wm::rillwork::TextFormat::Html);
    }
}

TEST_F(GridAndUpdateRenderersTest, ChannelCells) {
    HighlightingGridListItem cell(m_services->uiServices()->uiStyleManager());
    auto* renderer = new GridChannelRenderer(&cell, m_services);
    const auto channel = [](int status, bool owner, bool newPost, bool pushed) {
        pav::Channel c;
        c.editFields().uri = "pavc:1";
        c.editFields().displayName = "Chan";
        c.editFields().status = status;
        c.editFields().isOwner = owner;
        c.editFields().hasNewPost = newPost;
        c.editFields().isNewPushedChannel = pushed;
        return QVariant::fromValue(c);
    };
    const auto overlay = [&cell] { return cell.findChild<wm::rillwork::Container*>("overlayContainer"); };
    renderer->setData(channel(1, true, false, true));
    EXPECT_EQ(cell.findChild<wm::rillwork::Label*>("label")->text(), "Chan");
    EXPECT_EQ(cell.findChild<wm::rillwork::Label*>("label")->textStyle()->fontWeight(), wm::rillwork::FontWeight::Bold);
    ASSERT_NE(overlay(), nullptr) << "pending";
    EXPECT_TRUE(overlay()->isVisible());
    renderer->setData(channel(2, true, false, false));
    EXPECT_EQ(overlay(), nullptr) << "created";
    renderer->setData(channel(3, true, false, false));
    ASSERT_NE(cell.findChild<wm::rillwork::Container*>("retryImageContainer"), nullptr);
    EXPECT_TRUE(cell.findChild<wm::rillwork::Container*>("retryImageContainer")->isVisible()) << "failed";

    renderer->setData(channel(4, false, true, false));
    EXPECT_NE(cell.findChild<QObject*>("splat"), nullptr) << "new posts";
    renderer->setData(channel(4, true, false, false));
    EXPECT_NE(cell.findChild<QObject*>("splat"), nullptr) << "an owned channel keeps its splat";
    renderer->setData(channel(4, false, false, false));
    EXPECT_EQ(cell.findChild<QObject*>("splat"), nullptr);
}

TEST_F(GridAndUpdateRenderersTest, ContactUpdateRowFollowsTheContactsName) {
    users({user("pav:ann", "Ann", "2a000001"), user("pav:bob", "Bob", "2b000001")});
    HighlightingListItem* item = row();
    auto* renderer = new RecentUpdateRenderer(item, m_services);
    pav::RecentUpdate update;
    update.editFields().userUri = "pav:ann";
    update.editFields().type = "PersonalMessage";
    update.editFields().newData = "on <holiday>";
    update.editFields().timestamp = 1781092800;
    renderer->setData(QVariant::fromValue(toUpdatesElement(update)));
    EXPECT_EQ(text(item, "name"), "<html><b>Ann</b> said \"on &lt;holiday&gt;\"</html>");
    EXPECT_EQ(item->findChild<wm::rillwork::Label*>("name")->textFormat(), wm::rillwork::TextFormat::Html)
        << "drawn styled, not as markup";
    EXPECT_FALSE(text(item, "description").isEmpty()) << "the time";

    changeUser({{"uri", "pav:ann"}, {"displayName", "Ann & Co"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return text(item, "name").contains("Co"); }, 5000));
    EXPECT_EQ(text(item, "name"), "<html><b>Ann &amp; Co</b> said \"on &lt;holiday&gt;\"</html>");

    // A row of the feed is a section; its first update is drawn, and a name change of the earlier
    // contact no longer reaches the row.
    pav::RecentUpdate other;
    other.editFields().userUri = "pav:bob";
    other.editFields().type = "NewContact";
    Section<UpdatesElement> section;
    section.items = {toUpdatesElement(other), toUpdatesElement(update)};
    renderer->setData(QVariant::fromValue(section));
    EXPECT_EQ(text(item, "name"), "<html><b>Bob</b> is now a contact.</html>");
    changeUser({{"uri", "pav:ann"}, {"displayName", "Annie"}});
    EXPECT_EQ(text(item, "name"), "<html><b>Bob</b> is now a contact.</html>");
}

TEST_F(GridAndUpdateRenderersTest, RecommendedContactRowAndMenu) {
    HighlightingListItem* item = row();
    auto* renderer = new RecommendedContactListItemRenderer(item);
    wm::pim::contacts::Contact contact;
    contact.setDisplayName("Dana");
    contact.setDisplayCompanyName("Acme");
    renderer->setData(QVariant::fromValue(contact));
    EXPECT_EQ(text(item, "name"), "Dana");
    EXPECT_EQ(text(item, "description"), "Acme");
    EXPECT_EQ(item->findChild<wm::rillwork::ImageView*>("avatar")->imageSource(),
              QUrl("asset:///images/defaultAvatar.png"));

    item->contextMenuHandler()->showMenu();
    item->contextMenuHandler()->showMenu();
    ASSERT_EQ(item->actionSetCount(), 1);
    ASSERT_EQ(item->actionSetAt(0)->count(), 1);
    EXPECT_EQ(item->actionSetAt(0)->at(0)->objectName(), "openContactCardAction");
    EXPECT_EQ(item->actionSetAt(0)->at(0)->title(), "Open in Contacts");
    EXPECT_EQ(item->actionSetAt(0)->title(), "Dana");
    EXPECT_EQ(item->actionSetAt(0)->subtitle(), "Acme");

    contact.setSmallPhotoFilepath("/tmp/dana.png");
    renderer->setData(QVariant::fromValue(contact));
    EXPECT_EQ(item->findChild<wm::rillwork::ImageView*>("avatar")->imageSource(), QUrl::fromLocalFile("/tmp/dana.png"));
}

}  // namespace
}  // namespace pavui
