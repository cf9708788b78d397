#include "platform/system/nfc.h"

#include <map>

namespace {

struct NfcState {
    std::map<int, bool> settings;
    std::map<int, std::uint64_t> channels;
    QStringList calls;
};

NfcState& state() {
    static NfcState st_state;
    return st_state;
}

}  // namespace

extern "C" {

int nfc_get_setting(int setting, bool* value) {
    state().calls << QStringLiteral("nfc_get_setting %1").arg(setting);
    if (!value) return NFC_RESULT_INVALID_PARAMETER;
    *value = state().settings[setting];
    return NFC_RESULT_SUCCESS;
}

int nfc_set_setting(int setting, bool value) {
    state().calls << QStringLiteral("nfc_set_setting %1 %2").arg(setting).arg(value ? "true" : "false");
    state().settings[setting] = value;
    return NFC_RESULT_SUCCESS;
}

int nfc_get_channel_status(int channel, std::uint64_t* status) {
    state().calls << QStringLiteral("nfc_get_channel_status %1").arg(channel);
    if (!status) return NFC_RESULT_INVALID_PARAMETER;
    *status = state().channels[channel];
    return NFC_RESULT_SUCCESS;
}
}

namespace wm::system {

void NfcFake::reset() { state() = NfcState(); }

void NfcFake::setSetting(int setting, bool value) { state().settings[setting] = value; }

void NfcFake::setChannelStatus(int channel, std::uint64_t status) { state().channels[channel] = status; }

QStringList NfcFake::calls() { return state().calls; }

}  // namespace wm::system
