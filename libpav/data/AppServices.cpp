#include "pav/AppServices.h"

#include "iface/ObservableTracker.h"
#include "pav/Log.h"

namespace pav {

AppServices::AppServices() {
    connect(wm::rillwork::OrientationSupport::instance(), &wm::rillwork::OrientationSupport::uiOrientationChanged, this,
            &AppServices::onUiOrientationChanged);
}

wm::rillwork::UIOrientation::Type AppServices::uiOrientation() {
    iface::ObservableTracker::noteRead(this);
    return wm::rillwork::OrientationSupport::instance()->orientation();
}

void AppServices::onUiOrientationChanged(wm::rillwork::UIOrientation::Type uiOrientation) {
    PAV_LOG(1) << "onUIOrientationChanged "
               << (uiOrientation == wm::rillwork::UIOrientation::Portrait ? "Portrait" : "Landscape");
    notifyObservers();
}

}  // namespace pav
