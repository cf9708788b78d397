// Channel posts, comments and pending posts on the scripted core, for the post rows and the post
// page: a channel's posts and a post's comments delivered as the core's sparse lists, the pending
// posts as its list, and rows made as a post list's provider makes them.
#ifndef LIBPAV_TESTS_CHANNELPOSTSSUPPORT_H
#define LIBPAV_TESTS_CHANNELPOSTSSUPPORT_H

#include "ChannelPagesSupport.h"

#include "pavui/PageContext.h"
#include "pavui/channels/ChannelPostActionHandler.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/ChannelPostRenderer.h"

namespace pavui::test {

class ChannelPostsTest : public ChannelPagesTest {
protected:
    static QJsonObject channelRecord(const QString& uri, bool owner, bool commentsEnabled = true,
                                     const QString& name = "Bakery") {
        return {{"uri", uri},
                {"isOwner", owner},
                {"isSubscriber", !owner},
                {"displayName", name},
                {"commentsEnabled", commentsEnabled}};
    }
    static QJsonObject postRecord(const QString& id, const QString& title, bool hyped = false, bool read = false,
                                  const QString& pictureUrl = QString()) {
        QJsonObject post{{"id", id},          {"title", title}, {"content", "text of " + title},
                         {"likeCount", 1234}, {"readCount", 7}, {"commentCount", 2},
                         {"isRead", read},    {"hyped", hyped}, {"timePosted", "1500000000000"}};
        if (!pictureUrl.isEmpty())
            post["images"] = QJsonArray{QJsonObject{{"url", pictureUrl}, {"width", 720}, {"height", 720}}};
        return post;
    }
    static QJsonObject commentRecord(const QString& id, const QString& text, const QString& name, bool byOwner = false,
                                     const QString& userUri = "pavpim://user/u1") {
        return {{"id", id},           {"content", text},    {"displayName", name},
                {"byOwner", byOwner}, {"userUri", userUri}, {"timePosted", "1500000000000"}};
    }

    // A window of a sparse list: the elements first to last.
    void sparse(const QString& type, const QString& id, const QList<QJsonObject>& elements) {
        QJsonArray array;
        for (const QJsonObject& e : elements) array.append(e);
        const QString first = elements.isEmpty() ? QString() : elements.first()["id"].toString();
        const QString last = elements.isEmpty() ? QString() : elements.last()["id"].toString();
        deliver(QString(R"({"sparseElements":{"type":"%1","id":"%2","minId":"%3","maxId":"%4"}})")
                    .arg(type, id, last, first));
        deliver(QString(R"({"sparseChunk":{"type":"%1","id":"%2","elements":%3,"last":true}})")
                    .arg(type, id, compact(array)));
        iface::testing::turnLoop();
    }
    void sparseChange(const QString& type, const QString& id, const QJsonObject& element) {
        deliver(QString(R"({"sparseChange":{"type":"%1","id":"%2","elements":[%3]}})").arg(type, id, compact(element)));
        iface::testing::turnLoop();
    }
    void channelPosts(const QString& channelUri, const QList<QJsonObject>& posts) {
        sparse("channelPost", channelUri, posts);
    }
    void postComments(const QString& channelUri, const QString& postId, const QList<QJsonObject>& comments) {
        sparse("channelPostComment", channelUri + " " + postId, comments);
    }
    // Answers every fetch of the list asked since the last call with these records.
    void answerList(const QString& type, const QList<QJsonObject>& records) {
        iface::testing::turnLoop();
        for (const QString& request : allRequests()) {
            if (kind(request) != "requestListElements" || body(request)["type"].toString() != type) continue;
            QJsonArray elements;
            for (const QJsonObject& r : records) elements.append(r);
            const QString cookie = body(request)["cookie"].toString();
            deliver(QString(R"({"listElements":{"type":"%1","cookie":"%2"}})").arg(type, cookie));
            deliver(QString(R"({"listChunk":{"type":"%1","last":true,"elements":%2}})").arg(type, compact(elements)));
        }
        iface::testing::turnLoop();
    }

    // A post row as the timeline's provider makes it: the item, its renderer as the update function
    // and its action handler "actionHandler".
    ChannelPostListItem* makePostRow(SpNavigationContext navigation = {}, SpActivityContext activity = {}) {
        auto* item = new ChannelPostListItem(m_services->pavServices()->channelManager());
        auto* renderer = new ChannelPostRenderer(item, m_services);
        auto* handler = new ChannelPostActionHandler(item, PageContext{navigation, activity, m_services});
        handler->setObjectName("actionHandler");
        item->setUpdateFunction([renderer](const QVariant& value) { renderer->render(value); });
        return item;
    }
    static void bindPostRow(ChannelPostListItem* item, const QVariant& value) {
        item->setData(value);
        item->findChild<ChannelPostActionHandler*>("actionHandler")->setData(value);
    }
};

}  // namespace pavui::test

#endif
