// A profile box's row on a scripted core: expanding it asks the core to mark the newest entry
// read, once, however often the row refreshes before the mark comes back.
#include "BubbleFixture.h"
#include "iface/WritableList.h"
#include "pav/ProfileBox.h"
#include "pavui/ActivityContext.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/profile/ProfileBoxListItem.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListView.h"

#include <memory>

namespace pavui {
namespace {

class ProfileBoxListItemTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        pav::ProfileBox box;
        box.editFields().boxId = "b1";
        box.editFields().tpaUri = "pavpim://tpa/1";
        box.editFields().userUri = "pavpim://user/id/1";
        m_boxes = iface::WritableList<pav::ProfileBox>::create({box});
        m_list = std::make_unique<wm::rillwork::ListView>();
        m_list->setDataModel(
            new pav::DataModelAdapter<pav::ProfileBox>(iface::ObservableList<pav::ProfileBox>(m_boxes), m_list.get()));
        auto* provider =
            new ProfileBoxListItemManager(m_services, nullptr, SpActivityContext(new ActivityContext), nullptr);
        provider->setParent(m_list.get());
        m_list->setListItemProvider(provider);
    }
    void TearDown() override {
        m_list.reset();
        BubbleFixture::TearDown();
    }

    // The core's list keys entries by "itemId"; the scripted core by "id".
    void putItem(const QString& id, const QString& timestamp, bool read, const QString& text = "Level") {
        m_core.put("profileBoxItem", {{"id", id},
                                      {"itemId", id},
                                      {"parentBoxId", "b1"},
                                      {"tpaUri", "pavpim://tpa/1"},
                                      {"timestamp", timestamp},
                                      {"read", read},
                                      {"text", text}});
    }
    wm::rillwork::CustomControl* row() const { return qobject_cast<wm::rillwork::CustomControl*>(m_list->rowAt({0})); }
    int entries() const {
        auto* list = row() ? row()->findChild<wm::rillwork::Container*>("profileBoxItemsList") : nullptr;
        return list ? list->count() : -1;
    }
    // The read requests since the last call.
    QStringList readRequests() {
        QStringList sent;
        for (const QString& request : m_core.requests())
            if (request.contains("profileBoxItemsRead")) sent << request;
        return sent;
    }

    iface::WritableList<pav::ProfileBox>::Handle m_boxes;
    std::unique_ptr<wm::rillwork::ListView> m_list;
};

TEST_F(ProfileBoxListItemTest, TheNewestEntryIsMarkedReadOncePerEntry) {
    putItem("i1", "1700000000000", false);
    putItem("i2", "1700000001000", false);
    ASSERT_TRUE(m_core.waitFor([this] { return entries() == 2; }));
    EXPECT_EQ(readRequests(), QStringList());

    row()->findChild<wm::rillwork::ImageToggleButton*>("expandCollapseButton")->click();
    EXPECT_EQ(readRequests(), QStringList({R"({"profileBoxItemsRead":{"ids":["i2"]}})"}));

    // Refreshes while the newest is still unread.
    for (const char* text : {"Level two", "Level three"}) {
        putItem("i1", "1700000000000", false, text);
        m_core.serve();
    }
    EXPECT_EQ(readRequests(), QStringList());

    putItem("i2", "1700000001000", true);
    m_core.serve();
    EXPECT_EQ(readRequests(), QStringList());

    // A newer entry while the box is open.
    putItem("i3", "1700000002000", false);
    ASSERT_TRUE(m_core.waitFor([this] { return entries() == 3; }));
    EXPECT_EQ(readRequests(), QStringList({R"({"profileBoxItemsRead":{"ids":["i3"]}})"}));
    putItem("i1", "1700000000000", false, "Level four");
    m_core.serve();
    EXPECT_EQ(readRequests(), QStringList());
}

}  // namespace
}  // namespace pavui
