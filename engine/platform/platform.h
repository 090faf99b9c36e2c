// Platform: facts about the device the game runs on and the few calls that leave the app.
//
// Id() says which platform this build runs on (desktop builds answer Desktop, the
// WebAssembly build Web; tests may pretend to be a phone with SetIdForTesting). The target frame rate is a request the
// frame pacer honours (-1 = the platform's default). PackageId() is the app's identifier,
// read from "Settings/platform" in the assets when present. OpenLink hands a link to the
// system's opener once a windowed run has asked for it (UseSystemLinkOpener); headless runs
// only write it to the debug log. On a computer a store link opens the store's web page.
#pragma once
#include <functional>
#include <string>

namespace eng::Platform {

enum class Id { Desktop, Android, IOS, Web };

Id Current();
const char* Name(Id id);  // "desktop", "android", "ios", "web"
void SetIdForTesting(Id id);
void ResetIdForTesting();

int TargetFrameRate();
void SetTargetFrameRate(int fps);

const std::string& PackageId();
void SetPackageId(const std::string& id);

void OpenLink(const std::string& url);
void UseSystemLinkOpener(bool on);
// The link as this device opens it ("market://details?id=X" becomes the web page on a
// computer or in the browser).
std::string LinkForThisDevice(const std::string& url);
// Web and store links without spaces or control characters, as the system opener is given.
bool IsOpenableLink(const std::string& url);
// Captures opened links instead of handing them on (empty restores); returns the previous.
using LinkHook = std::function<void(const std::string&)>;
LinkHook SetOpenLinkHook(LinkHook hook);

}  // namespace eng::Platform
