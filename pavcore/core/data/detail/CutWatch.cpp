#include "pavcore/core/data/detail/CutWatch.h"

namespace pav::data::detail {

CutWatch* CutWatch::st_current = nullptr;

CutWatch::CutWatch() : m_outer(st_current) { st_current = this; }

CutWatch::~CutWatch() { st_current = m_outer; }

void CutWatch::note(std::size_t kept) {
    if (st_current) st_current->m_kept.push_back(kept);
}

}  // namespace pav::data::detail
