// One other application on the phone, connected as a client of the "platform" object: its
// identity, registration state and permission, its requests and the pictures streamed to and from
// it. The platform vazozizur owns it and sends for it.
#ifndef PAV_PLATFORM_APPLICATION_H
#define PAV_PLATFORM_APPLICATION_H

#include "pavcore/device/AppCatalog.h"
#include "pavcore/device/AuthmanClient.h"
#include "runtime/algorithm/Liveness.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::orv_im {
class PlatformRegistrationResponse;
class RegistrationResponse;
}  // namespace orv::orv_im
namespace orv::json {
class Object;
namespace parser {
class Array;
class Object;
}  // namespace parser
}  // namespace orv::json
namespace pav::core {
class QmtVazozizur;
class UiVazozizur;
namespace detail {
class ImageProcessor;
}
}  // namespace pav::core
namespace pav::data {
class Contact;
class Profile;
class ProfileApp;
}  // namespace pav::data
namespace pav::db {
class MasterDb;
}
namespace pav::device {
class NavigatorBackground;
}
namespace pav::metrics {
class Emitter;
}
namespace pav::protocol {
struct SendArgs;
}

namespace pav::platform {

class PlatformVazozizur;

class Application {
public:
    struct RegistrationProgress {
        enum type : std::int32_t { NotStarted = 0, InProgress = 1, PausedPavNotSetup = 2, Finished = 3 };
    };

    struct Permission {
        struct RegistrationState {
            enum type : std::int32_t {
                Unregistered = 0,
                Pending = 1,
                Success = 2,
                BlockedByUser = 3,
                CancelledByUser = 4,
                BlockedByOrv = 5,
                NoDataConnection = 6,
                TemporaryError = 7,
                UnexpectedError = 8,
                Expired = 9,
                MaximumUsersReached = 10,
                MaximumAppsReached = 11,
                InvalidUuid = 12,
                PavDisabled = 13,
                BlockedEnterprisePerimeter = 14,
            };
        };

        // The members that changed; the element {"name":"permission","value":{...}} of "global".
        struct Update {
            boost::optional<RegistrationState::type> state;
            boost::optional<bool> showAppBox;
            boost::optional<bool> allowInvites;

            void writeJson(orv::json::Object& element) const;
            static std::string const listType;
        };

        // The state of a registration's stored server status; none for an unknown status.
        static boost::optional<RegistrationState::type> stateOfServerStatus(int status);

        RegistrationState::type state = RegistrationState::Unregistered;
        bool showAppBox = false;
        bool allowInvites = false;

        void writeJson(orv::json::Object& element) const;
        void apply(Update const& update);
    };

    // One picture the application streams to the core; the owner decides what completion does.
    class Stream {
    public:
        Stream(std::string id, std::uint32_t maxSize) : m_id(std::move(id)), m_maxSize(maxSize) {}
        virtual ~Stream() = default;
        Stream(Stream const&) = delete;
        Stream& operator=(Stream const&) = delete;

        // All bytes are there.
        virtual void complete() {}
        // The core gave the stream up.
        virtual void cancel() {}
        virtual std::string print() const = 0;

        // False when the text is not base64; the bytes decoded so far stay.
        bool append(std::string const& base64);

        std::string const& id() const { return m_id; }
        std::uint32_t maxSize() const { return m_maxSize; }
        std::string const& data() const { return m_data; }

    protected:
        std::string m_id;
        std::uint32_t m_maxSize;
        std::string m_data;
    };

    static constexpr std::uint32_t maxStreamSize = 32768;
    static constexpr std::size_t maxStreams = 5;

    using GetAppDname = std::function<std::string(int gid)>;
    using Predicate = std::function<bool()>;

    // Throws init_error; database errors pass through.
    Application(db::MasterDb& db, metrics::Emitter const& metrics, data::Profile& profile, PlatformVazozizur& vazozizur,
                core::UiVazozizur& uiVazozizur, core::QmtVazozizur& qmtVazozizur, std::string clientId, int gid,
                int pid, device::AppCatalog& appCatalog, GetAppDname getAppDname, Predicate areRadiosOff,
                Predicate isTransportConnected, device::AuthmanClient& authman, device::NavigatorBackground& navigator,
                core::detail::ImageProcessor& imageProcessor);
    ~Application();
    Application(Application const&) = delete;
    Application& operator=(Application const&) = delete;

    // Every message of the client, parsed, in arrival order.
    void handleMessage(orv::json::parser::Object const& message);
    void handleTpaApi(std::string const& apiType);
    void updateApiType(std::string const& apiType);
    void handleUnregisteredMessage(std::string const& name, orv::json::parser::Object const& body);
    // Ends an expired registration first.
    bool isRegistered();

    // Registration: the request with its dialogs, the server's answers and the capability changes.
    void handleRegistrationDialogDismissed(std::uint64_t dialogId, unsigned buttonIndex);
    void handleSetupCompleted(bool isSuccess);
    void handleDisabledChanged(bool disabled);
    void handleCapabilityChange(device::AuthmanClient::Capability::type capability, bool allowed);
    void handleRegistrationResponse(orv::orv_im::RegistrationResponse const& response);
    void handlePlatformRegistrationResponse(orv::orv_im::PlatformRegistrationResponse const& response);
    boost::optional<std::uint64_t> progressDialogId() const { return m_progressDialogId; }
    boost::optional<std::uint64_t> resultDialogId() const { return m_resultDialogId; }

    // Service state, profile exchange and change dialogs, box items and icons, contacts and
    // download invitations (ApplicationServiceState.cpp, ApplicationProfile.cpp, ApplicationBox.cpp,
    // ApplicationDownloads.cpp).
    // A contact's changed values: the element of a "platformUser" listChange.
    struct UserChange {
        void writeJson(orv::json::Object& element) const;
        std::string userId;
        boost::optional<std::string> displayName;
        boost::optional<std::string> personalMessage;
        boost::optional<std::int64_t> personalMessagePcid;
        boost::optional<std::string> currentStatus;
        boost::optional<bool> showBusy;
        boost::optional<std::string> avatarId;
    };
    void handleAvatarChanged(std::string const& avatarId);
    void handleProfileChanged(boost::optional<std::string> const& displayName,
                              boost::optional<std::string> const& personalMessage,
                              boost::optional<std::string> const& currentStatus, boost::optional<bool> const& showBusy);
    void showStatusChangeDialog(std::string const& status, bool busy);
    void showPersonalMessageChangeDialog(std::string const& personalMessage);
    void handleAvatarDialogDismissed(unsigned buttonIndex, std::string const& clientId, std::string const& imageData,
                                     std::string const& mimeType);
    void sendPlatformUserChange(UserChange const& contact);
    bool canShowDownloadContactPicker();
    void sendDownloadInvitations(std::vector<data::Contact> const& contacts);

    std::string const& clientId() const { return m_clientId; }
    int gid() const { return m_gid; }
    int pid() const { return m_pid; }
    std::string const& dname() const { return m_dname; }
    std::int64_t pcid() const { return m_pcid; }
    bool isEnterprise() const { return m_isEnterprise; }
    RegistrationProgress::type progress() const { return m_progress; }
    Permission const& permission() const { return m_permission; }
    device::AppCatalog::AppInfo const& appInfo() const { return *m_appInfo; }
    std::size_t streamCount() const { return m_streams.size(); }
    core::UiVazozizur& uiVazozizur() const { return m_uiVazozizur; }
    core::QmtVazozizur& qmtVazozizur() const { return m_qmtVazozizur; }

    void print(std::ostream& out) const;
    void setState(RegistrationProgress::type progress, Permission::RegistrationState::type state);
    void showAvatarChangeDialog(std::string const& imageData, std::string const& mimeType);

private:
    friend class ApplicationTestPeer;

    // Registration state.
    void prv_loadState(bool notify);
    void prv_setPermission(Permission::RegistrationState::type state, bool showAppBox, bool allowInvites, bool notify);
    bool prv_hasExpired();
    bool prv_isShowAppBoxAllowed(orv::json::parser::Object const& message);
    void prv_register(std::string const& uuid);
    void prv_stopRegistration(RegistrationProgress::type progress, Permission::RegistrationState::type state,
                              bool showDialog);
    void prv_showProgressDialog();
    void prv_showResult();
    static bool prv_isTemporaryError(int resultCode);
    boost::optional<int> prv_toServerRegStatus(int resultCode);
    bool prv_generateHandle();
    bool prv_finishPpidStep(data::ProfileApp const& row);
    bool prv_saveAppIcon();

    // Streams. prv_beginStream destroys a stream it does not keep.
    bool prv_beginStream(std::unique_ptr<Stream> stream);
    void prv_handleStream(std::string const& id, std::string const& base64, bool last);
    void prv_sendStream(std::string const& streamId, std::string const& bytes);

    // The next id of a stream that the core asks for: "pavpim://stream/core/<counter>".
    std::string prv_nextStreamId();
    void prv_handleProfileChange(orv::json::parser::Object const& value);

    // A profile-change dialog; its answer reaches `dismissed` unless the application is gone first.
    void prv_showChangeDialog(std::vector<std::string> const& message, bool messageHasEmoticons, char const* failure,
                              std::function<void(Application&, unsigned)> dismissed);
    void prv_sendProfileBoxItems();
    void prv_sendProfileBoxImages(data::ProfileApp const& app);
    void prv_removeProfileBoxItems(orv::json::parser::Array const& elements);
    void prv_createProfileBoxItem(std::string const& text, boost::optional<std::string> const& cookie,
                                  boost::optional<std::string> const& imageId);
    void prv_createProfileBoxImage(std::string const& imageHash, std::string const& imageId);
    void prv_sendProfileBoxImage(std::int32_t imageId, std::string const& streamId);
    struct Request;
    // The requests of a registered application, with its ProfileApp loaded for each.
    void prv_requestListElements(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                                 data::ProfileApp const& app);
    void prv_requestListChange(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                               data::ProfileApp const& app);
    void prv_requestListRemove(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                               data::ProfileApp const& app);
    void prv_requestListAll(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                            data::ProfileApp const& app);
    void prv_requestEcoId(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                          data::ProfileApp const& app);
    void prv_requestEcoIdStatus(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                                data::ProfileApp const& app);
    void prv_requestUserAvatar(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                               data::ProfileApp const& app);
    void prv_requestProfileBoxImage(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                                    data::ProfileApp const& app);
    void prv_stream(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                    data::ProfileApp const& app);
    void prv_boxRequest(orv::json::parser::Object const& body, orv::json::parser::Object const& message,
                        data::ProfileApp const& app);
    void prv_answerPlatformUsers(orv::json::parser::Object const& body, protocol::SendArgs const& args);
    void prv_sendPermission(Permission::Update const& update, int kind, protocol::SendArgs const& args);
    void prv_removeStream(std::map<std::string, std::unique_ptr<Stream>>::iterator stream, bool cancel);

    db::MasterDb& m_db;
    metrics::Emitter const& m_metrics;
    data::Profile& m_profile;
    PlatformVazozizur& m_vazozizur;
    core::UiVazozizur& m_uiVazozizur;
    core::QmtVazozizur& m_qmtVazozizur;
    std::string m_clientId;
    int m_gid;
    int m_pid;
    std::string m_dname;
    std::int64_t m_pcid = 0;
    RegistrationProgress::type m_progress = RegistrationProgress::NotStarted;
    Permission m_permission;
    device::AppCatalog& m_appCatalog;
    std::unique_ptr<device::AppCatalog::AppInfo> m_appInfo;
    // Ordered byte-wise: the limit evicts the lowest id.
    std::map<std::string, std::unique_ptr<Stream>> m_streams;
    std::int64_t m_streamCounter = 0;
    GetAppDname m_getAppDname;
    Predicate m_areRadiosOff;
    Predicate m_isTransportConnected;
    device::AuthmanClient& m_authman;
    device::NavigatorBackground& m_navigator;
    core::detail::ImageProcessor& m_imageProcessor;
    boost::optional<std::string> m_pendingApiType;
    bool m_apiTypeRecorded = false;
    bool m_isEnterprise = false;
    // Registration.
    std::string m_uuid;
    boost::optional<std::uint64_t> m_progressDialogId;
    boost::optional<std::uint64_t> m_resultDialogId;
    // The alert dialogs: setup required, or the error of the current state.
    boost::optional<std::uint64_t> prv_showAlert(std::string const& title, std::vector<std::string> const& message,
                                                 std::vector<std::string> const& buttons);
    bool prv_handlePlatformRegistrationSteps(orv::orv_im::PlatformRegistrationResponse const& response);
    // The change dialogs still open, withdrawn when the application goes; their answers hold the
    // token weakly, so that none reaches a destroyed application.
    std::set<std::uint64_t> m_openDialogs;
    orv::algorithm::Liveness<Application> m_self;
};

std::ostream& operator<<(std::ostream& out, Application const& application);
std::ostream& operator<<(std::ostream& out, Application::RegistrationProgress::type progress);
std::ostream& operator<<(std::ostream& out, Application::Permission::RegistrationState::type state);

}  // namespace pav::platform

#endif
