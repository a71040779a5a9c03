#pragma once
// Reading a template or scene file into a plan: the JSON checked and its objects, components, nested
// templates, members, references and assets turned into what to build. The loader keeps what is read.
#include <string>

#include "engine/data/ContentPlan.h"

namespace Engine::Data {

// The file of a resource path ("UI/Popups/MessagePopup" is "UI/Popups/MessagePopup.json").
std::string FileName(const std::string& path);
// The last name of a resource path.
std::string BaseName(const std::string& path);
// The file's text read into a plan; ContentError on a fault.
Plan CompileText(const std::string& text, const std::string& path, bool scene);

} // namespace Engine::Data
