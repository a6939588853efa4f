#pragma once
// The more-games loader, one for the whole run: starts the remote
// configuration fetch of the RemoteDataConnector beside it, and a few
// seconds later downloads the more-games pictures named by the stored
// configuration (this run's if the fetch finished by then, else the last
// run's). Links and pictures are kept in the two statics for the
// more-games dialog; a failed download leaves its entry empty.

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

    int moreGameLoadingTime = 8;

    MoreGame();
    void awake() override;
    void start() override;
    void onDestroy() override;

    void DownloadImages();

    void describe(rm::Describer& d) const override;

private:
    rm::Sequence download(size_t index, std::string address);
};
