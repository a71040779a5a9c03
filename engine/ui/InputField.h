#pragma once
// A single-line text entry. Typed text (from the device keyboard, ProcessText here) goes through the
// built-in character validation, then the validation hook: a hook that answers 0 rejects the
// character, any other answer is inserted. The value-changed event fires on every change; end-edit
// when editing stops. The placeholder shows while the text is empty.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler
{
public:
    enum class CharacterValidation
    {
        None,
        Integer,
        Decimal,
        Alphanumeric,
        Name,
    };
    // (text so far, insertion index in characters, added character) -> the character to insert, or 0.
    using ValidateInput = std::function<char32_t(const std::string& text, int charIndex, char32_t addedChar)>;

    std::string TypeName() const override { return "InputField"; }

    const std::string& text() const { return text_; }
    // Cut to the character limit; raises onValueChanged when it differs.
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

    Text* textComponent() const { return textComponent_.get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.get(); }
    void SetPlaceholder(Graphic* placeholder);

    // 0 for no limit; counted in characters.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    CharacterValidation characterValidation = CharacterValidation::None;
    bool readOnly = false;
    ValidateInput onValidateInput;

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Characters from the keyboard, inserted at the caret; the number taken.
    int ProcessText(const std::string& typed);
    // Deletes the character before the caret.
    void Backspace();
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Set(const std::string& text, bool notify);
    char32_t Validate(const std::u32string& current, int index, char32_t ch) const;
    void UpdateLabel();

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    int characterLimit_ = 0;
    bool focused_ = false;
    int caret_ = 0;
};

} // namespace Engine::UI
