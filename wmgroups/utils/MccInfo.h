// The mobile country code of the phone's location, as the picture transfers need it.
#ifndef TUQ_UTILS_MCCINFO_H
#define TUQ_UTILS_MCCINFO_H

#include <cstdint>

namespace tuq::utils {

class MccInfo {
public:
    enum Status { Changed = 0, Unchanged = 1, NeedsLookup = 2, NoNetwork = 3 };

    virtual Status refresh() = 0;

    // 0 = none known; the picture transfers write it after a lookup by IP address.
    std::uint32_t m_mcc = 0;

protected:
    ~MccInfo() = default;
};

}  // namespace tuq::utils

#endif
