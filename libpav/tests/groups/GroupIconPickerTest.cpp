// The icon picker: each row shows its stock icon, a tap hands the row's key as a stock choice, a
// picture hands its path as a custom choice, and a cancelled file picker leaves the list open.
#include "groups/GroupPagesSupport.h"
#include "pavui/groups/GroupIconPicker.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/pickers/FilePicker.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using namespace wm::rillwork;

class GroupIconPickerTest : public pavtest::GroupPagesFixture {
protected:
    GroupIconPicker* open() {
        return new GroupIconPicker(m_groups, [this](QString key, bool& custom) {
            m_choices << QString("%1 %2").arg(key, custom ? "custom" : "stock");
        });
    }
    QStringList m_choices;
};

TEST_F(GroupIconPickerTest, RowsShowTheStockIconsAndATapHandsTheRowsKey) {
    QPointer<GroupIconPicker> picker = open();
    EXPECT_TRUE(picker->sheet()->isOpened());
    EXPECT_EQ(picker->page()->actionAt(0)->title(), "Add Picture");
    auto* list = picker->page()->findChild<ListView*>("listView");
    ASSERT_EQ(list->rows().size(), 15);
    for (int row : {0, 3, 14}) {
        auto* image = list->rowAt({row})->findChild<ImageView*>("image");
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->image().isNull()) << row;
        EXPECT_EQ(image->image().source(), QUrl(pav::GroupManager::iconPath(QString::number(row))));
    }
    list->trigger({3});
    settle();
    EXPECT_EQ(m_choices, QStringList{"3 stock"});
    EXPECT_TRUE(picker.isNull());
}

TEST_F(GroupIconPickerTest, APictureIsACustomChoiceAndACancelKeepsTheList) {
    QPointer<GroupIconPicker> picker = open();
    pickers::FilePicker::setNextCancel();
    picker->page()->actionAt(0)->trigger();
    settle();
    EXPECT_FALSE(picker.isNull());
    EXPECT_EQ(m_choices, QStringList());
    EXPECT_EQ(pickers::FilePicker::lastOpened()->type(), 1);
    EXPECT_TRUE(pickers::FilePicker::lastOpened()->imageCropEnabled());
    pickers::FilePicker::setNextResult({"/tmp/me.png"});
    picker->page()->actionAt(0)->trigger();
    settle();
    EXPECT_EQ(m_choices, QStringList{"/tmp/me.png custom"});
    EXPECT_TRUE(picker.isNull());
}

TEST_F(GroupIconPickerTest, TheDismissActionClosesWithoutAChoice) {
    QPointer<GroupIconPicker> picker = open();
    picker->page()->titleBar()->dismissAction()->trigger();
    settle();
    EXPECT_TRUE(picker.isNull());
    EXPECT_EQ(m_choices, QStringList());
}

}  // namespace
}  // namespace pavui
