// The adapter of the groups service's list "group", keyed by "uri" in lower case; it writes the
// change element of a group.
#ifndef PAV_GROUPJSONADAPTER_H
#define PAV_GROUPJSONADAPTER_H

#include "pav/Group.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class GroupJsonAdapter : public detail::RecordJsonAdapter<Group> {
public:
    GroupJsonAdapter() : RecordJsonAdapter("uri", true) {}

    void changesToJson(const Group& current, const Group& changed, const Writer& array) const override {
        if (const Writer object = array->addChild(QString(), JsonWriter::Object))
            pav::changesToJson(current, changed, *object);
    }
};

}  // namespace pav

#endif
