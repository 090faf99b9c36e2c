/*
 * Sends events through the analytics managers, reads back the event log kept for the test's data
 * directory and compares service, name and parameters in order. A table of cases follows
 * OnSendEvent from the name the game passes to the records it becomes, or to none. Single tests
 * cover ad steps, a restart, the deployment settings and the command that prints the log. A test
 * that hands the directory on closes the log first, and the assets holding the settings must be
 * chosen before the frame in which a manager sets itself up.
 */
#include <ostream>
#include <string>
#include <vector>

#include "app/events_command.h"
#include "engine/sdk/deploy_settings.h"
#include "engine/sdk/event_log.h"
#include "services/analytics.h"
#include "tests/data/user_fixture.h"

namespace mf {
namespace {

using eng::sdk::EventLog::Params;

// The part of a log entry the tests compare. The sequence number is left out, so a case states
// order by position in its vector.
struct Sent {
  std::string sdk, name;
  Params params;
  // Memberwise, so two vectors match only when length, order, service, name and parameters all
  // agree; one extra record fails a case.
  bool operator==(const Sent&) const = default;
};

// Found by googletest through the namespace when a comparison fails. A record with one parameter
// prints as "analytics level_start [level=3]".
void PrintTo(const Sent& s, std::ostream* os) {
  *os << s.sdk << " " << s.name;
  for (auto& [k, v] : s.params) *os << " [" << k << "=" << v << "]";
}

class AnalyticsLog : public test::UserStoreTest {
 protected:
  std::vector<Sent> SentEvents() const {
    std::vector<Sent> out;
    // Reads the whole log again on each call, so the result holds whatever the test has sent so
    // far, not just what came since the last call.
    for (auto& e : eng::sdk::EventLog::ReadAll(dataDir)) out.push_back({e.sdk, e.name, e.params});
    return out;
  }
};

struct ReportCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and use only
  // letters, digits and underscores.
  const char* name;
  const char* eventName;
  const char* sub;
  const char* value;
  // Matters in the two LevelPorogress rows. Both start with the same three records; false then
  // adds a progression "fail" before the attribution record, while true adds an analytics
  // "level_up" after it.
  bool lvup;
  // Left empty when nothing may be logged, as for a blank name, an unknown name or a known name in
  // other letter case.
  std::vector<Sent> expected;
};

// Test names and failure messages show the case's name, never its bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class AnalyticsReport : public AnalyticsLog, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(AnalyticsReport, ReachesTheThreeServicesInOrder) {
  const ReportCase& c = GetParam();
  FirebaseManager::Inst()->OnSendEvent(c.eventName, c.sub, c.value, c.lvup);
  EXPECT_EQ(SentEvents(), c.expected);
}

// The two Custom rows show how the value is treated: "17" reaches progression as the parameter
// "value", while "x" is not a number and leaves progression with no parameters. Attribution and
// analytics get the text as it came in both rows.
INSTANTIATE_TEST_SUITE_P(AnalyticsLog, AnalyticsReport,
                         ::testing::Values(ReportCase{"fail_12",
                                                      "LevelPorogress",
                                                      "end_level_",
                                                      "12",
                                                      false,
                                                      {{"progression", "complete", {{"progression01", "12"}}},
                                                       {"attribution", "level_end", {{"", ""}}},
                                                       {"analytics", "level_end", {{"level", "12"}}},
                                                       {"progression", "fail", {{"progression01", "12"}}},
                                                       {"attribution", "LevelPorogress", {{"end_level_", "12"}}}}},
                                           ReportCase{"clear_12",
                                                      "LevelPorogress",
                                                      "end_level_",
                                                      "12",
                                                      true,
                                                      {{"progression", "complete", {{"progression01", "12"}}},
                                                       {"attribution", "level_end", {{"", ""}}},
                                                       {"analytics", "level_end", {{"level", "12"}}},
                                                       {"attribution", "LevelPorogress", {{"end_level_", "12"}}},
                                                       {"analytics", "level_up", {{"level", "12"}}}}},
                                           ReportCase{"start_3",
                                                      "LevelStart",
                                                      "start_level_",
                                                      "3",
                                                      false,
                                                      {{"progression", "start", {{"progression01", "3"}}},
                                                       {"attribution", "LevelStart", {{"start_level_", "3"}}},
                                                       {"analytics", "level_start", {{"level", "3"}}}}},
                                           ReportCase{"restart_template_17",
                                                      "Custom",
                                                      "reStart_level_",
                                                      "17",
                                                      false,
                                                      {{"progression", "reStart_level_", {{"value", "17"}}},
                                                       {"attribution", "Custom", {{"reStart_level_", "17"}}},
                                                       {"analytics", "Custom", {{"reStart_level_", "17"}}}}},
                                           ReportCase{"custom_value_not_a_number",
                                                      "Custom",
                                                      "skip_level_",
                                                      "x",
                                                      false,
                                                      {{"progression", "skip_level_", {}},
                                                       {"attribution", "Custom", {{"skip_level_", "x"}}},
                                                       {"analytics", "Custom", {{"skip_level_", "x"}}}}},
                                           ReportCase{"no_name", "", "start_level_", "3", true, {}},
                                           ReportCase{"unknown_name", "LevelEnd", "end_level_", "3", true, {}},
                                           ReportCase{
                                               "name_in_other_case", "levelstart", "start_level_", "3", false, {}}),
                         [](const ::testing::TestParamInfo<ReportCase>& i) { return std::string(i.param.name); });

TEST_F(AnalyticsLog, AdStepGoesToAttributionAndEventAnalyticsOnly) {
  FirebaseManager::Inst()->OnSendEventAds("af_inters_displayed");
  // The two extra arguments must not show up in either record, and progression gets nothing from
  // an ad step.
  FirebaseManager::Inst()->OnSendEventAds("af_rewarded_ad_eligible", "reward ads", "press btn");
  std::vector<Sent> expected{{"attribution", "af_inters_displayed", {{"", ""}}},
                             {"analytics", "af_inters_displayed", {}},
                             {"attribution", "af_rewarded_ad_eligible", {{"", ""}}},
                             {"analytics", "af_rewarded_ad_eligible", {}}};
  EXPECT_EQ(SentEvents(), expected);
}

TEST_F(AnalyticsLog, EventLogSurvivesARestart) {
  FirebaseManager::Inst()->OnSendEventAds("af_inters_api_called");
  // Closed before the restart so that the later send has to open the log again and add to what is
  // there.
  eng::sdk::EventLog::Close();
  Restart();
  FirebaseManager::Inst()->OnSendEventAds("af_inters_displayed");
  auto events = eng::sdk::EventLog::ReadAll(dataDir);
  // An ad step writes two records, one for attribution and one for analytics, so one step on
  // either side of the restart makes four. Index 0 is then the first step and index 3 the last;
  // the size is asserted because both are read below.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].name, "af_inters_api_called");
  EXPECT_EQ(events[3].name, "af_inters_displayed");
  EXPECT_LT(events[0].seq, events[3].seq);
}

TEST_F(AnalyticsLog, KeysComeFromDeploymentSettingsAndAreNeverLogged) {
  // Has to come before the manager's first frame, since the fixture's own assets have no
  // deployment settings to read.
  eng::Resources::SetAssetsDir(test::DefaultAssets());
  auto key = eng::sdk::DeploySettings::Get("attributionDevKey");
  auto id = eng::sdk::DeploySettings::Get("storeAppId");
  // Both are dereferenced below, so a missing setting must end the test here.
  ASSERT_TRUE(key && id);
  AppsFlyerManager* af = AppsFlyerManager::Inst();
  Frames(1);  // its set-up runs before its first frame
  EXPECT_EQ(af->devKey, *key);
  EXPECT_EQ(af->appID, *id);
  EXPECT_FALSE(af->getConversionData);
  // Sends one event after set-up, so the scans below cover the sending path as well as the start.
  af->SendEvent("LevelStart", "start_level_", "1");
  for (auto& line : logLines) {
    EXPECT_EQ(line.find(*key), std::string::npos) << line;
    EXPECT_EQ(line.find(*id), std::string::npos) << line;
  }
  for (auto& e : eng::sdk::EventLog::ReadAll(dataDir))
    for (auto& [k, v] : e.params) EXPECT_NE(v, *key);
}

TEST_F(AnalyticsLog, MissingSettingNamesTheFileAndField) {
  // The fixture assets hold no deployment settings.
  AppsFlyerManager* af = AppsFlyerManager::Inst();
  // The settings are read in this frame, so the messages checked below exist only after it. A
  // missing key is reported and left empty; the frame still completes.
  Frames(1);
  EXPECT_TRUE(af->devKey.empty());
  EXPECT_TRUE(LogHas("Settings/deploy.json"));
  EXPECT_TRUE(LogHas("\"attributionDevKey\""));
}

TEST_F(AnalyticsLog, EventsCommandPrintsTheLogOldestFirst) {
  FirebaseManager::Inst()->OnSendEvent("LevelStart", "start_level_", "4", false);
  // Log and store are both let go before the command is given the same directory to work on.
  eng::sdk::EventLog::Close();
  eng::Store::Close();
  ::testing::internal::CaptureStdout();
  int rc = RunEventsCommand(dataDir);
  // Ends the capture before the checks, so that their own failure messages are not swallowed.
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0);
  // One line per record: sequence number, service, name and the parameters as JSON. The single
  // LevelStart call fans out to three lines, numbered from 1.
  EXPECT_EQ(out,
            "1 progression start {\"progression01\":\"4\"}\n"
            "2 attribution LevelStart {\"start_level_\":\"4\"}\n"
            "3 analytics level_start {\"level\":\"4\"}\n");
}

}  // namespace
}  // namespace mf
