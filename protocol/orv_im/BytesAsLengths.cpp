#include "protocol/orv_im/BytesAsLengths.h"

#include <ios>
#include <ostream>

namespace orv::orv_im {

namespace {
int flagIndex() {
    static int const index = std::ios_base::xalloc();
    return index;
}
}  // namespace

BytesAsLengths::BytesAsLengths(std::ostream& out) : m_out(out), m_previous(out.iword(flagIndex())) {
    out.iword(flagIndex()) = 1;
}

BytesAsLengths::~BytesAsLengths() { m_out.iword(flagIndex()) = m_previous; }

bool BytesAsLengths::active(std::ostream& out) { return out.iword(flagIndex()) != 0; }

}  // namespace orv::orv_im
