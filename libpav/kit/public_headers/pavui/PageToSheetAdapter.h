// A sheet (without parent) showing a page as its content.
#ifndef PAVUI_PAGETOSHEETADAPTER_H
#define PAVUI_PAGETOSHEETADAPTER_H

#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"

namespace pavui {

class PageToSheetAdapter : public wm::rillwork::Sheet {
    Q_OBJECT
public:
    explicit PageToSheetAdapter(wm::rillwork::Page* page) { setContent(page); }
};

}  // namespace pavui

#endif
