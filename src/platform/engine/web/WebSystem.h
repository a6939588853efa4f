#pragma once
// The web layer in the frame loop: owns the WebClient and polls it once at
// the start of each frame (1.), so every request a component reads changes
// state only there, on the main thread. Registers itself as a system and
// as the WebSystem service of its engine, which must outlive it.

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/web/WebClient.h"

namespace rm {

class Engine;

class WebSystem : public EngineSystem {
public:
    explicit WebSystem(Engine& engine);
    ~WebSystem() override;
    WebSystem(const WebSystem&) = delete;
    WebSystem& operator=(const WebSystem&) = delete;

    WebClient& client() { return m_client; }
    std::shared_ptr<WebRequest> getText(std::string url, WebOptions options = {}) { return m_client.getText(std::move(url), options); }
    std::shared_ptr<WebRequest> getImage(std::string url, WebOptions options = {}) { return m_client.getImage(std::move(url), options); }

    void onFrameBegin(Engine& engine) override;

private:
    Engine& m_engine;
    WebClient m_client;
};

} // namespace rm
