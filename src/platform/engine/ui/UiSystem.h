#pragma once
// The UI toolkit's place in the engine: the screen it lays out on, the
// event system that pointers feed and the navigator that gamepads and the
// arrow keys feed.
//
// The screen size is in device pixels; the display scale is how many device
// pixels one logical pixel takes on this display (2 on a typical HiDPI
// laptop). Canvases turn both into their scale factor. The toolkit knows no
// GPU: it lays out, hit-tests and raises events headless, and the renderer
// reads the tree through UiDrawList.
//
// Creating a UiSystem hooks it into the engine (system and service) and the
// destructor unhooks it, so it must outlive nothing but the engine.

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/UiNavigator.h"

namespace rm {

class Engine;

class UiSystem : public EngineSystem {
public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Sizes below one pixel read as one, so no canvas ever divides by zero.
    void setScreenSize(int widthPixels, int heightPixels);
    Vec2 screenSize() const { return m_screen; }
    void setDisplayScale(float scale);
    float displayScale() const { return m_displayScale; }
    // A strip at the bottom of the screen, in device pixels, that canvases
    // lay out above (an advert banner's): what they draw never goes under it.
    void setBottomInset(float pixels);
    float bottomInset() const { return m_bottomInset; }

    // Window pixels (origin top-left, y down, as SDL reports them) to the
    // UI's screen pixels (origin bottom-left, y up).
    Vec2 fromWindow(Vec2 windowPixels) const { return {windowPixels.x, m_screen.y - windowPixels.y}; }

    EventSystem& events() { return m_events; }
    const EventSystem& events() const { return m_events; }
    UiNavigator& navigator() { return m_navigator; }
    const UiNavigator& navigator() const { return m_navigator; }
    Engine& engine() const { return m_engine; }

    // 8. After the frame's game code: pointer deltas end with the frame.
    void onUi(Engine&) override;

private:
    Engine& m_engine;
    Vec2 m_screen{float(kDefaultWidth), float(kDefaultHeight)};
    float m_displayScale = 1.0f;
    float m_bottomInset = 0.0f;
    EventSystem m_events;
    UiNavigator m_navigator;
};

} // namespace rm
