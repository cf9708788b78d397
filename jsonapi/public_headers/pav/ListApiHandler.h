// A mirror of one service list: one operation per list message, each given the message's value.
#ifndef PAV_LISTAPIHANDLER_H
#define PAV_LISTAPIHANDLER_H

#include "iface/JsonReaderNode.h"

namespace pav {

class ListApiHandler {
public:
    virtual ~ListApiHandler() = default;
    virtual void listAdd(iface::JsonReaderNode) {}
    virtual void listAll(iface::JsonReaderNode) {}
    virtual void listChange(iface::JsonReaderNode) {}
    virtual void listChunk(iface::JsonReaderNode) {}
    virtual void listElements(iface::JsonReaderNode) {}
    virtual void listRemove(iface::JsonReaderNode) {}
};

}  // namespace pav

#endif
