// Assembly of a received frame into an object.
#ifndef ORV_PPS_DETAIL_ASSEMBLE_H
#define ORV_PPS_DETAIL_ASSEMBLE_H

#include <memory>

namespace orv::pps {
class Object;
}

namespace orv::pps::detail {

// text: the NUL-terminated frame, split in place. Null (logged) when the frame is refused.
// With the server flag a created-object line is a client's announcement with credentials.
std::unique_ptr<Object> assemble(char* text, bool server);
// Frames read by a server-mode file.
std::unique_ptr<Object> assembleServerFrame(char* text);
// Frames read by a client of a server-mode object.
std::unique_ptr<Object> assembleClientFrame(char* text);

}  // namespace orv::pps::detail

#endif
