// 3D text labels: the text API and the template fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/resources/template.h"
#include "engine/text/text_label_3d.h"
#include "tests/support/engine_fixture.h"

namespace {

using TextLabelTest = mf::test::EngineTest;

TEST_F(TextLabelTest, SetTextChangesTextAndRevisionOnlyOnChange) {
  auto* label = eng::GameObject::Create("Label")->AddComponent<eng::TextLabel3D>();
  EXPECT_EQ(label->text(), "");
  // Revisions are only compared with an earlier reading, so neither the starting number nor the
  // step matters.
  auto rev = label->revision();
  label->SetText("x3");
  EXPECT_EQ(label->text(), "x3");
  EXPECT_GT(label->revision(), rev);
  rev = label->revision();
  // Setting an equal text must leave the revision alone, so code watching it sees no change.
  label->SetText("x3");
  EXPECT_EQ(label->revision(), rev);
  label->SetText("");
  EXPECT_EQ(label->text(), "");
}

TEST_F(TextLabelTest, TemplateFields) {
  auto j = nlohmann::json::parse(R"({ "name": "Text", "components": [
      { "type": "TextLabel3D", "text": "-5", "fontSize": 1.5, "color": "#FF0000", "align": "Right" } ] })");
  eng::GameObject* go = eng::Templates::InstantiateJson(j, "label.json");
  ASSERT_NE(go, nullptr) << eng::Templates::LastError();
  auto* label = go->GetComponent<eng::TextLabel3D>();
  EXPECT_EQ(label->text(), "-5");
  EXPECT_FLOAT_EQ(label->fontSize(), 1.5f);
  // Six hex digits carry no alpha, and the colour comes out opaque: FF is 255/255 = 1 for red, 00
  // is 0 for green and blue.
  EXPECT_EQ(label->color(), eng::Color(1, 0, 0, 1));
  EXPECT_EQ(label->align(), eng::TextLabel3D::EAlign::Right);

  // An align name the label does not know must fail the whole template, not fall back to a
  // default. The error has to name both the source given to InstantiateJson and the field.
  auto bad =
      nlohmann::json::parse(R"({ "name": "Text", "components": [ { "type": "TextLabel3D", "align": "Middle" } ] })");
  EXPECT_EQ(eng::Templates::InstantiateJson(bad, "bad_label.json"), nullptr);
  EXPECT_NE(eng::Templates::LastError().find("bad_label.json"), std::string::npos);
  EXPECT_NE(eng::Templates::LastError().find("align"), std::string::npos);
}

}  // namespace
