// Test applications publish items and icons in the user's profile box: three items kept, icons
// uploaded as streams and read back, removals of the application's own items only; and the
// application icon stored, scaled, once a registration completes (libjpeg reads it back).
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/files.h"
#include "pavcore/platform/tests/ApplicationTestPeer.h"
#include "pavcore/platform/tests/PlatformFixture.h"
#include "platform/ccl/CclRecorder.h"
#include "runtime/string/base64.h"
#include "testing/Pictures.h"

namespace pav::test {
namespace {

int const regGid = 2201;
int const othGid = 2202;
int const newGid = 2203;
using Texts = std::vector<std::string>;

std::string const itemUri = "pavpim://profile/item/";

// The stream id of a "requestNewProfileBoxImage".
std::string streamIdOf(std::string const& text) {
    std::string const key = "\"streamId\":\"";
    std::size_t const start = text.find(key) + key.size();
    return text.substr(start, text.find('"', start) - start);
}

// The bytes of the "stream" messages of one stream id, joined.
std::string streamed(Texts const& texts, std::string const& id) {
    std::string bytes;
    std::string const head = R"({"stream":{"id":")" + id + R"(","value":")";
    for (std::string const& text : texts) {
        if (text.rfind(head, 0) != 0) continue;
        std::string const value = text.substr(head.size(), text.find('"', head.size()) - head.size());
        EXPECT_TRUE(orv::string::base64::decode(bytes, value));
    }
    return bytes;
}

class BoxItemsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "test applications take their group ids as root";
        link(regGid, "reg.app");
        link(othGid, "oth.app");
        link(newGid, "new.app");
        allow("reg.app");
        allow("oth.app");
        allow("new.app");
        catalogue({{"new.app", catalogueRecord(newGid, "New")}});
        m_phoneOptions.uiOverStore = true;
        zel::ccl::Recorder::reset();
    }
    std::unique_ptr<AppClient> join(int gid, std::string const& dname) {
        auto client = std::make_unique<AppClient>(gid);
        EXPECT_TRUE(client->ok());
        waitFor("join " + dname, [this, dname] { return application(dname) != nullptr; });
        return client;
    }
    // Sends the icon's bytes under the stream id the core asked for.
    void upload(AppClient& client, std::string const& request, std::string const& bytes,
                std::function<void(Texts const&)> check) {
        exchange(client, request, [&client, bytes](Texts const& got) {
            ASSERT_EQ(1u, got.size());
            std::string encoded;
            ASSERT_TRUE(orv::string::base64::encode(encoded, bytes));
            client.send(R"({"stream":{"id":")" + streamIdOf(got[0]) + R"(","value":")" + encoded +
                        R"(","last":true}})");
        });
        exchange(client, "", check);
    }
    std::string item(std::string const& text, std::string const& extra = "") {
        return R"({"createProfileBoxItem":{"text":")" + text + "\"" + extra + "}}";
    }
    std::vector<std::string> items() {
        return m_phone->rows("select ProfileAppBoxItemId, Text from ProfileAppBoxItems order by 1", 2);
    }
};

TEST_F(BoxItemsTest, ThreeItemsKeptIconsStreamedAndOnlyOwnItemsRemoved) {
    start();
    registered(regGid, "reg.app", 11);
    registered(othGid, "oth.app", 12);
    auto client = join(regGid, "reg.app");
    auto other = join(othGid, "oth.app");
    std::string const icon(32768, 'i');
    // An icon of exactly the stream limit is kept; one byte more drops the upload.
    upload(*client, R"({"createProfileBoxImage":{"imageHash":"h7","imageId":"7"}})", icon, [&](Texts const& got) {
        EXPECT_EQ(Texts{R"({"listAdd":{"type":"profileBoxImage","elements":[{"imageHash":"h7","imageId":"7"}]}})"},
                  got);
    });
    upload(*client, R"({"createProfileBoxImage":{"imageHash":"h8","imageId":"8"}})", icon + "x",
           [&](Texts const& got) { EXPECT_EQ(Texts{}, got); });
    exchange(*client, R"({"createProfileBoxImage":{"imageHash":"other","imageId":"7"}})", [&](Texts const& got) {
        EXPECT_EQ(Texts{}, got);
        EXPECT_TRUE(m_log.contains(": AppBoxItemIcon with imageId=7 already exists; ignoring createProfileBoxImage"));
        EXPECT_EQ("h7", m_phone->text("select group_concat(IconHash) from AppBoxItemIcons"));
    });
    // Items: the first with the icon, the fourth evicts the oldest.
    exchange(*client, item("one", R"(,"imageId":"7","cookie":"c1")"), [&](Texts const& got) {
        EXPECT_EQ(
            Texts{
                R"({"listAdd":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/1","text":"one","cookie":"c1","imageId":"7"}]}})"},
            got);
        EXPECT_TRUE(m_phone->uiSaw(R"({"listChange":{"type":"profileBox","elements":[{"boxId":)"));
        EXPECT_TRUE(
            m_phone->uiSaw(R"({"listAdd":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/1")"));
    });
    exchange(*client, item("two"), [](Texts const& got) { EXPECT_EQ(1u, got.size()); });
    exchange(*client, item("three\\r\\nlines"), [](Texts const& got) { EXPECT_EQ(1u, got.size()); });
    exchange(*client, item("four"), [&](Texts const& got) {
        EXPECT_EQ(
            (Texts{
                R"({"listAdd":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/4","text":"four"}]}})",
                R"({"listRemove":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/1"}]}})",
            }),
            got);
        EXPECT_EQ((Texts{"2|two", "3|three\nlines", "4|four"}), items());
        EXPECT_TRUE(m_phone->uiSaw(
            R"({"listRemove":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/1"}]}})"));
    });
    exchange(*client, item("nine", R"(,"imageId":"9")"), [&](Texts const& got) {
        EXPECT_EQ(Texts{}, got);
        EXPECT_TRUE(
            m_log.contains("AppBoxItemIcon with pcid=11, and itemIconExternalId=9 is not found; Unable to handle "
                           "createProfileBoxItem."));
        EXPECT_EQ(3u, items().size());
    });
    // The lists of the box, without cookie.
    exchange(*client, R"({"requestListAll":{"type":"profileBoxItem","cookie":"k"}})", [&](Texts const& got) {
        EXPECT_EQ(
            (Texts{
                R"({"listAll":{"type":"profileBoxItem"}})",
                R"({"listChunk":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/2","text":"two"},{"itemId":"pavpim://profile/item/3","text":"three\nlines"},{"itemId":"pavpim://profile/item/4","text":"four"}],"last":true}})",
            }),
            got);
    });
    exchange(*client, R"({"requestListAll":{"type":"profileBoxImage"}})", [&](Texts const& got) {
        EXPECT_EQ(
            (Texts{
                R"({"listAll":{"type":"profileBoxImage"}})",
                R"({"listChunk":{"type":"profileBoxImage","elements":[{"imageHash":"h7","imageId":"7"}],"last":true}})",
            }),
            got);
    });
    // The icon read back; an icon row without picture and an unknown icon answer "streamError".
    then([&] {
        m_phone->exec(
            "insert into AppBoxItemIcons (ExternalId, AppId, IconHash, IconData) select 5, AppId, null, null from "
            "Apps where Pcid = 11");
    });
    exchange(*client, R"({"requestProfileBoxImage":{"streamId":"s7","imageId":"7"}})",
             [&](Texts const& got) { EXPECT_EQ(icon, streamed(got, "s7")); });
    exchange(*client, R"({"requestProfileBoxImage":{"streamId":"s5","imageId":"5"}})", [&](Texts const& got) {
        EXPECT_EQ(Texts{R"({"streamError":{"id":"s5"}})"}, got);
        EXPECT_TRUE(m_log.contains(": Failed to process requestProfileBoxImage; AppBoxItemIcon is not associated"));
    });
    exchange(*client, R"({"requestProfileBoxImage":{"streamId":"s6","imageId":"6"}})",
             [&](Texts const& got) { EXPECT_EQ(Texts{R"({"streamError":{"id":"s6"}})"}, got); });
    // The other application's item is refused; a malformed reference is skipped.
    exchange(*other, item("theirs"), [](Texts const& got) { EXPECT_EQ(1u, got.size()); });
    then([&] { m_phone->uiSent.clear(); });
    exchange(
        *client,
        R"({"requestListRemove":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/5"},{"itemId":"pavpim://profile/item/2"},{"itemId":"nonsense"}]}})",
        [&](Texts const& got) {
            EXPECT_EQ(
                Texts{R"({"listRemove":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/2"}]}})"},
                got);
            EXPECT_EQ((Texts{"3|three\nlines", "4|four", "5|theirs"}), items());
            EXPECT_TRUE(m_phone->uiSaw(
                R"({"listRemove":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/2"}]}})"));
        });
    // A removal naming a missing item removes nothing, not even the existing one.
    then([&] { m_phone->exec("update ProfileApps set AppBoxVersion = 1 where Dname = 'reg.app'"); });
    exchange(
        *client,
        R"({"requestListRemove":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/3"},{"itemId":"pavpim://profile/item/99"}]}})",
        [&](Texts const& got) {
            EXPECT_EQ(Texts{}, got);
            EXPECT_EQ(3u, items().size());
            EXPECT_EQ(1, m_phone->number("select AppBoxVersion from ProfileApps where Dname = 'reg.app'"));
        });
    then([&] {
        Texts const expected = {"addPBoxItem pcid=11 icon=7",  "addPBoxItem pcid=11 icon=-1",
                                "addPBoxItem pcid=11 icon=-1", "addPBoxItem pcid=11 icon=-1",
                                "addPBoxItem pcid=12 icon=-1", "removePBoxItems eventPath=/tpa pcid=11 count=1"};
        Texts got;
        for (zel::ccl::Emitted const& event : zel::ccl::Recorder::instance().emitted) {
            if (event.name != "addPBoxItem" && event.name != "removePBoxItems") continue;
            std::string line = event.name;
            for (zel::ccl::Key const& key : event.keys) line += " " + key.key + "=" + key.value;
            got.push_back(line);
        }
        EXPECT_EQ(expected, got);
    });
    ASSERT_EQ("", run());
}

TEST_F(BoxItemsTest, TheApplicationIconIsStoredScaled) {
    // The installer's icon: a large PNG in the application's public folder.
    boost::filesystem::create_directories(m_root.path() / "apps/new.app/public");
    pav::testing::writeBytes((m_root.path() / "apps/new.app/public/icon.png").string(),
                             pav::testing::encodePicture(pav::testing::makePicture(800, 400, true), "png"));
    start();
    auto client = join(newGid, "new.app");
    then([&] {
        platform::Application& app = *application("new.app");
        // Without its file nothing is stored.
        registered(newGid, "new.app", 21);
        pav::platform::ApplicationTestPeer(app).loadState(false);
        ASSERT_EQ(21, app.pcid());
        ASSERT_TRUE(pav::platform::ApplicationTestPeer(app).saveAppIcon());
        std::string const bytes = m_phone->text("select Data from AppIcons");
        pav::testing::Decoded decoded;
        ASSERT_TRUE(pav::testing::decodeJpeg(bytes, decoded));
        EXPECT_EQ(333, decoded.width);
        EXPECT_NEAR(166.5, decoded.height, 0.5) << "the shape kept";
        EXPECT_LE(bytes.size(), 15360u);
        EXPECT_EQ(data::files::hashName(bytes), m_phone->text("select IconHash from Apps where Pcid = 21"));
        boost::filesystem::remove(m_root.path() / "apps/new.app/public/icon.png");
        EXPECT_FALSE(pav::platform::ApplicationTestPeer(app).saveAppIcon());
        EXPECT_TRUE(
            m_log.contains(": Can't open file=/apps/new.app/public/icon.png for saving AppIcon into database: "));
    });
    ASSERT_EQ("", run());
}

}  // namespace
}  // namespace pav::test
