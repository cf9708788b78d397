// The avatar manager over a pipe fed as the core writes its lists and streams: defaults for the
// empty URI, untracked lookups and users without a picture; one request per shown user, the own
// record's version for the own URI, the static streamer's one request, errors, a version change in
// flight, the scaled box, the live-cover default and the raw bytes handed to receivers.
#include "DefaultPictures.h"
#include "iface/ObservableMonitor.h"
#include "iface/ObservableTracker.h"
#include "iface/Realm.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/JsonStream.h"
#include "pav/StatusManager.h"
#include "pav/StreamQueue.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <deque>
#include <functional>
#include <memory>

namespace pav {
namespace {

using test::describe;

const QString defaultAvatar = "asset:///images/defaultAvatar.png";
const QString liveCoverDefault = "asset:///images/LiveCovers/default_avatar.png";

QString uri(int n) { return QStringLiteral("pavpim://user/id/%1").arg(n); }

QByteArray png(int width, int height) {
    return QByteArray::fromStdString(testing::encodePicture(testing::makePicture(width, height), "png"));
}

// A manager over a fed pipe: user 1 has a picture, user 2 none, user 0 is the own user.
class Phone {
public:
    using Lookup = AvatarManager::ImagePtr (AvatarManager::*)(const QString&) const;

    Phone() {
        m_pipe.deliver(
            QStringLiteral(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(m_contacts->allContactsCookie()));
        m_pipe.deliver(QStringLiteral(R"({"listChunk":{"type":"user","elements":[%1,%2],"last":true}})")
                           .arg(user(1, "h1"), user(2, "")));
        m_pipe.deliver(QStringLiteral(R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":%1}]}})")
                           .arg(user(0, "own1")));
        iface::testing::turnLoop();
        m_pipe.takeSent();
    }

    static QString user(int n, const QString& hash) {
        return QStringLiteral(R"({"uri":"%1","displayName":"User %2","avatarHash":"%3"})").arg(uri(n)).arg(n).arg(hash);
    }
    void changeHash(int n, const QString& hash) {
        m_pipe.deliver(QStringLiteral(R"({"listChange":{"type":"user","elements":[%1]}})").arg(user(n, hash)));
        iface::testing::turnLoop();
    }
    // The pictures a tracked computation showed, one per run; it lives as long as the phone.
    QStringList& show(Lookup lookup, const QString& userUri) {
        m_shown.emplace_back();
        QStringList* runs = &m_shown.back();
        m_monitors << iface::ObservableMonitor::createShared(
            [this, lookup, userUri, runs] { *runs << describe((m_manager.*lookup)(userUri)); }, userUri, true);
        iface::testing::turnLoop();
        return *runs;
    }
    // The computations shown so far end.
    void hideAll() {
        m_monitors.clear();
        iface::testing::turnLoop();
    }
    // A second manager on the same pipe and records.
    std::unique_ptr<AvatarManager> makeManager() {
        return std::make_unique<AvatarManager>(m_contacts, m_globals, m_stream, m_queue);
    }
    // "uri" of each avatar request sent since the last call; their stream ids go to ids.
    QStringList requests() {
        QStringList uris;
        for (const QString& text : m_pipe.takeSent().filter("requestAvatar")) {
            const QJsonObject request =
                QJsonDocument::fromJson(text.toUtf8()).object().value("requestAvatar").toObject();
            uris << request.value("userUri").toString();
            ids << request.value("streamId").toString();
        }
        return uris;
    }
    void answer(const QByteArray& bytes) {
        m_pipe.deliver(QString(R"({"stream":{"id":"%1","value":"%2","last":true}})")
                           .arg(ids.last(), QString::fromLatin1(bytes.toBase64())));
        iface::testing::turnLoop();
    }
    void fail() {
        m_pipe.deliver(QString(R"({"streamError":{"id":"%1"}})").arg(ids.last()));
        iface::testing::turnLoop();
    }

    QStringList ids;

private:
    test::ListPipe m_pipe;
    QSharedPointer<StatusManager> m_statuses{new StatusManager(m_pipe.lists)};
    QSharedPointer<GlobalsManager> m_globals{new GlobalsManager(m_pipe.lists, m_statuses)};
    QSharedPointer<ContactManager> m_contacts{new ContactManager(m_pipe.lists)};
    QSharedPointer<JsonStream> m_stream{new JsonStream(m_pipe.lists->pipe())};
    QSharedPointer<StreamQueue> m_queue{new StreamQueue(iface::Realm::getDefault())};

public:
    AvatarManager m_manager{m_contacts, m_globals, m_stream, m_queue};

private:
    // Kept in place: the monitors write to them.
    std::deque<QStringList> m_shown;
    QList<QSharedPointer<iface::ObservableMonitor>> m_monitors;
};

TEST(AvatarManagerTest, EdgeCases) {
    test::DefaultPictures assets;
    const struct Case {
        const char* what;
        std::function<void(Phone&, AvatarManager&)> run;
    } cases[] = {
        {"an empty URI gives the defaults and asks nothing",
         [](Phone& phone, AvatarManager& m) {
             EXPECT_EQ(phone.show(&AvatarManager::getAvatar, ""), QStringList({defaultAvatar}));
             EXPECT_EQ(describe(m.getLiveCoverAvatar("")), liveCoverDefault);
             EXPECT_EQ(m.avatarState(""), AvatarManager::NoAvatar);
             EXPECT_FALSE(m.isAvatarLoading(""));
             EXPECT_EQ(phone.requests(), QStringList());
         }},
        {"a shown contact asks once and shows the picture once streamed",
         [](Phone& phone, AvatarManager& m) {
             const QStringList& first = phone.show(&AvatarManager::getAvatar, uri(1));
             const QStringList& second = phone.show(&AvatarManager::getAvatar, uri(1));
             EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
             EXPECT_FALSE(phone.ids.last().isEmpty());
             EXPECT_EQ(first, QStringList({defaultAvatar}));
             EXPECT_TRUE(m.isAvatarLoading(uri(1)));
             phone.answer(png(30, 20));
             EXPECT_EQ(first.last(), "30x20");
             EXPECT_EQ(second.last(), "30x20");
             EXPECT_FALSE(m.isAvatarLoading(uri(1)));
             EXPECT_EQ(phone.requests(), QStringList());
         }},
        {"an untracked lookup asks nothing",
         [](Phone& phone, AvatarManager& m) {
             EXPECT_EQ(describe(m.getAvatar(uri(1))), defaultAvatar);
             EXPECT_EQ(phone.requests(), QStringList());
         }},
        {"no avatar hash, no request; a placeholder is not loaded",
         [](Phone& phone, AvatarManager& m) {
             EXPECT_EQ(phone.show(&AvatarManager::getAvatar, uri(2)), QStringList({defaultAvatar}));
             EXPECT_EQ(phone.requests(), QStringList());
             EXPECT_EQ(m.avatarState(uri(2)), AvatarManager::NoAvatar);
             EXPECT_EQ(m.avatarState(uri(1)), AvatarManager::HasAvatar);
             EXPECT_EQ(m.avatarState(uri(5)), AvatarManager::NotLoaded);
         }},
        {"the own URI takes the own record",
         [](Phone& phone, AvatarManager& m) {
             phone.show(&AvatarManager::getAvatar, uri(0));
             EXPECT_EQ(phone.requests(), QStringList({uri(0)}));
             EXPECT_EQ(m.avatarState(uri(0)), AvatarManager::HasAvatar);
         }},
        {"a stranger's static picture is asked for once",
         [](Phone& phone, AvatarManager&) {
             const QStringList& runs = phone.show(&AvatarManager::getStaticAvatar, uri(9));
             EXPECT_EQ(phone.requests(), QStringList({uri(9)}));
             phone.answer(png(8, 8));
             phone.changeHash(9, "h9");
             phone.changeHash(1, "h2");
             EXPECT_EQ(phone.requests(), QStringList());
             EXPECT_EQ(runs.last(), "8x8");
         }},
        {"a stream error shows the default and asks again only for a new version",
         [](Phone& phone, AvatarManager&) {
             const QStringList& runs = phone.show(&AvatarManager::getAvatar, uri(1));
             EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
             phone.fail();
             EXPECT_EQ(runs.last(), defaultAvatar);
             EXPECT_EQ(phone.requests(), QStringList());
             phone.changeHash(1, "h2");
             EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
         }},
        {"a hash change in flight drops the bytes and asks again",
         [](Phone& phone, AvatarManager&) {
             const QStringList& runs = phone.show(&AvatarManager::getAvatar, uri(1));
             EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
             phone.changeHash(1, "h2");
             EXPECT_EQ(phone.requests(), QStringList());
             phone.answer(png(10, 10));
             EXPECT_EQ(runs.last(), defaultAvatar);
             EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
             phone.answer(png(12, 12));
             EXPECT_EQ(runs.last(), "12x12");
         }},
        {"a scaled picture fits the box; a small one stays as sent",
         [](Phone& phone, AvatarManager&) {
             const QStringList& large = phone.show(&AvatarManager::getScaledAvatar, uri(1));
             phone.requests();
             phone.answer(png(500, 500));
             EXPECT_EQ(large.last(), "248x248");
             const QStringList& small = phone.show(&AvatarManager::getScaledAvatar, uri(0));
             phone.requests();
             phone.answer(png(100, 100));
             EXPECT_EQ(small.last(), "100x100");
         }},
        {"the live cover shows its own default until the picture came",
         [](Phone& phone, AvatarManager&) {
             const QStringList& runs = phone.show(&AvatarManager::getLiveCoverAvatar, uri(1));
             EXPECT_EQ(runs, QStringList({liveCoverDefault}));
             phone.requests();
             phone.answer(png(6, 6));
             EXPECT_EQ(runs.last(), "6x6");
         }},
        {"a picture nobody shows any more is released and asked for afresh",
         [](Phone& phone, AvatarManager&) {
             phone.show(&AvatarManager::getAvatar, uri(1));
             EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
             phone.answer(png(5, 5));
             phone.hideAll();
             const QStringList& again = phone.show(&AvatarManager::getAvatar, uri(1));
             EXPECT_EQ(again, QStringList({defaultAvatar}));
             EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Phone phone;
        c.run(phone, phone.m_manager);
    }
}

TEST(AvatarManagerTest, RawBytesReachALivingReceiverOnce) {
    Phone phone;
    QList<QByteArray> got;
    QScopedPointer<QObject> receiver(new QObject);
    const AvatarManager::AvatarDataReceiver to{receiver.data(), [&](const QByteArray& bytes) { got << bytes; }};
    const struct {
        int state;
        QList<QByteArray> got;
    } states[] = {{0, {"abc"}}, {1, {QByteArray()}}, {3, {}}};
    for (const auto& c : states) {
        SCOPED_TRACE(c.state);
        got.clear();
        phone.m_manager.deliverAvatarData(uri(1), to, 0, "abc", c.state);
        EXPECT_EQ(got, c.got);
        EXPECT_EQ(phone.requests(), QStringList());
    }
    phone.m_manager.deliverAvatarData(uri(1), to, 7, "abc", 2);
    EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
    phone.answer("raw bytes");
    EXPECT_EQ(got, QList<QByteArray>({"raw bytes"}));
    phone.answer("again");
    EXPECT_EQ(got.size(), 1);

    // A receiver gone before the answer is not called.
    phone.m_manager.requestAvatarData(uri(1), to, 0);
    phone.requests();
    receiver.reset();
    phone.answer("late");
    phone.m_manager.deliverAvatarData(uri(1), to, 0, "abc", 0);
    EXPECT_EQ(got.size(), 1);
}

TEST(AvatarManagerTest, APictureHeldBeyondItsManagerStillFollowsItsRecord) {
    Phone phone;
    std::unique_ptr<AvatarManager> manager = phone.makeManager();
    const QSharedPointer<iface::ReadSet> held = iface::ObservableTracker::track([&] { manager->getAvatar(uri(1)); });
    EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
    manager.reset();
    // The held picture reads the record again and asks once its stream ended.
    phone.changeHash(1, "h2");
    phone.answer(png(5, 5));
    EXPECT_EQ(phone.requests(), QStringList({uri(1)}));
}

}  // namespace
}  // namespace pav
