// The account-id map over a stored contact list: one table of stories. Each watches some ids from
// tracked evaluations, changes the list, and checks which watchers heard of it, the answers, and
// whether the map still keeps its tables.
#include "iface/ObservableTracker.h"
#include "iface/WritableList.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/JsonText.h"
#include "pav/EcoIdUserMap.h"

#include <gtest/gtest.h>

#include <QtCore/QMap>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pav {
namespace {

using List = iface::WritableList<Contact>;

// A contact the core sent, with its account id.
Contact loaded(const QString& uri, const QString& ecoId, const QString& name = QString()) {
    Contact contact;
    const test::JsonText text(QStringLiteral(R"({"uri":"%1","ecoid":"%2","displayName":"%3"})").arg(uri, ecoId, name));
    fromJson(contact, text.element());
    return contact;
}
// A contact not filled yet.
Contact placeholder(const QString& uri) { return Contact().setUri(uri); }

struct Lookup {
    QString id;
    QString uri;
    int status;
};

struct Case {
    const char* story;
    QList<Contact> contacts;
    QStringList watched;
    std::function<void(List&)> change;
    // How often each watched id was notified (ids not named: never).
    std::map<QString, int> notified;
    std::vector<Lookup> lookups;
    bool validAfterChange;
};

// The observables a watch holds, and a count per notification.
class Watch {
public:
    Watch(EcoIdUserMap& map, const QString& id, int& count) {
        m_reads = iface::ObservableTracker::track([&] { map.userUri(id); });
        for (const iface::ObservableRef& read : *m_reads)
            if (auto* observable = dynamic_cast<iface::ObservableImpl*>(read.data()))
                if (!dynamic_cast<iface::ObservableListBase*>(observable))
                    QObject::connect(observable, &iface::ObservableImpl::observableChanged, &m_context,
                                     [&count] { ++count; });
    }

private:
    QObject m_context;
    QSharedPointer<iface::ReadSet> m_reads;
};

TEST(EcoIdUserMapTest, Stories) {
    const Case cases[] = {
        {"an id nobody has waits while a contact is a placeholder",
         {loaded("a", "x"), placeholder("b")},
         {},
         [](List&) {},
         {},
         {{"zz", "", 2}, {"x", "a", 0}},
         false},
        {"an id nobody has, all contacts loaded", {loaded("a", "x")}, {}, [](List&) {}, {}, {{"zz", "", 1}}, false},
        {"an id that changes: both ids' watchers hear it",
         {loaded("a", "x"), loaded("b", "y")},
         {"x", "z", "y"},
         [](List& l) { l.replace(0, loaded("a", "z")); },
         {{"x", 1}, {"z", 1}},
         {{"x", "", 1}, {"z", "a", 0}, {"y", "b", 0}},
         true},
        {"an id another contact took over keeps finding that one",
         {loaded("a", "x"), loaded("b", "y")},
         {"x"},
         [](List& l) {
             l.replace(1, loaded("b", "x"));
             l.replace(0, loaded("a", "w"));
         },
         {{"x", 2}},
         {{"x", "b", 0}, {"w", "a", 0}, {"y", "", 1}},
         true},
        {"two contacts with one id: the last taken in wins, and again after an update",
         {loaded("a", "x"), loaded("b", "x")},
         {"x"},
         [](List& l) { l.replace(0, loaded("a", "x", "Ann")); },
         {{"x", 1}},
         {{"x", "a", 0}},
         true},
        {"a removal drops the tables silently; later changes wait for the next lookup",
         {loaded("a", "x"), loaded("b", "y")},
         {"x", "y"},
         [](List& l) {
             l.removeAt(0);
             l.append(loaded("c", "q"));
             l.replace(0, loaded("b", "x"));
         },
         {},
         {{"x", "b", 0}, {"q", "c", 0}, {"y", "", 1}},
         false},
        {"the last placeholder filled tells every watched id",
         {loaded("a", "x"), placeholder("b"), placeholder("c")},
         {"x", "q", "r"},
         [](List& l) {
             l.replace(1, loaded("b", "q"));
             l.replace(2, loaded("c", ""));
         },
         {{"x", 1}, {"q", 2}, {"r", 1}},
         {{"r", "", 1}, {"q", "b", 0}},
         true},
        {"a reset drops the tables",
         {loaded("a", "x")},
         {"x"},
         [](List& l) { l.replaceAll({loaded("d", "x")}); },
         {},
         {{"x", "d", 0}},
         false},
        {"the empty id finds nobody, not a contact without an account id",
         {loaded("a", ""), loaded("b", "")},
         {},
         [](List&) {},
         {},
         {{"", "", 1}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        const List::Handle list = List::create(c.contacts);
        EcoIdUserMap map{iface::ObservableList<Contact>(list)};
        EXPECT_FALSE(map.valid());
        std::map<QString, int> counts;
        std::vector<std::unique_ptr<Watch>> watches;
        for (const QString& id : c.watched) watches.push_back(std::make_unique<Watch>(map, id, counts[id]));
        EXPECT_EQ(map.valid(), !c.watched.isEmpty());
        c.change(*list);
        EXPECT_EQ(map.valid(), c.validAfterChange);
        std::map<QString, int> heard;
        for (const auto& [id, count] : counts)
            if (count > 0) heard[id] = count;
        EXPECT_EQ(heard, c.notified);
        for (const Lookup& lookup : c.lookups) {
            EXPECT_EQ(map.userUri(lookup.id), lookup.uri) << lookup.id.toStdString();
            EXPECT_EQ(map.lookupStatus(lookup.id), lookup.status) << lookup.id.toStdString();
        }
        // Lookups outside any evaluation leave the tables as the watches decide.
        EXPECT_EQ(map.valid(), !c.watched.isEmpty());
    }
}

TEST(EcoIdUserMapTest, AWatchOutlivingTheMapIsHarmless) {
    const List::Handle list = List::create({loaded("a", "x")});
    int count = 0;
    std::unique_ptr<Watch> watch;
    {
        EcoIdUserMap map{iface::ObservableList<Contact>(list)};
        watch = std::make_unique<Watch>(map, "x", count);
    }
    list->replace(0, loaded("a", "y"));
    watch.reset();
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace pav
