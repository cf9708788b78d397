// The rows of a bubble list over a stored message list, without services: runs and sections, the
// neighbours a change redraws, sender colours, flags, and the item types of rows; a long chat's
// rows in a list view while its records arrive.
#include "AssetDir.h"
#include "ModelSupport.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/NumberList.h"
#include "iface/WritableMap.h"
#include "iface/WritableObservableValue.h"
#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "pav/Contact.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/bubbles/DecoratedMessageList.h"
#include "pavui/bubbles/bubbleImages.h"
#include "platform/rillwork/testing/MirrorRow.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using iface::testing::SignalLog;
using iface::testing::SourceList;
using pav::MessageStatus;
using pav::MessageType;
using Section = MessageSection::Type;

const qint64 noon = 1781092800;  // 12:00:00

pav::Message message(int id, const QString& sender, qint64 at, MessageType::Type type = MessageType::Text,
                     bool incoming = true) {
    pav::Message m = pav::Message::create(QString::number(id), incoming, MessageStatus::Delivered, sender, type, at);
    m.editFields().conv = "c1";
    m.editFields().payload = QStringLiteral("text %1").arg(id);
    return m;
}

QList<Section> sections(const DecoratedMessageList::Handle& list) {
    QList<Section> out;
    for (int i = 0; i < list.size(); ++i) out << list.at(i).section();
    return out;
}

TEST(DecoratedMessageListTest, RunsAndSections) {
    const QString a = "pavpim://user/id/a";
    const QString b = "pavpim://user/id/b";
    struct Case {
        const char* name;
        QList<pav::Message> messages;
        QList<Section> expected;
    } const cases[] = {
        {"empty", {}, {}},
        {"one", {message(1, a, noon)}, {MessageSection::Full}},
        {"300 s rule",
         {message(1, a, noon), message(2, a, noon + 299), message(3, a, noon + 299 + 301)},
         {MessageSection::Top, MessageSection::Bottom, MessageSection::Full}},
        {"exactly 300 s apart",
         {message(1, a, noon), message(2, a, noon + 300)},
         {MessageSection::Full, MessageSection::Full}},
        {"earlier timestamp later in the list",
         {message(1, a, noon + 10), message(2, a, noon)},
         {MessageSection::Top, MessageSection::Bottom}},
        {"a ping breaks a run",
         {message(1, a, noon), message(2, a, noon + 1, MessageType::Ping)},
         {MessageSection::Full, MessageSection::Full}},
        {"two pings are no run",
         {message(1, a, noon, MessageType::Ping), message(2, a, noon + 1, MessageType::Ping)},
         {MessageSection::Full, MessageSection::Full}},
        {"Unknown joins its neighbours",
         {message(1, a, noon), message(2, b, noon + 1, MessageType::Unknown), message(3, b, noon + 2)},
         {MessageSection::Top, MessageSection::Middle, MessageSection::Bottom}},
        {"direction breaks a run",
         {message(1, a, noon), message(2, a, noon + 1, MessageType::Text, false)},
         {MessageSection::Full, MessageSection::Full}},
        {"sender breaks a run",
         {message(1, a, noon), message(2, b, noon + 1)},
         {MessageSection::Full, MessageSection::Full}},
        {"four of a run",
         {message(1, a, noon), message(2, a, noon + 1), message(3, a, noon + 2), message(4, a, noon + 3)},
         {MessageSection::Top, MessageSection::Middle, MessageSection::Middle, MessageSection::Bottom}},
    };
    for (const Case& c : cases) {
        const auto list = DecoratedMessageList::create(SourceList<pav::Message>::create(c.messages));
        EXPECT_EQ(sections(list), c.expected) << c.name;
        EXPECT_EQ(list.at(c.messages.size()), DecoratedMessage()) << c.name;
    }
}

TEST(DecoratedMessageListTest, AChangeIsAnUpdateOfItsNeighbours) {
    const QString a = "pavpim://user/id/a";
    auto source =
        SourceList<pav::Message>::create({message(1, a, noon), message(2, a, noon + 1), message(3, a, noon + 2)});
    const auto list = DecoratedMessageList::create(source);
    EXPECT_EQ(list->className(), source->className() + " -> DecoratedMessageList");
    SignalLog log(list.data());
    source->insertAt(3, message(4, a, noon + 3));
    EXPECT_EQ(log.take(), QStringList({"added 3", "updated 2"}));
    source->insertAt(0, message(0, a, noon - 1));
    EXPECT_EQ(log.take(), QStringList({"added 0", "updated 1"}));
    source->updateAt(2, message(2, a, noon + 1000));
    EXPECT_EQ(log.take(), QStringList({"updated 2", "updated 1", "updated 3"}));
    source->removeAt(4);
    EXPECT_EQ(log.take(), QStringList({"removed 4", "updated 3"}));
    source->removeAt(0);
    EXPECT_EQ(log.take(), QStringList({"removed 0", "updated 0"}));
    source->reset({});
    EXPECT_EQ(log.take(), QStringList({"changed"}));
}

// Sources with a switchable conference and avatar option.
struct Sources {
    Sources() {
        sources.conversationUri = "pavpim://conversation/c1";
        sources.senderContact = [](const pav::Message& m) {
            pav::Contact contact;
            contact.editFields().uri = m.senderUri();
            contact.editFields().displayName = m.senderUri().section('/', -1).toUpper();
            return contact;
        };
        sources.senderAvatar = [this](const pav::Contact&) { return avatar; };
        sources.isConference = [this] { return conference.get(); };
        sources.flags = [this] {
            return BubbleElement::st_headerFlag | (avatars.get() ? BubbleElement::st_avatarFlag : 0u) |
                   (conference.get() ? BubbleElement::st_conferenceFlag : 0u);
        };
    }
    BubbleList::RowSources sources;
    QSharedPointer<wm::rillwork::Image> avatar{new wm::rillwork::Image};
    iface::WritableObservableValue<bool>::Handle conference = iface::WritableObservableValue<bool>::create(false);
    iface::WritableObservableValue<bool>::Handle avatars = iface::WritableObservableValue<bool>::create(false);
};

QList<int> colors(const BubbleList::Rows& rows) {
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i) out << rows.at(i).colorIndex;
    return out;
}

TEST(BubbleRowsTest, ColoursFlagsAndSenderColumns) {
    Sources s;
    QList<pav::Message> messages;
    for (int i = 0; i < 11; ++i) messages << message(i, QStringLiteral("pavpim://user/id/u%1").arg(i), noon + 1000 * i);
    messages << message(11, "pavpim://user/id/u0", noon + 20000)
             << message(12, "", noon + 30000, MessageType::Text, false);
    const auto rows = BubbleList::createRows(SourceList<pav::Message>::create(messages), s.sources);
    iface::testing::turnLoop();
    EXPECT_EQ(colors(rows), QList<int>({-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1})) << "one-to-one";
    EXPECT_EQ(rows.at(0).flags, 1u);

    s.conference->set(true);
    iface::testing::turnLoop();
    EXPECT_EQ(colors(rows), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, -1})) << "eleven senders wrap to 0";
    EXPECT_EQ(rows.at(0).flags, 5u);
    s.avatars->set(true);
    iface::testing::turnLoop();
    EXPECT_EQ(rows.at(12).flags, 7u);

    const BubbleElement row = rows.at(3);
    EXPECT_EQ(row.senderName, "U3");
    EXPECT_EQ(row.senderAvatar, s.avatar);
    EXPECT_EQ(row.message, messages.at(3));
    EXPECT_EQ(row.section, MessageSection::Full);
    EXPECT_EQ(row.conversationUri, "pavpim://conversation/c1");
    EXPECT_EQ(rows.at(13), BubbleElement()) << "outside the list: the default row";
}

TEST(BubbleRowsTest, AppendingToARunSignalsTheNewRowAndTheFormerLastOnly) {
    Sources s;
    const QString a = "pavpim://user/id/a";
    auto source =
        SourceList<pav::Message>::create({message(1, a, noon), message(2, a, noon + 1), message(3, a, noon + 2)});
    const auto rows = BubbleList::createRows(source, s.sources);
    iface::testing::turnLoop();
    for (int i = 0; i < rows.size(); ++i) rows.at(i);
    SignalLog log(rows.data());
    source->insertAt(3, message(4, a, noon + 3));
    EXPECT_EQ(log.take(), QStringList({"added 3", "updated 2"}));
    EXPECT_EQ(rows.at(2).section, MessageSection::Middle);
    EXPECT_EQ(rows.at(3).section, MessageSection::Bottom);
}

TEST(BubbleRowsTest, ItemTypesOfRows) {
    BubbleElement row;
    row.message = message(1, "pavpim://user/id/a", noon);
    struct Case {
        unsigned flags;
        Section section;
        MessageType::Type type;
        bool incoming;
        const char* expected;
    } const cases[] = {
        {1, MessageSection::Full, MessageType::Text, true, "TextIncoming"},
        {1, MessageSection::Top, MessageType::Text, false, "TextOutgoing"},
        {1, MessageSection::Middle, MessageType::Text, true, "TextNoHeader"},
        {1, MessageSection::Bottom, MessageType::Text, false, "TextNoHeader"},
        {0, MessageSection::Full, MessageType::Text, true, "TextNoHeader"},
        {0, MessageSection::Middle, MessageType::Ping, true, "PingIncoming"},
        {1, MessageSection::Full, MessageType::Unknown, true, "Unknown"},
    };
    for (const Case& c : cases) {
        row.flags = c.flags;
        row.section = c.section;
        row.message.setType(c.type).setIncoming(c.incoming);
        EXPECT_EQ(BubbleList::itemTypeFor(QVariant::fromValue(row)), c.expected) << c.expected;
    }
    EXPECT_EQ(BubbleList::itemTypeFor(QVariant(7)), "Unknown");
    EXPECT_EQ(BubbleList::itemTypeFor(QVariant()), "Unknown");
}

TEST(BubbleRowsTest, RowEquality) {
    BubbleElement a;
    a.message = message(1, "pavpim://user/id/a", noon);
    BubbleElement b = a;
    EXPECT_EQ(a, b);
    b.senderAvatar.reset(new wm::rillwork::Image);
    EXPECT_NE(a, b) << "the avatar by identity";
    a.senderAvatar.reset(new wm::rillwork::Image);
    EXPECT_NE(a, b);
    a.senderAvatar = b.senderAvatar;
    EXPECT_EQ(a, b);
    b.message.editFields().status = MessageStatus::Read;
    EXPECT_NE(a, b);
    EXPECT_EQ(QMetaType::typeName(qMetaTypeId<BubbleElement>()), QByteArray("pavui::BubbleElement"));
}

TEST(BubbleImagesTest, BySectionDirectionAndColour) {
    const pav::test::AssetDir assets("libpav/assets");
    struct Case {
        Section section;
        bool incoming;
        int color;
        const char* expected;
    } const cases[] = {
        {MessageSection::Full, true, -1, "asset:///images/Bubble/incoming/full.png.amd"},
        {MessageSection::Top, true, 9, "asset:///images/Bubble/color/9/top.png.amd"},
        {MessageSection::Top, true, 10, "asset:///images/Bubble/incoming/top.png.amd"},
        {MessageSection::Middle, true, 0, "asset:///images/Bubble/color/0/middle.png.amd"},
        {MessageSection::Bottom, false, 3, "asset:///images/Bubble/outgoing/bottom.png.amd"},
        {MessageSection::Full, false, -1, "asset:///images/Bubble/outgoing/full.png.amd"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageBubbleImage(c.section, c.incoming, c.color).source().toString(), c.expected) << c.expected;
    EXPECT_EQ(coloredBubbleImage(MessageSection::Top, -1).source(), bubbleImage(MessageSection::Top, true).source());
}

// A long chat's rows as a conversation gives them: a lazy list over the chat's message numbers and
// a store of records. The list view binds the rows around where it is scrolled to, a screen's worth:
// each arriving record of those redraws its row and neighbours only, the others none, and a window
// grown at the front inserts the new rows without redrawing the others.
TEST(BubbleRowsTest, ALongChatsArrivingRecordsRedrawTheirRowsOnly) {
    constexpr int n = 450;
    constexpr int first = 11;
    Sources s;
    using Range = iface::NumberList::Range;
    const auto range = iface::WritableObservableValue<Range>::create(Range(first, first + n));
    const iface::ObservableList<long long, iface::ObservableListImpl<long long>> numbers(new iface::NumberList(range));
    const auto records = iface::WritableMap<long long, pav::Message>::create();
    const BubbleList::Rows rows =
        BubbleList::createRows(iface::LazyTransformedObservableListImpl<long long, pav::Message>::create(
                                   numbers, iface::ObservableMap<long long, pav::Message>(records.data())),
                               s.sources);
    const auto arrive = [&](int from, int to) {
        for (int k = from; k < to; ++k) records->set(k, message(k, "pavpim://user/id/a", noon + k));
    };
    iface::testing::turnLoop();
    auto* model = new pav::DataModelAdapter<BubbleElement>(rows);
    pavtest::ModelSignals told(model);
    pavtest::MirroredList view(model);
    ASSERT_EQ(view.compare(), QString());

    arrive(first, first + n);
    EXPECT_EQ(view.compare(), QString());
    EXPECT_EQ(rows.at(n - 1).message.text(), QStringLiteral("text %1").arg(first + n - 1));
    const QStringList loading = told.take();
    EXPECT_EQ(loading.filter("changed").size(), 0);
    const int bound = view.list().rows().size();
    EXPECT_LT(bound, 50) << "a screen's worth of rows";
    EXPECT_LE(loading.size(), 3 * bound);
    EXPECT_EQ(QSet<QString>(loading.cbegin(), loading.cend()).size(), bound) << "each row the view binds redrawn";

    range->set(Range(1, first + n));
    ASSERT_EQ(rows.size(), n + 10);
    EXPECT_EQ(view.compare(), QString());
    const QStringList grown = told.take();
    EXPECT_EQ(grown.filter("changed").size(), 0);
    EXPECT_EQ(grown.filter("added [0]").size(), 10);
    EXPECT_EQ(grown.filter("updated [1]").size(), grown.size() - 10) << "the former first row at most";
    arrive(1, first);
    EXPECT_EQ(view.compare(), QString());
    EXPECT_EQ(rows.at(0).message.text(), "text 1");
    const QStringList loaded = told.take();
    EXPECT_EQ(loaded.filter("changed").size(), 0);
    EXPECT_LE(loaded.size(), 3 * 10 + 1);
}

// A chat of 10,000 texts at its cap, shown at its end: each text that comes as the oldest goes is,
// through every layer (the numbers, their records, the runs, the rows, the model), that row removed
// at the front and that row added at the end, with the new row's former neighbour redrawn; the
// view's rows stay the model's.
TEST(BubbleRowsTest, AChatAtItsCapTakesATextAsTheFirstRowGoingAndTheNewOneComing) {
    constexpr int n = 10000;
    Sources s;
    using Range = iface::NumberList::Range;
    const auto range = iface::WritableObservableValue<Range>::create(Range(1, n + 1));
    const iface::ObservableList<long long, iface::ObservableListImpl<long long>> numbers(new iface::NumberList(range));
    const auto records = iface::WritableMap<long long, pav::Message>::create();
    for (int k = 1; k <= n; ++k) records->set(k, message(k, "pavpim://user/id/a", noon + 400 * k));
    const BubbleList::Rows rows =
        BubbleList::createRows(iface::LazyTransformedObservableListImpl<long long, pav::Message>::create(
                                   numbers, iface::ObservableMap<long long, pav::Message>(records.data())),
                               s.sources);
    iface::testing::turnLoop();
    auto* model = new pav::DataModelAdapter<BubbleElement>(rows);
    pavtest::ModelSignals told(model);
    pavtest::MirroredList view(model);
    view.list().setStickToEdgePolicy(wm::rillwork::ListStickToEdgePolicy::End);
    view.list().scrollToPosition(wm::rillwork::ScrollPosition::End);
    ASSERT_EQ(view.compare(), QString());
    told.take();
    for (int k = n + 1; k <= n + 20; ++k) {
        SCOPED_TRACE(k);
        // The record comes first, then the chat's numbers, as the core tells them.
        records->set(k, message(k, "pavpim://user/id/a", noon + 400 * k));
        range->set(Range(k - n + 1, k + 1));
        const QStringList lines = told.take();
        EXPECT_EQ(lines.filter("changed").size(), 0) << lines.join(", ").toStdString();
        EXPECT_EQ(lines.filter("removed").join(", "), "removed [0]");
        EXPECT_EQ(lines.filter("added").join(", "), QStringLiteral("added [%1]").arg(n - 1));
        EXPECT_LE(lines.size(), 4) << lines.join(", ").toStdString();
        ASSERT_EQ(view.compare(), QString());
        ASSERT_EQ(view.list().verify(), QString());
        ASSERT_EQ(model->childCount({}), n);
        const auto* newest = qobject_cast<wm::rillwork::testing::MirrorRow*>(view.list().rowAt({n - 1}));
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(BubbleElement::fromVariant(newest->data()).message.text(), QStringLiteral("text %1").arg(k));
        EXPECT_EQ(rows.at(0).message.text(), QStringLiteral("text %1").arg(k - n + 1));
    }
}

}  // namespace
}  // namespace pavui
