// The user map, the contact list and the avatar streams against a core with a seeded master
// database: batches of lookups, the core's loss and return, the all-contacts fill, and streamed
// avatars with their errors, interruptions and cancellations, raw and through the image streamer.
#include "CapturePipe.h"
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "iface/JsonReaderAttribute.h"
#include "iface/ObservableMonitor.h"
#include "iface/Realm.h"
#include "jsonapi/tests/Recorder.h"
#include "libpav/tests/DefaultPictures.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/ImageStreamer.h"
#include "pav/JsonStream.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/LiveMap.h"
#include "pav/StatusManager.h"
#include "pav/StreamQueue.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include <csignal>
#include <memory>
#include <random>
#include <string>

namespace pav::test {
namespace {

// The part of a "user" record the tests read.
struct User {
    QString uri;
    QString displayName;

    bool operator==(const User& o) const { return uri == o.uri && displayName == o.displayName; }
};

void fromJson(User& user, const iface::JsonReaderAttribute& element) {
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "uri").read(user.uri);
    iface::JsonReaderAttribute(object, "displayName").read(user.displayName);
}
void toJson(const User& user, const QSharedPointer<JsonWriter>& object) {
    object->addAttribute(QStringLiteral("uri"), user.uri);
    object->addAttribute(QStringLiteral("displayName"), user.displayName);
}
QString recordKey(const User& user) { return user.uri; }

using Users = LiveMap<QString, User>;
using Contacts = LiveList<QString, QString>;

QString userUri(int id) { return QStringLiteral("pavpim://user/id/%1").arg(id); }

// The keys of the "user" reply that carries the cookie.
class ReplyKeys : public ListApiHandler {
public:
    explicit ReplyKeys(QString cookie) : m_cookie(std::move(cookie)) {}
    void listElements(iface::JsonReaderNode value) override {
        QString cookie;
        iface::JsonReaderAttribute(value, "cookie").read(cookie);
        m_mine = cookie == m_cookie;
    }
    void listChunk(iface::JsonReaderNode value) override {
        if (!m_mine) return;
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        for (int i = 0; i < elements.length(); ++i) {
            QString uri;
            const iface::JsonReaderNode element = iface::JsonReaderAttribute(elements, i).toNode();
            iface::JsonReaderAttribute(element, "uri").read(uri);
            keys << uri;
        }
        bool last = false;
        iface::JsonReaderAttribute(value, "last").read(last);
        done = done || last;
    }
    QStringList keys;
    bool done = false;

private:
    QString m_cookie;
    bool m_mine = false;
};

class LiveDataProcessTest : public CorePhoneTest {
protected:
    // Users 101 .. 100 + count, each a contact; user 101's avatar is the file.
    void seed(pav::testing::Script& script, int count, const std::string& avatarFile) {
        startCore(script);
        script.step("the core stops and its database gets the contacts", [this, count, avatarFile] {
            EXPECT_EQ(m_phone.stop(), 0);
            EXPECT_EQ(m_phone.query(seededContactsSql(count) + "update Contacts set AvatarImage = readfile('" +
                                    avatarFile + "') where UserId = 101;"),
                      "");
        });
    }

    // The core is killed, the pipe resynchronises, the core comes back and it resynchronises again.
    void restartCore(pav::testing::Script& script, const std::function<void()>& whileGone) {
        script.step(
            "the core is killed", [this] { m_phone.stop(SIGKILL); },
            afterUiEvents([this] { return m_resynchs->heard.size() == 1; }));
        script.step("the core is gone", whileGone);
        startCore(script);
        script.waitFor("the core is back", afterUiEvents([this] { return m_resynchs->heard.size() == 2; }));
    }

    void openPipe() {
        m_pipe.reset(new CapturePipe);
        m_lists.reset(new ListApiMultiplexer(m_pipe));
        m_resynchs = std::make_unique<Recorder>(*m_pipe, QStringList({"__RESYNCH__"}));
    }

    QSharedPointer<CapturePipe> m_pipe;
    QSharedPointer<ListApiMultiplexer> m_lists;
    std::unique_ptr<Recorder> m_resynchs;
};

TEST_F(LiveDataProcessTest, TheUserMapAndTheContactList) {
    Users::Handle users;
    QList<Users::Loader::Value> values;
    Contacts::Handle contacts;
    ReplyKeys reply("all-1");
    const auto allIn = [&](int state) {
        for (const Users::Loader::Value& value : values)
            if (value->currentState() != state) return false;
        return true;
    };
    pav::testing::Script script;
    seed(script, 25, "/dev/null");
    startCore(script);
    script
        .step(
            "25 users looked up in one turn, in batches of 10",
            [&] {
                openPipe();
                users = Users::create(m_lists, StructJsonAdapter<User, QString>::create("uri"), "user", "");
                users->setBatchSize(10);
                for (int id = 101; id <= 125; ++id) values << users->loaderValue(userUri(id));
            },
            afterUiEvents([&] { return allIn(0); }))
        .step("the batches went one after the other, and every user came", [&] {
            EXPECT_EQ(m_pipe->elementCounts("requestListElements"), QList<int>({10, 10, 5}));
            EXPECT_EQ(values.at(0).get(), (User{userUri(101), "User 101"}));
            EXPECT_EQ(values.at(24).get(), (User{userUri(125), "User 125"}));
        });
    restartCore(script, [&] {
        EXPECT_TRUE(allIn(2));
        EXPECT_EQ(values.at(3).get().displayName, "User 104");
    });
    script.waitFor("every user is asked for again", afterUiEvents([&] { return allIn(0); }))
        .step(
            "a contact list waits until the all-contacts reply fills it",
            [&] {
                EXPECT_EQ(values.at(3).get().displayName, "User 104");
                contacts = Contacts::create(m_lists, BasicJsonAdapter<QString>::create(), "contact", "", false);
                EXPECT_EQ(contacts->containsKey(userUri(101)), 2);
                m_lists->registerHandler("user", "", &reply);
                QSharedPointer<JsonWriter> request(new JsonWriter("requestAllContacts"));
                request->addAttribute("cookie", QString("all-1"));
                m_pipe->requests().send(request);
            },
            afterUiEvents([&] { return reply.done; }))
        .step("the contact list holds the contacts", [&] {
            m_lists->unregisterHandler(&reply);
            EXPECT_EQ(reply.keys.size(), 25);
            EXPECT_TRUE(contacts->replaceAll(reply.keys));
            EXPECT_EQ(contacts->containsKey(userUri(101)), 0);
            EXPECT_EQ(contacts->containsKey(userUri(125)), 0);
            EXPECT_EQ(contacts->containsKey(userUri(126)), 1);
        });
    ASSERT_EQ(run(script), "");
    contacts.reset();
    values.clear();
    users.reset();
    EXPECT_EQ(m_phone.stop(), 0);
}

TEST_F(LiveDataProcessTest, AvatarStreams) {
    const std::string avatarFile = m_phone.root() + "/avatar.jpg";
    QByteArray avatar(60000, '\0');
    std::mt19937 random(42);
    for (char& byte : avatar) byte = static_cast<char>(random());
    std::unique_ptr<JsonStream> streams;
    QObject receiver;
    QStringList calls;
    QByteArray joined;
    int owner = 0;
    const auto callback = [&](QString id, QByteArray data, int status) {
        calls << QString("%1 %2").arg(id).arg(status);
        if (status == JsonStream::Complete) joined = data;
    };
    const auto requestAvatar = [&](const QString& uri, const QString& streamId) {
        QSharedPointer<JsonWriter> request(new JsonWriter("requestAvatar"));
        request->addAttribute("userUri", uri);
        request->addAttribute("streamId", streamId);
        m_pipe->requests().send(request);
    };
    QStringList ids;
    pav::testing::Script script;
    script.step("the avatar file is written", [&] {
        QFile file(QString::fromStdString(avatarFile));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(avatar), avatar.size());
    });
    seed(script, 2, avatarFile);
    startCore(script);
    script
        .step(
            "the avatar of a contact, of an unknown user, and three cancelled on the way",
            [&] {
                openPipe();
                streams = std::make_unique<JsonStream>(m_pipe);
                for (int i = 0; i < 5; ++i) {
                    ids << streams->newStreamId();
                    streams->expect(ids.last(), {&receiver, callback}, i >= 3 ? &owner : nullptr);
                }
                for (const QString& id : ids.mid(2)) requestAvatar(userUri(101), id);
                requestAvatar(userUri(101), ids[0]);
                requestAvatar(userUri(999), ids[1]);
                streams->cancel(ids[2]);
                streams->cancelOwner(&owner);
            },
            afterUiEvents([&] { return calls.size() == 2; }))
        .step("the contact's avatar is the file; the unknown user's ended with an error", [&] {
            EXPECT_EQ(calls, QStringList({ids[0] + " 0", ids[1] + " 1"}));
            EXPECT_EQ(QCryptographicHash::hash(joined, QCryptographicHash::Sha1).toHex(),
                      QCryptographicHash::hash(avatar, QCryptographicHash::Sha1).toHex());
            EXPECT_TRUE(streams->pendingIds().isEmpty());
            calls.clear();
            ids.clear();
            for (int i = 0; i < 2; ++i) ids << streams->newStreamId();
            // Asked for after the core went: they are waiting when the pipe resynchronises.
            streams->expect(ids[1], {&receiver, callback}, nullptr);
            streams->expect(ids[0], {&receiver, callback}, nullptr);
        });
    restartCore(script, [&] {
        ids.sort();
        EXPECT_EQ(calls, QStringList({ids[0] + " 2", ids[1] + " 2"}));
        EXPECT_TRUE(streams->pendingIds().isEmpty());
        calls.clear();
    });
    script
        .step(
            "streams work again",
            [&] {
                joined.clear();
                ids = QStringList({streams->newStreamId()});
                streams->expect(ids[0], {&receiver, callback}, nullptr);
                requestAvatar(userUri(101), ids[0]);
            },
            afterUiEvents([&] { return calls.size() == 1; }))
        .step("the avatar came whole", [&] {
            EXPECT_EQ(calls, QStringList({ids[0] + " 0"}));
            EXPECT_EQ(joined, avatar);
        });
    ASSERT_EQ(run(script), "");
    streams.reset();
    EXPECT_EQ(m_phone.stop(), 0);
}

TEST_F(LiveDataProcessTest, AvatarImagesThroughTheStreamer) {
    const std::string avatarFile = m_phone.root() + "/avatar.png";
    QSharedPointer<JsonStream> streams;
    QSharedPointer<StreamQueue> queue;
    std::unique_ptr<ImageStreamer> streamer;
    // The version of each key; the request of one key's n-th fetch may change it.
    QMap<QString, iface::testing::CellRef> versions;
    QMap<QString, int> requests;
    QMap<QString, std::function<void(int)>> onRequest;
    QMap<QString, QList<int>> widths;
    QMap<QString, QSharedPointer<iface::ObservableMonitor>> viewers;
    const QString avatar = userUri(101), unknown = userUri(999), other = userUri(102);
    const auto show = [&](const QString& key) {
        viewers[key] = iface::ObservableMonitor::createShared(
            [&, key] {
                const ImageStreamer::ImagePtr image = streamer->image(key);
                widths[key] << (image ? image->width() : 0);
            },
            key, true);
    };
    const auto lastWidth = [&](const QString& key) { return widths[key].value(widths[key].size() - 1, -1); };
    const auto settled = [&] { return streams->pendingIds().isEmpty() && queue->size() == 0; };
    int requestsWhileGone = 0;
    int requestsBefore = 0;
    QSharedPointer<iface::ReadSet> held;
    pav::testing::Script script;
    script.step("the avatar file is a picture",
                [&] { ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(avatarFile))); });
    seed(script, 2, avatarFile);
    startCore(script);
    script
        .step(
            "a shown avatar fills its picture; an unknown user's stays the default",
            [&] {
                openPipe();
                streams.reset(new JsonStream(m_pipe));
                queue.reset(new StreamQueue(iface::Realm::getDefault()));
                for (const QString& key : {avatar, unknown, other}) versions[key] = iface::testing::makeCell(1);
                streamer = std::make_unique<ImageStreamer>(
                    streams, queue,
                    [&](const QString& key) {
                        const QString id = streams->newStreamId();
                        QSharedPointer<JsonWriter> request(new JsonWriter("requestAvatar"));
                        request->addAttribute("userUri", key);
                        request->addAttribute("streamId", id);
                        m_pipe->requests().send(request);
                        if (onRequest.contains(key))
                            onRequest[key](++requests[key]);
                        else
                            ++requests[key];
                        return id;
                    },
                    [&](const QString& key) { return QString::number(versions[key]->get()); });
                show(avatar);
                show(unknown);
            },
            afterUiEvents([&] { return lastWidth(avatar) == 40 && requests[unknown] == 1 && settled(); }))
        .step(
            "a version change while the avatar is on its way fetches it once more",
            [&] {
                EXPECT_EQ(lastWidth(unknown), 0);
                EXPECT_EQ(requests[avatar], 1);
                // The change comes exactly while the second fetch is in flight.
                onRequest[avatar] = [&](int n) {
                    if (n == 2) versions[avatar]->set(3);
                };
                versions[avatar]->set(2);
            },
            afterUiEvents([&] { return requests[avatar] == 3 && settled(); }))
        .step("no further fetch follows", [&] {
            EXPECT_EQ(requests[avatar], 3);
            EXPECT_EQ(lastWidth(avatar), 40);
            onRequest.clear();
        });
    restartCore(script, [&] {
        // Asked for while the core is gone: asked again once the pipe is back.
        versions[avatar]->set(4);
        iface::testing::turnLoop();
        requestsWhileGone = requests[avatar];
    });
    script
        .step(
            "the avatar is fetched again after the reconnection", [&] { EXPECT_EQ(requestsWhileGone, 4); },
            afterUiEvents([&] { return requests[avatar] > requestsWhileGone && settled(); }))
        .step(
            "a key released while its fetch waits in the queue is never fetched",
            [&] {
                EXPECT_EQ(lastWidth(avatar), 40);
                viewers.clear();
                iface::testing::turnLoop();
                requestsBefore = requests[avatar];
                // Both wait for the queue's turn; the first is released before it comes.
                auto first = iface::ObservableTracker::track([&] { streamer->image(other); });
                held = iface::ObservableTracker::track([&] { streamer->image(unknown); });
                first.reset();
            },
            afterUiEvents([&] { return settled() && requests[unknown] == 2; }))
        .step("the released key sent nothing", [&] {
            EXPECT_EQ(requests[other], 0);
            EXPECT_EQ(requests[avatar], requestsBefore);
            held.reset();
            streamer.reset();
        });
    ASSERT_EQ(run(script), "");
    streams.reset();
    EXPECT_EQ(m_phone.stop(), 0);
}

TEST_F(LiveDataProcessTest, TheAvatarManagerShowsAContactsPictureOnceStreamed) {
    const std::string avatarFile = m_phone.root() + "/avatar.png";
    const QString avatar = userUri(101);
    DefaultPictures assets;
    QSharedPointer<StatusManager> statuses;
    QSharedPointer<GlobalsManager> globals;
    QSharedPointer<ContactManager> contacts;
    std::unique_ptr<AvatarManager> avatars;
    QSharedPointer<iface::ObservableMonitor> viewer;
    QStringList shown;
    pav::testing::Script script;
    script.step("the avatar file is a picture",
                [&] { ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(avatarFile))); });
    seed(script, 2, avatarFile);
    script.step("user 101's picture has a hash", [this] {
        EXPECT_EQ(m_phone.query("update Contacts set AvatarHash = 'hash101' where UserId = 101;"), "");
    });
    startCore(script);
    script
        .step(
            "the contacts come",
            [&] {
                openPipe();
                const QSharedPointer<JsonStream> streams(new JsonStream(m_pipe));
                statuses.reset(new StatusManager(m_lists));
                globals.reset(new GlobalsManager(m_lists, statuses));
                contacts.reset(new ContactManager(m_lists));
                avatars = std::make_unique<AvatarManager>(
                    contacts, globals, streams,
                    QSharedPointer<StreamQueue>(new StreamQueue(iface::Realm::getDefault())));
            },
            afterUiEvents([&] { return !contacts->contactsLoading(); }))
        .step(
            "a shown avatar is the default until its one request is answered",
            [&] {
                EXPECT_EQ(avatars->avatarState(avatar), AvatarManager::HasAvatar);
                viewer = iface::ObservableMonitor::createShared([&] { shown << describe(avatars->getAvatar(avatar)); },
                                                                avatar, true);
            },
            afterUiEvents([&] { return shown.value(shown.size() - 1) == "40x30"; }))
        .step("the request named the user and a fresh stream", [&] {
            EXPECT_EQ(shown.first(), "asset:///images/defaultAvatar.png");
            const QStringList requests = m_pipe->named("requestAvatar");
            ASSERT_EQ(requests.size(), 1);
            EXPECT_TRUE(requests.first().contains(QString(R"("userUri":"%1")").arg(avatar)));
            EXPECT_TRUE(QRegularExpression(R"("streamId":"\d+:\d+")").match(requests.first()).hasMatch());
            EXPECT_FALSE(avatars->isAvatarLoading(avatar));
            viewer.reset();
            avatars.reset();
        });
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_phone.stop(), 0);
}

}  // namespace
}  // namespace pav::test
