// The three analytics services of the game. FirebaseManager is the facade every report goes
// through: OnSendEvent fans a game event out to the progression, attribution and event
// analytics services; OnSendEventAds sends an ad funnel step to attribution and event
// analytics. AppsFlyerManager owns the attribution service, GaManager the progression one.
#pragma once
#include <string>

#include "foundation/singleton.h"

namespace mf {

class FirebaseManager : public GSingletonMono<FirebaseManager> {
 public:
  void OnSendEvent(const std::string& eventName, const std::string& sub, const std::string& value, bool lvup);
  void OnSendEventAds(const std::string& eventName, const std::string& sub = "", const std::string& value = "");
};

class AppsFlyerManager : public GSingletonMono<AppsFlyerManager> {
 public:
  void Start() override;

  // In-app event `stEvent` carrying the single entry dic1 -> dic2.
  void SendEvent(const std::string& stEvent, const std::string& dic1, const std::string& dic2);
  void OnLvTrack(const std::string& _lv);

  // Conversion and attribution callbacks of the attribution service. It is started
  // without a listener, so they are not called; they only log.
  void onConversionDataSuccess(const std::string& conversionData);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& attributionData);
  void onAppOpenAttributionFailure(const std::string& error);

  std::string devKey;
  std::string appID;
  bool getConversionData = false;
};

class GaManager : public GSingletonMono<GaManager> {
 public:
  void Awake() override;

  void SetDesignEvent(const std::string& eventName, float eventValue);
  void SetDesignEvent(const std::string& eventName);
  void OnProgressLvStart(const std::string& level);
  void OnProgressLvClear(const std::string& level);
  void OnProgressLvFail(const std::string& level);
};

}  // namespace mf
