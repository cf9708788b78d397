#include "pavui/invitations/categoryDropDown.h"

#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/dropDownTexts.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"

namespace pavui {

void fillCategoryDropDown(const CategoryUtil::Categories& categories, wm::rillwork::DropDown* dropDown,
                          const QSharedPointer<AllServices>& services) {
    if (!dropDown) return;
    dropDown->removeAll();
    const int defaultId =
        services && services->pavServices() ? services->pavServices()->globalsManager()->defaultCategory() : 1;
    const int count = categories.size();
    for (int i = 0; i < count; ++i) addCategoryOption(categories.at(i), dropDown, defaultId);
    if (dropDown->count() > 0) dropDown->setSelectedIndex(0);
}

int CategoryUtil::selectedCategoryId(wm::rillwork::DropDown* dropDown) {
    if (!dropDown || !dropDown->selectedOption()) {
        PAV_LOG(pav::LogFilter::Info) << "Invalid Category ID, nothing selected in dropdown!";
        return 0;
    }
    bool ok = false;
    const int id = dropDown->selectedValue().toInt(&ok);
    return ok ? id : 0;
}

}  // namespace pavui
