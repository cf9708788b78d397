// Push library stand-in: a decoded push payload. Our own layout, since the platform's is not ours:
//   the message id, "\n", header lines "Name: value\n", an empty line "\n", then the body bytes.
#ifndef ZEL_PLATFORM_PUSH_PUSHPAYLOAD_H
#define ZEL_PLATFORM_PUSH_PUSHPAYLOAD_H

#include <map>
#include <string>

namespace wm::communications::push {

class PushPayload {
public:
    PushPayload(unsigned char const* bytes, int length);

    bool isValid() const { return m_valid; }
    std::string const& getId() const { return m_id; }
    std::map<std::string, std::string> const& getHeaders() const { return m_headers; }
    unsigned char const* getData() const { return reinterpret_cast<unsigned char const*>(m_data.data()); }
    // -1 for a payload that did not parse.
    int getDataLength() const { return m_valid ? int(m_data.size()) : -1; }

    // The bytes of a payload, for tests and tools that make them.
    static std::string build(std::string const& id, std::map<std::string, std::string> const& headers,
                             std::string const& data);

private:
    bool m_valid = false;
    std::string m_id;
    std::map<std::string, std::string> m_headers;
    std::string m_data;
};

}  // namespace wm::communications::push

#endif
