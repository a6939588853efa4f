#include "game/frontend/MoreGame.h"

#include "game/frontend/RemoteDataConnector.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/web/WebSystem.h"
#include "platform/engine/web/WebUrl.h"

MoreGame* MoreGame::instance = nullptr;
std::vector<std::string> MoreGame::MoreGameLinks;
std::vector<std::shared_ptr<const rm::WebImage>> MoreGame::moreGameImage;

namespace {

const bool g_reset = rm::registerStaticReset([] {
    MoreGame::instance = nullptr;
    MoreGame::MoreGameLinks.clear();
    MoreGame::moreGameImage.clear();
});

// Every comma splits, so "a,,b" has an empty middle entry (whose download fails).
std::vector<std::string> splitAtCommas(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

} // namespace

MoreGame::MoreGame() { (void)g_reset; }

void MoreGame::awake() {
    if (!gameObject().parent())
        engine().scenes().dontDestroyOnLoad(&gameObject());
    else
        rm::Log::warning("the more-games loader should sit on a root object to outlive its scene");
    instance = this;
}

void MoreGame::onDestroy() {
    if (instance == this) instance = nullptr;
}

void MoreGame::start() {
    if (RemoteDataConnector* connector = gameObject().getComponent<RemoteDataConnector>()) connector->Connect();
    invoke("DownloadImages", float(moreGameLoadingTime), [this] { DownloadImages(); });
}

void MoreGame::DownloadImages() {
    const rm::PrefStore* prefs = rm::PrefStore::active();
    const std::string links = prefs ? prefs->getString(MoreGameLink, "") : "";
    if (!links.empty()) MoreGameLinks = splitAtCommas(links);
    const std::string images = prefs ? prefs->getString(MoreGameImageLink, "") : "";
    if (images.empty()) return;
    const std::vector<std::string> addresses = splitAtCommas(images);
    moreGameImage.assign(addresses.size(), nullptr);
    for (size_t i = 0; i < addresses.size(); ++i) startSequence(download(i, addresses[i]));
}

rm::Sequence MoreGame::download(size_t index, std::string address) {
    rm::Log::debug("ImageURL:" + rm::WebUrl::redact(address));
    rm::WebSystem* web = engine().service<rm::WebSystem>();
    if (!web) co_return;
    std::shared_ptr<rm::WebRequest> request = web->getImage(address);
    while (!request->isDone()) co_await rm::nextFrame();
    if (!request->succeeded()) {
        rm::Log::warningf("more-games picture {} not loaded: {}", request->address(), request->error());
        co_return;
    }
    // A later DownloadImages may have resized the list meanwhile.
    if (index < moreGameImage.size()) moreGameImage[index] = request->image();
}

void MoreGame::describe(rm::Describer& d) const {
    d.field("moreGameLoadingTime", moreGameLoadingTime);
    d.field("links", int(MoreGameLinks.size()));
    int loaded = 0;
    for (const auto& img : moreGameImage) loaded += img ? 1 : 0;
    d.field("images", int(moreGameImage.size()));
    d.field("imagesLoaded", loaded);
}
