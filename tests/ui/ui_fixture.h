// A fresh engine with a 3D camera and an interface canvas built from inline template JSON
// (so every test also shows that templates declare interface objects), and a pointer that
// presses screen points through the engine's real input path.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/scripted_pointer.h"
#include "engine/render/camera.h"
#include "engine/resources/template.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_fixture.h"

namespace mf::test {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Screen::SetSize(720, 1280);
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, 30});
    cam->AddComponent<eng::Camera>();
  }
  void TearDown() override {
    eng::Screen::SetSize(720, 1280);
    EngineTest::TearDown();
  }
  // A canvas root holding the given children (a JSON array of nodes).
  eng::GameObject* Canvas(const std::string& children, float match = 0.0f) {
    nlohmann::json root = {{"name", "Canvas"},
                           {"components", nlohmann::json::array({{{"type", "Canvas"}, {"matchWidthOrHeight", match}}})},
                           {"children", nlohmann::json::parse(children)}};
    eng::GameObject* go = eng::Templates::InstantiateJson(root, "ui-test.json", nullptr);
    EXPECT_NE(go, nullptr) << eng::Templates::LastError();
    return go;
  }
  eng::GameObject* Find(eng::GameObject* root, const std::string& path) {
    eng::GameObject* go = root->FindChild(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  eng::ui::Geom GeomOf(eng::GameObject* go) {
    eng::ui::System().Refresh();
    eng::ui::Geom g;
    EXPECT_TRUE(eng::ui::System().GeomOf(go, g)) << go->name();
    return g;
  }
  glm::vec2 CentreOnScreen(eng::GameObject* go) {
    eng::ui::System().Refresh();
    glm::vec4 r(0.0f);
    EXPECT_TRUE(eng::ui::System().ScreenRect(go, r)) << go->name();
    return glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
  }
  void Tap(glm::vec2 screen) {
    eng::ScriptedPointer p;
    p.PressScreen(screen).Release();
    p.Run();
  }
  void Tap(eng::GameObject* go) { Tap(CentreOnScreen(go)); }
  void Drag(glm::vec2 from, glm::vec2 to, int frames) {
    eng::ScriptedPointer p;
    p.PressScreen(from).MoveScreen(to, frames).Release();
    p.Run();
  }
};

}  // namespace mf::test
