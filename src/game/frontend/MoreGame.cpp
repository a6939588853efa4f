/*
 * Fetches the pictures and links that advertise other games, as named by comma-separated lists in
 * the preferences. start() asks the connector, if there is one, to connect, and reads the lists
 * only after moreGameLoadingTime seconds. DownloadImages() then starts one download() sequence per
 * picture, and each fills the slot of its own index. The results are static, so they outlast the
 * object, and limits on picture count, size, fetches and kept bytes bound the work.
 */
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

#include <fmt/format.h>

MoreGame* MoreGame::instance = nullptr;
std::vector<std::string> MoreGame::MoreGameLinks;
std::vector<std::shared_ptr<const rm::WebImage>> MoreGame::moreGameImage;
size_t MoreGame::fetched = 0;
size_t MoreGame::keptBytes = 0;

namespace {

// The results are static and would otherwise carry over into the next engine in the same process.
const bool g_reset = rm::registerStaticReset([] {
    MoreGame::instance = nullptr;
    MoreGame::MoreGameLinks.clear();
    MoreGame::moreGameImage.clear();
    MoreGame::fetched = 0;
    MoreGame::keptBytes = 0;
});

// Every comma splits, so "a,,b" has an empty middle entry (whose download fails).
std::vector<std::string> splitAtCommas(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        // For "a,b" the comma is at 1, so "a" is taken and start becomes 2; the next search finds
        // none and takes "b". A trailing comma gives a last empty entry.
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
    // An empty setting leaves the earlier links in place, and links are stored even when no
    // pictures are named.
    if (!links.empty()) MoreGameLinks = splitAtCommas(links);
    const std::string images = prefs ? prefs->getString(MoreGameImageLink, "") : "";
    if (images.empty()) return;
    std::vector<std::string> addresses = splitAtCommas(images);
    if (addresses.size() > kMaxImages) {
        rm::Log::warningf("more-games: the configuration names {} pictures; only the first {} are fetched",
                          addresses.size(), kMaxImages);
        addresses.resize(kMaxImages);
    }
    // A later call replaces the pictures: what the old ones kept is freed.
    moreGameImage.assign(addresses.size(), nullptr);
    keptBytes = 0;
    for (size_t i = 0; i < addresses.size(); ++i) {
        // The counter covers the whole run, not one call, so repeated calls cannot fetch more than
        // twice kMaxImages. Slots past the stop stay null.
        if (fetched >= kMaxImages * 2) {
            rm::Log::once(rm::LogLevel::Warning, "more-games-fetches", "more-games: no more picture fetches this run");
            break;
        }
        ++fetched;
        // The address is passed by value because the sequence outlives this loop and its local
        // list.
        startSequence(download(i, addresses[i]));
    }
}

rm::Sequence MoreGame::download(size_t index, std::string address) {
    rm::Log::debug("ImageURL:" + rm::WebUrl::redact(address));
    rm::WebSystem* web = engine().service<rm::WebSystem>();
    // Without a web service the slot stays null, as it does after a failed request.
    if (!web) co_return;
    rm::WebOptions options;
    options.maxImageWidth = kMaxImageSide;
    options.maxImageHeight = kMaxImageSide;
    std::shared_ptr<rm::WebRequest> request = web->getImage(address, options);
    while (!request->isDone()) co_await rm::nextFrame();
    if (!request->succeeded()) {
        rm::Log::warningf("more-games picture {} not loaded: {}", request->address(), request->error());
        co_return;
    }
    // A later DownloadImages may have resized the list meanwhile.
    if (index >= moreGameImage.size()) co_return;
    const std::shared_ptr<const rm::WebImage> image = request->image();
    const size_t bytes = image ? image->rgba.size() : 0;
    // Checked before adding, so the total never passes kMaxKeptBytes. A picture that would exceed
    // it is dropped, while a smaller one finishing later may still fit.
    if (keptBytes + bytes > kMaxKeptBytes) {
        rm::Log::once(rm::LogLevel::Warning, "more-games-bytes",
                      fmt::format("more-games: pictures past {} bytes are not kept", kMaxKeptBytes));
        co_return;
    }
    keptBytes += bytes;
    moreGameImage[index] = image;
}

void MoreGame::describe(rm::Describer& d) const {
    d.field("moreGameLoadingTime", moreGameLoadingTime);
    d.field("links", int(MoreGameLinks.size()));
    int loaded = 0;
    // Counts filled slots only, so imagesLoaded below images means some are pending, failed or
    // dropped.
    for (const auto& img : moreGameImage) loaded += img ? 1 : 0;
    d.field("images", int(moreGameImage.size()));
    d.field("imagesLoaded", loaded);
    d.field("fetched", int(fetched));
    d.field("keptBytes", double(keptBytes));
}
