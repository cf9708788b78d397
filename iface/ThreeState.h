// A state that is true, false or not yet known, as an observable value type.
#ifndef IFACE_THREESTATE_H
#define IFACE_THREESTATE_H

namespace iface {

enum ThreeState { ThreeStateTrue = 0, ThreeStateFalse = 1, ThreeStateUnknown = 2 };

}  // namespace iface

#endif
