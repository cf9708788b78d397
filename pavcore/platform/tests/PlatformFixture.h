// The "platform" object on a private zeld as the service builds it: the platform PPS server whose
// callbacks reach the platform vazozizur, over one phone's core objects. Test applications are
// clients of the object whose group id (set on the process while they connect) is linked under
// the sysroot's /apps/gid2app/.
#ifndef PAV_PLATFORM_TESTS_PLATFORMFIXTURE_H
#define PAV_PLATFORM_TESTS_PLATFORMFIXTURE_H

#include "pavcore/core/tests/PhoneFixture.h"
#include "pavcore/device/AuthmanClient.h"
#include "pavcore/device/CclClient.h"
#include "pavcore/device/DialogClient.h"
#include "pavcore/device/NavigatorBackground.h"
#include "pavcore/device/PpsServer.h"
#include "pavcore/device/getAppDname.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "pavcore/platform/tests/PlatformVazozizurTestPeer.h"
#include "platform/authman/device.h"
#include "platform/slog/SlogCapture.h"
#include "platform/sysroot/sysroot.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "testing/LoopRunner.h"

#include <boost/filesystem.hpp>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pav::test {

std::string const platformPath = "/pps/services/pavcore/platform";
std::string const cataloguePath = "/pps/system/installer/appdetails/.all";

// One application's connection to the "platform" object: what it writes and every "dat" text the
// core sent it.
class AppClient {
public:
    // Connects with the group id as the process's effective group (the daemon reads the
    // credentials of the connecting socket); -1 keeps the process's own.
    explicit AppClient(int gid, std::string const& path = platformPath) {
        if (gid >= 0 && ::setegid(gid_t(gid)) != 0) return;
        m_peer = std::make_unique<pav::testing::RawPeer>(path, O_RDWR);
        if (gid >= 0) static_cast<void>(::setegid(0));
    }
    bool ok() const { return m_peer && m_peer->ok(); }
    bool send(std::string const& json) { return m_peer->write("msg::pav\ndat:json:" + json + "\n"); }
    // Takes what has arrived, without waiting.
    std::vector<std::string> const& pump() {
        for (;;) {
            std::string const frame = m_peer->read(0);
            if (frame == "<none>" || frame == "<end>") break;
            std::size_t start = 0;
            while (start < frame.size()) {
                std::size_t end = frame.find('\n', start);
                if (end == std::string::npos) end = frame.size();
                std::string const line = frame.substr(start, end - start);
                if (line.rfind("dat:json:", 0) == 0) m_received.push_back(line.substr(9));
                start = end + 1;
            }
        }
        return m_received;
    }
    std::vector<std::string>& received() { return m_received; }
    void close() { m_peer.reset(); }

private:
    std::unique_ptr<pav::testing::RawPeer> m_peer;
    std::vector<std::string> m_received;
};

// One application as the catalogue describes it.
inline std::string catalogueRecord(int gid, std::string const& name, std::string const& version = "1.0") {
    return "{\"gid\":" + std::to_string(gid) +
           ",\"Package-Id\":\"pkg\",\"_\":{\"sections\":[{\"kind\":\"Package\",\"_\":{\"attributes\":{\"Package-"
           "Author\":"
           "\"Vendor\"}}},{\"kind\":\"Application\",\"_\":{\"attributes\":{\"Application-Name\":\"" +
           name + "\",\"Application-Version\":\"" + version +
           "\"}}},{\"kind\":\"Entry-Point\",\"_\":{\"attributes\":{\"Entry-Point-"
           "Icon\":\"icon.png\"}}}]}}";
}

// The platform the server link tells, reached once it is built (the link is built before it).
class ForwardingPlatformReceiver final : public core::PlatformReceiver {
public:
    core::PlatformReceiver* target = nullptr;

    void setupStateChanged(data::SetupState::type state) override { target->setupStateChanged(state); }
    void disabledChanged(bool disabled) override { target->disabledChanged(disabled); }
    void profileChanged(boost::optional<std::string> const& displayName,
                        boost::optional<std::string> const& personalMessage,
                        boost::optional<std::string> const& currentStatus,
                        boost::optional<bool> const& showBusy) override {
        target->profileChanged(displayName, personalMessage, currentStatus, showBusy);
    }
    void avatarChanged(std::string const& avatarId) override { target->avatarChanged(avatarId); }
    void contactStatusChanged(data::User const& contact, boost::optional<std::string> const& personalMessage,
                              boost::optional<std::int64_t> const& pcid, boost::optional<std::string> const& status,
                              boost::optional<bool> const& busy) override {
        target->contactStatusChanged(contact, personalMessage, pcid, status, busy);
    }
    void contactDisplayNameChanged(data::User const& contact, std::string const& displayName) override {
        target->contactDisplayNameChanged(contact, displayName);
    }
    void contactAvatarChanged(data::User const& contact, std::string const& avatarId) override {
        target->contactAvatarChanged(contact, avatarId);
    }
    void contactClientVersionChanged(data::Contact const& contact, orv::orv_im::ClientVersion::type version) override {
        target->contactClientVersionChanged(contact, version);
    }
    void contactAppsRemoved(std::vector<std::shared_ptr<data::ContactApp>> const& removed) override {
        target->contactAppsRemoved(removed);
    }
    void appBoxItemRemoved(data::AppBoxItem const& item) override { target->appBoxItemRemoved(item); }
    bool downloadPickerRequested(std::int64_t pcid) override { return target->downloadPickerRequested(pcid); }
    void downloadContactsChosen(std::int64_t pcid, std::vector<data::Contact> const& contacts) override {
        target->downloadContactsChosen(pcid, contacts);
    }
    bool launchApplication(std::int64_t pcid, bool& isApplication, std::function<void(bool)> callback) override {
        return target->launchApplication(pcid, isApplication, std::move(callback));
    }
    void receivePlatformNotification(orv::orv_im::PlatformNotification const& message,
                                     data::User const& sender) override {
        target->receivePlatformNotification(message, sender);
    }
    void receiveConnectionManageBlob(orv::orv_im::ConnectionManageBlob const& message,
                                     data::User const& sender) override {
        target->receiveConnectionManageBlob(message, sender);
    }
    void receivePlatformRegistrationResponse(orv::orv_im::PlatformRegistrationResponse const& message) override {
        target->receivePlatformRegistrationResponse(message);
    }
    void receiveRegistrationResponse(orv::orv_im::RegistrationResponse const& message) override {
        target->receiveRegistrationResponse(message);
    }
};

class PlatformFixture : public MasterDbFixture {
protected:
    void SetUp() override {
        ::setenv(zel::sysroot::environmentName, m_root.str().c_str(), 1);
        boost::filesystem::create_directories(m_root.path() / "apps/gid2app");
        m_zeld = std::make_unique<pav::testing::ZeldProcess>();
    }
    void TearDown() override {
        m_server.reset();
        m_platform.reset();
        m_authman.reset();
        m_phone.reset();
        m_zeld.reset();
        ::unsetenv(zel::sysroot::environmentName);
    }

    // Builds the objects; the configuration may be changed before.
    void start() {
        m_phoneOptions.platform = &m_forward;
        m_phone = std::make_unique<Phone>(m_loop, m_library, m_dir.file("me.db"), m_config, "0b0b0c02", m_phoneOptions);
        m_authman = std::make_unique<device::AuthmanClient>(m_loop, device::AuthmanClient::Config());
        m_platform = std::make_unique<platform::PlatformVazozizur>(
            *m_phone->database, m_metrics,
            [this](std::string const& clientId, std::string const& json) {
                return m_server->send(json, clientId) == device::PpsServer::SendResult::Sent;
            },
            *m_phone->profile, m_phone->ui, m_phone->link, m_phone->manager, m_dialogs, *m_authman, m_navigator,
            *m_phone->ids, m_loop, m_phone->transferSetup.images, "/apps",
            [this](std::string const& dname) { return m_authman->canAppConnect(dname); },
            [this] { return m_transportConnected; }, boost::posix_time::seconds(300), &device::getAppDname,
            [this] { return m_radiosOff; }, cataloguePath);
        // The server link and the UI reach the platform as main binds them.
        m_forward.target = m_platform.get();
        m_phone->ui.setApplicationPlatform(m_metrics, *m_platform);
        core::UiVazozizur::Links links;
        links.profileChanged = [this](auto const& name, auto const& message, auto const& status, auto const& busy) {
            m_platform->profileChanged(name, message, status, busy);
        };
        links.avatarChanged = [this](std::string const& hash) { m_platform->avatarChanged(hash); };
        links.removeContactApps = [this](std::vector<std::shared_ptr<data::ContactApp>> const& apps) {
            m_platform->contactAppsRemoved(apps);
        };
        m_phone->ui.setLinks(std::move(links));
        orv::pps::ConnectionOptions options;
        options.deltaBufferSize = 2048;
        m_server = std::make_unique<device::PpsServer>(
            m_loop, [this](std::string const& id, std::string const& json) { m_platform->receive(id, json); },
            platformPath, orv::os::Permissions(0666, geteuid(), getegid()), options,
            [this](std::string const& id, int gid, int pid) { m_platform->clientConnected(id, gid, pid); },
            [this](std::string const& id) { m_platform->clientDisconnected(id); });
    }

    // An application name for a group id, as the installer links it.
    void link(int gid, std::string const& dname) {
        boost::filesystem::create_symlink("/apps/" + dname, m_root.path() / "apps/gid2app" / std::to_string(gid));
    }
    static void allow(std::string const& dname, std::string const& connect = "Allow",
                      std::string const& showAppBox = "Allow", std::string const& invites = "Allow") {
        std::string reason;
        ASSERT_TRUE(zel::authman::set("pav_connect", dname, connect, &reason)) << reason;
        ASSERT_TRUE(zel::authman::set("pav_connect_post_activities", dname, showAppBox, &reason)) << reason;
        ASSERT_TRUE(zel::authman::set("pav_connect_allow_pav_invites", dname, invites, &reason)) << reason;
    }
    // The installer's catalogue, one record per application.
    static void catalogue(std::vector<std::pair<std::string, std::string>> const& records) {
        std::string frame;
        for (auto const& [dname, json] : records) frame += dname + ":json:" + json + "\n";
        pav::testing::RawPeer writer(cataloguePath, O_WRONLY | O_CREAT, 0644);
        ASSERT_TRUE(writer.ok());
        ASSERT_TRUE(writer.write(frame));
    }
    // A registration the server confirmed: pcid, ppid "ppid<pcid>" and handle, of an application
    // the catalogue lists at the stored version (one it lacks or lists changed is unregistered).
    void registered(int gid, std::string const& dname, std::int64_t pcid, bool internal = false) {
        catalogue({{dname, catalogueRecord(gid, "App", "2.5")}});
        std::string const p = std::to_string(pcid);
        m_phone->exec(
            "insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) "
            "values (" +
            p + ", 'App', 'Vendor', null, null, 0)");
        m_phone->exec(
            "insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, PlatformAccessExpiry, "
            "PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, LastAppBoxItemExternalId, "
            "IsOrvInternalApp, ApiType, Read) values ((select AppId from Apps where Pcid = " +
            p + "), '2.5', 'uuid', 7, 'pkg', null, 0, 'ppid" + p + "', 'handle" + p + "', " + std::to_string(gid) +
            ", '" + dname + "', null, 0, " + (internal ? "1" : "0") + ", null, 0)");
    }
    // A contact of the user that has the application of the pcid; returns the user id.
    long long contactWithApp(std::string const& pin, std::string const& name, std::int64_t pcid) {
        long long const userId = m_phone->addContact(pin, name);
        std::string const user = std::to_string(userId);
        m_phone->exec(
            "insert into ContactApps (ContactId, AppId, Ppid, AppVersion, Handle, Read) select C.ContactId, A.AppId, "
            "'cppid" +
            user + "', '3.1', 'chandle', 0 from Contacts C, Apps A where C.UserId = " + user +
            " and A.Pcid = " + std::to_string(pcid));
        return userId;
    }
    platform::Application* application(std::string const& dname) {
        return pav::platform::PlatformVazozizurTestPeer(*m_platform).findApplication(dname);
    }
    // Sends the request ("" sends none) and a closing "permission" request, which every application
    // gets answered in any state; what came before that answer goes to the check.
    void exchange(AppClient& client, std::string const& request,
                  std::function<void(std::vector<std::string> const&)> check) {
        static std::string const closing =
            R"({"requestListElements":{"type":"global","elements":[{"name":"permission"}],"cookie":"end"}})";
        m_script.step(
            "exchange " + request.substr(0, 200),
            [&client, request] {
                if (!request.empty()) client.send(request);
                client.send(closing);
            },
            [&client] {
                std::vector<std::string> const& got = client.pump();
                return got.size() >= 2 && got[got.size() - 2].find("\"cookie\":\"end\"") != std::string::npos;
            });
        then([&client, check] {
            std::vector<std::string> answer = client.received();
            answer.resize(answer.size() - 2);
            client.received().clear();
            check(answer);
        });
    }
    // The test's one script: the loop runs once per test, as stopping it forgets every watch.
    void waitFor(std::string const& name, std::function<bool()> until) { m_script.waitFor(name, std::move(until)); }
    void then(std::function<void()> action) { m_script.step("then", std::move(action)); }
    void pause(int ms = 300) { m_script.pause(ms); }
    std::string run() { return m_script.run(m_loop, 120000); }

    pav::testing::Script m_script;
    ForwardingPlatformReceiver m_forward;
    // The phone without a transport: the link's sends are recorded.
    PhoneOptions m_phoneOptions = [] {
        PhoneOptions options;
        options.transport = false;
        return options;
    }();
    pav::testing::TempDir m_root;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_phone;
    device::CclClient m_metrics{0};
    device::DialogClient m_dialogs{m_loop, orv::pps::Path("/pps/services/dialog/system-control")};
    device::NavigatorBackground m_navigator{m_loop, orv::pps::Path("/pps/system/navigator/background")};
    std::unique_ptr<device::AuthmanClient> m_authman;
    std::unique_ptr<platform::PlatformVazozizur> m_platform;
    std::unique_ptr<device::PpsServer> m_server;
    zel::slog::SlogCapture m_log;
    // What the vazozizur is told of the data connection.
    bool m_transportConnected = true;
    bool m_radiosOff = false;
};

}  // namespace pav::test

#endif
