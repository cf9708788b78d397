// Push library stand-in: the outcome of one request.
#ifndef ZEL_PLATFORM_PUSH_PUSHSTATUS_H
#define ZEL_PLATFORM_PUSH_PUSHSTATUS_H

#include <string>

namespace wm::communications::push {

class PushStatus {
public:
    PushStatus(int code = 0, std::string description = "") : m_code(code), m_description(std::move(description)) {}
    bool isError() const { return m_code != 0; }
    int getCode() const { return m_code; }
    std::string const& getErrorDescription() const { return m_description; }

private:
    int m_code;
    std::string m_description;
};

}  // namespace wm::communications::push

#endif
