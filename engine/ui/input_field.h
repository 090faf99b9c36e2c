// InputField: a line of text the player types (the testers' panel). A click focuses it;
// typed text (SDL text input in the window, UiSystem::FeedText in tests) goes into `text`,
// filtered by the content type and cut at the character limit; Backspace deletes, Enter
// (or a press elsewhere) ends the edit and calls onEndEdit. The "textComponent" shows the
// text with a caret while focused; the "placeholder" object shows while it is empty.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace eng::ui {

class InputField : public Selectable {
 public:
  enum class EContentType { Standard, IntegerNumber, DecimalNumber };

  std::string text;
  int characterLimit = 0;  // 0 = none
  EContentType contentType = EContentType::Standard;
  Ref<Text> textComponent;
  Ref<GameObject> placeholder;
  std::vector<std::string> onEndEditMethods;  // template field "onEndEdit"
  std::vector<std::function<void(const std::string&)>> onEndEdit;
  std::vector<std::function<void(const std::string&)>> onValueChanged;

  bool isFocused() const;
  void SetText(const std::string& t);
  // Typed text: appended as far as the content type and the limit allow.
  void Type(const std::string& utf8);
  void Backspace();
  void EndEdit();

  void OnClick() override;
  void LateUpdate() override;

 private:
  void Changed();
};

}  // namespace eng::ui
