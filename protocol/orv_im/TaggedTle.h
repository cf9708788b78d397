// Root of the classes that have a name: messages and sub-messages.
#ifndef ORV_ORV_IM_TAGGEDTLE_H
#define ORV_ORV_IM_TAGGEDTLE_H

#include "protocol/orv_im/Tle.h"

namespace orv::orv_im {

class TaggedTle : public Tle {
public:
    // The class name without namespace, which every error text of the class begins with.
    virtual char const* name() const = 0;
};

}  // namespace orv::orv_im

#endif
