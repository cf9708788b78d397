// A shared_ptr deleter that leaves the object alone, for a pointer whose owner lives elsewhere.
#ifndef ORV_ALGORITHM_NULL_DELETER_H
#define ORV_ALGORITHM_NULL_DELETER_H

namespace orv::algorithm {

struct null_deleter {
    template <typename T>
    void operator()(T*) const {}
};

}  // namespace orv::algorithm

#endif
