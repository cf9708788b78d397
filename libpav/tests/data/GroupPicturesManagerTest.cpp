// The pictures of the groups over a fed pipe: the picture hidden while its delete can be undone
// (with the pending-delete URI a picture page reads), exact look-ups, the group of a picture URI,
// the two replies as signals, and what the equalities let through to a view.
#include "ModelSupport.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GroupPicturesManager.h"
#include "pavui/DataModelAdapter.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

const QString group = "tuqpim://group/12";

QString pictureUri(int n) { return QStringLiteral("tuqpim://groupPicture/12_%1").arg(1700000000000 + n); }

QString pictures(const QList<int>& numbers) {
    QStringList elements;
    for (int n : numbers) elements << QStringLiteral(R"({"uri":"%1","caption":"P%2"})").arg(pictureUri(n)).arg(n);
    return elements.join(',');
}

class GroupPicturesManagerTest : public ::testing::Test {
protected:
    GroupPicturesManagerTest() {
        m_view = m_manager.pictures(group);
        m_pipe.deliver(R"({"listAll":{"type":"groupPicture","id":")" + group + "\"}}");
        m_pipe.deliver(R"({"listChunk":{"type":"groupPicture","id":")" + group + R"(","last":true,"elements":[)" +
                       pictures({1, 2, 3}) + "]}}");
        m_pipe.takeSent();
    }
    QStringList captions() const {
        QStringList out;
        for (int i = 0; i < m_view->size(); ++i) out << m_view->at(i).caption();
        return out;
    }
    void say(const QString& type, const QString& elements) {
        m_pipe.deliver("{\"" + type + R"(":{"type":"groupPicture","id":")" + group + R"(","elements":[)" + elements +
                       "]}}");
    }

    test::ListPipe m_pipe;
    GroupPicturesManager m_manager{m_pipe.lists};
    GroupPicturesManager::PictureView::Handle m_view;
};

TEST_F(GroupPicturesManagerTest, AHiddenPictureIsThePendingDeleteUntilShownOrRemoved) {
    pavtest::MirroredList mirror(
        new DataModelAdapter<GroupPicture>(DataModelAdapter<GroupPicture>::List(m_view.data())));
    const struct Step {
        const char* what;
        std::function<void()> act;
        QStringList shown;
        QString pending;
    } steps[] = {
        {"a picture the view does not show changes nothing",
         [&] { m_manager.hidePicture(group, pictureUri(9)); },
         {"P1", "P2", "P3"},
         ""},
        {"hide the second", [&] { m_manager.hidePictureForDelete(group, pictureUri(2)); }, {"P1", "P3"}, pictureUri(2)},
        {"undo", [&] { m_manager.cancelPendingDelete(group); }, {"P1", "P2", "P3"}, ""},
        {"hide the first", [&] { m_manager.hidePicture(group, pictureUri(1)); }, {"P2", "P3"}, pictureUri(1)},
        {"hiding the third shows the first again",
         [&] { m_manager.hidePicture(group, pictureUri(3)); },
         {"P1", "P2"},
         pictureUri(3)},
        {"the delete is done: the service removes it",
         [&] { say("listRemove", R"({"uri":")" + pictureUri(3) + "\"}"); },
         {"P1", "P2"},
         ""},
        {"a picture the view did not have comes", [&] { say("listAdd", pictures({4})); }, {"P1", "P2", "P4"}, ""},
    };
    for (const Step& step : steps) {
        step.act();
        iface::testing::turnLoop();
        EXPECT_EQ(captions(), step.shown) << step.what;
        EXPECT_EQ(m_manager.pendingDeleteUri(), step.pending) << step.what;
        EXPECT_EQ(mirror.compare(), QString()) << step.what;
    }
    EXPECT_EQ(m_pipe.takeSent(), QStringList()) << "hiding and showing send nothing";
}

TEST_F(GroupPicturesManagerTest, ThePendingDeleteEndsWithTheLastHolderOfTheView) {
    EXPECT_EQ(m_manager.pictures(group), m_view);
    EXPECT_EQ(m_pipe.takeSent(), QStringList()) << "one view, asked for once";
    m_manager.hidePicture(group, pictureUri(1));
    EXPECT_EQ(m_manager.pendingDeleteUri(), pictureUri(1));
    m_view.reset();
    EXPECT_EQ(m_manager.pendingDeleteUri(), "");
    m_view = m_manager.pictures(group);
    EXPECT_EQ(m_view->size(), 0) << "a new view, nothing hidden";
    EXPECT_EQ(m_pipe.takeSent(), QStringList{R"({"requestListAll":{"type":"groupPicture","id":")" + group + "\"}}"});
}

TEST_F(GroupPicturesManagerTest, LookupsCompareUrisExactly) {
    EXPECT_EQ(m_manager.findPicture(group, pictureUri(2)).caption(), "P2");
    EXPECT_TRUE(m_manager.findPicture(group, pictureUri(2).toUpper()) == GroupPicture());
    say("listChange", R"({"uri":")" + pictureUri(2).toUpper() + R"(","caption":"Q2"})");
    EXPECT_EQ(m_view->size(), 3) << "the list's keys ignore case";
    EXPECT_EQ(m_manager.findPicture(group, pictureUri(2).toUpper()).caption(), "Q2");
    const struct {
        const char* uri;
        const char* group;
    } rows[] = {
        {"tuqpim://groupPicture/12_1700000000001", "tuqpim://group/12"},
        {"tuqpim://groupPicture/12", "tuqpim://group/12"},
        {"tuqpim://groupPicture/12_1_2", "tuqpim://group/12"},
        {"tuqpim://GroupPicture/12_1", "tuqpim://GroupPicture/12"},
        {"", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(GroupPicturesManager::groupUriFromPictureUri(row.uri), row.group) << row.uri;
}

TEST_F(GroupPicturesManagerTest, RepliesBecomeSignalsWhoeverAsked) {
    QStringList heard;
    QObject::connect(&m_manager, &GroupPicturesManager::groupResizePictureResponse,
                     [&](const QString& path, const QString& status, const QString& thumbnail) {
                         heard << "resize " + path + " " + status + " " + thumbnail;
                     });
    QObject::connect(&m_manager, &GroupPicturesManager::groupPictureShareResponse,
                     [&](const QString& cookie, const QString& status) { heard << "share " + cookie + " " + status; });
    m_pipe.deliver(R"({"groupPictureResizeForUploadResponse":{"picturePath":"/p.jpg","status":"Succeeded",)"
                   R"("picturePathThumbnail":"/t.jpg"}})");
    m_pipe.deliver(R"({"groupPictureShareResponse":{"status":"FailedPictureTooBig"}})");
    m_pipe.deliver(R"({"groupPictureShareResponse":{"status":"Succeeded","cookie":"7"}})");
    EXPECT_EQ(heard,
              QStringList({"resize /p.jpg Succeeded /t.jpg", "share  FailedPictureTooBig", "share 7 Succeeded"}));
}

TEST_F(GroupPicturesManagerTest, OnlyRealChangesReachTheViews) {
    QStringList told;
    iface::ObservableListImplFunctorAdapter watch(
        m_view.data(), [&](int i) { told << QStringLiteral("added %1").arg(i); },
        [&](int i) { told << QStringLiteral("updated %1").arg(i); }, [&](int) { told << "removed"; },
        [&](const iface::ObservableListBase::Mapper&) { told << "reset"; });
    say("listChange", R"({"uri":")" + pictureUri(1) + R"(","caption":"P1"})");
    say("listChange", R"({"uri":")" + pictureUri(1) + R"(","isPictureUpdated":true})");
    EXPECT_EQ(told, QStringList{"updated 0"});

    const GroupPicturesManager::CommentList::Handle comments = m_manager.pictureComments(pictureUri(1));
    const QString id = R"(","id":")" + pictureUri(1) + R"(","elements":[)";
    m_pipe.deliver(R"({"listAll":{"type":"groupPictureComment","id":")" + pictureUri(1) + "\"}}");
    m_pipe.deliver(R"({"listChunk":{"type":"groupPictureComment","last":true)" + id.mid(1) +
                   R"({"messageId":"1/A","message":"Nice","timestamp":"12x"}]}})");
    ASSERT_EQ(comments->size(), 1);
    EXPECT_EQ(comments->at(0).timestamp(), 0);
    EXPECT_EQ(m_pipe.takeSent(),
              QStringList{R"({"requestListAll":{"type":"groupPictureComment","id":")" + pictureUri(1) + "\"}}"});
    m_manager.addFavoriteTag("");
    m_manager.removeFavoriteTag("");
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
}

}  // namespace
}  // namespace pav
