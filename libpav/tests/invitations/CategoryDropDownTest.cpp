// A category drop-down: filled from the categories in list order (the default one reads
// "Contacts"), the first selected, and its selected id read back (0 with nothing selected).
#include "ContactsUiSupport.h"

#include "pavui/CategoryUtil.h"
#include "pavui/invitations/categoryDropDown.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"

namespace pavui::test {
namespace {

class CategoryDropDownTest : public ContactsUiTest {};

TEST_F(CategoryDropDownTest, FilledInListOrderAndReadBack) {
    categories({category(4, "Work"), category(1, "Default", false), category(7, "Family")});
    setDefaultCategory(1);
    wm::rillwork::DropDown dropDown;
    dropDown.add(new wm::rillwork::Option);
    EXPECT_EQ(CategoryUtil::selectedCategoryId(&dropDown), 0);
    fillCategoryDropDown(CategoryUtil::Categories(contacts().categories().data()), &dropDown, m_services);
    ASSERT_EQ(dropDown.count(), 3);
    struct Row {
        const char* text;
        int id;
    };
    const Row rows[] = {{"Work", 4}, {"Contacts", 1}, {"Family", 7}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dropDown.at(i)->text(), rows[i].text) << i;
        EXPECT_EQ(dropDown.at(i)->value().toInt(), rows[i].id) << i;
        dropDown.setSelectedIndex(i);
        EXPECT_EQ(CategoryUtil::selectedCategoryId(&dropDown), rows[i].id) << i;
    }
    fillCategoryDropDown(CategoryUtil::Categories(contacts().categories().data()), &dropDown, m_services);
    EXPECT_EQ(dropDown.selectedIndex(), 0);
    dropDown.setSelectedIndex(-1);
    EXPECT_EQ(CategoryUtil::selectedCategoryId(&dropDown), 0);
    EXPECT_EQ(CategoryUtil::selectedCategoryId(nullptr), 0);
}

}  // namespace
}  // namespace pavui::test
