#include "runtime/http/FunctionRequest.h"

#include "runtime/http/exceptions.h"

namespace orv::http {

FunctionRequest::FunctionRequest(Multi& multi, Completion const& completion, std::string const& url,
                                 RequestOptions const& options)
    : Request(prv_checked(multi, completion), url, options), m_completion(completion) {}

Multi& FunctionRequest::prv_checked(Multi& multi, Completion const& completion) {
    if (completion.empty()) throw init_error("completion function can't be empty");
    return multi;
}

void FunctionRequest::onCompleted() {
    // A copy: the completion may destroy this request.
    Completion completion = m_completion;
    completion(response());
}

}  // namespace orv::http
