#include "runtime/json/ElementSummary.h"

#include "runtime/json/parser/Value.h"

#include <ostream>
#include <string>

namespace orv::json {

std::size_t ElementSummary::size() const {
    std::string text;
    m_value.write(text);
    return text.size();
}

std::ostream& operator<<(std::ostream& out, ElementSummary const& summary) {
    return out << "element=" << summary.index() << " size=" << summary.size();
}

}  // namespace orv::json
