// Flags of a transport datagram, also written into its address.
#ifndef ORV_QMT_FLAGS_H
#define ORV_QMT_FLAGS_H

#include <cstdint>
#include <iosfwd>

namespace orv::qmt {

struct Flags {
    enum type : std::uint32_t { Zero = 0, Multicast = 1, DeliveryInfo = 2 };
};

inline Flags::type operator&(Flags::type a, Flags::type b) { return Flags::type(std::uint32_t(a) & std::uint32_t(b)); }
inline Flags::type operator|(Flags::type a, Flags::type b) { return Flags::type(std::uint32_t(a) | std::uint32_t(b)); }
inline Flags::type operator^(Flags::type a, Flags::type b) { return Flags::type(std::uint32_t(a) ^ std::uint32_t(b)); }
inline Flags::type operator~(Flags::type a) { return Flags::type(~std::uint32_t(a)); }
inline Flags::type& operator&=(Flags::type& a, Flags::type b) { return a = a & b; }
inline Flags::type& operator|=(Flags::type& a, Flags::type b) { return a = a | b; }
inline Flags::type& operator^=(Flags::type& a, Flags::type b) { return a = a ^ b; }

// "Zero", or "Multicast|DeliveryInfo" with unnamed bits in hexadecimal.
std::ostream& operator<<(std::ostream& out, Flags::type flags);

}  // namespace orv::qmt

#endif
