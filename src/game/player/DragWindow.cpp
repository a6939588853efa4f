/*
 * Lets a finger pick and move one editor copy. A press makes its index the editor's current one
 * and loads its scale and alpha into the sliders, and the drag events then show the frame and
 * shift the copy.
 */
#include "game/player/DragWindow.h"

#include "game/player/UICustomization.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"

// Fills in only what the builder left unset, looking at the parent because the handle sits on a
// child of the copy.
void DragWindow::awake() {
    rm::GameObject* parent = gameObject().parent();
    if (!dragRectTransform && parent) dragRectTransform = parent->getComponent<rm::RectTransform>();
    if (!canvas && parent) canvas = parent->getComponentInParent<rm::Canvas>();
}

void DragWindow::onPointerDown(rm::PointerEventData&) {
    rm::RectTransform* copy = dragRectTransform.get();
    if (copy) copy->setAsLastSibling();
    UICustomization* editor = UICustomization::Instance;
    if (!editor) return;
    // Goes before the slider values, since setting those notifies the editor, which must already
    // point at this control.
    editor->index = index;
    if (rm::Slider* s = editor->buttonSize.get(); s && copy) s->setValue(copy->transform().localScale().x);
    if (index < 0 || index >= int(editor->uiButtons.size())) return;
    rm::RectTransform* selected = editor->uiButtons[size_t(index)].dragableButton.get();
    if (!selected) return;
    const auto& kids = selected->gameObject().children();
    // Child 1 is the icon; child 0 is the frame.
    rm::Image* img = kids.size() > 1 ? kids[1]->getComponent<rm::Image>() : nullptr;
    if (rm::Slider* s = editor->transparency.get(); s && img) s->setValue(img->color.a);
}

void DragWindow::showFrame(bool on) {
    rm::RectTransform* copy = dragRectTransform.get();
    if (!copy || copy->gameObject().children().empty()) return;
    copy->gameObject().children().front()->setActive(on);
}

void DragWindow::onBeginDrag(rm::PointerEventData&) { showFrame(true); }
void DragWindow::onEndDrag(rm::PointerEventData&) { showFrame(false); }

void DragWindow::onDrag(rm::PointerEventData& event) {
    rm::RectTransform* copy = dragRectTransform.get();
    if (!copy) return;
    float factor = canvas ? canvas->scaleFactor() : 1.0f;
    // Written as a negation so that NaN is replaced as well as zero and negatives.
    if (!(factor > 0.0f)) factor = 1.0f;
    // At a scale of 1.5, a 30 pixel move shifts the copy 20 units.
    copy->anchoredPosition += event.deltaPixels() / factor;
    if (isLockAcnhorPosition && copy->anchoredPosition.y < kLockedMinY) copy->anchoredPosition.y = kLockedMinY;
}
