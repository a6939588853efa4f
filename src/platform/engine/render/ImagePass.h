#pragma once
// One step of the full-screen image chain, handed to the components that
// take part in it (Component::onRenderImage): read `source`, draw into
// `destination` with the device's blit.

namespace rm {

struct ImagePass {
    unsigned source = 0;      // device texture ids; 0 on the null device
    unsigned destination = 0;
    int width = 0;
    int height = 0;
    void* device = nullptr;   // the render device doing the pass
};

} // namespace rm
