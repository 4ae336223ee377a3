// A bridge that records every call as a line of text, for tests of the code that uses a bridge.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/common/platform_bridge.h"

namespace platform_test {

class RecordingBridge : public ccx::CCxPlatformBridge {
  public:
    void onLaunched() override { calls.push_back("onLaunched"); }
    void onStarted() override { calls.push_back("onStarted"); }
    void finishApplication() override { calls.push_back("finishApplication"); }
    void showWeb(const std::string& url) override { calls.push_back("showWeb " + url); }
    void sendAnalyticsEvent(const std::string& name, const std::string& parameter, int number) override {
        calls.push_back("event " + name + " " + parameter + " " + std::to_string(number));
    }
    void sendAnalyticsEvent(const std::string& name, const std::string& parameter,
                            const std::string& value) override {
        calls.push_back("event " + name + " " + parameter + " '" + value + "'");
    }
    void sendRecordToLeaderboard() override {
        calls.push_back("sendRecordToLeaderboard");
        if (onSendRecord) onSendRecord();
    }
    void sendRecordToAchievement() override { calls.push_back("sendRecordToAchievement"); }
    void showLeaderboard(const std::string& name) override { calls.push_back("showLeaderboard " + name); }
    void sendSnsMsg(const std::string& kind, const std::string& message, const std::string& imagePath,
                    const eng::Image* image) override {
        calls.push_back("sns " + kind + " '" + message + "' " + imagePath + (image ? " +image" : ""));
    }
    void showBannerAd(const std::string& spot, bool show) override {
        calls.push_back("banner " + spot + (show ? " on" : " off"));
    }
    bool showFullAd(const std::string& spot) override {
        calls.push_back("fullAd " + spot);
        return true;
    }
    std::string getExternalCacheDir() const override { return cacheDir; }
    bool hasService(ccx::CCxPlatformService service) const override { return !missing.count(service); }

    std::vector<std::string> calls;
    std::string cacheDir;
    /// The services this platform lacks (none: a phone's).
    std::set<ccx::CCxPlatformService> missing;
    /// Runs inside `sendRecordToLeaderboard`, as the platform would pull the values.
    std::function<void()> onSendRecord;
};

}  // namespace platform_test
