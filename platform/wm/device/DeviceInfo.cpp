#include "platform/wm/device/DeviceInfo.h"

namespace wm::device {

namespace {

// The phone's PIN as the platform gives it, "0x" and its hex digits: the one zeld publishes as the
// device's ($ZEL_DEVICE_PIN) when the environment names one.
QString prv_bootPin() {
    const QByteArray pin = qgetenv("ZEL_DEVICE_PIN");
    return pin.isEmpty() ? QStringLiteral("0x2100000a") : QStringLiteral("0x") + QString::fromLatin1(pin);
}

struct Device {
    bool keyboard = false;
    QString pin = prv_bootPin();
    QSize display{720, 1280};
    int sdCard = SdCardState::NotMounted;
};

Device& prv_device() {
    static Device st_device;
    return st_device;
}

}  // namespace

bool HardwareInfo::isPhysicalKeyboardDevice() const { return prv_device().keyboard; }
QString HardwareInfo::pin() const { return prv_device().pin; }
void HardwareInfo::setPhysicalKeyboardDevice(bool keyboard) { prv_device().keyboard = keyboard; }
void HardwareInfo::setPin(QString const& pin) { prv_device().pin = pin; }
QSize DisplayInfo::pixelSize() const { return prv_device().display; }
void DisplayInfo::setPixelSize(QSize const& size) { prv_device().display = size; }
int SdCardInfo::state() const { return prv_device().sdCard; }
void SdCardInfo::setState(int state) { prv_device().sdCard = state; }

}  // namespace wm::device
