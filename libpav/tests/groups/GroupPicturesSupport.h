// Shared by the group picture page tests: the whole services bundle over a scripted groups service,
// a navigation pane for the pages, and the service's lists of a group's pictures, their comments,
// the group and the user's own group contact.
#ifndef LIBPAV_TESTS_GROUPPICTURESSUPPORT_H
#define LIBPAV_TESTS_GROUPPICTURESSUPPORT_H

#include "GroupListsSupport.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupPicturesManager.h"
#include "pavui/NavigationContext.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QStringList>

#include <memory>

namespace pavtest {

const QString picturesGroupUri = listsGroupUri;
const QString me = QStringLiteral("tuqpim://groupContact/0A");
const QString bob = QStringLiteral("tuqpim://groupContact/0B");

// Picture n of group 1 ("tuqpim://groupPicture/1_<n>").
inline QString pictureUri(int n) { return QStringLiteral("tuqpim://groupPicture/1_%1").arg(n); }

inline QJsonObject pictureJson(int n, const QString& owner, const QString& timestamp,
                               const QString& lastComment = QString(), const QString& caption = QString()) {
    return QJsonObject{{"uri", pictureUri(n)},
                       {"picturePathThumbnail", QStringLiteral("/thumbs/%1.jpg").arg(n)},
                       {"picturePathFullsize", QStringLiteral("/full/%1.jpg").arg(n)},
                       {"timestamp", timestamp},
                       {"caption", caption},
                       {"groupContactUri", owner},
                       {"favorite", false},
                       {"lastCommentTimestamp", lastComment}};
}

class GroupPicturesFixture : public GroupListsFixture {
protected:
    void SetUp() override {
        GroupListsFixture::SetUp();
        m_pane = std::make_unique<wm::rillwork::NavigationPane>();
        m_navigation.reset(new pavui::NavigationContext(m_pane.get()));
        m_pictures = m_services->groupManager()->groupPicturesManager();
        m_album = m_pictures->pictures(picturesGroupUri);
        m_groups = m_services->groupManager()->groups();
    }
    void tearDownUi() override {
        m_pane.reset();
        settle();
        m_navigation.reset();
        m_comments.clear();
        m_album.reset();
        m_groups.reset();
        m_pictures.reset();
    }

    void listPictures(const QJsonArray& pictures) {
        listAll("groupPicture", picturesGroupUri, pictures);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_album->size() == pictures.size() && !m_album->live().isLoading(); }, 5000));
        settle();
    }
    void changePictures(const QJsonArray& pictures) {
        listChange("groupPicture", picturesGroupUri, pictures);
        settle();
    }
    void removePicture(int n) {
        deliver(QString(R"({"listRemove":{"type":"groupPicture","id":"%1","elements":[{"uri":"%2"}]}})")
                    .arg(picturesGroupUri, pictureUri(n)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_album->live().indexOfKey(pictureUri(n)) < 0; }, 5000));
        settle();
    }
    // The comments of picture n: "time:message" each.
    void listComments(int n, const QStringList& comments) {
        QJsonArray elements;
        for (const QString& comment : comments)
            elements.append(QJsonObject{{"messageId", comment},
                                        {"timestamp", comment.section(':', 0, 0)},
                                        {"message", comment.section(':', 1)},
                                        {"senderUri", bob}});
        m_comments << m_pictures->pictureComments(pictureUri(n));
        listAll("groupPictureComment", pictureUri(n), elements);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_comments.last()->size() == elements.size(); }, 5000));
        settle();
    }
    void addComment(int n, const QString& comment) {
        listAdd("groupPictureComment", pictureUri(n),
                {QJsonObject{{"messageId", comment},
                             {"timestamp", comment.section(':', 0, 0)},
                             {"message", comment.section(':', 1)},
                             {"senderUri", bob}}});
        settle();
    }
    void selfUri(const QString& uri = me) {
        deliver(
            QString(R"({"listAdd":{"type":"global","elements":[{"name":"selfUri","value":{"uri":"%1"}}]}})").arg(uri));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_services->groupManager()->groupGlobalsManager()->selfUri() == uri; }, 5000));
        settle();
    }
    void group(bool admin, const QString& name = QStringLiteral("Team")) {
        const QString element =
            QString(R"({"uri":"%1","name":"%2","isAdmin":%3})").arg(picturesGroupUri, name, admin ? "true" : "false");
        deliver(R"({"listAll":{"type":"group"}})");
        deliver(R"({"listChunk":{"type":"group","last":true,"elements":[)" + element + "]}}");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_services->groupManager()->group(picturesGroupUri).name() == name; }, 5000));
        settle();
    }
    wm::system::SystemToast* toast() const { return m_activity->currentToast(); }
    void endToast(int result) {
        ASSERT_NE(toast(), nullptr);
        wm::system::SystemToast::finish(toast(), result);
        settle();
    }

    std::unique_ptr<wm::rillwork::NavigationPane> m_pane;
    pavui::SpNavigationContext m_navigation;
    QSharedPointer<pav::GroupPicturesManager> m_pictures;
    pav::GroupPicturesManager::PictureView::Handle m_album;
    QList<pav::GroupPicturesManager::CommentList::Handle> m_comments;
    pav::GroupManager::GroupList::Handle m_groups{};
};

}  // namespace pavtest

#endif
