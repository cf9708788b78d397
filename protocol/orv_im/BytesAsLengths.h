// While it lives, messages printed on the stream show their byte fields by length alone: for traces
// of messages that carry whole files.
#ifndef ORV_ORV_IM_BYTESASLENGTHS_H
#define ORV_ORV_IM_BYTESASLENGTHS_H

#include <iosfwd>

namespace orv::orv_im {

class BytesAsLengths {
public:
    explicit BytesAsLengths(std::ostream& out);
    ~BytesAsLengths();
    BytesAsLengths(BytesAsLengths const&) = delete;
    BytesAsLengths& operator=(BytesAsLengths const&) = delete;

    // Whether byte fields print as lengths on the stream.
    static bool active(std::ostream& out);

private:
    std::ostream& m_out;
    long m_previous;
};

}  // namespace orv::orv_im

#endif
