// Root of every server message and record class.
#ifndef ORV_ORV_IM_TLE_H
#define ORV_ORV_IM_TLE_H

#include <iosfwd>
#include <string>

namespace orv::orv_im {

class Tle {
public:
    Tle() = default;
    Tle(Tle const&) = delete;
    Tle& operator=(Tle const&) = delete;
    // Virtual although owners hold objects by their exact class: deleting through a base is safe.
    virtual ~Tle() = default;

    // Writes the object at an indentation level (two blanks a level); no final newline.
    virtual std::ostream& print(std::ostream& out, int level) const = 0;
    // Appends the object's TLE (a message) or its run of fields (a record); raises invalid_message.
    virtual void serialize(std::string& buffer) const = 0;
};

// Prints at level 0.
std::ostream& operator<<(std::ostream& out, Tle const& tle);

}  // namespace orv::orv_im

#endif
