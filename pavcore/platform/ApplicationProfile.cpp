// The local user's profile as an application sees it, the changes an application asks for (each
// one shown to the user in a dialog first) and the changes the user makes.
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/device/DialogClient.h"
#include "pavcore/metrics/Emitter.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/utf8.h"

#include <cctype>
#include <ostream>
#include <sstream>

namespace pav::platform {

namespace {

using orv::json::parser::Object;

std::string const title = "pavsp.profile.update.title";
device::DialogClient::Lines const buttons = {"Cancel", "OK"};
std::size_t const maxPersonalMessageCharacters = 160;

boost::optional<std::string> optionalText(Object const& object, std::string const& key) {
    auto const found = object.find(key);
    if (found == object.end()) return boost::none;
    return found->value->asString();
}

boost::optional<bool> optionalBool(Object const& object, std::string const& key) {
    auto const found = object.find(key);
    if (found == object.end()) return boost::none;
    return found->value->asScalar().asBool();
}

// The first line, at most 160 characters of it.
std::string cutPersonalMessage(std::string const& text) {
    std::string const line = text.substr(0, text.find_first_of("\r\n"));
    char const* const begin = line.data();
    return std::string(begin, orv::string::utf8::truncate(begin, begin + line.size(), maxPersonalMessageCharacters));
}

std::string trim(std::string const& text) {
    auto const space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The user's picture the application streams once it was asked for it.
class AvatarStream final : public Application::Stream {
public:
    AvatarStream(Application& application, std::string id, std::string avatarId, std::string mimeType)
        : Stream(std::move(id), Application::maxStreamSize),
          m_application(application),
          m_avatarId(std::move(avatarId)),
          m_mimeType(std::move(mimeType)) {}
    void complete() override { m_application.showAvatarChangeDialog(m_data, m_mimeType); }
    std::string print() const override {
        std::ostringstream out;
        out << "AvatarStream[streamId=" << m_id << ", avatarId=" << m_avatarId << ", mimeType=" << m_mimeType << "]";
        return out.str();
    }

private:
    Application& m_application;
    std::string m_avatarId;
    std::string m_mimeType;
};

// A "platformProfile" global whose value holds the user's reference and the given members.
struct ProfileChange {
    std::function<void(orv::json::Object& value)> write;

    void writeJson(orv::json::Object& element) const {
        element.addString("name", "platformProfile");
        orv::json::Object value = element.beginObject("value");
        value.addString("userId", data::Profile::uri.text());
        write(value);
    }
};

// The change as a listChange of "global" to the application.
void sendProfileChange(PlatformVazozizur const& vazozizur, std::string const& clientId, ProfileChange const& change) {
    protocol::SendArgs args;
    args.clientId = clientId;
    protocol::Texts texts;
    protocol::buildListMessage(texts, protocol::ListMessage::listChange, Application::Permission::Update::listType,
                               &change, &change + 1, args);
    vazozizur.sendList(clientId, texts);
}

// A dialog's button as the handlers take it: no button (the service went away) is Cancel.
unsigned buttonOf(int selected) { return selected < 0 ? 0u : static_cast<unsigned>(selected); }

}  // namespace

void Application::prv_handleProfileChange(Object const& value) {
    boost::optional<std::string> const avatarId = optionalText(value, "avatarId");
    boost::optional<std::string> const mimeType = optionalText(value, "avatarMimeType");
    boost::optional<std::string> const personalMessage = optionalText(value, "personalMessage");
    boost::optional<std::string> const status = optionalText(value, "currentStatus");
    boost::optional<bool> const busy = optionalBool(value, "showBusy");
    bool const avatarGiven = avatarId && mimeType;
    if (avatarGiven && *avatarId != m_profile.avatarHash) {
        std::string const streamId = prv_nextStreamId();
        if (!prv_beginStream(std::make_unique<AvatarStream>(*this, streamId, *avatarId, *mimeType))) return;
        std::string text;
        {
            orv::json::Object outer(text);
            orv::json::Object inner = outer.beginObject("requestNewAvatarImage");
            inner.addString("streamId", streamId);
        }
        m_vazozizur.send(m_clientId, text);
    } else if (personalMessage) {
        showPersonalMessageChangeDialog(cutPersonalMessage(*personalMessage));
    } else if (status && busy) {
        showStatusChangeDialog(trim(*status), *busy);
    } else if (!avatarGiven) {
        ORV_LOG(2) << *this << ": Failed to process requestListChange for type PlatformProfile: "
                   << "invalid value supplied.";
    }
}

void Application::prv_showChangeDialog(std::vector<std::string> const& message, bool messageHasEmoticons,
                                       char const* failure, std::function<void(Application&, unsigned)> dismissed) {
    boost::optional<std::uint64_t> const dialog = m_vazozizur.dialogClient().showAlertDialog(
        title, message, buttons,
        [self = m_self.weak(), dismissed](std::uint64_t id, int selected, std::vector<unsigned> const&) {
            auto const application = self.lock();
            if (!application) return;
            application->m_openDialogs.erase(id);
            dismissed(*application, buttonOf(selected));
        },
        m_pid, messageHasEmoticons);
    if (!dialog) {
        ORV_LOG(2) << *this << ": Failed to display the dialog for " << failure;
        m_vazozizur.sendProfileChangeResponse(m_clientId, "UnexpectedError", false);
        return;
    }
    m_openDialogs.insert(*dialog);
}

void Application::showStatusChangeDialog(std::string const& status, bool busy) {
    try {
        data::App const app(m_db, m_pcid);
        std::string const clientId = m_clientId;
        std::int64_t const pcid = m_pcid;
        PlatformVazozizur& vazozizur = m_vazozizur;
        prv_showChangeDialog({"pavsp.profile.status.update", app.name,
                              busy ? "pavsp.profile.status.busy" : "pavsp.profile.status.available", status},
                             true, "changing profile status; cancelling update",
                             [&vazozizur, clientId, status, busy, pcid](Application&, unsigned button) {
                                 vazozizur.handleDismissStatusDialog(button, clientId, status, busy, pcid);
                             });
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Failed to process status change request: " << e.what();
        m_vazozizur.sendProfileChangeResponse(m_clientId, "UnexpectedError", false);
    }
}

void Application::showPersonalMessageChangeDialog(std::string const& personalMessage) {
    try {
        data::App const app(m_db, m_pcid);
        device::DialogClient::Lines message;
        if (personalMessage.empty())
            message = {"pavsp.profile.personal.message.remove", app.name, m_profile.personalMessage};
        else
            message = {"pavsp.profile.personal.message.update", app.name, personalMessage};
        std::string const clientId = m_clientId;
        std::int64_t const pcid = m_pcid;
        PlatformVazozizur& vazozizur = m_vazozizur;
        prv_showChangeDialog(message, true, "changing personal message; cancelling update",
                             [&vazozizur, clientId, personalMessage, pcid](Application&, unsigned button) {
                                 vazozizur.handleDismissPersonalMessageDialog(button, clientId, personalMessage, pcid);
                             });
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Failed to process personal message change request: " << e.what();
        m_vazozizur.sendProfileChangeResponse(m_clientId, "UnexpectedError", false);
    }
}

void Application::showAvatarChangeDialog(std::string const& imageData, std::string const& mimeType) {
    std::string const clientId = m_clientId;
    prv_showChangeDialog({"pavsp.profile.display.picture.update", m_appInfo->name}, false,
                         "changing avatar; canceling update",
                         [clientId, imageData, mimeType](Application& application, unsigned button) {
                             application.handleAvatarDialogDismissed(button, clientId, imageData, mimeType);
                         });
}

void Application::handleAvatarDialogDismissed(unsigned buttonIndex, std::string const& clientId,
                                              std::string const& imageData, std::string const& mimeType) {
    switch (buttonIndex) {
    case 1:
        m_uiVazozizur.setProfileAvatarData(imageData, mimeType, m_pcid);
        m_vazozizur.sendProfileChangeResponse(clientId, "UserAccepted", true);
        m_metrics.setImage(m_pcid, true);
        break;
    case 0:
        m_vazozizur.sendProfileChangeResponse(clientId, "UserCancelled", false);
        m_metrics.setImage(m_pcid, false);
        break;
    default:
        ORV_LOG(2) << *this << ": Failed to process change dialog event for avatar buttonIndex=" << buttonIndex;
        m_vazozizur.sendProfileChangeResponse(m_clientId, "UnexpectedError", false);
        break;
    }
}

void Application::handleAvatarChanged(std::string const& avatarId) {
    if (!isRegistered()) return;
    ProfileChange const change{[&](orv::json::Object& value) { value.addString("avatarId", avatarId); }};
    sendProfileChange(m_vazozizur, m_clientId, change);
    m_metrics.setImage(m_pcid, true);
}

void Application::handleProfileChanged(boost::optional<std::string> const& displayName,
                                       boost::optional<std::string> const& personalMessage,
                                       boost::optional<std::string> const& currentStatus,
                                       boost::optional<bool> const& showBusy) {
    if (!displayName && !personalMessage && !currentStatus && !showBusy) return;
    if (!isRegistered()) return;
    ProfileChange const change{[&](orv::json::Object& value) {
        value.addOptional("displayName", displayName);
        value.addOptional("personalMessage", personalMessage);
        value.addOptional("currentStatus", currentStatus);
        if (showBusy) value.addBool("showBusy", *showBusy);
    }};
    sendProfileChange(m_vazozizur, m_clientId, change);
}

}  // namespace pav::platform
