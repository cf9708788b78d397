// Channel pictures over HTTPS: the upload to the picture cloud with its media storage attributes,
// the record on the channels service, the downloads into the channel's directory, and avatars.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "crypto/encryptedPin.h"
#include "pavcore/core/core/DirectoryWhitelist.h"
#include "pavcore/core/data/ChannelOwnerProfile.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/os/exceptions.h"
#include "testing/Pictures.h"

#include <sys/stat.h>

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <iterator>

namespace pav::test {
namespace {

namespace fs = boost::filesystem;
using orv::json::parser::Value;

std::string readFile(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(std::string const& path, std::string const& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

class ChannelImagesTest : public ChannelOpsFixture {
protected:
    ChannelImagesTest() : m_jpeg(pav::testing::encodePicture(pav::testing::makePicture(64, 48), "jpeg")) {
        m_filesMode = 0640;
        m_maxImageSize = static_cast<std::uint32_t>(m_jpeg.size());
    }
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        m_pictures = m_dir.file("pictures");
        fs::create_directories(m_pictures);
        allowFilesFrom(m_pictures);
        m_picture = m_pictures + "/picture.jpg";
        writeFile(m_picture, m_jpeg);
    }
    // A channel row with its data directory; returns the directory.
    std::string channelWithDirectory(std::string const& id, bool owned) {
        row(id, owned, !owned, 0);
        std::string const directory = data::Channel(database(), id).dataDirectory(database());
        fs::create_directories(directory);
        return directory;
    }
    std::string publishResult(int width, std::string const& url, std::string const& altUrl = "") {
        return R"({"code":200,"url":")" + url + R"(","fullRes":{"x":)" + std::to_string(width) +
               R"(,"y":48},"altRes":[{"res":"720x1","url":"wrong"},{"res":"720x","url":")" + altUrl + R"("}]})";
    }
    static std::string uploadAnswer(int result, std::string const& publish) {
        return R"({"loginResults":{"result":)" + std::to_string(result) +
               (publish.empty() ? std::string() : R"(,"publishresult":)" + publish) + "}}";
    }
    static std::string channelDocument(std::string const& id, std::string const& avatar) {
        std::string text;
        orv::json::Object out(text);
        out.addString("id", id);
        out.beginObject("location");
        out.addString("displayName", "Pic");
        out.addString("avatarUrl", avatar);
        return text;
    }
    void serveAttributes(std::string const& id, std::string const& authorization) {
        serve("GET", "/pavchannels/channels/" + id + "/mediaStorageAttrs", 200,
              R"({"authHeader":")" + authorization + R"(","url":")" + m_server->url("/cloud") + R"("})");
    }
    void serveUpload(int result, std::string const& publish, int times = -1) {
        WebServices::Route route;
        route.method = "POST";
        route.path = "/cloud/arbor/FlashPutFile";
        route.body = uploadAnswer(result, publish);
        route.times = times;
        m_server->route(route);
    }
    std::vector<WebServices::Request> uploads() {
        std::vector<WebServices::Request> out;
        for (auto& request : m_server->journal())
            if (request.path == "/cloud/arbor/FlashPutFile") out.push_back(request);
        return out;
    }
    void updateImage(std::string const& id, std::string const& path) {
        m_channels->updateChannels(
            Value(R"([{"uri":"pavpim://channel/ex/)" + id + R"(","imagePath":")" + path + R"("}])").asArray());
    }
    static std::string error(std::string const& id, char const* name) {
        return R"({"listChange":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/)" + id +
               R"(","mostRecentError":")" + name + R"("}]}})";
    }
    // The service creates channel "NEW" for an owner it knows and takes its picture.
    void serveCreationWithPicture() {
        data::ChannelOwnerProfile owner;
        owner.createdOnServer = true;
        ASSERT_TRUE(data::ChannelOwnerProfile::update(database(), owner));
        std::string const publish = publishResult(64, m_server->url("/img/full.jpg"));
        serve("POST", "/pavchannels/channels/", 201, document("NEW", "New"));
        serveAttributes("NEW", "AUTH");
        serveUpload(0, publish);
        serve("PUT", "/pavchannels/channels/NEW", 200, channelDocument("NEW", publish));
    }
    boost::optional<std::string> imagePath(std::string const& id) { return data::Channel(database(), id).imagePath(); }

    std::string m_jpeg;
    std::string m_pictures;
    std::string m_picture;
};

TEST_F(ChannelImagesTest, AnOwnerUploadsThePictureAndKeepsItsOwnBytes) {
    std::string const directory = channelWithDirectory("C", true);
    std::string const publish = publishResult(64, m_server->url("/img/full.jpg"));
    serveAttributes("C", "AUTH");
    serveUpload(0, publish);
    serve("PUT", "/pavchannels/channels/C", 200, channelDocument("C", publish));
    updateImage("C", m_picture);
    waitUntil("image saved", [&] { return imagePath("C").value_or("").find(directory) == 0; });

    auto sent = uploads();
    ASSERT_EQ(1u, sent.size());
    EXPECT_EQ("filename=&transform=pavc_publish_image&PIN=0a0b0c0d&filetype=6", sent[0].query);
    EXPECT_EQ(m_jpeg, sent[0].bytes);
    EXPECT_EQ("AUTH", sent[0].header("X-Veridia-Auth").value_or("?"));
    EXPECT_EQ("pavchannels", sent[0].header("X-Veridia-Svc").value_or("?"));
    EXPECT_EQ("application/octet-stream", sent[0].header("Content-Type").value_or("?"));
    EXPECT_EQ("application/json", sent[0].header("accept").value_or("?"));
    EXPECT_EQ("Model 9/os-10.3", sent[0].header("User-Agent").value_or("?"));
    EXPECT_FALSE(sent[0].header("Authorization"));
    EXPECT_FALSE(sent[0].header("X-WMID-Token"));

    auto journal = served();
    ASSERT_EQ(2u, journal.size());
    EXPECT_EQ("/pavchannels/channels/C/mediaStorageAttrs", journal[0].path);
    EXPECT_EQ("PUT", journal[1].method);
    std::string expected;
    {
        orv::json::Object out(expected);
        out.addString("avatarUrl", publish);
    }
    EXPECT_EQ(expected, journal[1].body);

    // The full-resolution rendition is the uploaded picture: kept, not downloaded.
    std::string const path = *imagePath("C");
    EXPECT_EQ(m_jpeg, readFile(path));
    EXPECT_EQ(0, path.compare(directory.size(), 6, "/image"));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    for (auto const& request : m_server->journal()) EXPECT_NE("/img/full.jpg", request.path);
    EXPECT_EQ(m_server->url("/img/full.jpg"), data::Channel(database(), std::string("C")).imageUrl().value_or(""));
}

TEST_F(ChannelImagesTest, StaleMediaStorageAttributesAreFetchedAgainOnce) {
    channelWithDirectory("C", true);
    exec("update Channels set MediaStorageAuthHeader = 'OLD', MediaStorageUrl = '" + m_server->url("/cloud") +
         "' where ExternalId = 'C'");
    std::string const publish = publishResult(64, m_server->url("/img/full.jpg"));
    serveAttributes("C", "NEW");
    serveUpload(1, "", 1);
    serveUpload(0, publish);
    serve("PUT", "/pavchannels/channels/C", 200, channelDocument("C", publish));
    updateImage("C", m_picture);
    waitUntil("image saved", [&] { return imagePath("C").is_initialized(); });
    auto sent = uploads();
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ("OLD", sent[0].header("X-Veridia-Auth").value_or("?"));
    EXPECT_EQ("NEW", sent[1].header("X-Veridia-Auth").value_or("?"));
    EXPECT_TRUE(m_log.contains("AuthHeader for media storage is invalid: channelId=C"));
}

TEST_F(ChannelImagesTest, UploadFailuresEndWithNetworkFailure) {
    struct Case {
        int result;
        int code;
        std::size_t uploads;
    };
    // Stale twice: one retry only. A publish code other than 200: no retry.
    for (Case c : {Case{1, 200, 2}, Case{0, 500, 1}, Case{2, 200, 1}}) {
        m_server->reset();
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
        exec("delete from Channels");
        channelWithDirectory("C", true);
        serveAttributes("C", "AUTH");
        std::string publish = publishResult(64, "https://x/full.jpg");
        publish.replace(publish.find("200"), 3, std::to_string(c.code));
        serveUpload(c.result, publish);
        m_messages.clear();
        updateImage("C", m_picture);
        waitUntil("failure", [&] { return sent(error("C", "NetworkFailure")); });
        EXPECT_EQ(c.uploads, uploads().size()) << c.result << " " << c.code;
        EXPECT_FALSE(imagePath("C")) << c.result;
    }
    EXPECT_TRUE(
        m_log.contains("Stop refreshing the media storage attributes of uploading image for channel with channelId=C"));
}

TEST_F(ChannelImagesTest, PicturesAreCheckedBeforeUpload) {
    channelWithDirectory("C", true);
    serveAttributes("C", "AUTH");
    serveUpload(2, "");
    // Exactly the limit: uploaded.
    updateImage("C", m_picture);
    waitUntil("answered", [&] { return sent(error("C", "NetworkFailure")); });

    writeFile(m_pictures + "/large.jpg", m_jpeg + "x");
    writeFile(m_pictures + "/text.jpg", "not a picture");
    writeFile(m_dir.file("outside.jpg"), m_jpeg);
    fs::create_symlink(m_dir.file("outside.jpg"), m_pictures + "/link.jpg");
    struct Case {
        std::string path;
        char const* error;
    };
    for (Case const& c :
         {Case{m_pictures + "/large.jpg", "ImageTooLarge"}, Case{m_pictures + "/text.jpg", "ImageInvalidPath"},
          Case{m_pictures + "/missing.jpg", "ImageInvalidPath"}, Case{m_dir.file("outside.jpg"), "ImageInvalidPath"},
          Case{m_pictures + "/link.jpg", "ImageInvalidPath"}}) {
        m_messages.clear();
        updateImage("C", c.path);
        ASSERT_EQ(1u, m_messages.size()) << c.path;
        EXPECT_EQ(error("C", c.error), m_messages[0].text) << c.path;
    }
    EXPECT_EQ(1u, uploads().size());
    EXPECT_TRUE(m_log.contains("The channel avatar size=" + std::to_string(m_jpeg.size() + 1) + " exceeds limit of " +
                               std::to_string(m_jpeg.size()) + " bytes; ignoring request"));
}

TEST_F(ChannelImagesTest, ReadersDownloadTheChosenRenditionOnce) {
    std::string const directory = channelWithDirectory("R", false);
    writeFile(directory + "/image123", "old");
    writeFile(directory + "/imageOld.txt", "old");
    writeFile(directory + "/myimage", "kept");
    WebServices::Route picture;
    picture.path = "/img/720.jpg";
    picture.bytes = m_jpeg;
    m_server->route(picture);
    std::string const document =
        channelDocument("R", publishResult(1000, m_server->url("/img/full.jpg"), m_server->url("/img/720.jpg")));
    orv::json::parser::Value const parsed(document);
    ASSERT_TRUE(peer().recordChannelDetails(parsed.asObject(), boost::none, boost::none, protocol::SendArgs(), false));
    waitUntil("downloaded", [&] { return imagePath("R").is_initialized(); });

    std::string const path = *imagePath("R");
    EXPECT_EQ(m_jpeg, readFile(path));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 07777);
    EXPECT_TRUE(
        sent(R"({"listChange":{"type":"channel","elements":[{"uri":"pavpim://channel/ex/R","imagePath":"file://)" +
             path + R"("}]}})"));
    std::vector<std::string> files;
    for (fs::directory_iterator it(directory), end; it != end; ++it) files.push_back(it->path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::string>{fs::path(path).filename().string(), "myimage"}), files);
    auto journal = m_server->journal();
    ASSERT_EQ(1u, journal.size());
    EXPECT_EQ("Model 9/os-10.3", journal[0].header("User-Agent").value_or("?"));
    EXPECT_FALSE(journal[0].header("Authorization"));
    EXPECT_FALSE(journal[0].header("X-WMID-Token"));

    // The same image URL again: nothing to download.
    ASSERT_TRUE(peer().recordChannelDetails(parsed.asObject(), boost::none, boost::none, protocol::SendArgs(), false));
    EXPECT_EQ(0u, m_multi->transfers());

    // A failed download keeps the image; an address that is not https is never fetched.
    orv::json::parser::Value const missing(channelDocument("R", publishResult(64, m_server->url("/img/missing.jpg"))));
    peer().recordChannelDetails(missing.asObject(), boost::none, boost::none, protocol::SendArgs(), false);
    waitUntil("failed", [&] { return m_log.contains("Error fetching image for channelId=\"R\""); });
    EXPECT_EQ(path, imagePath("R").value_or(""));
    EXPECT_EQ(m_jpeg, readFile(path));
    orv::json::parser::Value const local(channelDocument("R", publishResult(64, "file:///etc/passwd")));
    peer().recordChannelDetails(local.asObject(), boost::none, boost::none, protocol::SendArgs(), false);
    EXPECT_EQ(0u, m_multi->transfers());
    EXPECT_EQ(path, imagePath("R").value_or(""));
}

TEST_F(ChannelImagesTest, DownloadsVerifyTheCertificateWhateverTheSettingSays) {
    // The channels requests skip the check; the server's CA is not trusted.
    m_verifyCertificate = false;
    start(&testCa(), testCa().otherCaDir());
    peer().handleChannelsToken(std::string("tok"), std::string("sec"));
    serve("GET", "/pavchannels/channels/R", 200, "{}");
    ASSERT_TRUE(send(m_server->url("/pavchannels/channels/R"), orv::http::Method::GET));
    EXPECT_EQ(200, m_status.value_or(-1));

    channelWithDirectory("R", false);
    WebServices::Route picture;
    picture.path = "/img/a.jpg";
    picture.bytes = m_jpeg;
    m_server->route(picture);
    orv::json::parser::Value const document(channelDocument("R", publishResult(64, m_server->url("/img/a.jpg"))));
    peer().recordChannelDetails(document.asObject(), boost::none, boost::none, protocol::SendArgs(), false);
    waitUntil("refused", [&] { return m_log.contains("Error fetching image for channelId=\"R\""); });
    EXPECT_FALSE(imagePath("R"));
    for (auto const& request : m_server->journal()) EXPECT_NE("/img/a.jpg", request.path);
}

TEST_F(ChannelImagesTest, ACreatedChannelUploadsItsChosenPicture) {
    serveCreationWithPicture();
    m_channels->createChannels(
        Value(R"([{"displayName":"New","imagePath":")" + m_picture + R"(","location":{"country":"CA"}}])").asArray());
    // Until the service has the picture, the channel shows the user's file.
    EXPECT_EQ(m_picture, data::Channel(database(), std::int64_t(1)).imagePath().value_or(""));
    waitUntil("image saved", [&] {
        return data::Channel::existsByExternalId(database(), "NEW") &&
               imagePath("NEW").value_or(m_picture) != m_picture;
    });
    EXPECT_EQ(m_jpeg, readFile(*imagePath("NEW")));
    ASSERT_EQ(1u, uploads().size());
    EXPECT_EQ(m_jpeg, uploads()[0].bytes);
    EXPECT_EQ(data::Channel::Status::Created, data::Channel(database(), std::string("NEW")).status());
}

TEST_F(ChannelImagesTest, TheChosenPictureIsReadBeforeTheUiLetsItsStagedCopyGo) {
    serveCreationWithPicture();
    // The UI removes a staged picture once its channel is created and the internal record left.
    m_onUiMessage = [this](std::string const& text) {
        if (text.find(R"("listRemove":{"type":"channel")") != std::string::npos) boost::filesystem::remove(m_picture);
    };
    m_channels->createChannels(
        Value(R"([{"displayName":"New","imagePath":")" + m_picture + R"(","location":{"country":"CA"}}])").asArray());
    waitUntil("uploaded", [&] { return !uploads().empty() || m_log.contains("Unable to read imagePath"); });
    ASSERT_EQ(1u, uploads().size());
    EXPECT_EQ(m_jpeg, uploads()[0].bytes);
}

TEST_F(ChannelImagesTest, ADownloadForAReplacedUrlIsDiscarded) {
    std::string const directory = channelWithDirectory("R", false);
    WebServices::Route slow;
    slow.path = "/img/a.jpg";
    slow.bytes = std::string("slow");
    slow.stallMs = 400;
    m_server->route(slow);
    WebServices::Route fast;
    fast.path = "/img/b.jpg";
    fast.bytes = m_jpeg;
    m_server->route(fast);
    for (char const* name : {"/img/a.jpg", "/img/b.jpg"}) {
        orv::json::parser::Value const document(channelDocument("R", publishResult(64, m_server->url(name))));
        peer().recordChannelDetails(document.asObject(), boost::none, boost::none, protocol::SendArgs(), false);
    }
    waitUntil("both answered", [&] {
        return m_log.contains("image URL has changed from " + m_server->url("/img/a.jpg")) &&
               imagePath("R").is_initialized();
    });
    EXPECT_EQ(m_jpeg, readFile(imagePath("R").value_or("")));
}

TEST_F(ChannelImagesTest, AChannelWithoutItsDirectoryKeepsItsImage) {
    row("C", true, false, 0);
    exec("update Channels set ImagePath = '/old/image1' where ExternalId = 'C'");
    std::string path;
    EXPECT_FALSE(peer().saveChannelImage(data::Channel(database(), std::string("C")), m_jpeg, path));
    EXPECT_TRUE(m_log.contains("Channel directory does not exists or is not a directory; cannot save channel avatar"));
    EXPECT_EQ("/old/image1", imagePath("C").value_or(""));
}

TEST_F(ChannelImagesTest, AvatarsStreamFromTheProfileService) {
    data::Profile::Update update;
    update.registrationId = boost::optional<std::int64_t>(5);
    std::string const key(16, 'k');
    std::string encrypted;
    ASSERT_TRUE(crypto::encryptPin(key, "regtoken-5", encrypted, true));
    update.registrationKey = key;
    update.registrationPassword = encrypted;
    ASSERT_TRUE(m_profile->save(update));
    WebServices::Route avatar;
    avatar.path = "/pavuser/resources/avatar/42";
    avatar.bytes = std::string("\xff\xd8 avatar", 9);
    m_server->route(avatar);
    m_server->route("GET", "/pavuser/resources/avatar/43", 500);
    EXPECT_TRUE(m_channels->fetchAvatar("42", "s1", "ui"));
    EXPECT_TRUE(m_channels->fetchAvatar("43", "s2", "ui"));
    EXPECT_FALSE(m_channels->fetchAvatar("4/2", "s3", "ui"));
    EXPECT_TRUE(m_log.contains("Failed to send request to fetch avatar for registrationId=4/2"));
    waitUntil("answers", [&] { return m_messages.size() == 2; });
    EXPECT_TRUE(sent(R"({"stream":{"id":"s1","value":"/9ggYXZhdGFy","last":true}})"));
    EXPECT_TRUE(sent(R"({"streamError":{"id":"s2"}})"));
    for (auto const& m : m_messages) EXPECT_EQ("ui", m.clientId);
}

}  // namespace
}  // namespace pav::test
