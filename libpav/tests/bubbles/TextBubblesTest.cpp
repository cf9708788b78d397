// The text bubbles and the group bubble list from their documents over the whole services bundle
// (a scripted PPS daemon stands in for the core): metrics by display and section, the state icon
// table, text colours, the header's avatar, the context menu with its copy and highlight, and the
// group list's colours, text and padding.
#include "AssetDir.h"
#include "iface/MapUtil.h"
#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ScriptedDaemon.h"
#include "libpav/tests/ShownToasts.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/bubbles/GroupBubbleList.h"
#include "pavui/bubbles/GroupTextMessage.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "pavui/bubbles/MessageNoHeader.h"
#include "pavui/bubbles/TextMessage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/system/Clipboard.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using iface::testing::SourceList;
using pav::MessageStatus;
using pav::MessageType;
using wm::rillwork::Color;
using wm::rillwork::Container;
using wm::rillwork::ImageView;
using wm::rillwork::Label;

const qint64 noon = 1781092800;

pav::Message message(MessageType::Type type, MessageStatus::Type status, bool incoming, const QString& text = "hi",
                     const QString& sender = "pavpim://user/id/b") {
    pav::Message m = pav::Message::create("12", incoming, status, sender, type, noon);
    m.editFields().conv = "c1";
    m.editFields().payload = text;
    return m;
}

BubbleElement row(const pav::Message& m, MessageSection::Type section = MessageSection::Full, unsigned flags = 1,
                  int color = -1) {
    BubbleElement r;
    r.message = m;
    r.section = section;
    r.flags = flags;
    r.colorIndex = color;
    r.senderName = "Bea";
    return r;
}

template <class T = QObject>
T* child(QObject* bubble, const char* name) {
    return bubble->findChild<T*>(QLatin1String(name));
}

QVariant rootProperty(wm::rillwork::CustomControl& bubble, const char* name) { return bubble.root()->property(name); }

Label* label(QObject* bubble) {
    const QList<Label*> labels = bubble->findChildren<Label*>();
    for (Label* l : labels)
        if (l->objectName().isEmpty()) return l;
    return nullptr;
}

QStringList menu(wm::rillwork::Control& bubble) {
    child<wm::rillwork::ContextMenuHandler>(&bubble, "")->showMenu();
    QStringList names;
    for (int i = 0; i < bubble.actionSetCount(); ++i)
        for (int j = 0; j < bubble.actionSetAt(i)->count(); ++j) names << bubble.actionSetAt(i)->at(j)->title();
    return names;
}

wm::rillwork::ContextMenuHandler* menuHandler(wm::rillwork::Control& bubble) {
    return bubble.findChild<wm::rillwork::ContextMenuHandler*>();
}

class TextBubblesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LocaleManager::instance(); }
    void SetUp() override {
        wm::device::DisplayInfo::setPixelSize(QSize(720, 1280));
        m_services = AllServices::create();
    }
    void TearDown() override {
        m_services.reset();
        iface::testing::turnLoop();
        pavtest::deleteShownToasts();
        wm::device::DisplayInfo::setPixelSize(QSize(720, 1280));
    }
    // The services again, on another display.
    void display(QSize size) {
        m_services.reset();
        wm::device::DisplayInfo::setPixelSize(size);
        m_services = AllServices::create();
    }
    Color broadcastColor() const { return m_services->uiServices()->uiStyleManager()->broadcastMessageTextColor(); }

    pav::test::TemporaryHome m_home;
    pav::test::ScriptedDaemon m_daemon;
    const pav::test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<AllServices> m_services;
};

TEST_F(TextBubblesTest, TheItemManagersBubblesByTypeAndTheFallback) {
    MessageListItemManager manager{m_services};
    struct Case {
        const char* type;
        const char* className;
    } const cases[] = {
        {"TextIncoming", "pavui::TextMessage"},
        {"TextOutgoing", "pavui::TextMessage"},
        {"PingIncoming", "pavui::TextMessage"},
        {"BroadcastOutgoing", "pavui::TextMessage"},
        {"TextNoHeader", "pavui::MessageNoHeader"},
        {"Unknown", "wm::rillwork::Container"},
        {"SystemIncoming", "wm::rillwork::StandardListItem"},
        {"GroupOutgoing", "wm::rillwork::StandardListItem"},
        {"nonsense", "wm::rillwork::StandardListItem"},
    };
    wm::rillwork::ListView list;
    for (const Case& c : cases) {
        std::unique_ptr<wm::rillwork::VisualNode> item(manager.createItem(&list, c.type));
        ASSERT_NE(item, nullptr) << c.type;
        EXPECT_STREQ(item->metaObject()->className(), c.className) << c.type;
        EXPECT_EQ(item->touchPropagationMode(), 2) << c.type;
        manager.updateItem(&list, item.get(), c.type, {0}, QVariant(5));
        if (auto* bubble = qobject_cast<MonitoredBubbleListControl*>(item.get())) {
            EXPECT_EQ(bubble->row(), BubbleElement()) << "no row: the default row";
        }
    }
    // The distinct providers per direction, all children of the typed manager.
    TypedItemManager* typed = manager.typedItemManager();
    EXPECT_NE(typed->providerFor("TextIncoming"), typed->providerFor("TextOutgoing"));
    EXPECT_EQ(typed->providerFor("TextIncoming")->parent(), typed);
    EXPECT_EQ(typed->providerFor("SystemIncoming"), nullptr);

    std::unique_ptr<wm::rillwork::VisualNode> unknown(manager.createItem(&list, "Unknown"));
    auto* container = qobject_cast<wm::rillwork::Container*>(unknown.get());
    ASSERT_EQ(container->count(), 1);
    auto* label = qobject_cast<wm::rillwork::Label*>(container->at(0));
    EXPECT_TRUE(label->multiline());
    EXPECT_EQ(label->content()->flags(), 4);
    EXPECT_EQ(label->text(), "");
}

TEST_F(TextBubblesTest, TheFirstDrawingIsTheFirstSetData) {
    TextMessage bubble(m_services);
    ASSERT_NE(bubble.root(), nullptr);
    EXPECT_EQ(label(&bubble), nullptr);
    EXPECT_FALSE(rootProperty(bubble, "showHeader").toBool());
    bubble.setData(row(message(MessageType::Text, MessageStatus::Sent, true, "<b>first</b>")));
    ASSERT_NE(label(&bubble), nullptr);
    Label* text = label(&bubble);
    EXPECT_EQ(text->parent(), child<Container>(&bubble, "content"));
    EXPECT_EQ(text->text(), "<b>first</b>");
    EXPECT_EQ(text->textFormat(), wm::rillwork::TextFormat::Plain);
    EXPECT_TRUE(text->multiline());
    EXPECT_EQ(text->content()->flags(), 5);
    EXPECT_EQ(text->textStyle()->fontSize(), 100);
    EXPECT_TRUE(rootProperty(bubble, "showHeader").toBool());
    EXPECT_EQ(rootProperty(bubble, "contactName").toString(), "Bea");
    EXPECT_FALSE(rootProperty(bubble, "timestamp").toString().isEmpty());

    BubbleElement second = row(message(MessageType::Text, MessageStatus::Sent, true, "second"), MessageSection::Bottom);
    second.senderName = "Other";
    bubble.setData(second);
    EXPECT_EQ(label(&bubble), text) << "the label is made once";
    EXPECT_EQ(text->text(), "second");
    EXPECT_FALSE(rootProperty(bubble, "showHeader").toBool());
    EXPECT_EQ(rootProperty(bubble, "contactName").toString(), "Bea") << "kept while the header is hidden";
    EXPECT_EQ(child<ImageView>(&bubble, "background")->image().source().toString(),
              "asset:///images/Bubble/incoming/bottom.png.amd");
}

TEST_F(TextBubblesTest, MetricsByDisplaySectionAndDirection) {
    struct Case {
        QSize display;
        MessageSection::Type section;
        bool incoming;
        unsigned flags;
        int top, bottom, rootBottom, leftPadding;
    } const cases[] = {
        {{720, 720}, MessageSection::Full, false, 1, 16, 38, 2, 0},
        {{720, 1280}, MessageSection::Full, false, 1, 24, 46, 2, 0},
        {{720, 720}, MessageSection::Middle, false, 1, 0, 0, 0, 85},
        {{720, 1280}, MessageSection::Bottom, false, 1, 0, 46, 2, 114},
        {{720, 1280}, MessageSection::Bottom, false, 0, 0, 46, 2, 0},
        {{720, 1280}, MessageSection::Middle, true, 1, 0, 0, 0, 0},
        {{720, 720}, MessageSection::Top, true, 1, 16, 0, 0, 0},
    };
    for (const Case& c : cases) {
        display(c.display);
        TextMessage bubble(m_services);
        bubble.setData(row(message(MessageType::Text, MessageStatus::Sent, c.incoming), c.section, c.flags));
        const QVariantList actual = {rootProperty(bubble, "bubbleTopPadding"),
                                     rootProperty(bubble, "bubbleBottomPadding"), rootProperty(bubble, "bottomPadding"),
                                     rootProperty(bubble, "messageContainerLeftPadding"),
                                     rootProperty(bubble, "isIncoming")};
        EXPECT_EQ(actual, QVariantList({c.top, c.bottom, c.rootBottom, c.leftPadding, c.incoming}))
            << c.display.width() << "x" << c.display.height() << " section " << c.section;
    }
}

TEST_F(TextBubblesTest, HeaderlessBubbleMetrics) {
    struct Case {
        QSize display;
        MessageSection::Type section;
        bool incoming;
        unsigned flags;
        int bubbleTop, bubbleBottom, left, right, rootBottom, messageLeft;
    } const cases[] = {
        {{720, 1280}, MessageSection::Middle, false, 3, 0, 0, 15, 43, 0, 114},
        {{720, 720}, MessageSection::Middle, false, 3, 0, 0, 10, 43, 0, 85},
        {{720, 720}, MessageSection::Middle, false, 1, 0, 0, 10, 43, 0, 0},
        {{720, 1280}, MessageSection::Bottom, true, 3, 0, 46, 45, 13, 2, 0},
        {{720, 720}, MessageSection::Top, true, 1, 16, 0, 45, 8, 0, 0},
    };
    for (const Case& c : cases) {
        display(c.display);
        MessageNoHeader bubble(m_services);
        bubble.setData(
            row(message(MessageType::Text, MessageStatus::Sent, c.incoming, "inner"), c.section, c.flags, 2));
        auto* root = qobject_cast<Container*>(bubble.root());
        auto* bubbleContainer = child<Container>(&bubble, "bubble");
        const QList<float> actual = {
            bubbleContainer->topPadding(), bubbleContainer->bottomPadding(),
            root->leftPadding(),           root->rightPadding(),
            root->bottomPadding(),         child<Container>(&bubble, "messageContainer")->leftPadding()};
        EXPECT_EQ(actual, QList<float>({float(c.bubbleTop), float(c.bubbleBottom), float(c.left), float(c.right),
                                        float(c.rootBottom), float(c.messageLeft)}))
            << c.display.width() << " section " << c.section << " incoming " << c.incoming;
        ASSERT_NE(label(&bubble), nullptr);
        EXPECT_EQ(label(&bubble)->parent(), child<Container>(&bubble, "textBackgroundContainer"));
        EXPECT_EQ(label(&bubble)->text(), "inner");
        const QString expected = c.incoming ? "asset:///images/Bubble/color/2/" : "asset:///images/Bubble/outgoing/";
        EXPECT_TRUE(
            bubbleContainer->background().value<wm::rillwork::Image>().source().toString().startsWith(expected));
    }
}

TEST_F(TextBubblesTest, StateIcons) {
    struct Case {
        MessageType::Type type;
        MessageStatus::Type status;
        bool incoming;
        unsigned flags;
        const char* icon;
    } const cases[] = {
        {MessageType::Text, MessageStatus::Sending, false, 1, "sending.png"},
        {MessageType::Text, MessageStatus::Sent, false, 1, "sent.png"},
        {MessageType::Text, MessageStatus::Delivered, false, 1, "delivered.png"},
        {MessageType::Text, MessageStatus::Read, false, 1, "read.png"},
        {MessageType::Text, MessageStatus::Failed, false, 1, "failed.png"},
        {MessageType::Text, MessageStatus::Pending, false, 1, "clock.png"},
        {MessageType::Text, MessageStatus::Delivered, false, 5, "yellow_pellet.png"},
        {MessageType::Text, MessageStatus::Read, false, 5, "grey_pellet.png"},
        {MessageType::Text, MessageStatus::Failed, false, 5, ""},
        {MessageType::Ping, MessageStatus::Delivered, true, 1, "ping.png"},
        {MessageType::Broadcast, MessageStatus::Read, true, 1, "broadcast_read.png"},
        {MessageType::Broadcast, MessageStatus::Delivered, true, 1, "broadcast_unread.png"},
    };
    TextMessage bubble(m_services);
    MessageNoHeader inner(m_services);
    for (const Case& c : cases) {
        const BubbleElement r = row(message(c.type, c.status, c.incoming), MessageSection::Full, c.flags);
        bubble.setData(r);
        inner.setData(r);
        EXPECT_EQ(child<ImageView>(&bubble, "statusIcon")->imageSource().fileName(), c.icon) << c.icon;
        EXPECT_EQ(child<ImageView>(&inner, "statusIcon")->imageSource().fileName(), c.icon) << c.icon;
    }
}

TEST_F(TextBubblesTest, PingAndBroadcastColours) {
    TextMessage bubble(m_services);
    bubble.setData(row(message(MessageType::Ping, MessageStatus::Delivered, true, "")));
    EXPECT_EQ(label(&bubble)->text(), "PING!!!");
    EXPECT_EQ(label(&bubble)->textStyle()->color(), Color::Red);
    bubble.setData(row(message(MessageType::Broadcast, MessageStatus::Delivered, true, "to all")));
    EXPECT_EQ(label(&bubble)->text(), "to all");
    EXPECT_EQ(label(&bubble)->textStyle()->color(), broadcastColor());
    bubble.setData(row(message(MessageType::Text, MessageStatus::Delivered, true, "")));
    EXPECT_EQ(label(&bubble)->text(), "");
    EXPECT_EQ(label(&bubble)->textStyle()->color(), wm::rillwork::SystemDefaults::defaultTextPaint());
}

TEST_F(TextBubblesTest, HeaderAvatarFollowsTheAvatarBit) {
    TextMessage bubble(m_services);
    auto* avatars = child<Container>(&bubble, "avatarContainer");
    BubbleElement r = row(message(MessageType::Text, MessageStatus::Sent, true), MessageSection::Full, 3);
    r.senderAvatar.reset(new wm::rillwork::Image(QUrl("asset:///images/Bubble/incoming/full.png.amd")));
    bubble.setData(r);
    ASSERT_EQ(avatars->count(), 1);
    auto* view = qobject_cast<ImageView*>(avatars->at(0));
    EXPECT_EQ(view->image(), *r.senderAvatar);
    EXPECT_EQ(view->preferredWidth(), 100.0f);
    EXPECT_EQ(QList<float>({avatars->leftPadding(), avatars->rightPadding()}), QList<float>({20, 0}));
    r.message.setIncoming(false);
    bubble.setData(r);
    EXPECT_EQ(avatars->count(), 1);
    EXPECT_EQ(QList<float>({avatars->leftPadding(), avatars->rightPadding()}), QList<float>({0, 14}));
    r.flags = 1;
    bubble.setData(r);
    EXPECT_EQ(avatars->count(), 0);
    EXPECT_EQ(QList<float>({avatars->leftPadding(), avatars->rightPadding()}), QList<float>({0, 0}));
}

TEST_F(TextBubblesTest, MenuCopyResendAndHighlight) {
    TextMessage bubble(m_services);
    bubble.setData(row(message(MessageType::Text, MessageStatus::Failed, false, "lost")));
    EXPECT_EQ(menu(bubble), QStringList({"Copy Message", "Resend"}));
    EXPECT_EQ(bubble.actionSetAt(0)->title(), "Bea");
    EXPECT_EQ(bubble.actionSetAt(0)->subtitle(), "lost");
    Container* content = child<Container>(&bubble, "content");
    ASSERT_EQ(content->count(), 2) << "the highlight first, then the label";
    EXPECT_EQ(content->at(1), label(&bubble));
    EXPECT_EQ(label(&bubble)->textStyle()->color(), Color::White);
    menuHandler(bubble)->hideMenu();
    EXPECT_EQ(content->count(), 1);
    EXPECT_EQ(label(&bubble)->textStyle()->color(), wm::rillwork::SystemDefaults::defaultTextPaint());

    bubble.setData(row(message(MessageType::Text, MessageStatus::Sent, false, "found")));
    EXPECT_EQ(menu(bubble), QStringList({"Copy Message"}));
    menuHandler(bubble)->hideMenu();
    child<wm::rillwork::AbstractActionItem>(&bubble, "copyMessageAction")->trigger();
    EXPECT_EQ(wm::system::Clipboard().value("text/plain"), "found");

    MessageNoHeader inner(m_services);
    inner.setData(row(message(MessageType::Text, MessageStatus::Failed, false, "inner"), MessageSection::Middle));
    EXPECT_EQ(menu(inner), QStringList({"Copy Message", "Resend"}));
    auto* tint = child<Container>(&inner, "textBackgroundContainer");
    EXPECT_EQ(tint->background().value<Color>(), Color::fromARGB(0x7f00a8df));
    EXPECT_EQ(label(&inner)->textStyle()->color(), Color::White);
    menuHandler(inner)->hideMenu();
    EXPECT_FALSE(tint->background().isValid());
    child<wm::rillwork::AbstractActionItem>(&inner, "copyMessageAction")->trigger();
    EXPECT_EQ(wm::system::Clipboard().value("text/plain"), "inner");
}

// A chat the core has not listed: an empty list that sticks to its end, and passes on its bubbles'
// actions. Where the list cannot stick, the list's end-of-list handling keeps it at its end while the
// user is not scrolling.
TEST_F(TextBubblesTest, BubbleListScrollsToItsEndAndRelaysActions) {
    BubbleList list("pavpim://conversation/none", m_services);
    EXPECT_EQ(list.root(), list.listView());
    EXPECT_EQ(list.listView()->topPadding(), 16.0f);
    EXPECT_EQ(list.listView()->scrollIndicatorMode(), 2);
    EXPECT_EQ(list.listView()->stickToEdgePolicy(), 5);
    EXPECT_TRUE(list.listView()->isAtEnd()) << "at its end from the start";
    wm::rillwork::ListScrollStateHandler* handler = list.scrollStateHandler();
    ASSERT_NE(handler, nullptr);
    handler->setState(false, false, false, {});
    EXPECT_FALSE(list.listView()->lastScrollTarget().isValid()) << "the list sticks by itself";

    // A list without the policy: the list's own slot follows the handler.
    QObject::connect(handler, &wm::rillwork::ListScrollStateHandler::atEndChanged, &list, &BubbleList::onAtEndChanged);
    handler->setState(false, true, false, {});
    list.listView()->scrollToPosition(0);
    handler->setState(false, true, true, {});
    handler->setState(false, false, true, {});
    EXPECT_EQ(list.listView()->lastScrollTarget(), QVariant(0)) << "the user scrolls";
    handler->setState(false, true, false, {});
    EXPECT_EQ(list.listView()->lastScrollTarget(), QVariant(0)) << "at the end";
    handler->setState(false, false, false, {});
    EXPECT_EQ(list.listView()->lastScrollTarget(), QVariant(1)) << "left the end without the user";

    QVariantList actions;
    QObject::connect(&list, &BubbleList::bubbleListControlUserAction,
                     [&](const QVariant& type, const QVariant& data) { actions << type << data; });
    emit list.itemManager()->bubbleListControlUserAction("ChannelPreview", "pavpim://channel/c");
    EXPECT_EQ(actions, QVariantList({"ChannelPreview", "pavpim://channel/c"}));
}

// The group chat's bubble list over a stored message list and a sender map of the test's.
TEST_F(TextBubblesTest, GroupBubbleList) {
    const auto senders = iface::MapUtil::bindMap<pav::Message, pav::GroupContact>([](const pav::Message& m) {
        pav::GroupContact contact;
        contact.editFields().uri = m.senderUri();
        contact.editFields().displayName =
            m.senderUri().isEmpty() ? "" : "<i>" + m.senderUri().section('/', -1) + "</i>";
        return contact;
    });
    auto messages = SourceList<pav::Message>::create();
    GroupBubbleList empty(messages, senders, m_services);
    EXPECT_EQ(empty.conversationText(), "");
    EXPECT_EQ(empty.listView()->topPadding(), 20.0f);
    EXPECT_EQ(empty.listView()->scrollIndicatorMode(), 2);
    EXPECT_EQ(empty.listView()->stickToEdgePolicy(), 5);
    EXPECT_EQ(empty.scrollStateHandler(), nullptr) << "the list sticks by itself";
    EXPECT_EQ(empty.root(), empty.listView());

    const QString a = "tuqpim://groupContact/a";
    const QString b = "tuqpim://groupContact/b";
    messages->append(message(MessageType::Text, MessageStatus::Delivered, true, "one", a));
    GroupBubbleList list(messages, senders, m_services);
    EXPECT_EQ(list.conversationText(), "<i>a</i>: one\n");
    pav::Message second = message(MessageType::Text, MessageStatus::Read, true, "two <b>", a);
    second.setId("13").setTimestamp(noon + 1);
    pav::Message third = message(MessageType::Text, MessageStatus::Failed, true, "three", b);
    third.setId("14");
    pav::Message mine = message(MessageType::Text, MessageStatus::Sent, false, "mine", "");
    mine.setId("15");
    messages->append(second);
    messages->append(third);
    messages->append(mine);
    QList<int> colors;
    for (int i = 0; i < list.rows().size(); ++i) colors << list.rows().at(i).colorIndex;
    EXPECT_EQ(colors, QList<int>({0, 0, 1, -1}));
    EXPECT_EQ(list.conversationText(), "<i>a</i>: one\n<i>a</i>: two <b>\n<i>b</i>: three\n: mine\n");

    const QList<wm::rillwork::VisualNode*> bubbles = list.listView()->rows();
    ASSERT_EQ(bubbles.size(), 4);
    auto* top = qobject_cast<GroupTextMessage*>(bubbles.at(0));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->touchPropagationMode(), 2);
    EXPECT_EQ(top->row().section, MessageSection::Top);
    EXPECT_EQ(top->row().sender.name(), "<i>a</i>");
    EXPECT_TRUE(rootProperty(*top, "showHeader").toBool());
    EXPECT_EQ(label(top)->text(), "one");
    EXPECT_EQ(child<ImageView>(top, "background")->image().source().toString(),
              "asset:///images/Bubble/color/0/top.png.amd");
    auto* bottom = qobject_cast<GroupTextMessage*>(bubbles.at(1));
    EXPECT_FALSE(rootProperty(*bottom, "showHeader").toBool());
    // Others' messages carry the plain mark, the own one its state: taken by the groups service, sent.
    for (int i = 0; i < bubbles.size(); ++i)
        EXPECT_EQ(
            child<ImageView>(bubbles.at(i), "statusIcon")->imageSource().toString(),
            i == 3 ? "asset:///images/message_states/sent.png" : "asset:///images/message_states/grey_pellet.png");
    EXPECT_FALSE(rootProperty(*qobject_cast<GroupTextMessage*>(bubbles.at(3)), "isIncoming").toBool())
        << "the own message keeps to its side";
    EXPECT_TRUE(rootProperty(*top, "isIncoming").toBool());
    EXPECT_EQ(label(bubbles.at(3))->textStyle()->color(), wm::rillwork::SystemDefaults::defaultTextPaint());
    // Once it reached every member the own message shows delivered; a received one never does.
    mine.editFields().status = MessageStatus::Delivered;
    messages->updateAt(3, mine);
    EXPECT_EQ(child<ImageView>(list.listView()->rows().at(3), "statusIcon")->imageSource().toString(),
              "asset:///images/message_states/delivered.png");
    EXPECT_EQ(child<ImageView>(list.listView()->rows().at(0), "statusIcon")->imageSource().toString(),
              "asset:///images/message_states/grey_pellet.png");

    auto* third_ = qobject_cast<GroupTextMessage*>(bubbles.at(2));
    EXPECT_EQ(menu(*third_), QStringList({"Copy Message"}));
    EXPECT_EQ(third_->actionSetAt(0)->title(), "<i>b</i>");
    EXPECT_EQ(third_->actionSetAt(0)->subtitle(), "three");
    EXPECT_EQ(child<Container>(third_, "content")->count(), 2);
    menuHandler(*third_)->hideMenu();
    EXPECT_EQ(child<Container>(third_, "content")->count(), 1);
    child<wm::rillwork::AbstractActionItem>(third_, "copyMessageAction")->trigger();
    EXPECT_EQ(wm::system::Clipboard().value("text/plain"), "three");
}

TEST_F(TextBubblesTest, GroupHeaderAvatarFollowsTheOption) {
    m_services->pavServices()->optionsManager()->setValue("showBubbleHeaderAvatar", true);
    GroupTextMessage bubble(m_services);
    GroupBubbleElement r;
    r.message = message(MessageType::Text, MessageStatus::Sent, false, "mine", "");
    r.section = MessageSection::Bottom;
    r.colorIndex = -1;
    bubble.setData(r);
    EXPECT_EQ(rootProperty(bubble, "messageContainerLeftPadding").toInt(), 114);
    r.section = MessageSection::Full;
    bubble.setData(r);
    auto* avatars = child<Container>(&bubble, "avatarContainer");
    EXPECT_EQ(avatars->count(), 1);
    EXPECT_EQ(QList<float>({avatars->leftPadding(), avatars->rightPadding()}), QList<float>({0, 14}));
    m_services->pavServices()->optionsManager()->setValue("showBubbleHeaderAvatar", false);
    iface::testing::turnLoop();
    EXPECT_EQ(avatars->count(), 0) << "the option's change redraws the bubble";
    EXPECT_EQ(rootProperty(bubble, "messageContainerLeftPadding").toInt(), 0);
}

}  // namespace
}  // namespace pavui
