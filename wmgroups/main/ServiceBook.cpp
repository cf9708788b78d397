#include "wmgroups/main/ServiceBook.h"

#include "protocol/qmt/wmio/service_record.h"
#include "runtime/log/SlogHelper.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tuq::main {

namespace {

char const* const st_contentTypes[] = {"TUQK", "TUQD"};

}  // namespace

ServiceBook::ServiceBook(Settings settings, Schedule schedule, Remove remove, Create create)
    : m_settings(std::move(settings)),
      m_schedule(std::move(schedule)),
      m_remove(std::move(remove)),
      m_create(std::move(create)) {
    namespace record = orv::qmt::wmio::service_record;
    if (!m_remove) {
        m_remove = [this](std::string const& contentType) { return record::remove(contentType, m_settings.directory); };
    }
    if (!m_create) {
        m_create = [this](std::string const& contentType, std::string const& guid) {
            return record::create(contentType, guid, 2, 2, m_settings.permissions, m_settings.directory);
        };
    }
}

bool ServiceBook::prv_update() {
    for (char const* contentType : st_contentTypes) {
        int const error = m_remove(contentType);
        // No record directory yet means no record to remove.
        if (error != 0 && error != ENOENT) {
            ORV_LOG(2) << "Couldn't remove existing " << contentType << " service records: " << std::strerror(error);
            return false;
        }
    }
    for (char const* contentType : st_contentTypes) {
        for (std::string const& guid : m_settings.guids) {
            int const error = m_create(contentType, guid);
            if (error != 0) {
                ORV_LOG(2) << "Couldn't create " << contentType << " service records for guid=" << guid << ": "
                           << std::strerror(error);
                return false;
            }
        }
    }
    return true;
}

void ServiceBook::createServiceRecords(unsigned delay) { prv_run(++m_chain, delay); }

void ServiceBook::prv_run(std::uint64_t chain, unsigned delay) {
    // A later run took over: its retries are the only ones.
    if (chain != m_chain) return;
    if (!m_settings.create) {
        ORV_LOG(5) << "TUQ::main::Main"
                   << ": Not managing service book (by configuration)";
        return;
    }
    if (prv_update()) return;
    unsigned const next = std::min(delay > UINT32_MAX / 2 ? UINT32_MAX : 2 * delay, m_settings.maxDelay);
    m_schedule([this, chain, next] { prv_run(chain, next); }, delay);
}

}  // namespace tuq::main
