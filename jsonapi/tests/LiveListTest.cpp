// The live list on messages fed to the pipe and routed by its multiplexer: each case a story of
// messages with the content and the signals after each; the replayer's copy must equal the list
// after every message.
#include "ListPipe.h"
#include "QtPump.h"
#include "Replayer.h"
#include "TestRecords.h"
#include "iface/ObservableMonitor.h"
#include "pav/LiveList.h"

#include <gtest/gtest.h>

#include <vector>

namespace pav {
namespace {

using test::Post;

using List = LiveList<Post, QString>;

// A message on the list "post": its name and the members after "type".
struct Step {
    const char* name;
    const char* members;
    const char* content;
    const char* emitted;
};

QString message(const Step& step) {
    if (QString(step.name) == "__RESYNCH__") return "{\"__RESYNCH__\":{}}";
    return QString("{\"%1\":{\"type\":\"post\"%2%3}}").arg(step.name, *step.members ? "," : "", step.members);
}

const Step loadAbc[] = {
    {"listAll", "", "", ""},
    {"listChunk", R"("elements":[{"id":"a","title":"1"},{"id":"b","title":"2","content":"c"}])", "", ""},
    {"listChunk", R"("elements":[{"id":"c","title":"3"}],"last":true)", "a:1 b:2 c:3", "C O"},
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    // Log lines expected, by piece.
    QStringList logged;
};

const Case cases[] = {
    {"a new header drops the chunks before it",
     {{"listAll", "", "", ""},
      {"listChunk", R"("elements":[{"id":"x"}])", "", ""},
      {"listAll", "", "", ""},
      {"listChunk", R"("elements":[{"id":"a"}],"last":true)", "a", "C O"}},
     {}},
    {"an empty whole list while loading only ends the loading",
     {{"listAll", "", "", ""}, {"listChunk", R"("last":true)", "", "O"}},
     {}},
    {"an identical whole list emits nothing",
     {{"listAll", "", "a:1 b:2 c:3", ""},
      {"listChunk",
       R"("elements":[{"id":"a","title":"1"},{"id":"b","title":"2","content":"c"},{"id":"c","title":"3"}],"last":true)",
       "a:1 b:2 c:3", ""}},
     {}},
    {"a whole list replaces the content",
     {{"listAll", "", "a:1 b:2 c:3", ""}, {"listChunk", R"("elements":[{"id":"c"}],"last":true)", "c", "C"}},
     {}},
    {"selected elements: one itemsChanged, unknown keys logged",
     {{"listElements", "", "a:1 b:2 c:3", ""},
      {"listChunk",
       R"("elements":[{"id":"c","title":"C"},{"id":"x"},{"id":"a","title":"1"},{"id":"b","title":"B"}],"last":true)",
       "a:1 b:B c:C", "U2 U1 C"}},
     {"Ignored attempt to update nonexistent element:  \"x\""}},
    {"selected elements all equal: nothing",
     {{"listElements", "", "a:1 b:2 c:3", ""},
      {"listChunk", R"("elements":[{"id":"a","title":"1"}],"last":true)", "a:1 b:2 c:3", ""}},
     {}},
    {"a chunk without a header applies in the mode of the last header",
     {{"listChunk", R"("elements":[{"id":"b","title":"B"}],"last":true)", "b:B", "C"}},
     {}},
    {"listAdd appends new keys and replaces held ones with the element alone",
     {{"listAdd", R"("elements":[{"id":"d","title":"4"},{"id":"b"}])", "a:1 b c:3 d:4", "A3 U1"}},
     {}},
    {"listChange keeps the members the element lacks; unknown keys logged",
     {{"listChange", R"("elements":[{"id":"b","title":"new"},{"id":"x","title":"y"}])", "a:1 b:new c:3", "U1"},
      {"listChange", R"("elements":[{"id":"b","title":"new"}])", "a:1 b:new c:3", ""}},
     {"Ignored attempt to update nonexistent element:   \"x\""}},
    {"listRemove removes held keys and skips others silently",
     {{"listRemove", R"("elements":[{"id":"x"},{"id":"a"}])", "b:2 c:3", "R0"},
      {"listRemove", R"("elements":[{"id":"c"}])", "b:2", "R1"},
      {"listRemove", R"("elements":[{"id":"b"}])", "", "R0"}},
     {}},
    {"resynchronisation keeps the content and drops a reply half assembled",
     {{"listAll", "", "a:1 b:2 c:3", ""},
      {"listChunk", R"("elements":[{"id":"x"}])", "a:1 b:2 c:3", ""},
      {"__RESYNCH__", "", "a:1 b:2 c:3", "O"},
      {"listChunk", R"("elements":[{"id":"a","title":"A"}],"last":true)", "a:A b:2 c:3", "U0 C"}},
     {}},
    {"malformed messages change nothing",
     {{"listAdd", R"("elements":[{"id":"d"},7])", "a:1 b:2 c:3", ""},
      {"listChange", R"("elements":"b")", "a:1 b:2 c:3", ""},
      {"listRemove", R"("elements":[{"id":"a"}],"cookie":5)", "a:1 b:2 c:3", ""},
      {"listAll", "", "a:1 b:2 c:3", ""},
      {"listChunk", R"("elements":[{"id":"x"}],"last":"yes")", "a:1 b:2 c:3", ""},
      {"listChunk", R"("elements":[{"id":"y"}],"last":true)", "a:1 b:2 c:3", ""},
      {"listAdd", R"("elements":[])", "a:1 b:2 c:3", ""}},
     {"LiveList post/: ignored malformed listAdd: element 1 of 2 is not an object",
      "LiveList post/: ignored malformed listChange: elements is not an array",
      "LiveList post/: ignored malformed listRemove: cookie is not text",
      "LiveList post/: ignored malformed listChunk: last is not a boolean"}},
};

class LiveListTest : public ::testing::Test {
protected:
    List::Handle makeList(bool requestNow = true) {
        return List::create(m_pipe.lists, test::postAdapter(), "post", "", requestNow);
    }
    // Feeds the steps; the content, the signals and the replayer's copy after each.
    void play(List& list, test::Replayer<Post>& replayer, const Step* begin, const Step* end, const char* name) {
        for (const Step* step = begin; step != end; ++step) {
            m_pipe.deliver(message(*step));
            const QString where = QString("%1: %2 %3").arg(name, step->name, step->members);
            EXPECT_EQ(test::describe(list), step->content) << where.toStdString();
            EXPECT_EQ(replayer.takeSignals(), step->emitted) << where.toStdString();
            EXPECT_TRUE(replayer.matches()) << where.toStdString();
        }
    }

    test::ListPipe m_pipe;
};

TEST_F(LiveListTest, Cases) {
    for (const Case& c : cases) {
        iface::testing::LogCapture log;
        List::Handle list = makeList();
        test::Replayer<Post> replayer(list.data());
        const bool loaded = QString(c.name) != "a new header drops the chunks before it" &&
                            QString(c.name) != "an empty whole list while loading only ends the loading";
        if (loaded) play(*list, replayer, std::begin(loadAbc), std::end(loadAbc), c.name);
        play(*list, replayer, c.steps.data(), c.steps.data() + c.steps.size(), c.name);
        for (const QString& line : c.logged) EXPECT_EQ(log.count(line), 1) << c.name << ": " << line.toStdString();
        if (c.logged.isEmpty()) {
            EXPECT_EQ(log.count("LiveList post/"), 0) << c.name;
        }
        m_pipe.takeSent();
    }
}

TEST_F(LiveListTest, AsksOnceAfterTheLoopTurnsAndIsLoadingUntilTheLastChunk) {
    List::Handle list = makeList();
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"post"}})"}));
    List::Handle other = List::create(m_pipe.lists, test::postAdapter(), "post", "p1", true);
    List::Handle silent = makeList(false);
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"post","id":"p1"}})"}));
    // A list gone before the loop turns asks nothing.
    List::Handle gone = makeList();
    gone.reset();
    EXPECT_EQ(m_pipe.takeSent(), QStringList());

    m_pipe.deliver(R"({"listAdd":{"type":"post","elements":[{"id":"a"}]}})");
    EXPECT_EQ(list->contains("a"), 2);
    EXPECT_EQ(silent->contains("a"), 2);
    EXPECT_TRUE(list->isLoading());
    m_pipe.deliver(R"({"listAll":{"type":"post"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"post","elements":[{"id":"a"},{"id":"b"}],"last":true}})");
    EXPECT_FALSE(list->isLoading());
    EXPECT_EQ(list->contains("a"), 0);
    EXPECT_EQ(list->contains("z"), 1);
    // The reply for the list without id is not the one of id p1.
    EXPECT_EQ(other->contains("a"), 2);
    EXPECT_EQ(list->valueForKey("b").id, "b");
    EXPECT_EQ(list->valueForKey("z"), Post());
    EXPECT_EQ(list->className(), "LiveList(post, size=2)");

    list->resynchronize();
    EXPECT_TRUE(list->isLoading());
    EXPECT_EQ(list->contains("a"), 2);
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"post"}})"}));
}

TEST_F(LiveListTest, ReadersOfTheLoadingStateRunAgainWhenItEnds) {
    List::Handle list = makeList();
    int runs = 0;
    int answer = -1;
    auto monitor = iface::ObservableMonitor::createShared(
        [&] {
            ++runs;
            answer = list->contains("a");
        },
        "reader", true);
    iface::testing::turnLoop();
    EXPECT_EQ(answer, 2);
    m_pipe.deliver(R"({"listAll":{"type":"post"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"post","last":true}})");
    iface::testing::turnLoop();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(runs, 2);
}

TEST_F(LiveListTest, ListChangeKeepsTheMembersTheElementLacks) {
    List::Handle list = makeList();
    m_pipe.deliver(R"({"listAll":{"type":"post"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"post","elements":[{"id":"7","title":"t","content":"c"}],"last":true}})");
    m_pipe.deliver(R"({"listChange":{"type":"post","elements":[{"id":"7","title":"new"}]}})");
    EXPECT_EQ(list->at(0), (Post{"7", "new", "c"}));
    m_pipe.deliver(R"({"listAdd":{"type":"post","elements":[{"id":"7","title":"again"}]}})");
    EXPECT_EQ(list->at(0), (Post{"7", "again", ""}));
}

TEST_F(LiveListTest, KeyIndexFollowsAppendsRemovalsAndDuplicates) {
    List::Handle list = makeList();
    m_pipe.deliver(R"({"listAll":{"type":"post"}})");
    m_pipe.deliver(
        R"({"listChunk":{"type":"post","elements":[{"id":"a"},{"id":"b"},{"id":"a","title":"2"},{"id":"c"}],"last":true}})");
    EXPECT_EQ(list->indexOfKey("a"), 2);
    m_pipe.deliver(R"({"listRemove":{"type":"post","elements":[{"id":"c"}]}})");
    EXPECT_EQ(list->indexOfKey("c"), -1);
    EXPECT_EQ(list->indexOfKey("b"), 1);
    m_pipe.deliver(R"({"listAdd":{"type":"post","elements":[{"id":"d"}]}})");
    EXPECT_EQ(list->indexOfKey("d"), 3);
    // The later "a" goes: the earlier one is found again.
    m_pipe.deliver(R"({"listRemove":{"type":"post","elements":[{"id":"a"}]}})");
    EXPECT_EQ(test::describe(*list), "a b d");
    EXPECT_EQ(list->indexOfKey("a"), 0);
    m_pipe.deliver(R"({"listRemove":{"type":"post","elements":[{"id":"a"}]}})");
    EXPECT_EQ(list->indexOfKey("b"), 0);
    EXPECT_EQ(list->indexOfKey("d"), 1);
}

// A list of 10,000 at its service's cap: the service removes the oldest as it adds each new one.
// Each message is that one removal and that one addition, and every key is found where it is.
TEST_F(LiveListTest, AListAtItsCapTakesEachNewElementAsTheFirstGoes) {
    constexpr int cap = 10000;
    List::Handle list = makeList();
    m_pipe.deliver(R"({"listAll":{"type":"post"}})");
    // In chunks of the core's size.
    for (int from = 0; from < cap; from += 1000) {
        QStringList elements;
        for (int i = from; i < from + 1000; ++i) elements << QStringLiteral(R"({"id":"p%1"})").arg(i);
        m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"post","elements":[%1]%2}})")
                           .arg(elements.join(','), from + 1000 == cap ? R"(,"last":true)" : ""));
    }
    ASSERT_EQ(list->size(), cap);
    test::Replayer<Post> replayer(list.data());
    EXPECT_EQ(list->indexOfKey("p1"), 1);
    for (int i = cap; i < cap + 20; ++i) {
        m_pipe.deliver(QStringLiteral(R"({"listRemove":{"type":"post","elements":[{"id":"p%1"}]}})").arg(i - cap));
        m_pipe.deliver(QStringLiteral(R"({"listAdd":{"type":"post","elements":[{"id":"p%1"}]}})").arg(i));
        ASSERT_EQ(replayer.takeSignals(), QStringLiteral("R0 A%1").arg(cap - 1)) << i;
        ASSERT_EQ(list->indexOfKey(QStringLiteral("p%1").arg(i)), cap - 1) << i;
        ASSERT_EQ(list->indexOfKey(QStringLiteral("p%1").arg(i - cap + 1)), 0) << i;
        ASSERT_EQ(list->indexOfKey(QStringLiteral("p%1").arg(i - cap)), -1) << i;
    }
    EXPECT_EQ(list->indexOfKey("p5000"), 5000 - 20);
    EXPECT_TRUE(replayer.matches());
}

TEST_F(LiveListTest, CookieListenersHearTheirMessageOnce) {
    List::Handle list = makeList();
    QStringList heard;
    const auto listen = [&](const QString& cookie, const QString& label, int timeout) {
        list->addCookieListener(
            cookie, [&heard, label](QList<QString> keys) { heard << label + ":" + QStringList(keys).join(','); },
            timeout);
    };
    listen("k1", "first", 0);
    listen("k1", "second", 0);
    listen("k2", "other", 0);
    m_pipe.deliver(R"({"listAll":{"type":"post"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"post","elements":[{"id":"a"}],"last":true}})");
    // An answer naming nothing leaves them waiting for the one that names the elements.
    m_pipe.deliver(R"({"listAdd":{"type":"post","cookie":"k1","elements":[]}})");
    m_pipe.deliver(R"({"listRemove":{"type":"post","cookie":"k2"}})");
    EXPECT_EQ(list->cookieListenerCount(), 3);
    m_pipe.deliver(R"({"listAdd":{"type":"post","cookie":"k1","elements":[{"id":"a"},{"id":"b"}]}})");
    m_pipe.deliver(R"({"listAdd":{"type":"post","cookie":"k1","elements":[{"id":"c"}]}})");
    m_pipe.deliver(R"({"listRemove":{"type":"post","cookie":"k2","elements":[{"id":"a"},{"id":"x"}]}})");
    m_pipe.deliver(R"({"listRemove":{"type":"post","cookie":"k2","elements":[{"id":"b"}]}})");
    EXPECT_EQ(heard, QStringList({"first:a,b", "second:a,b", "other:a,x"}));

    // At a resynchronisation the listeners without a time-out go; one with a time-out waits for it.
    listen("k3", "dropped", 0);
    listen("k4", "timed", 60000);
    m_pipe.resynch();
    EXPECT_EQ(list->cookieListenerCount(), 1);
    m_pipe.deliver(R"({"listAdd":{"type":"post","cookie":"k3","elements":[{"id":"d"}]}})");
    m_pipe.deliver(R"({"listAdd":{"type":"post","cookie":"k4","elements":[{"id":"e"}]}})");
    EXPECT_EQ(heard.mid(3), QStringList({"timed:e"}));
    listen("k5", "expires", 1);
    EXPECT_TRUE(test::pumpUntil([&] { return list->cookieListenerCount() == 0; }));
    m_pipe.deliver(R"({"listAdd":{"type":"post","cookie":"k5","elements":[{"id":"f"}]}})");
    EXPECT_EQ(heard.size(), 4);
}

TEST_F(LiveListTest, ReplaceAllAndRequestRemove) {
    List::Handle list = makeList();
    test::Replayer<Post> replayer(list.data());
    EXPECT_TRUE(list->replaceAll({Post{"a", "", ""}, Post{"b", "", ""}}));
    EXPECT_EQ(replayer.takeSignals(), "C O");
    EXPECT_EQ(list->contains("b"), 0);
    EXPECT_FALSE(list->replaceAll({Post{"a", "", ""}, Post{"b", "", ""}}));
    EXPECT_EQ(replayer.takeSignals(), "");
    EXPECT_TRUE(replayer.matches());
    m_pipe.takeSent();
    list->requestRemove("b");
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListRemove":{"elements":[{"id":"b"}],"type":"post"}})"}));
    EXPECT_EQ(list->size(), 2);
}

// A record keyed by a number.
struct Numbered {
    int id = 0;
    bool operator==(const Numbered& o) const { return id == o.id; }
};
void fromJson(Numbered& record, const iface::JsonReaderAttribute& element) {
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "id").read(record.id);
}
void toJson(const Numbered& record, const QSharedPointer<JsonWriter>& object) {
    object->addAttribute(QStringLiteral("id"), record.id);
}
int recordKey(const Numbered& record) { return record.id; }

// Listeners of a list with number keys hear them as text.
TEST_F(LiveListTest, CookieListenersHearNumberKeysAsText) {
    auto list =
        LiveList<Numbered, int>::create(m_pipe.lists, StructJsonAdapter<Numbered, int>::create("id"), "num", "", false);
    QList<QStringList> heard;
    list->addCookieListener(
        "k1", [&](const QStringList& keys) { heard << keys; }, 0);
    list->addCookieListener(
        "k2", [&](const QStringList& keys) { heard << keys; }, 0);
    m_pipe.deliver(R"({"listAdd":{"type":"num","cookie":"k1","elements":[{"id":3},{"id":12}]}})");
    m_pipe.deliver(R"({"listRemove":{"type":"num","cookie":"k2","elements":[{"id":7},{"id":3}]}})");
    EXPECT_EQ(heard, QList<QStringList>({{"3", "12"}, {"7", "3"}}));
    EXPECT_EQ(list->size(), 1);
}

// Filling a list that is still waiting for its first reply with what it holds already changes no
// element but ends the wait, so that readers of containsKey look again.
TEST_F(LiveListTest, ReplaceAllWithTheSameContentStillEndsTheWait) {
    List::Handle list = makeList();
    test::Replayer<Post> replayer(list.data());
    EXPECT_EQ(list->containsKey("a"), 2);
    EXPECT_FALSE(list->replaceAll({}));
    EXPECT_EQ(replayer.takeSignals(), "O");
    EXPECT_EQ(list->containsKey("a"), 1);
    list->resynchronize();
    replayer.takeSignals();
    EXPECT_FALSE(list->replaceAll({}));
    EXPECT_EQ(replayer.takeSignals(), "O");
    EXPECT_FALSE(list->replaceAll({}));
    EXPECT_EQ(replayer.takeSignals(), "");
}

// An observer that drops the last handle from within a notification does not pull the list away
// from under the message being applied.
TEST_F(LiveListTest, AnObserverMayDropTheLastHandleDuringANotification) {
    List::Handle list = makeList();
    QObject context;
    QObject::connect(list.data(), &iface::ObservableListBase::itemAdded, &context, [&](int) { list.reset(); });
    m_pipe.deliver(R"({"listAdd":{"type":"post","elements":[{"id":"a"},{"id":"b"}]}})");
    EXPECT_FALSE(list);
    m_pipe.deliver(R"({"listAdd":{"type":"post","elements":[{"id":"c"}]}})");
}

}  // namespace
}  // namespace pav
