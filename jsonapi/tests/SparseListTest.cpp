// The sparse list on messages fed to the pipe: windows merged by their key range (keys compared as
// text, larger first), single-key updates, paging by reading the last element, resynchronisation.
#include "ListPipe.h"
#include "Replayer.h"
#include "TestRecords.h"
#include "pav/SparseList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pav {
namespace {

using test::Post;
using List = SparseList<Post>;

// A window: its bounds and ids (empty bounds: the header has none).
struct Window {
    const char* minId;
    const char* maxId;
    QStringList ids;
};

struct Case {
    const char* name;
    QStringList content;
    Window window;
    const char* result;
    const char* emitted;
};

const Case cases[] = {
    {"the first window fills the list, sorted", {}, {"10", "19", {"12", "19", "15"}}, "19 15 12", "C"},
    {"a page below the tail", {"50", "40", "30"}, {"10", "30", {"30", "20", "10"}}, "50 40 30:new 20 10", "C"},
    {"a page above everything", {"30", "20"}, {"40", "50", {"50", "40"}}, "50 40 30 20", "C"},
    {"a page in between", {"50", "20"}, {"30", "40", {"40", "30"}}, "50 40 30 20", "C"},
    {"keys compare as text: 5 goes first", {"30", "20"}, {"5", "5", {"5"}}, "5 30 20", "A0"},
    {"a single key inserted", {"30", "20"}, {"25", "25", {"25"}}, "30 25 20", "A1"},
    {"a single key appended", {"30", "20"}, {"10", "10", {"10"}}, "30 20 10", "A2"},
    {"a single key replaced", {"30", "20"}, {"20", "20", {"20"}}, "30 20:new", "U1"},
    {"a single key without record removes it", {"30", "20"}, {"20", "20", {}}, "30", "R1"},
    {"a single key not held without record: nothing", {"30", "20"}, {"25", "25", {}}, "30 20", ""},
    {"a range drops only the held keys inside it", {"50", "40", "30", "20"}, {"25", "45", {"35"}}, "50 35 20", "C"},
    {"a range whose lower end is not held keeps what is below",
     {"30", "20", "10"},
     {"15", "30", {"30", "25"}},
     "30:new 25 10",
     "C"},
    {"a window of held keys replaces them", {"30", "20"}, {"20", "30", {"30", "20"}}, "30:new 20:new", "C"},
    {"a window without bounds is not merged", {"30", "20"}, {"", "", {"25"}}, "30 20", ""},
};

class SparseListTest : public ::testing::Test {
protected:
    List::Handle makeList(const QString& id = "ch") {
        return List::create(m_pipe.sparse, test::postAdapter(), "post", id);
    }
    // The header, a first chunk with the first id, then the last chunk with the others. Records
    // of ids held get the title "new".
    void window(const Window& w, const QStringList& held) {
        QString header = R"({"sparseElements":{"type":"post","id":"ch")";
        if (*w.minId) header += QString(R"(,"minId":"%1","maxId":"%2")").arg(w.minId, w.maxId);
        m_pipe.deliver(header + "}}");
        QStringList elements;
        for (const QString& id : w.ids)
            elements << QString(R"({"id":"%1"%2})").arg(id, held.contains(id) ? R"(,"title":"new")" : "");
        m_pipe.deliver(
            QString(R"({"sparseChunk":{"type":"post","id":"ch","elements":[%1]}})").arg(elements.mid(0, 1).join(',')));
        m_pipe.deliver(QString(R"({"sparseChunk":{"type":"post","id":"ch","elements":[%1],"last":true}})")
                           .arg(elements.mid(1).join(',')));
    }

    test::ListPipe m_pipe;
};

TEST_F(SparseListTest, Windows) {
    for (const Case& c : cases) {
        List::Handle list = makeList();
        if (!c.content.isEmpty()) window({qPrintable(c.content.last()), qPrintable(c.content.first()), c.content}, {});
        ASSERT_EQ(test::describe(*list), c.content.join(' ')) << c.name;
        test::Replayer<Post> replayer(list.data());
        window(c.window, c.content);
        EXPECT_EQ(test::describe(*list), c.result) << c.name;
        EXPECT_EQ(replayer.takeSignals().remove(" O").remove("O"), c.emitted) << c.name;
        EXPECT_TRUE(replayer.matches()) << c.name;
        // The same window again changes nothing.
        window(c.window, c.content);
        EXPECT_EQ(test::describe(*list), c.result) << c.name;
        EXPECT_EQ(replayer.takeSignals(), "") << c.name;
        for (int i = 0; i < list->size(); ++i)
            EXPECT_EQ(list->indexOfKey(list->iface::BaseListImpl<Post>::at(i).id), i) << c.name;
        m_pipe.takeSent();
    }
}

// The merge as plain set arithmetic on ids: a window with bounds takes the place of every held id
// inside them (ids as text), then all is sorted, larger first. No bounds or reversed bounds: no
// change.
QStringList mergedById(QStringList content, const Window& window) {
    const QString minId = window.minId;
    const QString maxId = window.maxId;
    if ((minId.isEmpty() && maxId.isEmpty()) || maxId < minId) return content;
    content.erase(
        std::remove_if(content.begin(), content.end(),
                       [&](const QString& id) { return (minId <= id && id <= maxId) || window.ids.contains(id); }),
        content.end());
    content += window.ids;
    std::sort(content.begin(), content.end(), [](const QString& a, const QString& b) { return b < a; });
    return content;
}

// Window kinds by where their bounds fall among the held ids; ids whose text order is not their
// number order ("9" before "10").
const struct {
    const char* name;
    QStringList content;
    Window window;
} byIdCases[] = {
    {"one id below everything is appended", {"9", "30", "10"}, {"1", "1", {"1"}}},
    {"one id between two", {"9", "10"}, {"50", "50", {"50"}}},
    {"one id not held, without record", {"9", "10"}, {"50", "50", {}}},
    {"a range below everything", {"9", "80"}, {"10", "20", {"20", "10"}}},
    {"a range between two", {"9", "10"}, {"50", "60", {"60", "50"}}},
    {"a range above everything", {"30", "20"}, {"6", "9", {"9", "6"}}},
    {"a range inside drops the held ids it does not bring", {"9", "70", "50", "30", "10"}, {"30", "70", {"70", "40"}}},
    {"a range over everything", {"30", "20"}, {"10", "90", {"90", "50"}}},
    {"an empty range inside drops what it covers", {"9", "50", "30", "10"}, {"20", "60", {}}},
    {"reversed bounds", {"9", "10"}, {"9", "10", {"95"}}},
};

TEST_F(SparseListTest, WindowsMergeById) {
    for (const auto& c : byIdCases) {
        iface::testing::LogCapture log;
        List::Handle list = makeList();
        window({qPrintable(c.content.last()), qPrintable(c.content.first()), c.content}, {});
        ASSERT_EQ(test::describe(*list), c.content.join(' ')) << c.name;
        test::Replayer<Post> replayer(list.data());
        window(c.window, {});
        EXPECT_EQ(test::describe(*list), mergedById(c.content, c.window).join(' ')) << c.name;
        EXPECT_TRUE(replayer.matches()) << c.name;
        EXPECT_EQ(log.count("SparseList post/ch: ignored malformed sparseChunk: minId above maxId"),
                  QString(c.window.maxId) < QString(c.window.minId) ? 1 : 0)
            << c.name;
        m_pipe.takeSent();
    }
}

TEST_F(SparseListTest, PagesAskedByReadingTheLastElement) {
    List::Handle list = makeList();
    List::Handle withoutId = makeList("");
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestSparseElements":{"type":"post","id":"ch"}})",
                                              R"({"requestSparseElements":{"type":"post"}})"}));
    window({"10", "30", {"30", "20", "10"}}, {});
    list->at(1);
    EXPECT_TRUE(m_pipe.takeSent().isEmpty());
    list->at(2);
    list->at(2);
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestSparseElements":{"maxId":"10","type":"post","id":"ch"}})"}));
    // The next page ends the list: no bounds. Reading asks nothing more until a resynchronisation.
    window({"", "", {}}, {});
    list->at(2);
    EXPECT_TRUE(m_pipe.takeSent().isEmpty());
    test::Replayer<Post> replayer(list.data());
    m_pipe.resynch();
    EXPECT_EQ(replayer.takeSignals(), "O");
    EXPECT_EQ(test::describe(*list), "30 20 10");
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestSparseElements":{"type":"post","id":"ch"}})",
                                              R"({"requestSparseElements":{"type":"post"}})"}));
    window({"20", "40", {"40", "30", "20"}}, {});
    EXPECT_EQ(test::describe(*list), "40 30 20 10");
    EXPECT_TRUE(replayer.matches());
}

TEST_F(SparseListTest, AListOfOneNeverAsksByReading) {
    List::Handle list = makeList();
    m_pipe.takeSent();
    window({"7", "7", {"7"}}, {});
    list->at(0);
    list->at(5);
    EXPECT_TRUE(m_pipe.takeSent().isEmpty());
}

TEST_F(SparseListTest, ChangesTakeOnlyTheMembersPresent) {
    List::Handle list = makeList();
    window({"1", "2", {"2", "1"}}, {});
    m_pipe.deliver(
        R"({"sparseChange":{"type":"post","id":"ch","elements":[{"id":"1","title":"t"},{"id":"9","title":"x"}]}})");
    m_pipe.deliver(R"({"sparseChange":{"type":"post","id":"ch","elements":[{"id":"1","content":"c"}]}})");
    EXPECT_EQ(list->iface::BaseListImpl<Post>::at(1), (Post{"1", "t", "c"}));
    EXPECT_EQ(list->size(), 2);
    // A broken chunk drops its window.
    iface::testing::LogCapture log;
    m_pipe.deliver(R"({"sparseElements":{"type":"post","id":"ch","minId":"3","maxId":"3"}})");
    m_pipe.deliver(R"({"sparseChunk":{"type":"post","id":"ch","elements":[{"id":"3"}]}})");
    m_pipe.deliver(R"({"sparseChunk":{"type":"post","id":"ch","elements":[5],"last":true}})");
    m_pipe.deliver(R"({"sparseChunk":{"type":"post","id":"ch","last":true}})");
    EXPECT_EQ(test::describe(*list), "2 1:t");
    EXPECT_EQ(log.count("SparseList post/ch: ignored malformed sparseChunk: element 0 of 1 is not an object"), 1);
}

}  // namespace
}  // namespace pav
