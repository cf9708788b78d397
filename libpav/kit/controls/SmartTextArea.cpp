#include "pavui/SmartTextArea.h"

#include "iface/ObservableTracker.h"
#include "pav/Log.h"
#include "pavui/createImageView.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {
namespace {

using namespace wm::rillwork;

const int st_plainText = 1;
const int st_contentFlags = 6;
const float st_maxHeight = 250;

}  // namespace

SmartTextArea::SmartTextArea(QObject* parent) : CustomControl(parent) { prv_build(nullptr); }

SmartTextArea::SmartTextArea(TextArea* area, QObject* parent) : CustomControl(parent) { prv_build(area); }

SmartTextArea::SmartTextArea(Validator validator, int max, QObject* parent, int toastPosition)
    : CustomControl(parent), m_validator(std::move(validator)), m_max(max) {
    prv_build(nullptr);
    m_toast->setPosition(toastPosition);
}

SmartTextArea::~SmartTextArea() = default;

void SmartTextArea::prv_build(TextArea* adopted) {
    m_toast = new FullFieldToast(this);
    m_textObservable = new TextObservable;
    m_textArea = adopted;
    if (!m_textArea) {
        m_textArea = new TextArea;
        m_textArea->setHorizontalAlignment(HorizontalAlignment::Fill);
        m_textArea->setVerticalAlignment(VerticalAlignment::Fill);
        m_textArea->setInputMode(TextInputMode::Chat);
        m_textArea->textStyle()->setBase(SystemDefaults::bodyText());
        m_textArea->setTextFormat(st_plainText);
        m_textArea->content()->setFlags(st_contentFlags);
        m_textArea->setMaxHeight(st_maxHeight);
    }
    m_redBorder = createImageView(QStringLiteral("asset:///images/RedBorder.png"));
    m_redBorder->setVisible(false);
    m_redBorder->setHorizontalAlignment(HorizontalAlignment::Fill);
    m_redBorder->setVerticalAlignment(VerticalAlignment::Fill);
    auto* container = new Container;
    container->setLayout(new DockLayout);
    container->setHorizontalAlignment(HorizontalAlignment::Fill);
    container->setVerticalAlignment(VerticalAlignment::Bottom);
    container->add(m_redBorder);
    container->add(m_textArea);
    setRoot(container);
    connect(m_textArea, &AbstractTextControl::textChanged, this, &SmartTextArea::handleTextChanged);
    connect(m_textArea, &AbstractTextControl::textChanging, this, &SmartTextArea::handleTextChanging);
    connect(m_textArea, &Control::focusedChanged, this, &SmartTextArea::handleFocusedChanged);
}

QString SmartTextArea::text() const {
    iface::ObservableTracker::noteRead(m_textObservable.data());
    return m_textObservable->get();
}

void SmartTextArea::setText(const QString& text, bool armLimit) {
    m_limitArmed = armLimit;
    m_textArea->setText(text.isNull() ? QStringLiteral("") : text);
}

QString SmartTextArea::hintText() const { return m_textArea->hintText(); }
void SmartTextArea::setHintText(const QString& text) { m_textArea->setHintText(text); }
int SmartTextArea::cursorPosition() const { return m_textArea->editor()->cursorPosition(); }
void SmartTextArea::setCursorPosition(int position) { m_textArea->editor()->setCursorPosition(position); }
bool SmartTextArea::isFocused() const { return m_textArea->isFocused(); }
TextInputProperties* SmartTextArea::input() const { return m_textArea->input(); }
TextStyle* SmartTextArea::textStyle() const { return m_textArea->textStyle(); }
void SmartTextArea::setTextColor(const Color& color) { m_textArea->textStyle()->setColor(color); }
void SmartTextArea::setTextFilter(AbstractTextFilter* filter) { m_textArea->setTextFilter(filter); }
void SmartTextArea::setHorizontalAlignment(int alignment) { m_textArea->setHorizontalAlignment(alignment); }
void SmartTextArea::setVerticalAlignment(int alignment) { m_textArea->setVerticalAlignment(alignment); }
void SmartTextArea::setSubmitKey(int key) { m_textArea->input()->setSubmitKey(key); }
int SmartTextArea::submitKey() const { return m_textArea->input()->submitKey(); }
void SmartTextArea::setBackgroundVisible(bool visible) { m_textArea->setBackgroundVisible(visible); }
void SmartTextArea::setFocusHighlightEnabled(bool enabled) { m_textArea->setFocusHighlightEnabled(enabled); }
void SmartTextArea::requestFocus() { m_textArea->requestFocus(); }
void SmartTextArea::loseFocus() { m_textArea->loseFocus(); }

void SmartTextArea::setHeightLimits(float min, float max) {
    m_textArea->setMinHeight(min);
    m_textArea->setMaxHeight(max);
}

void SmartTextArea::setPadding(float left, float right, float top, float bottom) {
    auto* container = static_cast<Container*>(root());
    container->setLeftPadding(left);
    container->setRightPadding(right);
    container->setTopPadding(top);
    container->setBottomPadding(bottom);
}

void SmartTextArea::showRedBorder(bool show) {
    m_redBorder->setVisible(show);
    if (m_textArea->focusHighlightEnabled()) m_textArea->setBackgroundVisible(!show);
}

bool SmartTextArea::isRedBorderShown() const { return m_redBorder->isVisible(); }

void SmartTextArea::revalidate() { handleTextChanged(m_textArea->text()); }

void SmartTextArea::handleTextChanging(const QString& typed) {
    if (!m_limitArmed) {
        // A text set by the code is taken whole and not reported as typed, but text() must follow it
        // even when the committed text does not change.
        m_limitArmed = true;
        m_textObservable->set(typed);
        return;
    }
    QString text = typed;
    if (FullFieldToast::cut(text, m_max)) {
        m_toast->show(tr("This field is full (%1 characters)").arg(m_max));
        m_textArea->setText(text);
    }
    m_textObservable->set(text);
    emit textChanging(text);
}

void SmartTextArea::handleTextChanged(const QString& text) {
    if (!m_textArea->isFocused()) prv_validate(text);
    m_textObservable->set(text);
    emit textChanged(text);
}

void SmartTextArea::handleFocusedChanged(bool focused) {
    PAV_USER_EVENT("focusedChanged");
    if (focused) showRedBorder(false);
    emit focusedChanged(focused);
}

void SmartTextArea::prv_validate(const QString& text) {
    m_invalid = m_validator ? m_validator(text) : false;
    showRedBorder(m_invalid);
}

}  // namespace pavui
