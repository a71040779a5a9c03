/*
 * Builds a name by putting the text of argument values into numbered places of a pattern. Numbers
 * follow the order of the argument map, and values are read at each call, so a later call may give
 * another name.
 */
#include "tasks/engine/runtime/TaskResourceResolver.h"

#include <vector>

namespace Corvane::Tasks {

std::string TaskResourceResolver::Resolve() const
{
    std::vector<std::string> values;
    for (const auto& [name, view] : parametersRef_) {
        values.push_back(view->Value().ToString());
    }
    std::string out;
    for (std::size_t i = 0; i < resource_.size(); ++i) {
        char c = resource_[i];
        // Doubled braces stand for one literal brace: "{{0}}" gives "{0}", not a value.
        if (c == '{' && i + 1 < resource_.size() && resource_[i + 1] == '{') {
            out.push_back('{');
            ++i;
        } else if (c == '}' && i + 1 < resource_.size() && resource_[i + 1] == '}') {
            out.push_back('}');
            ++i;
        } else if (c == '{') {
            auto close = resource_.find('}', i);
            std::size_t index = 0;
            // Needs at least one character, all digits, before the closing brace. Otherwise, or if
            // the index is too large, the brace is copied as text: with one argument "{5}" stays
            // "{5}".
            bool ok = close != std::string::npos && close > i + 1;
            for (std::size_t j = i + 1; ok && j < close; ++j) {
                ok = resource_[j] >= '0' && resource_[j] <= '9';
                index = index * 10 + static_cast<std::size_t>(resource_[j] - '0');
            }
            if (ok && index < values.size()) {
                out += values[index];
                i = close;
            } else {
                out.push_back(c);
            }
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace Corvane::Tasks
