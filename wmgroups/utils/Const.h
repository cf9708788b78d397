// Shared constants of the groups service.
#ifndef TUQ_UTILS_CONST_H
#define TUQ_UTILS_CONST_H

#include <cstdint>
#include <string>

namespace tuq::utils::Const {

extern std::string const EmptyString;
// U+200B: a chat whose name starts with it is the group's general discussion.
extern std::string const ZeroWidthSpace;
extern std::string const GeneralDiscussion;
// First id of the tables a group creates beyond the fixed ones.
constexpr std::uint32_t CustomTablesStartingID = 100;
// No table.
constexpr std::uint32_t InvalidTableId = 4294967295u;

bool isGeneralDiscussion(std::string const& chatName);

}  // namespace tuq::utils::Const

#endif
