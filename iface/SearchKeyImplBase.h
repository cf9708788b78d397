// Base of search keys; a key announces a change of its value with observableChanged().
#ifndef IFACE_SEARCHKEYIMPLBASE_H
#define IFACE_SEARCHKEYIMPLBASE_H

#include "iface/ObservableImpl.h"

namespace iface {

class SearchKeyImplBase : public ObservableImpl {
    Q_OBJECT
signals:
    // For keys that can tell their result grew or shrank; nothing here emits them.
    void searchExpanded();
    void searchShrunk();
};

}  // namespace iface

#endif
