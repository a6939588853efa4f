#pragma once
// The more-games loader, one for the whole run: starts the remote
// configuration fetch of the RemoteDataConnector beside it, and a few
// seconds later downloads the more-games pictures named by the stored
// configuration (this run's if the fetch finished by then, else the last
// run's). Links and pictures are kept in the two statics for the
// more-games dialog; a failed download leaves its entry empty.
//
// The answer comes from outside, so what it can cost is capped: at most
// kMaxImages pictures are fetched (the rest of the list is dropped with one
// log line), each at most kMaxImageSide a side, and the pictures kept add
// up to at most kMaxKeptBytes decoded.

#include "platform/engine/core/Component.h"
#include "platform/engine/web/WebImage.h"

#include <memory>
#include <string>
#include <vector>

class MoreGame : public rm::Component {
public:
    static MoreGame* instance;
    // Preference keys.
    static inline const std::string MoreGameLink = "MoreGamesLinks";
    static inline const std::string MoreGameImageLink = "MoreGameImageLink";
    static inline const std::string Version = "Version";

    static std::vector<std::string> MoreGameLinks;
    // Entry i for image link i; empty until (unless) its download succeeds.
    static std::vector<std::shared_ptr<const rm::WebImage>> moreGameImage;

    static constexpr size_t kMaxImages = 16;
    static constexpr int kMaxImageSide = 512;
    static constexpr size_t kMaxKeptBytes = size_t(8) << 20;

    int moreGameLoadingTime = 8;

    // This run's fetches and the decoded bytes kept, for the caps above.
    static size_t fetched;
    static size_t keptBytes;

    MoreGame();
    void awake() override;
    void start() override;
    void onDestroy() override;

    void DownloadImages();

    void describe(rm::Describer& d) const override;

private:
    rm::Sequence download(size_t index, std::string address);
};
