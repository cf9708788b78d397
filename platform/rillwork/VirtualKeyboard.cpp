#include "platform/rillwork/VirtualKeyboard.h"

#include "platform/rillwork/ListView.h"
#include "platform/rillwork/OrientationSupport.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/SceneActivity.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/wm/device/DeviceInfo.h"
#include "platform/wm/nfx.h"

#include <QCoreApplication>

namespace wm::rillwork {

namespace {

Page* prv_pageOf(QObject* node) {
    for (QObject* at = node; at; at = at->parent())
        if (auto* page = qobject_cast<Page*>(at)) return page;
    return nullptr;
}

void prv_post(int code, int height = 0) {
    wm::AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), code, height);
    SceneActivity::touch();
}

}  // namespace

VirtualKeyboard::VirtualKeyboard() = default;

// The platform hears every request to hide it, whenever it comes.
bool const VirtualKeyboard::st_hears = [] {
    wm::AbstractNfxEventHandler::setHideHandler(&VirtualKeyboard::prv_hideRequested);
    return true;
}();

VirtualKeyboard* VirtualKeyboard::prv_instance() {
    static VirtualKeyboard* const st_keyboard = new VirtualKeyboard;
    return st_keyboard;
}

bool VirtualKeyboard::takesText(QObject const* control) {
    // A recipients field that is not editable takes no typing.
    auto const* entry = qobject_cast<extensions::rillwork::tokenentry::TokenEntry const*>(control);
    return qobject_cast<AbstractTextControl const*>(control) || (entry && entry->isEditable());
}

void VirtualKeyboard::focusChanged(Control* control) {
    if (!takesText(control)) return;
    VirtualKeyboard* keyboard = prv_instance();
    keyboard->m_focused.removeAll(control);
    keyboard->m_focused.removeAll(nullptr);
    if (control->isFocused()) {
        keyboard->m_focused.append(control);
        // A field taking the focus asks for the keyboard anew.
        keyboard->m_sentDown = nullptr;
        QObject::connect(control, &QObject::destroyed, keyboard, &VirtualKeyboard::prv_schedule, Qt::UniqueConnection);
    }
    keyboard->prv_schedule();
}

void VirtualKeyboard::focusRequested(Control* control) {
    if (takesText(control) && control->isFocused()) bringUp(control);
}

void VirtualKeyboard::screenChanged() { prv_instance()->prv_schedule(); }

void VirtualKeyboard::sceneChanged() { prv_instance()->prv_settle(); }

void VirtualKeyboard::bringUp(Control* field) {
    VirtualKeyboard* keyboard = prv_instance();
    if (keyboard->m_sentDown != field) return;
    keyboard->m_sentDown = nullptr;
    keyboard->prv_schedule();
}

Control* VirtualKeyboard::prv_focusedField() {
    for (int i = int(m_focused.size()) - 1; i >= 0; --i)
        if (m_focused[i] && m_focused[i]->isFocused()) return m_focused[i];
    return nullptr;
}

int VirtualKeyboard::height() {
    VirtualKeyboard* keyboard = prv_instance();
    // Up for a field that went or gave up its focus, it is on its way down.
    if (keyboard->m_mine && !(keyboard->m_field && keyboard->m_field->isFocused())) return 0;
    return wm::AbstractNfxEventHandler::shownKeyboardHeight();
}

Control* VirtualKeyboard::field() { return height() > 0 ? prv_instance()->m_field.data() : nullptr; }

bool VirtualKeyboard::makesRoom(Page const* page) {
    VirtualKeyboard* keyboard = prv_instance();
    if (page && page == keyboard->m_page) return keyboard->m_room;
    return page && page->resizeBehavior() == PageResizeBehavior::Resize;
}

void VirtualKeyboard::prv_hideRequested() {
    // It goes down as it does on a phone: told once it went.
    VirtualKeyboard* keyboard = prv_instance();
    keyboard->m_sentDown = keyboard->prv_focusedField();
    keyboard->m_hideAsked = true;
    keyboard->prv_schedule();
}

void VirtualKeyboard::prv_schedule() {
    if (m_scheduled || !QCoreApplication::instance()) return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &VirtualKeyboard::prv_settle, Qt::QueuedConnection);
}

void VirtualKeyboard::prv_settle() {
    m_scheduled = false;
    Control* wanted = prv_focusedField();
    if (wanted &&
        (wanted == m_sentDown || !Control::onScreen(wanted) || wm::device::HardwareInfo().isPhysicalKeyboardDevice()))
        wanted = nullptr;
    bool const shown = wm::AbstractNfxEventHandler::shownKeyboardHeight() > 0;
    bool const asked = m_hideAsked;
    m_hideAsked = false;
    if (!wanted) {
        bool const mine = m_mine;
        m_mine = false;
        m_field = nullptr;
        m_page = nullptr;
        if (shown && (mine || asked)) prv_post(VIRTUALKEYBOARD_EVENT_HIDDEN);
        return;
    }
    Page* page = prv_pageOf(wanted);
    bool const again = shown && m_mine && page == m_page;
    m_field = wanted;
    m_mine = true;
    // The field shows above the keyboard, or where its page's scroll view or list is scrolled to it.
    ScrollView::bringIntoView(wanted);
    ListView::bringIntoView(wanted);
    if (again) return;
    // The page is laid out for the keyboard as it comes up for the page's field.
    m_page = page;
    m_room = page && page->resizeBehavior() == PageResizeBehavior::Resize;
    int const height =
        OrientationSupport::instance()->orientation() == UIOrientation::Portrait ? portraitHeight : landscapeHeight;
    prv_post(VIRTUALKEYBOARD_EVENT_VISIBLE, height);
    prv_post(VIRTUALKEYBOARD_EVENT_INFO, height);
}

}  // namespace wm::rillwork
