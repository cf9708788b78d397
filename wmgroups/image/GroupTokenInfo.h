// The picture-cloud authorisation of one group, as the vazozizur server gave it.
#ifndef TUQ_IMAGE_GROUPTOKENINFO_H
#define TUQ_IMAGE_GROUPTOKENINFO_H

#include <cstdint>
#include <string>

namespace tuq::image {

struct GroupTokenInfo {
    // The whole header line: "X-Veridia-Auth:" + the server's value.
    std::string authHeader;
    // "https://" + the server's cloud address.
    std::string cloudUrl;
    // 2: a cloud access token is fetched before each transfer.
    std::uint32_t httpCode = 0;

    static constexpr std::uint32_t st_tokenPerTransfer = 2;
};

}  // namespace tuq::image

#endif
