#include "services/AdListeners.h"

#include <string_view>

#include "engine/core/Engine.h"

namespace stillframe {

namespace {

void Log(std::string_view line) {
    engine::Engine::Current().GetLog().Info(line);
}

}  // namespace

void BannerListener::OnBannerLoaded(int, bool) {
    Log("banner loaded");
}

void BannerListener::OnBannerFailedToLoad() {
    Log("banner failed");
}

void BannerListener::OnBannerShown() {
    Log("banner opened");
}

void BannerListener::OnBannerShowFailed() {
    Log("banner failed to show");
}

void BannerListener::OnBannerClicked() {
    Log("banner clicked");
}

void BannerListener::OnBannerExpired() {
    Log("banner expired");
}

void InterstitialListener::OnInterstitialLoaded(bool) {
    Log("Interstitial loaded");
}

void InterstitialListener::OnInterstitialFailedToLoad() {
    Log("Interstitial failed");
}

void InterstitialListener::OnInterstitialShowFailed() {
    Log("Interstitial show failed");
}

void InterstitialListener::OnInterstitialShown() {
    Log("Interstitial opened");
}

void InterstitialListener::OnInterstitialClosed() {
    Log("Interstitial closed");
}

void InterstitialListener::OnInterstitialClicked() {
    Log("Interstitial clicked");
}

void InterstitialListener::OnInterstitialExpired() {
    Log("Interstitial expired");
}

void RewardedVideoListener::OnRewardedVideoLoaded(bool) {
    Log("Video loaded");
}

void RewardedVideoListener::OnRewardedVideoFailedToLoad() {
    Log("Video failed");
}

void RewardedVideoListener::OnRewardedVideoShowFailed() {
    Log("Video show failed");
}

void RewardedVideoListener::OnRewardedVideoShown() {
    Log("Video shown");
}

void RewardedVideoListener::OnRewardedVideoFinished(double, const std::string&) {}

void RewardedVideoListener::OnRewardedVideoClosed(bool) {
    Log("Video closed");
}

void RewardedVideoListener::OnRewardedVideoExpired() {
    Log("Video expired");
}

void RewardedVideoListener::OnRewardedVideoClicked() {
    Log("Video clicked");
}

}  // namespace stillframe
