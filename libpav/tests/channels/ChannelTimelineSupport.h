// The owner's and the readers' channel pages over a scripted core: one channel record, its posts as
// the core's sparse list and the pending posts as the core's list, pages pushed on a navigation pane.
#ifndef LIBPAV_TESTS_CHANNELTIMELINESUPPORT_H
#define LIBPAV_TESTS_CHANNELTIMELINESUPPORT_H

#include "ChannelPagesSupport.h"

#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/app/bindPageOpeners.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"

namespace pavui::test {

class ChannelTimelineTest : public ChannelPagesTest {
protected:
    static inline const QString st_channel = "pavpim://channel/ex/C0FFEE12";

    // The application's page openers, as the channel pages are given them.
    static QSharedPointer<NavigationCallbacks> openers() {
        auto callbacks = QSharedPointer<NavigationCallbacks>::create();
        bindPageOpeners(*callbacks);
        return callbacks;
    }

    void TearDown() override {
        m_navigationPane.reset();
        iface::testing::turnLoop();
        ChannelPagesTest::TearDown();
    }
    static QJsonObject record(bool owner, int status = 2, bool hasNewPost = false) {
        return {{"uri", st_channel},
                {"pin", "C0FFEE12"},
                {"displayName", "Bakery <b>Co</b>"},
                {"description", "Fresh bread"},
                {"mostRecentError", QString()},
                {"isOwner", owner},
                {"isSubscriber", !owner},
                {"status", statusName(status)},
                {"hasNewPost", hasNewPost}};
    }
    static QString statusName(int status) {
        static const char* const names[] = {"Unknown", "Pending", "Created", "Failed", "Remote"};
        return names[status];
    }
    static QJsonObject post(const QString& id, bool read = false, const QString& title = QString()) {
        return {{"id", id},
                {"channelUri", st_channel},
                {"title", title.isEmpty() ? "Title " + id : title},
                {"content", "Text of " + id},
                {"isRead", read},
                {"timePosted", "1700000000"}};
    }
    // The channel's posts as one window of the core's sparse list (ids larger first).
    void posts(const QList<QJsonObject>& records) {
        QJsonArray elements;
        for (const QJsonObject& p : records) elements.append(p);
        const QString minId = records.isEmpty() ? QString() : records.last().value("id").toString();
        const QString maxId = records.isEmpty() ? QString() : records.first().value("id").toString();
        deliver(QString(R"({"sparseElements":{"type":"channelPost","id":"%1","minId":"%2","maxId":"%3"}})")
                    .arg(st_channel, minId, maxId));
        deliver(QString(R"({"sparseChunk":{"type":"channelPost","id":"%1","elements":%2,"last":true}})")
                    .arg(st_channel, compact(elements)));
        const pav::ChannelManager::PostList::Handle held = channels().channelPosts(st_channel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return held->size() == records.size(); }, 5000));
        iface::testing::turnLoop();
    }
    // The record changes and the manager holds the change.
    void setChannel(const QJsonObject& r) {
        changeChannel(r);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const pav::ChannelFields& f = channels().channel(st_channel).fields();
                return f.isOwner == r.value("isOwner").toBool() && f.hasNewPost == r.value("hasNewPost").toBool() &&
                       statusName(f.status) == r.value("status").toString() &&
                       f.mostRecentError == r.value("mostRecentError").toString();
            },
            5000))
            << compact(r).toStdString() << " status " << channels().channel(st_channel).fields().status;
        iface::testing::turnLoop();
    }
    static QJsonObject pending(const QString& id, const QString& channelUri, const char* failure = nullptr) {
        QJsonObject p{{"id", id}, {"channelUri", channelUri}, {"title", "t"}, {"content", "c"}};
        if (failure) p.insert("failureReason", failure);
        return p;
    }
    void pendingPosts(const QList<QJsonObject>& records) {
        QJsonArray elements;
        for (const QJsonObject& p : records) elements.append(p);
        deliver(R"({"listAll":{"type":"pendingPost"}})");
        deliver(QString(R"({"listChunk":{"type":"pendingPost","elements":%1,"last":true}})").arg(compact(elements)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return channels().pendingPosts().size() == records.size(); }, 5000));
        iface::testing::turnLoop();
    }
    // The requests of one kind since the last call of requests().
    static QStringList ofKind(const QStringList& sent, const char* name) {
        QStringList found;
        for (const QString& r : sent)
            if (kind(r) == name) found << r;
        return found;
    }
    // The page on top of the pane.
    wm::rillwork::Page* topPage() const { return m_navigationPane->top(); }

    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_navigationPane.get())};
    SpActivityContext m_activity{new ActivityContext};
};

}  // namespace pavui::test

#endif
