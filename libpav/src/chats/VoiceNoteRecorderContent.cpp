#include "pavui/chats/VoiceNoteRecorder.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/ValueControls.h"

namespace pavui {

namespace {

namespace rw = wm::rillwork;

const unsigned st_lightText = 0xFFFAFAFA;
const unsigned st_background = 0xFF262626;
const unsigned st_strip = 0xFF696969;

rw::Container* prv_container(rw::Layout* layout, rw::Container* parent = nullptr) {
    auto* container = new rw::Container;
    container->setLayout(layout);
    if (parent) parent->add(container);
    return container;
}

rw::StackLayout* prv_stack() { return new rw::StackLayout; }

void prv_fill(rw::Control* control) {
    control->setHorizontalAlignment(rw::HorizontalAlignment::Fill);
    control->setVerticalAlignment(rw::VerticalAlignment::Fill);
}

void prv_align(rw::Control* control, int horizontal, int vertical) {
    control->setHorizontalAlignment(horizontal);
    control->setVerticalAlignment(vertical);
}

rw::Label* prv_label(const char* name, int fontSize) {
    auto* label = new rw::Label;
    label->setObjectName(QLatin1String(name));
    label->textStyle()->setBase(rw::SystemDefaults::titleText());
    label->textStyle()->setColor(rw::Color::fromARGB(st_lightText));
    label->textStyle()->setFontWeight(rw::FontWeight::Normal);
    label->textStyle()->setFontSize(fontSize);
    return label;
}

}  // namespace

void VoiceNoteRecorder::prv_buildContent() {
    rw::Container* root = prv_container(prv_stack());
    root->setBackground(QVariant::fromValue(rw::Color::fromARGB(st_background)));
    prv_fill(root);

    rw::Container* strip = prv_container(new rw::DockLayout, root);
    strip->setPreferredHeight(15);
    strip->setBackground(QVariant::fromValue(rw::Color::fromARGB(st_strip)));
    prv_fill(strip);

    rw::Container* content = prv_container(prv_stack(), root);
    content->setLeftPadding(20);
    content->setRightPadding(20);
    prv_fill(content);
    prv_container(new rw::DockLayout, content)->setPreferredHeight(20);

    // The state's text and its icon stand in the middle, the times at the bar's two ends.
    m_labelState = prv_label("labelState", rw::FontSize::Medium);
    prv_align(m_labelState, rw::HorizontalAlignment::Center, rw::VerticalAlignment::Fill);
    rw::Container* stateRow = prv_container(new rw::DockLayout, content);
    stateRow->setHorizontalAlignment(rw::HorizontalAlignment::Fill);
    stateRow->add(m_labelState);

    m_iconState = new rw::ImageView;
    m_iconState->setObjectName(QStringLiteral("iconState"));
    prv_align(m_iconState, rw::HorizontalAlignment::Center, rw::VerticalAlignment::Bottom);
    m_iconState->setScalingMethod(rw::ScalingMethod::None);
    m_iconState->setPreferredWidth(164);
    m_iconState->setPreferredHeight(164);
    auto* tap = new rw::TapHandler;
    connect(tap, &rw::TapHandler::tapped, this, &VoiceNoteRecorder::handleTapped);
    m_iconState->addGestureHandler(tap);
    content->add(m_iconState);

    rw::Container* bar = prv_container(new rw::DockLayout, content);
    bar->setPreferredHeight(130);
    bar->setHorizontalAlignment(rw::HorizontalAlignment::Fill);
    rw::Container* progressArea = prv_container(prv_stack(), bar);
    progressArea->setObjectName(QStringLiteral("voiceRecordProgressContainer"));
    progressArea->setHorizontalAlignment(rw::HorizontalAlignment::Fill);

    rw::Container* times = prv_container(new rw::DockLayout, progressArea);
    times->setHorizontalAlignment(rw::HorizontalAlignment::Fill);
    m_startLabel = prv_label("startLabel", rw::FontSize::Small);
    prv_align(m_startLabel, rw::HorizontalAlignment::Left, rw::VerticalAlignment::Bottom);
    m_endLabel = prv_label("endLabel", rw::FontSize::Small);
    prv_align(m_endLabel, rw::HorizontalAlignment::Right, rw::VerticalAlignment::Bottom);
    times->add(m_startLabel);
    times->add(m_endLabel);

    rw::Container* bars = prv_container(new rw::DockLayout, progressArea);
    bars->setHorizontalAlignment(rw::HorizontalAlignment::Fill);
    m_progress = new rw::ProgressIndicator;
    m_progress->setObjectName(QStringLiteral("voiceRecordProgress"));
    m_progress->setHorizontalAlignment(rw::HorizontalAlignment::Fill);
    m_progress->setFromValue(0);
    m_progress->setToValue(120);
    m_slider = new rw::Slider;
    m_slider->setObjectName(QStringLiteral("playerSlider"));
    m_slider->setHorizontalAlignment(rw::HorizontalAlignment::Fill);
    m_slider->setFromValue(0);
    m_slider->setVisible(false);
    connect(m_slider, &rw::Slider::valueChanged, this, &VoiceNoteRecorder::onSliderValueChanged);
    bars->add(m_progress);
    bars->add(m_slider);

    setRoot(root);
    setObjectName(QStringLiteral("voiceNotesRecordingArea"));
}

}  // namespace pavui
