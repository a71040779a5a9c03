#pragma once
// A text label with markup: <b>, <i>, <u>, <s>, <color=#RRGGBB[AA]> or <color=name>, <alpha=#AA>,
// <size=N> or <size=N%>, <br>, each closed by </tag>; <noparse>...</noparse> shows tags as they are.
// Anything else between angle brackets is shown as written. maxVisibleCharacters limits how many of
// the laid-out characters are drawn (a typewriter reveal).
#include "engine/ui/Text.h"

namespace Engine::UI {

class RichText : public Text
{
public:
    std::string TypeName() const override { return "RichText"; }

    int maxVisibleCharacters() const { return maxVisibleCharacters_; }
    // Negative values are taken as 0.
    void SetMaxVisibleCharacters(int count);

protected:
    void Parse(const std::string& text, std::vector<TextCharacter>& out) const override;
    int VisibleLimit() const override { return maxVisibleCharacters_; }

private:
    int maxVisibleCharacters_ = 99999;
};

} // namespace Engine::UI
