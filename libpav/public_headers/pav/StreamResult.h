// How one byte stream from a service ended.
#ifndef PAV_STREAMRESULT_H
#define PAV_STREAMRESULT_H

#include "pav/JsonStream.h"

namespace pav {

struct StreamResult {
    enum Type {
        // The last chunk came: the bytes are the whole stream.
        Complete = JsonStream::Complete,
        // The service answered "streamError": the bytes are what came before.
        Error = JsonStream::Error,
        // The pipe reconnected and the stream is lost.
        Resync = JsonStream::Interrupted
    };
};

}  // namespace pav

#endif
