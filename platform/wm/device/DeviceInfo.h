// What the app asks of the device: keyboard and PIN, display size, SD card. Set by test hooks.
#ifndef WM_DEVICE_DEVICEINFO_H
#define WM_DEVICE_DEVICEINFO_H

#include <QSize>
#include <QString>

namespace wm::device {

class HardwareInfo {
public:
    bool isPhysicalKeyboardDevice() const;
    // "0x" and eight hex digits.
    QString pin() const;
    static void setPhysicalKeyboardDevice(bool keyboard);
    static void setPin(QString const& pin);
};

class DisplayInfo {
public:
    // 720×1280 full-touch by default; 720×720 for the square keyboard devices.
    QSize pixelSize() const;
    static void setPixelSize(QSize const& size);
};

struct SdCardState {
    enum Type { Unknown = 0, Mounted = 1, NotMounted = 2 };
};

class SdCardInfo {
public:
    int state() const;
    static void setState(int state);
};

}  // namespace wm::device

#endif
