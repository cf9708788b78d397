// A request that hands its response to a function object.
#ifndef ORV_HTTP_FUNCTIONREQUEST_H
#define ORV_HTTP_FUNCTIONREQUEST_H

#include "runtime/http/Request.h"

#include <boost/function.hpp>

namespace orv::http {

class FunctionRequest : public Request {
public:
    using Completion = boost::function<void(Response&)>;

    // An empty completion throws orv::http::init_error before any transfer starts.
    FunctionRequest(Multi& multi, Completion const& completion, std::string const& url, RequestOptions const& options);

protected:
    void onCompleted() override;

private:
    static Multi& prv_checked(Multi& multi, Completion const& completion);

    Completion m_completion;
};

}  // namespace orv::http

#endif
