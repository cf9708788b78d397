// What writes itself into a binary buffer.
#ifndef TUQ_UTILS_SERIALIZABLE_H
#define TUQ_UTILS_SERIALIZABLE_H

namespace tuq::utils {

class DataBuffer;

class Serializable {
public:
    virtual ~Serializable() = default;
    virtual void serialize(DataBuffer& buffer) const = 0;
};

}  // namespace tuq::utils

#endif
