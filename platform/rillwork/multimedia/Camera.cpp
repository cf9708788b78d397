#include "platform/rillwork/multimedia/Camera.h"

#include <QTimer>

namespace wm::rillwork::multimedia {

void Camera::open(int unit) {
    m_unit = unit;
    QTimer::singleShot(0, this, [this] {
        if (m_unit != CameraUnit::None) emit cameraOpened();
    });
}

void Camera::close() {
    m_unit = CameraUnit::None;
    m_viewfinder = false;
}

}  // namespace wm::rillwork::multimedia
