#include "wmgroups/device/RadioStatus.h"

#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/exceptions.h"
#include "wmgroups/device/plainPps.h"

#include <cerrno>
#include <ostream>

namespace tuq::device {

namespace {

std::string const st_cellPath = "/pps/services/cellular/radioctrl/status_cell_public";
std::string const st_cdmaCellPath = "/pps/services/cellular/radioctrl/status_cell_cdma_public";

#define RADIO_LOG(severity) ORV_LOG(severity) << *this

// A decimal number of at most 9 digits, so that it fits.
bool toMcc(std::string const& text, std::uint32_t& out) {
    if (text.empty() || text.size() > 9) return false;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    out = value;
    return true;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, RadioStatus const& status) {
    return out << "TUQ::device::RadioStatus[" << status.m_mcc << "]";
}

RadioStatus::RadioStatus(std::string const& path) {
    try {
        m_status = openPlainPps(path);
        m_freshStatus = true;
        RADIO_LOG(5) << ": opened \"" << path << "\"";
        update();
    } catch (orv::pps::open_error const& e) {
        m_noRadio = !m_status && e.code() == ENOENT;
        RADIO_LOG(m_noRadio ? 4 : 2) << ": failed to open \"" << path << "\" - " << e.what();
    } catch (orv::pps::pps_error const& e) {
        RADIO_LOG(2) << ": failed to open \"" << path << "\" - " << e.what();
    }
}

RadioStatus::~RadioStatus() = default;

void RadioStatus::update() {
    if (!m_status) {
        if (m_noRadio)
            RADIO_LOG(5) << ": no radio - treating radio as off";
        else
            RADIO_LOG(2) << ": file not open";
        return;
    }
    std::unique_ptr<orv::pps::Object> status = readIfChanged(*m_status, m_freshStatus);
    m_freshStatus = false;
    if (!status) {
        RADIO_LOG(5) << ": no change to radio MCC";
        return;
    }
    std::uint32_t const last = m_mcc;
    m_mcc = 0;
    orv::pps::Attribute const* power = status->get("power_status");
    if (!power || power->m_value != "ON") {
        RADIO_LOG(5) << ": treating radio as off";
        return;
    }
    orv::pps::Attribute const* technologies = status->get("network_technology");
    if (!technologies) {
        RADIO_LOG(2) << ": no technologies - treating radio as off";
        return;
    }
    RADIO_LOG(6) << ": network technologies = " << technologies->m_value;
    std::string technology;
    try {
        orv::json::parser::Array const array(technologies->m_value);
        technology = array.at(0).asString();
    } catch (orv::json::parser::exception const& e) {
        RADIO_LOG(2) << ": Error parsing network_technology value: " << e.what();
        return;
    }
    RADIO_LOG(6) << ": network_technology[0] = " << technology;
    std::string const path = technology == "cdma_1x" ? st_cdmaCellPath : st_cellPath;
    RADIO_LOG(6) << ": using " << path;
    bool opened = false;
    if (path != m_cellPath) {
        m_cellPath = path;
        m_cell.reset();
        try {
            m_cell = openPlainPps(path);
            opened = true;
            RADIO_LOG(5) << ": opened " << path;
        } catch (orv::pps::pps_error const& e) {
            RADIO_LOG(2) << ": failed to open " << path << " - " << e.what();
        }
    }
    if (!m_cell) {
        // Nothing says the country changed: the last MCC stands.
        m_mcc = last;
        RADIO_LOG(2) << ": status file not open";
        return;
    }
    std::unique_ptr<orv::pps::Object> cell = readIfChanged(*m_cell, opened);
    if (!cell) {
        RADIO_LOG(5) << ": no change to cell MCC";
        return;
    }
    orv::pps::Attribute const* serving = cell->get("serving_network");
    if (!serving) {
        RADIO_LOG(2) << ": no serving network - treating radio as off";
        return;
    }
    RADIO_LOG(6) << ": serving_network = " << serving->m_value;
    std::string mccText;
    try {
        orv::json::parser::Object const object(serving->m_value);
        mccText = object.get("mcc").asString();
    } catch (orv::json::parser::exception const& e) {
        RADIO_LOG(2) << ": Error parsing serving_network value: " << e.what();
        return;
    }
    std::uint32_t mcc = 0;
    if (!toMcc(mccText, mcc)) {
        RADIO_LOG(2) << ": could not interpret MCC - treating radio as off";
        return;
    }
    m_mcc = mcc;
    RADIO_LOG(5) << ": MCC = " << m_mcc;
}

}  // namespace tuq::device
