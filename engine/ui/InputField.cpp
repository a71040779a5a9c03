/*
 * Edits text stored as UTF-8, with the caret and the limit counted in code points. While focused,
 * Update passes typed text to ProcessText and handles Backspace and Return; an edit stores text
 * and caret, refreshes the label and only then invokes onValueChanged. Set replaces the whole text
 * and applies the limit but not Validate. A left click or selection starts the focus, and
 * DeactivateInputField ends it and invokes onEndEdit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace Engine::UI {

namespace {

bool IsAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace

void InputField::Awake()
{
    Selectable::Awake();
    UpdateLabel();
}

void InputField::SetTextComponent(Text* text)
{
    textComponent_ = text;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    placeholder_ = placeholder;
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit)
{
    characterLimit_ = std::max(0, limit);
    // Passing the current text through Set cuts any excess at once and notifies listeners if it
    // changed.
    Set(text_, true);
}

void InputField::Set(const std::string& text, bool notify)
{
    std::u32string cps = Utf8::Decode(text);
    // A limit of 0 means no limit.
    if (characterLimit_ > 0 && static_cast<int>(cps.size()) > characterLimit_)
        cps.resize(static_cast<std::size_t>(characterLimit_));
    std::string next = Utf8::Encode(cps);
    // An unchanged text keeps its caret; a changed one moves it to the end below.
    caret_ = std::clamp(caret_, 0, static_cast<int>(cps.size()));
    if (next == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(next);
    caret_ = static_cast<int>(cps.size());
    UpdateLabel();
    if (notify)
        onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel()
{
    if (Text* t = textComponent_.get())
        t->SetText(text_);
    if (Graphic* p = placeholder_.get())
        p->SetEnabled(text_.empty());
}

// Returns the character to insert, or 0 to reject it. The built-in rule runs first, so
// onValidateInput sees only characters that passed, and it may replace them.
char32_t InputField::Validate(const std::u32string& current, int index, char32_t ch) const
{
    switch (characterValidation) {
    case CharacterValidation::None:
        break;
    case CharacterValidation::Integer:
        // A minus is accepted once and only at the start: at index 0 of "12" it gives "-12".
        if (!(IsAsciiDigit(ch) || (ch == U'-' && index == 0 && current.find(U'-') == std::u32string::npos)))
            return 0;
        break;
    case CharacterValidation::Decimal:
        if (!(IsAsciiDigit(ch) || (ch == U'-' && index == 0 && current.find(U'-') == std::u32string::npos) ||
              (ch == U'.' && current.find(U'.') == std::u32string::npos)))
            return 0;
        break;
    case CharacterValidation::Alphanumeric:
        if (!(IsAsciiDigit(ch) || IsAsciiLetter(ch)))
            return 0;
        break;
    case CharacterValidation::Name:
        if (!(IsAsciiLetter(ch) || ch == U' ' || ch == U'\'' || ch >= 0x80))
            return 0;
        // No leading or double spaces. Testing index == 0 first keeps index - 1 from going below
        // zero.
        if (ch == U' ' && (index == 0 || current[static_cast<std::size_t>(index - 1)] == U' '))
            return 0;
        break;
    }
    if (onValidateInput)
        return onValidateInput(Utf8::Encode(current), index, ch);
    return ch;
}

int InputField::ProcessText(const std::string& typed)
{
    if (readOnly || !isActiveAndEnabled() || !IsInteractable())
        return 0;
    // Edits local copies so that Validate sees the characters accepted earlier in the same call.
    // With Decimal, "1.2.3" typed into an empty field becomes "1.23": the second point is refused,
    // 4 is returned and onValueChanged is invoked once.
    std::u32string cps = Utf8::Decode(text_);
    int caret = std::clamp(caret_, 0, static_cast<int>(cps.size()));
    int taken = 0;
    for (char32_t ch : Utf8::Decode(typed)) {
        if (ch == U'\n' || ch == U'\r' || ch == 0)
            continue;
        if (characterLimit_ > 0 && static_cast<int>(cps.size()) >= characterLimit_)
            break;
        char32_t accepted = Validate(cps, caret, ch);
        if (accepted == 0)
            continue;
        cps.insert(cps.begin() + caret, accepted);
        ++caret;
        ++taken;
    }
    if (taken == 0)
        return 0;
    text_ = Utf8::Encode(cps);
    caret_ = caret;
    UpdateLabel();
    onValueChanged.Invoke(text_);
    return taken;
}

void InputField::Backspace()
{
    if (readOnly || !IsInteractable())
        return;
    std::u32string cps = Utf8::Decode(text_);
    int caret = std::clamp(caret_, 0, static_cast<int>(cps.size()));
    if (caret == 0)
        return;
    // Removes a whole code point, so a character of several bytes is never left half deleted.
    cps.erase(cps.begin() + (caret - 1));
    caret_ = caret - 1;
    text_ = Utf8::Encode(cps);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int position)
{
    caret_ = std::clamp(position, 0, static_cast<int>(Utf8::Decode(text_).size()));
}

void InputField::ActivateInputField()
{
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    focused_ = true;
    caret_ = static_cast<int>(Utf8::Decode(text_).size());
}

void InputField::DeactivateInputField()
{
    if (!focused_)
        return;
    // Cleared before the event, so a listener that leads back here returns at the check above and
    // onEndEdit is not invoked twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e)
{
    if (e.button == PointerEventData::InputButton::Left)
        ActivateInputField();
}

void InputField::OnSelect()
{
    ActivateInputField();
}

void InputField::OnDeselect()
{
    DeactivateInputField();
}

void InputField::Update()
{
    if (!focused_)
        return;
    if (!Input::inputString().empty())
        ProcessText(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace))
        Backspace();
    if (Input::GetKeyDown(KeyCode::Return)) {
        // Ends the edit before the selection is cleared, so an OnDeselect that follows finds the
        // field unfocused and does nothing.
        DeactivateInputField();
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    }
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    // Disabling a focused field ends its edit too, so listeners still get onEndEdit with the
    // current text.
    DeactivateInputField();
}

} // namespace Engine::UI
