/*
 * Moves the label's text into story at awake, empties the label and lets a sequence append it back
 * with a wait after each character. Without a label it warns and starts nothing.
 */
#include "game/effects/TyperWriter.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Text.h"

namespace {
// Bytes in the UTF-8 sequence that starts with `lead`, so a character is
// never split; a stray byte counts as one.
size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    // Bytes from 0xF8 up also reach this line and count as one, while 0xE2 counts as three.
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}
} // namespace

void TyperWriter::awake() {
    txt = gameObject().getComponent<rm::Text>();
    rm::Text* label = txt.get();
    if (!label) {
        rm::Log::once(rm::LogLevel::Warning, "TyperWriter:notext", "TyperWriter needs a text label on its object");
        return;
    }
    story = label->text;
    label->text.clear();
    startSequence(PlayText());
}

rm::Sequence TyperWriter::PlayText() {
    for (size_t i = 0; i < story.size();) {
        // The min keeps a sequence cut short at the text's end within bounds.
        size_t n = std::min(utf8Length(static_cast<unsigned char>(story[i])), story.size() - i);
        if (rm::Text* label = txt.get()) label->text += story.substr(i, n);
        i += n;
        co_await rm::waitSeconds(textTimer);
    }
}

void TyperWriter::describe(rm::Describer& d) const {
    // Both fields count bytes, not characters.
    if (rm::Text* label = txt.get()) d.field("typed", int(label->text.size()));
    d.field("length", int(story.size()));
}
