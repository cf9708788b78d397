#include "pavui/UILayoutManager.h"

#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QSize>

namespace pavui {

namespace {

using Dimensions = UILayoutManager::Dimensions;

const Dimensions st_square = {91, 10, 34, 4, 1.0f, 71, 15, 12, 139, 2, 79, true, true, 2, 1};
const Dimensions st_portrait = {119, 20, 40, 3, 0.79f, 100, 20, 20, 160, 4, 100, false, true, 5, 3};
const Dimensions st_landscape = {119, 20, 40, 4, 0.79f, 100, 20, 20, 160, 3, 100, false, false, 4, 1};

}  // namespace

UILayoutManager::UILayoutManager(QObject* parent)
    : QObject(parent), m_orientationObservable(iface::WritableObservableValue<int>::create(0)), m_dimensions() {
    wm::rillwork::OrientationSupport* orientation = wm::rillwork::OrientationSupport::instance();
    connect(orientation, &wm::rillwork::OrientationSupport::orientationAboutToChange, this,
            &UILayoutManager::handleOrientationAboutToChange);
    prv_compute(orientation->orientation());
}

UILayoutManager::~UILayoutManager() = default;

UILayoutManager::Dimensions UILayoutManager::dimensions() const {
    m_orientationObservable.get();
    return m_dimensions;
}

void UILayoutManager::handleOrientationAboutToChange(wm::rillwork::UIOrientation::Type orientation) {
    prv_compute(orientation);
    emit screenDimensionsChanged();
}

void UILayoutManager::prv_compute(int orientation) {
    if (wm::device::DisplayInfo().pixelSize() == QSize(720, 720))
        m_dimensions = st_square;
    else
        m_dimensions = orientation == wm::rillwork::UIOrientation::Portrait ? st_portrait : st_landscape;
    m_orientationObservable->set(orientation);
}

}  // namespace pavui
