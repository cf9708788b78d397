#include "wmgroups/database/ContactLister.h"

#include "runtime/db/Executor.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/utils/paths.h"
#include "wmgroups/utils/pin.h"
#include "wmgroups/utils/print.h"

#include <sstream>

namespace tuq::database {

namespace {

char const st_tag[] = "TUQ::database::ContactLister";
std::string const st_avatarSuffix = "/A";
std::string const st_nameSuffix = "/N";
std::string const st_tempNameSuffix = "/T";

}  // namespace

void ContactLister::restrictTo(utils::PinSet const& pins) {
    m_restriction = pins;
    std::ostringstream printed;
    for (auto const& pin : pins) printed << (printed.tellp() > 0 ? "," : "") << pin;
    ORV_LOG(6) << st_tag << ": Restricted to " << printed.str();
}

void ContactLister::addGroupMembersContacts(orv::db::Executor& executor) {
    unsigned added = 0;
    unsigned rejected = 0;
    while (executor.nextRow()) {
        orv::pin::Pin const pin = utils::pin::fromString(executor.getString());
        if (pin == orv::pin::Pin::m_zero || !prv_allowed(pin)) {
            ++rejected;
            continue;
        }
        m_entries.emplace(pin.text(), Entry());
        ++added;
    }
    ORV_LOG(6) << st_tag << "::addGroupMembersContacts: added=" << added << " rejected=" << rejected;
}

void ContactLister::addMemberInfoContacts(orv::db::Executor& executor, bool includeNonMembers) {
    unsigned added = 0;
    unsigned rejected = 0;
    while (executor.nextRow()) {
        Record const record(executor, false);
        if (record.key.size() != 10) {
            ++rejected;
            continue;
        }
        orv::pin::Pin const pin = utils::pin::fromString(record.key.substr(0, 8));
        if (pin == orv::pin::Pin::m_zero) {
            ++rejected;
            continue;
        }
        auto found = m_entries.find(pin.text());
        if (!includeNonMembers && found == m_entries.end()) continue;
        if (!prv_allowed(pin)) {
            ++rejected;
            continue;
        }
        Entry& entry = found != m_entries.end() ? found->second : m_entries[pin.text()];
        std::string const suffix = record.key.substr(8);
        std::string const value = record.m_string ? *record.m_string : std::string();
        if (suffix == st_avatarSuffix) {
            entry.hasAvatar = true;
        } else if (suffix == st_nameSuffix) {
            entry.name = value;
        } else if (suffix == st_tempNameSuffix && entry.name.empty()) {
            ORV_LOG(6) << st_tag << "::addMemberInfoContacts: Temp name found, added=" << utils::escaped(value)
                       << " for PIN=" << pin;
            entry.name = value;
        }
        ++added;
    }
    ORV_LOG(6) << st_tag << "::addMemberInfoContacts: added=" << added << " rejected=" << rejected;
}

void ContactLister::getContacts(std::vector<data::Contact>& out, utils::PinSet const& outOfCoverage,
                                std::string const& photosDirectory, orv::os::Permissions const& permissions) const {
    for (auto const& [pinText, entry] : m_entries) {
        orv::pin::Pin const pin(pinText);
        boost::optional<std::string> avatar;
        if (entry.hasAvatar) {
            std::string path = utils::paths::avatarPath(photosDirectory, permissions, pinText, false);
            if (!path.empty()) avatar = std::move(path);
        }
        out.emplace_back(entry.name, pin, avatar, boost::none, outOfCoverage.count(pin) != 0);
    }
    if (orv::log::detail::enabled(6)) {
        std::ostringstream line;
        line << st_tag << "::getContacts: Found " << out.size() << " contacts";
        for (auto const& contact : out) line << "\n" << contact;
        ORV_LOG(6) << line.str();
    }
}

}  // namespace tuq::database
