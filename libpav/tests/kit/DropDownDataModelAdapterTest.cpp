// The drop-down bound to a data model: options follow every kind of list change, the chosen one
// stays chosen through them, a value is selected by equality without moving an equal selection,
// and the binding goes with the drop-down.
#include "iface/tests/listsupport.h"
#include "pav/Category.h"
#include "pav/StatusType.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/DropDownDataModelAdapter.h"
#include "pavui/DropDownOptionManager.h"
#include "pavui/profile/profileLists.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <functional>
#include <random>

namespace pavui {
namespace {

using iface::testing::SourceList;
using pav::Category;
using pav::StatusType;

QStringList optionTexts(const wm::rillwork::DropDown& dropDown) {
    QStringList texts;
    for (int i = 0; i < dropDown.count(); ++i) texts << dropDown.at(i)->text();
    return texts;
}

const StatusType st_available(0, false, true, "Available");
const StatusType st_busy(1, true, true, "Busy");
const StatusType st_fishing(7, false, false, "Fishing");

TEST(DropDownDataModelAdapter, StatusOptionsFollowTheList) {
    auto statuses = SourceList<StatusType>::create({st_available, st_busy});
    const auto entries = statusEntries(statuses);
    wm::rillwork::DropDown dropDown;
    auto* binder = new DropDownDataModelAdapter(&dropDown, new pav::DataModelAdapter<StatusType>(entries),
                                                new StatusDropDownManager);
    EXPECT_EQ(optionTexts(dropDown), QStringList({"Available", "Busy", "Edit Status Messages"}));

    std::mt19937 rng(3);
    int made = 0;
    struct Case {
        const char* name;
        std::function<void()> change;
        QStringList shown;
    };
    const Case cases[] = {
        {"added", [&] { statuses->insertAt(1, st_fishing); }, {"Available", "Fishing", "Busy", "Edit Status Messages"}},
        {"updated",
         [&] { statuses->updateAt(1, StatusType(7, true, false, "Lunch")); },
         {"Available", "Lunch", "Busy", "Edit Status Messages"}},
        {"removed", [&] { statuses->removeAt(0); }, {"Lunch", "Busy", "Edit Status Messages"}},
        {"reset", [&] { statuses->reset({st_busy}); }, {"Busy", "Edit Status Messages"}},
        {"emptied", [&] { statuses->reset({}); }, {"Edit Status Messages"}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(optionTexts(dropDown), c.shown) << c.name;
    }
    // Bulk moves with a mapper: the options are the entries in their new order.
    statuses->reset({st_available, st_busy, st_fishing});
    for (int round = 0; round < 20; ++round) {
        statuses->bulk(rng, [&] {
            ++made;
            return StatusType(100 + made, false, false, QString("own %1").arg(made));
        });
        QStringList expected;
        for (int i = 0; i < entries->size(); ++i) {
            expected << entries->at(i).status();
            EXPECT_EQ(binder->elementAt(i).value<StatusType>(), entries->at(i)) << round;
        }
        ASSERT_EQ(optionTexts(dropDown), expected) << round;
    }
    EXPECT_FALSE(binder->elementAt(entries->size()).isValid());
    EXPECT_FALSE(binder->elementAt(-1).isValid());
}

TEST(DropDownDataModelAdapter, CategoryOptionsAreTheNames) {
    auto categories = SourceList<Category>::create({Category(1, "Family", false), Category(4, "Work", true)});
    wm::rillwork::DropDown dropDown;
    auto* binder = new DropDownDataModelAdapter(&dropDown, new pav::DataModelAdapter<Category>(categories),
                                                new CategoryDropDownManager);
    EXPECT_EQ(optionTexts(dropDown), QStringList({"Family", "Work"}));
    categories->insertAt(0, Category(9, "Clients", true));
    categories->updateAt(2, Category(4, "Office", true));
    EXPECT_EQ(optionTexts(dropDown), QStringList({"Clients", "Family", "Office"}));
    binder->select(Category(1, "Family", false));
    EXPECT_EQ(dropDown.selectedIndex(), 1);
    EXPECT_EQ(binder->selected<Category>(), Category(1, "Family", false));
    // Equality is by the whole record: a renamed category is another value.
    binder->select(Category(4, "Work", true));
    EXPECT_EQ(dropDown.selectedIndex(), 1);
}

// A change of the other options leaves the chosen one chosen, quietly; losing it clears the value,
// or chooses the option asked for when none is.
TEST(DropDownDataModelAdapter, TheChosenOptionStaysChosenWhileTheModelHoldsIt) {
    const Category family(1, "Family", false);
    const Category work(4, "Work", true);
    const Category clients(9, "Clients", true);
    auto categories = SourceList<Category>::create({family, work});
    wm::rillwork::DropDown dropDown;
    auto* binder = new DropDownDataModelAdapter(&dropDown, new pav::DataModelAdapter<Category>(categories),
                                                new CategoryDropDownManager);
    QList<int> told;
    QObject::connect(&dropDown, &wm::rillwork::DropDown::selectedIndexChanged, [&](int index) { told << index; });
    dropDown.setSelectedIndex(1);
    struct Case {
        const char* name;
        std::function<void()> change;
        QString chosen;
        QList<int> told;
    };
    const Case cases[] = {
        {"one added before it", [&] { categories->insertAt(0, clients); }, "Work", {}},
        {"another renamed", [&] { categories->updateAt(1, Category(1, "Kin", false)); }, "Work", {}},
        {"the whole list again",
         [&] {
             categories->reset({clients, Category(1, "Kin", false), work});
         },
         "Work",
         {}},
        {"it removed", [&] { categories->removeAt(2); }, QString(), {-1}},
        {"the first asked for", [&] { binder->chooseWhenNone(0); }, "Clients", {0}},
        {"that one removed", [&] { categories->removeAt(0); }, "Kin", {-1, 0}},
        {"emptied", [&] { categories->reset({}); }, QString(), {-1}},
        {"filled again", [&] { categories->reset({work}); }, "Work", {0}},
    };
    for (const Case& c : cases) {
        told.clear();
        c.change();
        const wm::rillwork::Option* option = dropDown.selectedOption();
        EXPECT_EQ(option ? option->text() : QString(), c.chosen) << c.name;
        EXPECT_EQ(binder->selected<Category>().name(), c.chosen) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
    }
}

TEST(DropDownDataModelAdapter, SelectsTheFirstEqualElementUnlessOneIsSelected) {
    struct Case {
        const char* name;
        QList<StatusType> elements;
        int selectedBefore;
        StatusType value;
        int selectedAfter;
        int selectionSignals;
    };
    const Case cases[] = {
        {"nothing selected", {st_available, st_busy}, -1, st_busy, 1, 1},
        {"another selected", {st_available, st_busy}, 0, st_busy, 1, 1},
        {"equal element already selected", {st_available, st_busy}, 1, st_busy, 1, 0},
        {"none equal", {st_available, st_busy}, 0, st_fishing, 0, 0},
        {"none equal, nothing selected", {st_available, st_busy}, -1, st_fishing, -1, 0},
        {"same id, other text", {st_available, st_busy}, -1, StatusType(1, true, true, "Away"), -1, 0},
        {"duplicates pick the first", {st_busy, st_available, st_busy}, 1, st_busy, 0, 1},
        {"a later duplicate selected stays", {st_busy, st_available, st_busy}, 2, st_busy, 2, 0},
        {"empty model", {}, -1, st_busy, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto statuses = SourceList<StatusType>::create(c.elements);
        wm::rillwork::DropDown dropDown;
        auto* binder = new DropDownDataModelAdapter(&dropDown, new pav::DataModelAdapter<StatusType>(statuses),
                                                    new StatusDropDownManager);
        dropDown.setSelectedIndex(c.selectedBefore);
        int signalCount = 0;
        QObject::connect(&dropDown, &wm::rillwork::DropDown::selectedIndexChanged, [&] { ++signalCount; });
        binder->select(c.value);
        EXPECT_EQ(dropDown.selectedIndex(), c.selectedAfter);
        EXPECT_EQ(signalCount, c.selectionSignals);
        const StatusType shown = c.selectedAfter < 0 ? StatusType() : c.elements.at(c.selectedAfter);
        EXPECT_EQ(binder->selected<StatusType>(), shown);
    }
}

TEST(DropDownDataModelAdapter, SelectedOfAnotherTypeIsADefaultValue) {
    auto statuses = SourceList<StatusType>::create({st_busy});
    wm::rillwork::DropDown dropDown;
    auto* binder = new DropDownDataModelAdapter(&dropDown, new pav::DataModelAdapter<StatusType>(statuses),
                                                new StatusDropDownManager);
    binder->select(st_busy);
    EXPECT_EQ(binder->selected<StatusType>(), st_busy);
    EXPECT_EQ(binder->selected<Category>(), Category());
}

TEST(DropDownDataModelAdapter, GoesWithTheDropDown) {
    auto statuses = SourceList<StatusType>::create({st_available});
    auto* dropDown = new wm::rillwork::DropDown;
    QPointer<wm::rillwork::DataModel> model = new pav::DataModelAdapter<StatusType>(statuses);
    QPointer<DropDownOptionManager> options = new StatusDropDownManager;
    QPointer<DropDownDataModelAdapter> binder = new DropDownDataModelAdapter(dropDown, model, options);
    EXPECT_EQ(binder->parent(), dropDown);
    EXPECT_EQ(model->parent(), binder.data());
    EXPECT_EQ(options->parent(), binder.data());
    delete dropDown;
    EXPECT_TRUE(binder.isNull());
    EXPECT_TRUE(model.isNull());
    EXPECT_TRUE(options.isNull());
    // The list lives on; its changes reach nothing that is gone.
    statuses->insertAt(0, st_busy);
    statuses->reset({st_fishing});
    EXPECT_EQ(statuses->size(), 1);
}

}  // namespace
}  // namespace pavui
