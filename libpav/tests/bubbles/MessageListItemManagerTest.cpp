// The bubble list's item provider: item type names, the typed dispatch with its fallback, the
// bubbles it makes per type, rows handed to them and the user actions they relay.
#include "AssetDir.h"
#include "pav/MessageType.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/BubbleListControl.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::MessageType;

// A bubble that keeps the rows it was given.
class RecordingBubble : public BubbleListControl {
    Q_OBJECT
public:
    explicit RecordingBubble(QSharedPointer<AllServices> services) : BubbleListControl(std::move(services)) {}
    void setData(const BubbleElement& row) override { rows << row; }
    void act() { emit bubbleListControlUserAction(QStringLiteral("ReplyByVoiceNote"), QVariant()); }
    QList<BubbleElement> rows;
};

// A provider whose items are labels titled with its name.
class NamedProvider : public wm::rillwork::ListItemProvider {
public:
    explicit NamedProvider(QString name) : m_name(std::move(name)) {}
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView*, const QString&) override {
        auto* label = new wm::rillwork::Label;
        label->setText(m_name);
        return label;
    }
    void updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item, const QString&, const QVariantList&,
                    const QVariant& data) override {
        static_cast<wm::rillwork::Label*>(item)->setObjectName(data.toString());
    }

private:
    QString m_name;
};

class MessageListItemManagerTest : public ::testing::Test {
protected:
    const pav::test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(MessageListItemManagerTest, ItemTypes) {
    struct Case {
        int type;
        bool incoming;
        bool showHeader;
        const char* expected;
    } const cases[] = {
        {MessageType::Text, true, false, "TextNoHeader"},
        {MessageType::Text, false, false, "TextNoHeader"},
        {MessageType::Text, true, true, "TextIncoming"},
        {MessageType::Ping, false, false, "PingOutgoing"},
        {MessageType::Broadcast, true, false, "BroadcastIncoming"},
        {MessageType::Unknown, true, true, "Unknown"},
        {MessageType::Unknown, false, false, "Unknown"},
        {MessageType::FileTransfer, false, true, "FileTransferOutgoing"},
        {MessageType::HighQualityPictureReq, true, true, "HighQualityPictureReqIncoming"},
        {MessageType::ConfOutgoingInviteReqDenied, true, true, "ConfOutgoingInviteReqDeniedIncoming"},
        {MessageType::ChannelInvitation, false, true, "ChannelInvitationOutgoing"},
        {21, true, true, "Incoming"},
        {-1, false, true, "Outgoing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageListItemManager::itemType(c.type, c.incoming, c.showHeader), c.expected) << c.expected;
    EXPECT_EQ(MessageListItemManager::messageTypeKey(MessageType::TpaJoinInvitation), "TpaJoinInvitation");
    EXPECT_EQ(MessageListItemManager::messageTypeKey(99), "");
}

TEST_F(MessageListItemManagerTest, RowsReachTheBubbleAndActionsTheManager) {
    MessageListItemManager manager{QSharedPointer<AllServices>()};
    manager.registerBubble<RecordingBubble>(MessageType::Location);
    wm::rillwork::ListView list;
    std::unique_ptr<wm::rillwork::VisualNode> item(manager.createItem(&list, "LocationIncoming"));
    auto* bubble = qobject_cast<RecordingBubble*>(item.get());
    ASSERT_NE(bubble, nullptr);
    BubbleElement row;
    row.senderName = "Bea";
    row.colorIndex = 4;
    manager.updateItem(&list, bubble, "LocationIncoming", {0}, QVariant::fromValue(row));
    manager.updateItem(&list, bubble, "LocationIncoming", {0}, QVariant("no row"));
    ASSERT_EQ(bubble->rows.size(), 2);
    EXPECT_EQ(bubble->rows.at(0), row);
    EXPECT_EQ(bubble->rows.at(1), BubbleElement()) << "data of another type: the default row";

    QVariantList actions;
    QObject::connect(&manager, &MessageListItemManager::bubbleListControlUserAction,
                     [&](const QVariant& type, const QVariant& data) { actions << type << data; });
    bubble->act();
    EXPECT_EQ(actions, QVariantList({"ReplyByVoiceNote", QVariant()}));
}

TEST_F(MessageListItemManagerTest, RegisteringAgainReplacesTheProvider) {
    TypedItemManager typed;
    auto* first = new NamedProvider("first");
    auto* second = new NamedProvider("second");
    typed.put("A", first).put("B", new NamedProvider("b"));
    EXPECT_EQ(first->parent(), &typed);
    typed.put("A", second);
    EXPECT_EQ(typed.providerFor("A"), second);
    wm::rillwork::ListView list;
    std::unique_ptr<wm::rillwork::VisualNode> item(typed.createItem(&list, "A"));
    EXPECT_EQ(qobject_cast<wm::rillwork::Label*>(item.get())->text(), "second");
    typed.updateItem(&list, item.get(), "A", {0}, QVariant("bound"));
    EXPECT_EQ(item->objectName(), "bound");
    QObject parent;
    auto* owned = new NamedProvider("owned");
    owned->setParent(&parent);
    typed.put("C", owned);
    EXPECT_EQ(owned->parent(), &parent) << "a provider with a parent keeps it";
}

}  // namespace
}  // namespace pavui

#include "MessageListItemManagerTest.moc"
