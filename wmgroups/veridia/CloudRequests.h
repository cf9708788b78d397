// The requests the picture transfers issue on the picture cloud; answers come back through the
// connection's completion callback, possibly before the call returns.
#ifndef TUQ_VERIDIA_CLOUDREQUESTS_H
#define TUQ_VERIDIA_CLOUDREQUESTS_H

#include <string>

namespace tuq::veridia {

class CloudRequests {
public:
    virtual void getMccUrl(std::string const& lookupUrl, unsigned id) = 0;
    virtual void getAuthToken(std::string const& baseUrl, std::string const& authHeader, unsigned id) = 0;
    virtual void registerPin(std::string const& baseUrl, std::string const& authHeader, std::string const& pin,
                             unsigned id) = 0;
    virtual void requestDownload(std::string const& baseUrl, std::string const& authHeader, std::string const& pin,
                                 std::string const& fileId, std::string const& destination, unsigned id) = 0;
    virtual void requestUpload(std::string const& baseUrl, std::string const& authHeader, std::string const& pin,
                               std::string const& source, unsigned id) = 0;

protected:
    ~CloudRequests() = default;
};

}  // namespace tuq::veridia

#endif
