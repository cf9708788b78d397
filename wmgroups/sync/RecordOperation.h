// What happens to one record: asked of the sync sender (0 to 3, 7), reported by the receiver's merge.
#ifndef TUQ_SYNC_RECORDOPERATION_H
#define TUQ_SYNC_RECORDOPERATION_H

namespace tuq::sync {

struct RecordOperation {
    enum Type : int {
        None = -1,
        Add = 0,
        Update = 1,
        AddOrUpdate = 2,
        Delete = 3,
        TableCreated = 4,
        IgnoredOlder = 5,
        IgnoredDelete = 6,
        SendOnly = 7,
    };
};

}  // namespace tuq::sync

#endif
