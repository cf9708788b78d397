// The adapter of the list "fileTransfer", keyed by "id".
#ifndef PAV_FILETRANSFERJSONADAPTER_H
#define PAV_FILETRANSFERJSONADAPTER_H

#include "pav/FileTransfer.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class FileTransferJsonAdapter : public detail::RecordJsonAdapter<FileTransfer> {
public:
    FileTransferJsonAdapter() : RecordJsonAdapter("id") {}
};

}  // namespace pav

#endif
