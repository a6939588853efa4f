/*
 * Defines what the video SDK reports back: error and completion codes, their printable names, and
 * one listener interface for each of initialising, loading and showing. The SDK keeps listeners as
 * raw pointers, so a listener must be passed to VideoAdSdk::forget() before it is destroyed.
 */
#pragma once
// The video ad SDK's listener interfaces, called on the main thread.

#include <string>

namespace rm {

enum class VideoInitError { Internal, InvalidArgument };
enum class VideoLoadError { Initialize, NoFill, Internal, InvalidArgument };
enum class VideoShowError { NotInitialized, NotReady, Internal, AlreadyShowing };
// An interstitial the player closes early still reports Completed; Skipped comes from a rewarded
// video's skip.
enum class VideoCompletionState { Completed, Skipped, Unknown };

const char* videoErrorName(VideoInitError e);
const char* videoErrorName(VideoLoadError e);
const char* videoErrorName(VideoShowError e);
const char* videoStateName(VideoCompletionState s);

class VideoInitListener {
public:
    virtual ~VideoInitListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(VideoInitError error, const std::string& message) = 0;
};

class VideoLoadListener {
public:
    virtual ~VideoLoadListener() = default;
    virtual void onPlacementLoaded(const std::string& placementId) = 0;
    virtual void onPlacementFailedToLoad(const std::string& placementId, VideoLoadError error, const std::string& message) = 0;
};

// A show reports either onShowFailure alone, or onShowStart and later onShowComplete once the
// advert has ended.
class VideoShowListener {
public:
    virtual ~VideoShowListener() = default;
    virtual void onShowFailure(const std::string& placementId, VideoShowError error, const std::string& message) = 0;
    virtual void onShowStart(const std::string& placementId) = 0;
    virtual void onShowClick(const std::string& placementId) = 0;
    virtual void onShowComplete(const std::string& placementId, VideoCompletionState state) = 0;
};

} // namespace rm
