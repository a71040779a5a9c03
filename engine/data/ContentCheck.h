#pragma once
// Reads every template and scene file below the resource root and builds each once in the current
// world, listing the files that cannot be read or built (their types, members, references or assets
// missing). For the content test and tools.
#include <string>
#include <vector>

namespace Engine::Data {

class ContentCheck
{
public:
    struct Problem
    {
        std::string file;  // resource path with its extension ("UI/Popups/MessagePopup.json")
        std::string error; // the file's error, or the errors logged while building it
    };
    struct Report
    {
        int templates = 0;
        int scenes = 0;
        std::vector<Problem> problems;
        // "file: error" lines, one per problem.
        std::string Text() const;
    };

    // Every ".json" file below the folder (a resource path; "" for the whole root) that is a template or a
    // scene. Scenes are built additively and unloaded again, template copies destroyed.
    static Report Run(const std::string& folder = "");
};

} // namespace Engine::Data
