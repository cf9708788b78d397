// The phone's keyboard comes up for a text control that takes the focus and goes down once none
// holds it, told through the native events; the application may send it down, a field asking for
// the focus again brings it back; a device with a keyboard of its own shows none; a page is laid
// out for it as its resize behaviour said when it came up. It is up exactly while a field on the
// screen holds the focus.
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/tests/support.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/wm/device/DeviceInfo.h"
#include "platform/wm/nfx.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace wm::rillwork;
using namespace wm::rillwork::tests;

namespace {

// What an application listening to the keyboard hears.
class Listener : public wm::AbstractNfxEventHandler {
public:
    Listener() {
        nfx_initialize(0);
        subscribe(virtualkeyboard_get_domain());
        virtualkeyboard_request_events(0);
    }
    ~Listener() override {
        virtualkeyboard_stop_events(0);
        unsubscribe(virtualkeyboard_get_domain());
        nfx_shutdown();
    }
    void event(nfx_event_t* event) override {
        switch (event->code) {
        case VIRTUALKEYBOARD_EVENT_VISIBLE: heard << "shown"; break;
        case VIRTUALKEYBOARD_EVENT_HIDDEN: heard << "hidden"; break;
        case VIRTUALKEYBOARD_EVENT_INFO: heard << QString::number(event->height); break;
        default: break;
        }
    }
    QStringList take() {
        QStringList const got = heard;
        heard.clear();
        return got;
    }
    QStringList heard;
};

class VirtualKeyboardTest : public ::testing::Test {
protected:
    VirtualKeyboardTest() {
        auto* content = new Container;
        content->add(m_first);
        content->add(m_second);
        content->add(m_entry);
        m_page.setContent(content);
    }
    ~VirtualKeyboardTest() override {
        for (Control* control :
             {static_cast<Control*>(m_first), static_cast<Control*>(m_second), static_cast<Control*>(m_entry)})
            control->loseFocus();
        nextTurn();
        wm::device::HardwareInfo::setPhysicalKeyboardDevice(false);
    }

    Listener m_listener;
    Page m_page;
    TextField* m_first = new TextField;
    TextArea* m_second = new TextArea;
    wm::extensions::rillwork::tokenentry::TokenEntry* m_entry = new wm::extensions::rillwork::tokenentry::TokenEntry;
};

TEST_F(VirtualKeyboardTest, AFocusedFieldBringsItUpOnTheNextTurnAndItGoesWithTheFocus) {
    m_first->requestFocus();
    // Not before the focus's own handlers ran.
    EXPECT_EQ(VirtualKeyboard::height(), 0);
    EXPECT_TRUE(m_listener.heard.isEmpty());
    nextTurn();
    EXPECT_EQ(m_listener.take(), (QStringList{"shown", QString::number(VirtualKeyboard::portraitHeight)}));
    EXPECT_EQ(VirtualKeyboard::height(), VirtualKeyboard::portraitHeight);
    EXPECT_EQ(VirtualKeyboard::field(), m_first);

    // From one field to another, and to the recipients field: it stays up.
    m_first->loseFocus();
    m_second->requestFocus();
    nextTurn();
    m_second->loseFocus();
    m_entry->requestFocus();
    nextTurn();
    EXPECT_EQ(m_listener.take(), QStringList());
    EXPECT_EQ(VirtualKeyboard::field(), m_entry);

    m_entry->loseFocus();
    // On its way down, it is not drawn.
    EXPECT_EQ(VirtualKeyboard::height(), 0);
    nextTurn();
    EXPECT_EQ(m_listener.take(), QStringList{"hidden"});
    EXPECT_EQ(VirtualKeyboard::field(), nullptr);
}

TEST_F(VirtualKeyboardTest, SentDownByTheApplicationItComesBackWhenTheFieldAsksAgain) {
    m_first->requestFocus();
    nextTurn();
    m_listener.take();
    virtualkeyboard_hide();
    nextTurn();
    EXPECT_EQ(m_listener.take(), QStringList{"hidden"});
    EXPECT_TRUE(m_first->isFocused());
    EXPECT_EQ(VirtualKeyboard::height(), 0);

    // A field of its page tapped, or asking for the focus it holds, brings it up.
    m_first->requestFocus();
    nextTurn();
    EXPECT_EQ(m_listener.take(), (QStringList{"shown", QString::number(VirtualKeyboard::portraitHeight)}));

    virtualkeyboard_hide();
    nextTurn();
    m_listener.take();
    VirtualKeyboard::bringUp(m_first);
    nextTurn();
    EXPECT_EQ(m_listener.take(), (QStringList{"shown", QString::number(VirtualKeyboard::portraitHeight)}));
}

TEST_F(VirtualKeyboardTest, ADeviceWithAKeyboardOfItsOwnShowsNone) {
    wm::device::HardwareInfo::setPhysicalKeyboardDevice(true);
    m_first->requestFocus();
    nextTurn();
    EXPECT_TRUE(m_listener.heard.isEmpty());
    EXPECT_EQ(VirtualKeyboard::height(), 0);
}

TEST_F(VirtualKeyboardTest, APageIsLaidOutAsItsResizeBehaviourSaidWhenTheKeyboardCameUp) {
    // A page makes room by default.
    EXPECT_TRUE(VirtualKeyboard::makesRoom(&m_page));
    m_first->requestFocus();
    nextTurn();
    // What the application sets while it shows (as a chat does once it is up) waits for the next.
    m_page.setResizeBehavior(PageResizeBehavior::None);
    EXPECT_TRUE(VirtualKeyboard::makesRoom(&m_page));
    m_first->loseFocus();
    nextTurn();
    EXPECT_FALSE(VirtualKeyboard::makesRoom(&m_page));
    m_second->requestFocus();
    nextTurn();
    m_page.setResizeBehavior(PageResizeBehavior::Resize);
    EXPECT_FALSE(VirtualKeyboard::makesRoom(&m_page));
}

// A sheet over the page takes the focus from its field and the keyboard goes down; the sheet's own
// field brings it up, and it goes with the sheet; a field hidden takes it down too.
TEST_F(VirtualKeyboardTest, ItIsUpExactlyWhileAFieldOnTheScreenHoldsTheFocus) {
    QString const up = QString::number(VirtualKeyboard::portraitHeight);
    m_first->requestFocus();
    nextTurn();
    EXPECT_EQ(m_listener.take(), (QStringList{"shown", up}));
    Sheet sheet;
    auto* sheetPage = new Page;
    auto* name = new TextField;
    sheetPage->setContent(name);
    sheet.setContent(sheetPage);
    sheet.open();
    nextTurn();
    nextTurn();
    EXPECT_FALSE(m_first->isFocused());
    EXPECT_EQ(m_listener.take(), QStringList{"hidden"});
    EXPECT_EQ(VirtualKeyboard::height(), 0);

    // Under the sheet, a field asking for the focus brings up no keyboard.
    m_second->requestFocus();
    nextTurn();
    EXPECT_EQ(m_listener.take(), QStringList());
    name->requestFocus();
    nextTurn();
    EXPECT_EQ(m_listener.take(), (QStringList{"shown", up}));
    EXPECT_EQ(VirtualKeyboard::field(), name);
    sheet.close();
    nextTurn();
    EXPECT_EQ(m_listener.take(), QStringList{"hidden"});

    m_second->requestFocus();
    nextTurn();
    EXPECT_EQ(m_listener.take(), (QStringList{"shown", up}));
    m_second->setVisible(false);
    nextTurn();
    nextTurn();
    EXPECT_FALSE(m_second->isFocused());
    EXPECT_EQ(m_listener.take(), QStringList{"hidden"});
    m_second->setVisible(true);
}

// A scene replaced takes down the keyboard up for its field at once, not on a turn the next scene
// may never give it; a keyboard the platform shows after is drawn at its height.
TEST_F(VirtualKeyboardTest, ItGoesDownAtOnceWithTheSceneOfItsField) {
    auto* scene = new Page;
    auto* field = new TextField;
    scene->setContent(field);
    Application::instance()->setScene(scene);
    field->requestFocus();
    nextTurn();
    EXPECT_EQ(m_listener.take(), (QStringList{"shown", QString::number(VirtualKeyboard::portraitHeight)}));
    Application::instance()->setScene(nullptr);
    EXPECT_EQ(m_listener.take(), QStringList{"hidden"});
    EXPECT_EQ(VirtualKeyboard::height(), 0);
    delete scene;
    int const platform = 400;
    wm::AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_VISIBLE, platform);
    EXPECT_EQ(VirtualKeyboard::height(), platform);
    wm::AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_HIDDEN);
    nextTurn();
    EXPECT_EQ(VirtualKeyboard::height(), 0);
}

}  // namespace
