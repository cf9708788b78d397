#include "runtime/log/SaidOnce.h"

namespace orv::log {

thread_local SaidOnce* SaidOnce::st_trying = nullptr;

SaidOnce::Try::Try(SaidOnce& said) : m_outer(st_trying) { st_trying = &said; }

SaidOnce::Try::~Try() { st_trying = m_outer; }

SaidOnce::~SaidOnce() {
    if (st_trying == this) st_trying = nullptr;
}

int SaidOnce::severityOf(int severity, char const* text, std::size_t length) {
    if (!st_trying || severity > 3) return severity;
    std::set<std::string>& texts = st_trying->m_texts;
    std::string said(text, length);
    if (texts.count(said)) return st_repeatSeverity;
    if (texts.size() < st_mostKept) texts.insert(std::move(said));
    return severity;
}

}  // namespace orv::log
