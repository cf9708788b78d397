// The application platform in the UI over a real messaging core: a test application registers on the
// core's "platform" object and fills its profile box with two entries, one with a picture; the
// social platform manager lists the application, the box and its entries, and the platform image
// manager shows the application's icon and the entry's picture with the bytes the core holds. With
// the core stopped, the store's application gets a new name (nothing fetched again), then a new
// icon (fetched once more), then an icon id whose picture is gone (the null image).
#include "CapturePipe.h"
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "iface/ObservableMonitor.h"
#include "iface/Realm.h"
#include "pav/ContactManager.h"
#include "pav/JsonStream.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/SocialPlatformManager.h"
#include "pav/SpImageManager.h"
#include "pav/StreamQueue.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/ScriptedService.h"
#include "testing/phone/AppScenes.h"
#include "testing/phone/TestApp.h"
#include "testing/server/Canned.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QMap>

#include <functional>
#include <memory>

namespace pav {
namespace {

namespace canned = pav::testing::server::canned;
using pav::testing::phone::TestApp;
using test::afterUiEvents;
using ImagePtr = SpImageManager::ImagePtr;

const int st_gid = 2301;

// The streams of the UI's pipe: the bytes of each stream id and the ids that ended in "streamError".
class StreamLog : public QObject {
public:
    explicit StreamLog(JsonPipe& pipe) : m_pipe(pipe) {
        pipe.subscribe(this, "stream", [this](QObject*, const iface::JsonReaderAttribute& message) {
            QString id, value;
            const iface::JsonReaderNode body = message.toNode();
            iface::JsonReaderAttribute(body, "id").read(id);
            iface::JsonReaderAttribute(body, "value").read(value);
            bytes[id] += QByteArray::fromBase64(value.toLatin1());
        });
        pipe.subscribe(this, "streamError", [this](QObject*, const iface::JsonReaderAttribute& message) {
            QString id;
            const iface::JsonReaderNode body = message.toNode();
            iface::JsonReaderAttribute(body, "id").read(id);
            errors << id;
        });
    }
    ~StreamLog() override { m_pipe.unsubscribe(this); }

    QMap<QString, QByteArray> bytes;
    QStringList errors;

private:
    JsonPipe& m_pipe;
};

// The value of the member in the first text that holds it.
QString member(const QStringList& texts, const QString& name) {
    const QString key = "\"" + name + "\":\"";
    for (const QString& text : texts) {
        const int at = text.indexOf(key);
        if (at >= 0) return text.mid(at + key.size()).section('"', 0, 0);
    }
    return QString();
}

QByteArray picture(int width, int height) {
    return QByteArray::fromStdString(pav::testing::encodePicture(pav::testing::makePicture(width, height), "png"));
}

// The phone's zeld leaves the dialog service to the test, which never answers: a dismissed progress
// dialog would cancel the registration.
struct WithoutDialogs {
    pav::testing::WithoutStandIns without{"dialog"};
};

class SocialPlatformProcessTest : private WithoutDialogs, public test::CorePhoneTest {
protected:
    SocialPlatformProcessTest() {
        canned::platformRegistration(m_server.peer(), [](const std::string&) {
            canned::PlatformAnswer answer;
            answer.pcid = 9101;
            answer.appInstId = 3;
            answer.expirationDate = 1893456000500;
            return answer;
        });
    }

    // The core stops, the statements change its store, and it starts again; done once the UI's lists
    // are whole again and show the change.
    void changeStoreBetweenRuns(pav::testing::Script& script, const std::string& what, const std::string& sql,
                                std::function<bool()> shown) {
        script.step(what, [this, sql] {
            EXPECT_EQ(m_phone.stop(), 0);
            EXPECT_EQ(m_phone.query(sql), "");
        });
        startCore(script);
        script.waitFor("the UI's lists are whole again and show it",
                       afterUiEvents([this, shown] { return listsLoaded() && shown(); }));
    }
    bool listsLoaded() {
        // The core keeps no join invitations of applications: an empty list, not one left loading.
        return !m_tpas->isLoading() && !m_boxes->isLoading() && !m_items->isLoading() && !m_joins->isLoading() &&
               m_tpas->size() == 1 && m_items->size() == 2 && m_joins->size() == 0;
    }
    void show(const QString& name, std::function<ImagePtr()> read) {
        m_shown[name] = iface::ObservableMonitor::createShared(
            [this, name, read] {
                const ImagePtr image = read();
                m_widths[name] << (image ? image->width() : 0);
            },
            name, true);
    }
    int width(const QString& name) { return m_widths[name].value(m_widths[name].size() - 1, -1); }
    QStringList sent(const QString& request) const { return m_pipe->named(request); }
    QString uri() { return m_tpas->size() == 1 ? m_tpas->at(0).uri() : QString(); }

    std::unique_ptr<pav::testing::ScriptedService> m_dialogs;
    std::unique_ptr<TestApp> m_app;
    QSharedPointer<test::CapturePipe> m_pipe;
    std::unique_ptr<StreamLog> m_streams;
    QSharedPointer<SocialPlatformManager> m_social;
    std::unique_ptr<SpImageManager> m_images;
    SocialPlatformManager::Tpas::Handle m_tpas;
    SocialPlatformManager::ProfileBoxes::Handle m_boxes;
    SocialPlatformManager::ProfileBoxItems::Handle m_items;
    SocialPlatformManager::JoinInvitations::Handle m_joins;
    QMap<QString, QSharedPointer<iface::ObservableMonitor>> m_shown;
    QMap<QString, QList<int>> m_widths;
};

TEST_F(SocialPlatformProcessTest, ARegisteredApplicationsBoxEntriesAndPicturesReachTheUi) {
    if (geteuid() != 0) GTEST_SKIP() << "the test application takes its group id as root";
    TestApp::install(m_phone, st_gid, "box.app", "Box");
    m_dialogs = std::make_unique<pav::testing::ScriptedService>(m_loop, "/pps/services/dialog/system-control");
    const QByteArray entryPicture = picture(24, 16);
    const QByteArray newIcon = picture(12, 8);
    QString boxId, pictured, plain;
    QStringList iconStreams;
    int iconWidth = 0;
    pav::testing::Script script;
    startCore(script);
    pav::testing::phone::setUpPhones(script, m_server, {&m_phone});
    pav::testing::phone::registerTestApp(script, m_phone, st_gid, "11111111-2222-3333-4444-555555555555", m_app);
    script
        .step(
            "it offers a picture and the core asks for its bytes",
            [this] { ASSERT_TRUE(m_app->send(R"({"createProfileBoxImage":{"imageHash":"pic-1","imageId":"1"}})")); },
            [this] { return m_app->saw("requestNewProfileBoxImage"); })
        .step(
            "the picture is streamed and kept",
            [this, entryPicture] {
                const QString id = member({QString::fromStdString(m_app->received())}, "streamId");
                ASSERT_FALSE(id.isEmpty()) << m_app->received();
                ASSERT_TRUE(m_app->send(R"({"stream":{"id":")" + id.toStdString() + R"(","value":")" +
                                        entryPicture.toBase64().toStdString() + R"(","last":true}})"));
            },
            [this] { return m_app->saw(R"({"listAdd":{"type":"profileBoxImage")"); });
    // The first with the picture.
    pav::testing::phone::addBoxEntries(script, m_app, {{"Scored 300", "1"}, {"Level two", ""}});
    script
        .step(
            "the UI's lists show the application, its box and both entries",
            [this] {
                m_pipe.reset(new test::CapturePipe);
                m_streams = std::make_unique<StreamLog>(*m_pipe);
                const QSharedPointer<ListApiMultiplexer> lists(new ListApiMultiplexer(m_pipe));
                m_social.reset(
                    new SocialPlatformManager(lists, QSharedPointer<ContactManager>(new ContactManager(lists)), {}));
                m_images = std::make_unique<SpImageManager>(
                    QSharedPointer<JsonStream>(new JsonStream(m_pipe)),
                    QSharedPointer<StreamQueue>(new StreamQueue(iface::Realm::getDefault())), m_social);
                m_tpas = m_social->tpas();
                m_boxes = m_social->profileBoxes();
                m_items = m_social->allProfileBoxItems();
                m_joins = m_social->tpaJoinInvitations();
            },
            afterUiEvents([this] { return listsLoaded(); }))
        .step(
            "each record holds what the application gave",
            [&] {
                const Tpa tpa = m_tpas->at(0);
                EXPECT_EQ(tpa.uri(), m_social->tpaUriForGid(QString::number(st_gid)));
                EXPECT_EQ(tpa.appName(), "Box");
                // The core's id of the application, which it writes as a number.
                EXPECT_EQ(tpa.pcid(), "9101");
                EXPECT_FALSE(tpa.appIcon().isEmpty());
                ASSERT_EQ(m_boxes->size(), 1);
                boxId = m_boxes->at(0).boxId();
                EXPECT_EQ(m_boxes->at(0).tpaUri(), tpa.uri());
                const SocialPlatformManager::ItemView view = m_social->profileBoxItems(boxId);
                ASSERT_EQ(view.size(), 2);
                for (int i = 0; i < view.size(); ++i) {
                    const ProfileBoxItem item = view.at(i);
                    EXPECT_EQ(item.parentBoxId(), boxId);
                    EXPECT_EQ(item.tpaUri(), tpa.uri());
                    EXPECT_EQ(m_items->valueForKey(item.itemId()).text(), item.text());
                    (item.text() == "Scored 300" ? pictured : plain) = item.itemId();
                }
                EXPECT_EQ(m_social->profileBoxItem(pictured).icon(), "pic-1");
                EXPECT_EQ(m_social->profileBoxItem(plain).icon(), "");
                EXPECT_EQ(m_social->profileBoxItems("pavpim://no/box").size(), 0);
                show("icon", [this, uri = tpa.uri()] { return m_images->tpaIcon(uri); });
                show("pictured", [this, pictured] { return m_images->profileBoxItemImage(pictured); });
                show("plain", [this, plain] { return m_images->profileBoxItemImage(plain); });
            },
            afterUiEvents([this] { return width("icon") > 0 && width("pictured") > 0; }))
        .step("the pictures are the bytes the core holds; an entry without picture asks for none", [&] {
            const QStringList itemRequests = sent("requestProfileBoxImage");
            ASSERT_EQ(itemRequests.size(), 1);
            EXPECT_TRUE(itemRequests.at(0).contains(pictured));
            EXPECT_EQ(m_streams->bytes.value(member(itemRequests, "streamId")), entryPicture);
            EXPECT_EQ(width("pictured"), 24);
            EXPECT_EQ(width("plain"), 0);
            iconWidth = width("icon");
            iconStreams = sent("requestTpaIcon");
            ASSERT_EQ(iconStreams.size(), 1);
            const QByteArray icon = m_streams->bytes.value(member(iconStreams, "streamId"));
            EXPECT_EQ(icon.toStdString(), pav::testing::readWhole(m_phone.root() + "/apps/box.app/public/icon.bmp"));
        });
    changeStoreBetweenRuns(script, "the application gets a new name", "update Apps set Name = 'Box Deluxe';",
                           [this] { return m_tpas->at(0).appName() == "Box Deluxe"; });
    script.step("its icon is not fetched again", [&] {
        EXPECT_EQ(sent("requestTpaIcon"), iconStreams);
        EXPECT_EQ(width("icon"), iconWidth);
    });
    changeStoreBetweenRuns(
        script, "the application gets a new icon",
        "update AppIcons set Data = x'" + newIcon.toHex().toStdString() + "'; update Apps set IconHash = 'icon-2';",
        [this] { return width("icon") == 12; });
    script.step("once, on a new stream", [&] {
        const QStringList requests = sent("requestTpaIcon");
        ASSERT_EQ(requests.size(), 2);
        const QString id = member({requests.at(1)}, "streamId");
        EXPECT_NE(id, member(iconStreams, "streamId"));
        EXPECT_EQ(m_streams->bytes.value(id), newIcon);
        EXPECT_EQ(width("pictured"), 24);
        EXPECT_EQ(sent("requestProfileBoxImage").size(), 1);
    });
    changeStoreBetweenRuns(script, "the next icon's picture is gone",
                           "delete from AppIcons; update Apps set IconHash = 'icon-3';", [this] {
                               const QStringList requests = sent("requestTpaIcon");
                               return requests.size() == 3 &&
                                      m_streams->errors.contains(member({requests.at(2)}, "streamId")) &&
                                      width("icon") == 0;
                           });
    ASSERT_EQ(run(script), "");
    m_shown.clear();
    m_images.reset();
    m_app.reset();
    EXPECT_EQ(m_phone.stop(), 0);
}

}  // namespace
}  // namespace pav
