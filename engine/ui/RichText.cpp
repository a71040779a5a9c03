/*
 * Turns marked-up text into styled characters and limits how many are shown. Parse lets the base
 * class parse the same string for each character's default look, then walks the code points: a
 * recognised tag changes the running Style and adds nothing, while other characters are emitted
 * with the style in force. A tag with a malformed value is refused by the same path as an unknown
 * one, so both appear as written.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/ui/Utf8.h"

namespace Engine::UI {

void RichText::SetMaxVisibleCharacters(int count)
{
    count = std::max(0, count);
    // An unchanged limit returns before the vertices are marked dirty, so setting it every frame
    // causes no rebuild.
    if (count == maxVisibleCharacters_)
        return;
    maxVisibleCharacters_ = count;
    SetVerticesDirty();
}

namespace {

// Takes '#' with exactly 6 or 8 digits; out is left untouched on failure.
bool ParseHexColor(const std::string& v, Color& out)
{
    if (v.size() != 7 && v.size() != 9)
        return false;
    if (v[0] != '#')
        return false;
    // Checked up front because strtol would accept a sign or stop at a bad digit without reporting
    // it. The cast is needed as isxdigit is undefined for negative values.
    for (std::size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i])))
            return false;
    // Maps two digits to 0..1: "80" is 128 / 255, about 0.5.
    auto byte = [&](std::size_t at) {
        return static_cast<float>(std::strtol(v.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    out = Color(byte(1), byte(3), byte(5), v.size() == 9 ? byte(7) : 1.0f);
    return true;
}

bool ParseNamedColor(const std::string& v, Color& out)
{
    static const std::map<std::string, Color> names = {
        {"white", Color::white()},
        {"black", Color::black()},
        {"red", Color::red()},
        {"green", Color::green()},
        {"blue", Color::blue()},
        {"yellow", Color::yellow()},
        {"grey", Color::gray()},
        {"gray", Color::gray()},
        {"orange", Color(1.0f, 0.5f, 0.0f)},
        {"purple", Color(0.63f, 0.13f, 0.94f)},
    };
    std::string key = v;
    // Quotes are removed only as a pair, and for hex values too, since the fallback gets the
    // stripped key. Names match in lower case only.
    if (key.size() >= 2 && key.front() == '"' && key.back() == '"')
        key = key.substr(1, key.size() - 2);
    auto it = names.find(key);
    if (it == names.end())
        return ParseHexColor(key, out);
    out = it->second;
    return true;
}

// The counters are nesting depths, so in <b>a<b>b</b>c</b> the c is still bold. The vectors are
// stacks: the last entry applies, and a pop brings the outer value back.
struct Style
{
    int bold = 0, italic = 0, underline = 0, strike = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<float> alphas;
};

} // namespace

// Appends to out without clearing it.
void RichText::Parse(const std::string& text, std::vector<TextCharacter>& out) const
{
    std::vector<TextCharacter> plain;
    Text::Parse(text, plain);
    std::u32string cps = Utf8::Decode(text);
    Style st;
    // Percentages refer to the label's own size, not to an enclosing size tag.
    const float baseSize = static_cast<float>(fontSize());
    bool noparse = false;

    // Applies a tag; false when it is not a tag we know (it is then shown as written).
    auto apply = [&](const std::string& tag) -> bool {
        // Until the exact lower-case closing tag arrives, every tag is refused and so printed.
        if (noparse)
            return tag == "/noparse" ? (noparse = false, true) : false;
        std::string name = tag, value;
        if (auto eq = tag.find('='); eq != std::string::npos) {
            name = tag.substr(0, eq);
            value = tag.substr(eq + 1);
        }
        // Only the name is lowered; the value keeps its case.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        // A stray closing tag is swallowed, and the count stops at 0 so that it can't cancel a
        // later opening tag.
        auto closeCount = [](int& n) {
            if (n > 0)
                --n;
            return true;
        };
        if (name == "b")
            return ++st.bold, true;
        if (name == "/b")
            return closeCount(st.bold);
        if (name == "i")
            return ++st.italic, true;
        if (name == "/i")
            return closeCount(st.italic);
        if (name == "u")
            return ++st.underline, true;
        if (name == "/u")
            return closeCount(st.underline);
        if (name == "s")
            return ++st.strike, true;
        if (name == "/s")
            return closeCount(st.strike);
        if (name == "noparse")
            return noparse = true, true;
        if (name == "color") {
            Color c;
            if (!ParseNamedColor(value, c))
                return false;
            st.colors.push_back(c);
            return true;
        }
        if (name == "/color") {
            if (!st.colors.empty())
                st.colors.pop_back();
            return true;
        }
        if (name == "alpha") {
            // The length test comes first and guards the indexing after it.
            if (value.size() != 3 || value[0] != '#' || !std::isxdigit(static_cast<unsigned char>(value[1])) ||
                !std::isxdigit(static_cast<unsigned char>(value[2])))
                return false;
            st.alphas.push_back(static_cast<float>(std::strtol(value.substr(1).c_str(), nullptr, 16)) / 255.0f);
            return true;
        }
        if (name == "/alpha") {
            if (!st.alphas.empty())
                st.alphas.pop_back();
            return true;
        }
        if (name == "size") {
            if (value.empty())
                return false;
            char* end = nullptr;
            // strtof stops at the unit and leaves it in rest: with base size 20, "150%" gives 30,
            // "24px" gives 24 and "2em" is refused.
            float v = std::strtof(value.c_str(), &end);
            std::string rest = end ? std::string(end) : std::string();
            if (end == value.c_str() || v < 0)
                return false;
            if (rest == "%")
                v = baseSize * v / 100.0f;
            else if (!rest.empty() && rest != "px")
                return false;
            st.sizes.push_back(v);
            return true;
        }
        if (name == "/size") {
            if (!st.sizes.empty())
                st.sizes.pop_back();
            return true;
        }
        return false;
    };

    auto emit = [&](std::size_t index, char32_t cp) {
        TextCharacter c = index < plain.size() ? plain[index] : TextCharacter{};
        c.codepoint = cp;
        // Tags can add bold or italic to the label's own style but not remove it; underline and
        // strikethrough come from tags alone.
        c.bold = c.bold || st.bold > 0;
        c.italic = c.italic || st.italic > 0;
        c.underline = st.underline > 0;
        c.strikethrough = st.strike > 0;
        if (!st.sizes.empty())
            c.size = st.sizes.back();
        if (!st.colors.empty()) {
            c.customColor = true;
            c.color = st.colors.back();
        }
        if (!st.alphas.empty()) {
            // Alpha needs a colour to act on, so without a colour tag the label's colour is made
            // the custom one. An open alpha tag overrides the alpha of any colour tag, even one
            // nested inside it.
            if (!c.customColor) {
                c.customColor = true;
                c.color = color();
            }
            c.color.a = st.alphas.back();
        }
        out.push_back(c);
    };

    std::size_t i = 0;
    while (i < cps.size()) {
        if (cps[i] == U'<') {
            std::size_t close = cps.find(U'>', i + 1);
            if (close != std::u32string::npos) {
                std::string tag = Utf8::Encode(cps.substr(i + 1, close - i - 1));
                // Handled here because it emits a character instead of changing the style.
                if (!noparse && (tag == "br" || tag == "BR")) {
                    emit(i, U'\n');
                    i = close + 1;
                    continue;
                }
                if (apply(tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a refused tag only the '<' is emitted and scanning goes on right behind it, so in
        // "a < b <i>c" the <i> still works.
        emit(i, cps[i]);
        ++i;
    }
}

} // namespace Engine::UI
