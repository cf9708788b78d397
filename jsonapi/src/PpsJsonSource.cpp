#include "pav/PpsJsonSource.h"

#include <QtCore/QString>

namespace pav {

PpsJsonSource::PpsJsonSource(pps_decoder_t* decoder)
    : m_decoder(decoder), m_rootState(pps_decoder_get_state(decoder)) {}

bool PpsJsonSource::prv_goTo(iface::JsonState state, int index, const char* name) {
    pps_decoder_set_state(m_decoder, state);
    return name || pps_decoder_goto_index(m_decoder, index) == PPS_DECODER_OK;
}

bool PpsJsonSource::getInt(iface::JsonState state, int index, const char* name, int& out) {
    return prv_goTo(state, index, name) && pps_decoder_get_int(m_decoder, name, &out) == PPS_DECODER_OK;
}

bool PpsJsonSource::getDouble(iface::JsonState state, int index, const char* name, double& out) {
    return prv_goTo(state, index, name) && pps_decoder_get_double(m_decoder, name, &out) == PPS_DECODER_OK;
}

bool PpsJsonSource::getBool(iface::JsonState state, int index, const char* name, bool& out) {
    return prv_goTo(state, index, name) && pps_decoder_get_bool(m_decoder, name, &out) == PPS_DECODER_OK;
}

bool PpsJsonSource::getLong(iface::JsonState state, int index, const char* name, long& out) {
    int value = int(out);
    if (!getInt(state, index, name, value)) return false;
    out = value;
    return true;
}

bool PpsJsonSource::getString(iface::JsonState state, int index, const char* name, QString& out) {
    const char* text = nullptr;
    if (!prv_goTo(state, index, name) || pps_decoder_get_string(m_decoder, name, &text) != PPS_DECODER_OK) return false;
    out = QString::fromUtf8(text);
    return true;
}

int PpsJsonSource::length(iface::JsonState state) {
    pps_decoder_set_state(m_decoder, state);
    return pps_decoder_length(m_decoder);
}

iface::JsonState PpsJsonSource::child(iface::JsonState state, int index, const char* name, bool& found) {
    found = prv_goTo(state, index, name) && pps_decoder_push(m_decoder, name) == PPS_DECODER_OK;
    return found ? pps_decoder_get_state(m_decoder) : 0;
}

bool PpsJsonSource::isArray(iface::JsonState state, int index, const char* name) {
    return prv_goTo(state, index, name) && pps_decoder_type(m_decoder, name) == PPS_TYPE_ARRAY;
}

}  // namespace pav
