#pragma once
// Small builders for UI trees in tests: a UiSystem on a TestEngine, a canvas
// and elements placed by centre and size in canvas units.

#include "harness/TestEngine.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>

namespace rmtest {

struct UiTestScene {
    rm::TestEngine t;
    std::unique_ptr<rm::UiSystem> ui;

    explicit UiTestScene(int w = 1280, int h = 720) {
        t.loadScene("ui", [](rm::SceneBuild&) {});
        ui = std::make_unique<rm::UiSystem>(t.engine());
        ui->setScreenSize(w, h);
    }

    rm::EventSystem& events() { return ui->events(); }

    // A screen-covering canvas authored at `ref`.
    rm::GameObject* canvas(const char* name = "Canvas", rm::Vec2 ref = {1280, 720}, int sortOrder = 0) {
        rm::GameObject* o = t->createObject(name);
        auto* c = o->addComponent<rm::Canvas>();
        c->referenceResolution = ref;
        c->sortOrder = sortOrder;
        o->addComponent<rm::RectTransform>();
        return o;
    }

    // An element anchored at its parent's centre, pivot centred.
    rm::GameObject* element(rm::GameObject* parent, const char* name, rm::Vec2 pos, rm::Vec2 size, bool image = true) {
        rm::GameObject* o = t->createObject(name, parent);
        auto* rt = o->addComponent<rm::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        if (image) o->addComponent<rm::Image>();
        return o;
    }
};

// Collects describe() output as "key=value" lines.
class FlatDescriber : public rm::Describer {
public:
    std::map<std::string, std::string> fields;
    void field(std::string_view k, int v) override { fields[std::string(k)] = std::to_string(v); }
    void field(std::string_view k, double v) override { fields[std::string(k)] = fmt::format("{}", v); }
    void field(std::string_view k, bool v) override { fields[std::string(k)] = v ? "true" : "false"; }
    void field(std::string_view k, std::string_view v) override { fields[std::string(k)] = std::string(v); }
    void beginObject(std::string_view) override {}
    void endObject() override {}
    void beginArray(std::string_view) override {}
    void endArray() override {}
};

} // namespace rmtest
