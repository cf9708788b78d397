#include "wmgroups/utils/Const.h"

namespace tuq::utils::Const {

std::string const EmptyString;
std::string const ZeroWidthSpace = "\xE2\x80\x8B";
std::string const GeneralDiscussion = ZeroWidthSpace + "General Discussion";

bool isGeneralDiscussion(std::string const& chatName) {
    return chatName.compare(0, ZeroWidthSpace.size(), ZeroWidthSpace) == 0;
}

}  // namespace tuq::utils::Const
