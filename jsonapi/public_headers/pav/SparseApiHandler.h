// A mirror of one sparse service list: one operation per sparse-list message.
#ifndef PAV_SPARSEAPIHANDLER_H
#define PAV_SPARSEAPIHANDLER_H

#include "iface/JsonReaderNode.h"

namespace pav {

class SparseApiHandler {
public:
    virtual ~SparseApiHandler() = default;
    virtual void sparseElements(iface::JsonReaderNode) {}
    virtual void sparseChange(iface::JsonReaderNode) {}
    virtual void sparseChunk(iface::JsonReaderNode) {}
};

}  // namespace pav

#endif
