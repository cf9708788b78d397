// The device's UI orientation as an observable: what reads it is evaluated again when the user
// turns the device. Reference-counted like every observable (hold it in a shared handle). UI thread
// only.
#ifndef PAV_APPSERVICES_H
#define PAV_APPSERVICES_H

#include "iface/ObservableImpl.h"
#include "platform/rillwork/OrientationSupport.h"

namespace pav {

class AppServices : public iface::ObservableImpl {
    Q_OBJECT
public:
    AppServices();

    // A read the observables record.
    wm::rillwork::UIOrientation::Type uiOrientation();

private slots:
    void onUiOrientationChanged(wm::rillwork::UIOrientation::Type uiOrientation);
};

}  // namespace pav

#endif
