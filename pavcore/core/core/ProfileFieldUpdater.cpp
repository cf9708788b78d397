#include "pavcore/core/core/ProfileFieldUpdater.h"

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Contact.h"
#include "runtime/log/SlogHelper.h"

namespace pav::core {

ProfileFieldUpdater::ProfileFieldUpdater(Field const& field, db::MasterDb& database, UiVazozizur& ui,
                                         StatusUpdateSender sender, data::Profile& profile)
    : m_field(field), m_database(database), m_ui(ui), m_sender(std::move(sender)), m_profile(profile) {}

void ProfileFieldUpdater::update(std::string const& value) {
    if (value == m_profile.*m_field.value) return;
    data::Profile::Update update;
    update.showLocationTimezone = m_profile.showLocationTimezone;
    update.location = m_profile.location;
    update.timezone = m_profile.timezone;
    update.*m_field.update = value;
    if (!m_profile.save(update)) {
        ORV_LOG(2) << m_field.className << m_field.failed << value;
        return;
    }
    ORV_LOG(5) << m_field.className << m_field.changed << value;
    if (!m_profile.showLocationTimezone) return;
    m_ui.sendList(protocol::ListMessage::listChange, data::Profile::Update::listType, &update, &update + 1,
                  protocol::SendArgs());
    std::vector<orv::orv_im::Address> addresses;
    if (!data::Contact::loadAllAddresses(m_database, addresses)) {
        ORV_LOG(4) << m_field.className << m_field.noAddresses;
        return;
    }
    if (m_sender) {
        m_sender(addresses, false, m_profile.personalMessage, m_profile.personalMessagePcid, m_profile.status,
                 m_profile.isBusy, m_profile.location, m_profile.timezone, true);
    }
}

}  // namespace pav::core
