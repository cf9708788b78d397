// Root of what is parsed out of a received binary buffer.
#ifndef TUQ_UTILS_DESERIALIZABLE_H
#define TUQ_UTILS_DESERIALIZABLE_H

namespace tuq::utils {

class Deserializable {
public:
    virtual ~Deserializable() = default;
};

}  // namespace tuq::utils

#endif
