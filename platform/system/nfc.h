// The platform's NFC settings and channel status, as C calls. A recording fake: the values are
// set by tests (NfcFake) and every call is kept.
#ifndef WM_SYSTEM_NFC_H
#define WM_SYSTEM_NFC_H

#include <cstdint>

#include <QStringList>

extern "C" {

enum { NFC_RESULT_SUCCESS = 0, NFC_RESULT_INVALID_PARAMETER = 1 };
// Setting 0: NFC on or off.
enum { NFC_SETTING_ENABLED = 0 };
// Channel 0: the device's NFC controller.
enum { NFC_CHANNEL_TYPE_DEVICE = 0 };

int nfc_get_setting(int setting, bool* value);
int nfc_set_setting(int setting, bool value);
int nfc_get_channel_status(int channel, std::uint64_t* status);
}

namespace wm::system {

class NfcFake {
public:
    // Back to NFC off, channel status 0 and no calls.
    static void reset();
    static void setSetting(int setting, bool value);
    static void setChannelStatus(int channel, std::uint64_t status);
    // Each call as "nfc_get_setting 0", "nfc_set_setting 0 true", "nfc_get_channel_status 0".
    static QStringList calls();
};

}  // namespace wm::system

#endif
