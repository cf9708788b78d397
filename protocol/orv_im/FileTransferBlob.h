// Every step of a file transfer between two phones: offers, answers, chunks, small files whole,
// acknowledgements, errors and cancellations.
#ifndef ORV_ORV_IM_FILETRANSFERBLOB_H
#define ORV_ORV_IM_FILETRANSFERBLOB_H

#include "protocol/orv_im/FileSlice.h"
#include "protocol/orv_im/FileTransferType.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_FILE_TRANSFER_BLOB_FIELDS(F)                    \
    ORV_IM_PLUGIN_INFO(F)                                      \
    F(Required, 1, contentType, kind::String)                  \
    F(Optional, 2, fileName, kind::String)                     \
    F(Optional, 3, fileData, kind::Bytes)                      \
    F(Required, 4, fileSize, kind::Uint32<>)                   \
    F(Required, 5, fileId, kind::Uint32<>)                     \
    F(Optional, 6, convId, kind::String)                       \
    F(Optional, 7, appName, kind::String)                      \
    F(Required, 8, blobId, kind::Uint32<>)                     \
    F(Required, 9, type, kind::Uint32<FileTransferType::type>) \
    F(Optional, 10, fileDescription, kind::String)             \
    F(Optional, 11, fileSlice, kind::Record<FileSlice>)        \
    F(Optional, 12, isPrivate, kind::Bool)                     \
    F(Optional, 13, isChannel, kind::Bool)

class FileTransferBlob final : public MessageTle {
    ORV_IM_MESSAGE(FileTransferBlob, 22, ORV_IM_FILE_TRANSFER_BLOB_FIELDS)
};

}  // namespace orv::orv_im

#endif
