// The transport content types the core binds sockets to.
#ifndef PAV_QMT_CONTENTTYPE_H
#define PAV_QMT_CONTENTTYPE_H

namespace pav::qmt {

struct ContentType {
    static constexpr char const OrvIm[] = "ORV_IM";
    static constexpr char const Cmime[] = "CMIME";
    static constexpr char const KeyNego[] = "KEYNEGO";
};

}  // namespace pav::qmt

#endif
