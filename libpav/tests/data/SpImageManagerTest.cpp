// The platform image manager over a pipe fed as the core writes its lists and streams: an icon or
// entry picture asked for by its id, fetched again only when that id changes, and null after a
// stream error or for no id.
#include "iface/ObservableMonitor.h"
#include "iface/Realm.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ContactManager.h"
#include "pav/JsonStream.h"
#include "pav/SocialPlatformManager.h"
#include "pav/SpImageManager.h"
#include "pav/StreamQueue.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

namespace pav {
namespace {

using ImagePtr = SpImageManager::ImagePtr;

class SpImageManagerTest : public ::testing::Test {
protected:
    SpImageManagerTest() {
        deliver("listAll", "tpa", "");
        deliver("listChunk", "tpa", R"({"uri":"tpa://a","appIcon":"i1","appName":"A"},{"uri":"tpa://b"})");
        m_pipe.takeSent();
    }
    void deliver(const char* message, const char* type, const QString& elements) {
        m_pipe.deliver(QString(R"({"%1":{"type":"%2","elements":[%3],"last":true}})").arg(message, type, elements));
        iface::testing::turnLoop();
    }
    // The stream ids of the requests sent since the last call, checked against the request's name.
    QStringList streamIds(const char* request, const char* keyMember, const QString& key) {
        QStringList ids;
        const QRegularExpression form(QString(R"re(^\{"%1":\{"%2":"%3","streamId":"([^"]+)"\}\}$)re")
                                          .arg(request, keyMember, QRegularExpression::escape(key)));
        for (const QString& sent : m_pipe.takeSent()) {
            const QRegularExpressionMatch match = form.match(sent);
            EXPECT_TRUE(match.hasMatch()) << sent.toStdString();
            ids << match.captured(1);
        }
        return ids;
    }
    QSharedPointer<iface::ObservableMonitor> show(std::function<ImagePtr()> read, QList<int>* widths) {
        return iface::ObservableMonitor::createShared(
            [read, widths] {
                const ImagePtr image = read();
                *widths << (image ? image->width() : 0);
            },
            "picture", true);
    }
    void answer(const QString& id, int width) {
        const QByteArray bytes =
            QByteArray::fromStdString(testing::encodePicture(testing::makePicture(width, 10), "png"));
        m_pipe.deliver(QString(R"({"stream":{"id":"%1","value":"%2","last":true}})")
                           .arg(id, QString::fromLatin1(bytes.toBase64())));
        iface::testing::turnLoop();
    }

    test::ListPipe m_pipe;
    QSharedPointer<SocialPlatformManager> m_social{
        new SocialPlatformManager(m_pipe.lists, QSharedPointer<ContactManager>(new ContactManager(m_pipe.lists)), {})};
    SpImageManager m_images{QSharedPointer<JsonStream>(new JsonStream(m_pipe.lists->pipe())),
                            QSharedPointer<StreamQueue>(new StreamQueue(iface::Realm::getDefault())), m_social};
};

TEST_F(SpImageManagerTest, AnIconIsFetchedAgainOnlyWhenItsIdChanges) {
    QList<int> widths;
    auto shown = show([this] { return m_images.tpaIcon("tpa://a"); }, &widths);
    iface::testing::turnLoop();
    const QStringList first = streamIds("requestTpaIcon", "tpaUri", "tpa://a");
    ASSERT_EQ(first.size(), 1);
    answer(first.at(0), 30);
    EXPECT_EQ(widths.last(), 30);

    deliver("listChange", "tpa", R"({"uri":"tpa://a","appName":"Other"})");
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    deliver("listChange", "tpa", R"({"uri":"tpa://a","appIcon":"i2"})");
    const QStringList second = streamIds("requestTpaIcon", "tpaUri", "tpa://a");
    ASSERT_EQ(second.size(), 1);
    EXPECT_NE(second.at(0), first.at(0));
    EXPECT_EQ(widths.last(), 30);
    m_pipe.deliver(QString(R"({"streamError":{"id":"%1"}})").arg(second.at(0)));
    iface::testing::turnLoop();
    EXPECT_EQ(widths.last(), 0);
    EXPECT_EQ(m_images.tpaIcon("tpa://a"), ImagePtr());
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
}

TEST_F(SpImageManagerTest, EntryPicturesFollowTheItemsIconAndNoIdAsksNothing) {
    QList<int> none, entry;
    auto noIcon = show([this] { return m_images.tpaIcon("tpa://b"); }, &none);
    auto shown = show([this] { return m_images.profileBoxItemImage("e1"); }, &entry);
    iface::testing::turnLoop();
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"profileBoxItem"}})"}));
    deliver("listAll", "profileBoxItem", "");
    deliver("listChunk", "profileBoxItem", R"({"itemId":"e1","icon":"p1","text":"t"})");
    const QStringList ids = streamIds("requestProfileBoxImage", "itemId", "e1");
    ASSERT_EQ(ids.size(), 1);
    answer(ids.at(0), 12);
    EXPECT_EQ(entry.last(), 12);
    deliver("listChange", "profileBoxItem", R"({"itemId":"e1","text":"changed"})");
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    EXPECT_EQ(none.last(), 0);
}

}  // namespace
}  // namespace pav
