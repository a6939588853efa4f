#pragma once
// Moving through a screen's buttons, switches and sliders without a
// pointer: a gamepad's D-pad and stick or the keyboard's arrows move the
// selection, A or Enter presses it, B or Escape goes back. The app feeds it
// (InputUiBridge); it knows no devices.
//
// Selectable: an active, interactable Button, Toggle or Slider whose centre
// is on screen, that a tap at its centre would reach (nothing covers it),
// and that no CanvasGroup above keeps out of navigation (controls that
// belong to play, not to a menu). A move picks the nearest such element in
// the direction, centre to centre: one inside the direction's 45 degree cone
// beats any outside it (up to three times as far sideways as along it);
// among those, distance along the direction plus twice the sideways offset
// decides. Nothing that way: the selection stays.
// Left and right on a selected horizontal slider (up and down on a vertical
// one) step its value instead.
//
// The selection is a weak reference. When it dies, hides or gets covered,
// the next move or submit (or refresh) picks the default: the topmost, then
// leftmost, element of the frontmost canvas.
//
// Submit taps the selection, exactly as a finger would, so click wiring
// needs nothing new. Cancel is the back action: every active ICancelHandler
// is offered it first (a panel busy with something of its own), then the
// frontmost selectable Button marked `cancels` (a panel's Back or Close) is
// tapped.
//
// The highlight is for the player who navigates: it shows from the first
// move or submit and hides when a pointer is used. While it is hidden a
// move or submit only shows it, so nothing unseen is pressed.

#include "platform/engine/core/Ref.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/UiRect.h"

#include <vector>

namespace rm {

class Engine;
class EventSystem;
class GameObject;
struct UiDrawItem;

enum class UiDirection { Up, Down, Left, Right };

class UiNavigator {
public:
    UiNavigator(Engine& engine, EventSystem& events);
    UiNavigator(const UiNavigator&) = delete;
    UiNavigator& operator=(const UiNavigator&) = delete;

    // The selected object while it lives (it may be hidden or covered now).
    GameObject* selected() const;
    // Selects `object` if it is selectable now; false (selection kept) if not.
    bool select(GameObject* object);
    void clearSelection() { m_selected.reset(); }

    // True when the selection moved, a slider stepped, or the highlight came on.
    bool move(UiDirection direction);
    // True when the tap reached something that reacts.
    bool submit();
    // True when a handler took it or a back button was pressed.
    bool cancel();
    // While the highlight shows: a selection that is no longer selectable
    // gives way to the default, and with no default the highlight goes out.
    void refresh();

    bool isSelectable(const GameObject* object) const;
    // Every selectable element, back to front.
    std::vector<GameObject*> selectables() const;
    GameObject* defaultSelection() const;

    bool highlighted() const { return m_highlight; }
    void showHighlight() { m_highlight = true; }
    void hideHighlight() { m_highlight = false; }
    // The outline drawn round the selection while highlighted (UiDrawList
    // adds it right after the element, so what covers the element covers it).
    bool drawsHighlightOn(const GameObject& object) const;

    // A slider step, as a share of its range (whole-number sliders move at least 1).
    float sliderStep = 0.1f;
    Color highlightColor{1.0f, 0.97f, 0.86f, 1.0f};  // reads on timber, rust and gold alike
    float highlightWidth = 5.0f;  // canvas units, outside the element

private:
    struct Candidate {
        GameObject* object = nullptr;
        UiRect rect;
        size_t order = 0;  // draw position of what a tap at the centre hits
    };

    Engine& m_engine;
    EventSystem& m_events;
    Ref<GameObject> m_selected;
    bool m_highlight = false;

    std::vector<Candidate> candidates() const;
    bool candidate(GameObject& object, const std::vector<UiDrawItem>& items, Candidate& out) const;
    const Candidate* pickDefault(const std::vector<Candidate>& all) const;
    const Candidate* prepare(const std::vector<Candidate>& all, bool& revealOnly);
    bool stepSlider(GameObject& object, UiDirection direction);
};

} // namespace rm
