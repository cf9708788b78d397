// The user's answers to the personal-message and status dialogs that applications caused.
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Status.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/metrics/Emitter.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

void PlatformVazozizur::handleDismissPersonalMessageDialog(unsigned buttonIndex, std::string const& clientId,
                                                           std::string const& personalMessage, std::int64_t pcid) {
    if (buttonIndex == 1) {
        bool const changed = m_uiVazozizur.updateProfile(boost::none, personalMessage, pcid, boost::none);
        sendProfileChangeResponse(clientId, "UserAccepted", changed);
        m_metrics.setMessage(pcid, true);
    } else if (buttonIndex == 0) {
        sendProfileChangeResponse(clientId, "UserCancelled", false);
        m_metrics.setMessage(pcid, false);
    }
}

void PlatformVazozizur::handleDismissStatusDialog(unsigned buttonIndex, std::string const& clientId,
                                                  std::string const& status, bool busy, std::int64_t pcid) {
    if (buttonIndex == 0) {
        sendProfileChangeResponse(clientId, "UserCancelled", false);
        m_metrics.setStatus(pcid, busy, false);
        return;
    }
    if (buttonIndex != 1) return;
    bool changed = false;
    try {
        boost::optional<data::Status> chosen;
        if (status.empty()) {
            chosen = data::Status::loadBuiltIn(m_db, busy);
        } else {
            bool inserted = false;
            bool updated = false;
            chosen = data::Status::setApplicationStatus(m_db, status, busy, inserted, updated);
            if (inserted || updated) {
                m_uiVazozizur.sendList(inserted ? protocol::ListMessage::listAdd : protocol::ListMessage::listChange,
                                       data::Status::listType, &*chosen, &*chosen + 1, protocol::SendArgs());
            }
        }
        changed = m_uiVazozizur.setProfileStatus(chosen->id, pcid);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::platform::PlatformVazozizur: Failed to set application status in database: " << e.what();
        sendProfileChangeResponse(clientId, "UnexpectedError", false);
        return;
    }
    sendProfileChangeResponse(clientId, "UserAccepted", changed);
    m_metrics.setStatus(pcid, busy, true);
}

}  // namespace pav::platform
