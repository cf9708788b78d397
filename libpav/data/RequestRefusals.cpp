#include "pav/RequestRefusals.h"

#include "iface/JsonReaderAttribute.h"
#include "iface/JsonReaderNode.h"
#include "pav/JsonPipe.h"
#include "pav/Log.h"

namespace pav {

RequestRefusals::RequestRefusals(QSharedPointer<JsonPipe> pipe) : m_pipe(std::move(pipe)) {
    m_pipe->subscribe(this, QStringLiteral("requestError"),
                      [](QObject* receiver, const iface::JsonReaderAttribute& message) {
                          const iface::JsonReaderNode value = message.toNode();
                          QString request, error, cookie;
                          iface::JsonReaderAttribute(value, "request").read(request);
                          iface::JsonReaderAttribute(value, "error").read(error);
                          iface::JsonReaderAttribute(value, "cookie").read(cookie);
                          auto* refusals = static_cast<RequestRefusals*>(receiver);
                          // No tap of the user's made it: the log says so, the user is not told.
                          if (refusals->m_pipe->requests().answeredOwn(request, cookie)) {
                              PAV_LOG(3) << "pav's own request " << request << " failed: " << error;
                              return;
                          }
                          emit refusals->requestFailed(request, error, cookie);
                      });
    m_pipe->subscribe(this, QStringLiteral("requestCut"),
                      [](QObject* receiver, const iface::JsonReaderAttribute& message) {
                          const iface::JsonReaderNode value = message.toNode();
                          QString request, cookie;
                          iface::JsonReaderAttribute(value, "request").read(request);
                          iface::JsonReaderAttribute(value, "cookie").read(cookie);
                          int kept = 0;
                          const iface::JsonReaderNode counts = iface::JsonReaderAttribute(value, "kept").toNode();
                          for (int i = 0, n = counts.length(); i < n; ++i) {
                              int each = 0;
                              if (iface::JsonReaderAttribute(counts, i).read(each) && (kept == 0 || each < kept))
                                  kept = each;
                          }
                          auto* refusals = static_cast<RequestRefusals*>(receiver);
                          if (refusals->m_pipe->requests().answeredOwn(request, cookie)) {
                              PAV_LOG(3) << "a text of pav's own request " << request << " was cut to " << kept;
                              return;
                          }
                          emit refusals->requestCut(request, kept, cookie);
                      });
}

RequestRefusals::~RequestRefusals() { m_pipe->unsubscribe(this); }

}  // namespace pav
