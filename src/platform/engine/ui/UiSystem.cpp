/*
 * Registers the UI toolkit with the engine for as long as it lives, and forces each screen measure
 * into a usable range before storing it.
 */
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/core/Engine.h"

#include <algorithm>

namespace rm {

UiSystem::UiSystem(Engine& engine) : m_engine(engine), m_events(engine), m_navigator(engine, m_events) {
    engine.addSystem(this);
    engine.setService<UiSystem>(this);
    engine.setService<EventSystem>(&m_events);
    engine.setService<UiNavigator>(&m_navigator);
}

UiSystem::~UiSystem() {
    m_engine.removeSystem(this);
    // A slot is cleared only while it still points here, so a UiSystem registered later keeps its
    // own services.
    if (m_engine.service<UiSystem>() == this) m_engine.setService<UiSystem>(nullptr);
    if (m_engine.service<EventSystem>() == &m_events) m_engine.setService<EventSystem>(nullptr);
    if (m_engine.service<UiNavigator>() == &m_navigator) m_engine.setService<UiNavigator>(nullptr);
}

void UiSystem::setScreenSize(int widthPixels, int heightPixels) {
    m_screen = Vec2(float(std::max(1, widthPixels)), float(std::max(1, heightPixels)));
}

void UiSystem::setDisplayScale(float scale) { m_displayScale = scale > 0.0f ? scale : 1.0f; }

// The cap uses the height at the time of the call, so set the screen size first: at 720, 500
// becomes 360.
void UiSystem::setBottomInset(float pixels) {
    // Never the whole screen: a canvas keeps at least half of it.
    m_bottomInset = std::clamp(pixels, 0.0f, m_screen.y * 0.5f);
}

void UiSystem::onUi(Engine&) { m_events.endFrame(); }

} // namespace rm
