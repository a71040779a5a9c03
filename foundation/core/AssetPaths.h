/*
 * Supplies the folder prefixes to which callers append an asset's name, for example
 * "Textures/Avatar/" followed by the bare name, with no separator added. The constants are plain C
 * strings, so one side of a + must be a std::string.
 */
#pragma once
// Resource folders, each with a trailing "/".
namespace Corvane::Utils::Assets::AssetPaths {

inline constexpr const char* TEXTS = "tids/";
// Subfolders repeat their parent's path in full instead of building on its constant, so renaming
// this folder means editing each "Textures/" entry below as well.
inline constexpr const char* TEXTURES = "Textures/";
inline constexpr const char* TEXTURES_AVATARS = "Textures/Avatar/";
inline constexpr const char* TEXTURES_STAGES = "Textures/Stages/";
inline constexpr const char* TEXTURES_CHESTS = "Textures/Chest/";
inline constexpr const char* CHARACTERS = "Characters/";
inline constexpr const char* TEMPLATES = "Templates/";
inline constexpr const char* TEMPLATES_POPUPS_COMMON = "Templates/Popups/Common/";
inline constexpr const char* TEMPLATES_MAPS = "Templates/Maps/";
inline constexpr const char* TEMPLATES_GAMEPLAY_SCREEN = "Templates/Screens/Gameplay/";
inline constexpr const char* TEMPLATES_MAIN_SCREEN = "Templates/Screens/Main/";
inline constexpr const char* TEMPLATES_LOADING_SCREEN = "Templates/Screens/Loading/";
inline constexpr const char* UI_TEMPLATES = "UI/";
// The loading screen's folder below starts with this same path and has to change along with it.
inline constexpr const char* UI_SCREENS = "UI/Screens/";
inline constexpr const char* UI_LOADING_SCREEN = "UI/Screens/Loading/";
inline constexpr const char* UI_MATERIALS = "UI/Materials/";
inline constexpr const char* PARTICLES = "Particles/";
inline constexpr const char* PARTICLES_MAP = "Particles/Map/";
inline constexpr const char* MATERIALS = "Materials/";
inline constexpr const char* MATERIALS_FILL_USER_PROFILE_POPUP = "Materials/Popups/FillUserProfile/";
inline constexpr const char* ATLAS = "Atlases/";
inline constexpr const char* AUDIO_FX = "AudioClips/Fx/";
inline constexpr const char* AUDIO_MUSIC = "AudioClips/Music/";

} // namespace Corvane::Utils::Assets::AssetPaths
