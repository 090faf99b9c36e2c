/*
 * Filters the characters that enter an editable field and shows the result on screen. Code and
 * typing both go through Type, which appends what the content type accepts and tells the value
 * listeners at most once per call. Focus is kept by the UI system, not here: a click asks for it
 * and EndEdit gives it up before the end listeners run. LateUpdate copies `text` to the label, so
 * the caret stays out of `text` itself.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/resources/registry.h"
#include "engine/core/utf8.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_fields.h"

MF_ENUM_NAMES(eng::ui::InputField::EContentType, "Standard", "IntegerNumber", "DecimalNumber");

namespace eng::ui {

MF_REGISTER_COMPONENT(InputField, UiField<InputField>("interactable", &InputField::interactable),
                      UiField<InputField>("targetGraphic", &InputField::targetGraphic),
                      UiField<InputField>("text", &InputField::text),
                      UiField<InputField>("characterLimit", &InputField::characterLimit),
                      UiField<InputField>("contentType", &InputField::contentType),
                      UiField<InputField>("textComponent", &InputField::textComponent),
                      UiField<InputField>("placeholder", &InputField::placeholder),
                      UiField<InputField>("onEndEdit", &InputField::onEndEditMethods));

namespace {
size_t CharCount(const std::string& s) { return Codepoints(s).size(); }
}  // namespace

bool InputField::isFocused() const { return System().focused() == this; }

void InputField::OnClick() { System().Focus(this); }

void InputField::SetText(const std::string& t) {
  text.clear();
  Type(t);
}

void InputField::Type(const std::string& utf8) {
  bool changed = false;
  for (uint32_t cp : Codepoints(utf8)) {
    // The limit is checked before each character, so a long paste keeps its first part: limit 3
    // and "12345" leave "123".
    if (characterLimit > 0 && CharCount(text) >= size_t(characterLimit)) break;
    if (contentType != EContentType::Standard) {
      // A minus passes only as the first character and a point only once: typing "-3.1.4-" into an
      // empty DecimalNumber field leaves "-3.14".
      const bool digit = cp >= '0' && cp <= '9';
      const bool sign = cp == '-' && text.empty();
      const bool point = contentType == EContentType::DecimalNumber && cp == '.' && text.find('.') == std::string::npos;
      if (!digit && !sign && !point) continue;
    }
    if (cp < 32 || cp > 126) continue;  // the interface font draws printable ASCII
    text += char(cp);
    changed = true;
  }
  if (changed) Changed();
}

void InputField::Backspace() {
  if (text.empty()) return;
  // Type lets in single-byte characters only, so dropping the last byte drops one typed character.
  text.pop_back();
  Changed();
}

void InputField::EndEdit() {
  if (System().focused() == this) System().Focus(nullptr);
  // A listener may destroy this field, so `self` is tested before each call; the copied list lets
  // a listener add or remove entries while the loop runs.
  Ref<InputField> self = this;
  auto listeners = onEndEdit;
  for (auto& l : listeners)
    if (l && self) l(text);
  for (auto& m : onEndEditMethods)
    if (self) CallUp(m);
}

void InputField::Changed() {
  auto listeners = onValueChanged;
  for (auto& l : listeners)
    if (l) l(text);
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  const bool focused = isFocused();
  if (Text* t = textComponent.get()) {
    // The caret blinks twice a second while focused.
    const bool caret = focused && std::fmod(Engine::Get().time().unscaledTime, 1.0) < 0.5;
    t->text = text + (caret ? "|" : "");
  }
  if (GameObject* p = placeholder.get()) p->SetActive(text.empty() && !focused);
}

}  // namespace eng::ui
