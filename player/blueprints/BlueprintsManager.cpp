/*
 * Answers requests for blueprint definitions and their portraits, going to the installed source or
 * renderer only when no cached copy serves. On disk a blueprint has up to three files named after
 * its id: .version, .json and .png, where the version file covers the other two. Lookups therefore
 * run CheckCacheVersion first, which deletes outdated files, and only then look for what is left.
 * Answers come back as AsyncResult objects that are either ready at once or completed later by a
 * callback or routine. Initialize must run before any disk access, since it sets the folder that
 * the paths are built from.
 */
#include "player/blueprints/BlueprintsManager.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/log/Debug.h"
#include "engine/render/Texture2D.h"
#include "foundation/core/Enumerators.h"
#include "player/model/JsonReader.h"

namespace Game::Blueprints {

namespace fs = std::filesystem;

namespace {
// The source is held in a function static, shared by all managers and empty until SetSource is
// called. The reference returned lets the setter replace it. Renderer below works the same way.
std::shared_ptr<IBlueprintsSource>& Source()
{
    static std::shared_ptr<IBlueprintsSource> source;
    return source;
}
std::shared_ptr<IPortraitRenderer>& Renderer()
{
    static std::shared_ptr<IPortraitRenderer> renderer;
    return renderer;
}
// Returns nothing when the file cannot be opened, which callers treat as not cached. An empty file
// is different: it gives an empty string.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
// Writes through a temporary file, so a failed write never leaves half a file.
bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::string temp = path + ".tmp";
    {
        // The inner scope closes the stream, and so flushes it, before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    // When the rename fails the temporary file is removed, and a file already at the path stays as
    // it was.
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
} // namespace

void BlueprintsManager::SetSource(std::shared_ptr<IBlueprintsSource> source)
{
    Source() = std::move(source);
}
void BlueprintsManager::SetPortraitRenderer(std::shared_ptr<IPortraitRenderer> renderer)
{
    Renderer() = std::move(renderer);
}

bool BlueprintsManager::IsSafeId(const std::string& id)
{
    if (id.empty() || id.front() == '.')
        return false;
    // The characters allowed include no path separator, so the name stays directly inside the
    // cache folder: "house_01" passes, "a/b" does not. The loop variable is unsigned because
    // isalnum is undefined for negative values.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

void BlueprintsManager::Initialize()
{
    cacheFolderPath = (fs::path(Engine::Application::persistentDataPath()) / "cache").string();
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(cacheFolderPath, ec);
    if (ec)
        Engine::Debug::LogError("Cannot create the blueprint cache folder: " + ec.message());
}

std::string BlueprintsManager::FilePath(const std::string& id, const std::string& extension) const
{
    return (fs::path(cacheFolderPath) / (id + extension)).string();
}

// Deletes the cached portrait and definition when they are older than the version asked for. With
// 3 stored, a request for 4 deletes them, while a request for 3 or 2 keeps them. Without a version
// file nothing is touched. The version file itself stays until the next write replaces it.
void BlueprintsManager::CheckCacheVersion(const std::string& id, int currentVersion)
{
    if (!IsSafeId(id))
        return;
    auto text = ReadFile(FilePath(id, ".version"));
    if (!text)
        return;
    auto stored = PlayerData::JsonReader::ParseInteger(*text);
    // A version file that holds no number counts as stale.
    if (!stored || *stored < currentVersion) {
        std::error_code ec;
        fs::remove(FilePath(id, ".png"), ec);
        fs::remove(FilePath(id, ".json"), ec);
    }
}

void BlueprintsManager::CacheBlueprintDefinition(const GameData::BlueprintDefinition& definition)
{
    const std::string& id = definition.Name();
    if (!IsSafeId(id)) {
        Engine::Debug::LogWarning("Blueprint id not cached on disk: unsafe file name");
        return;
    }
    // The version goes first, and the definition is written only if that succeeded. Writing a new
    // version makes an old .png count as current, so the callers run CheckCacheVersion before they
    // fetch.
    if (!WriteFile(FilePath(id, ".version"), std::to_string(definition.Version())) ||
        !WriteFile(FilePath(id, ".json"), definition.ToJson().dump()))
        Engine::Debug::LogError("Cannot write the blueprint cache of " + id);
}

BlueprintPtr BlueprintsManager::ReadCachedDefinition(const std::string& id)
{
    if (!IsSafeId(id))
        return nullptr;
    auto text = ReadFile(FilePath(id, ".json"));
    if (!text)
        return nullptr;
    // Broken JSON, a document that is not an object, one the constructor rejects and one with
    // another id all end in the same handler: the file is deleted and the caller sees a miss.
    try {
        auto document = PlayerData::Json::parse(*text);
        if (!document.is_object())
            throw std::runtime_error("not a blueprint document");
        auto definition = std::make_shared<GameData::BlueprintDefinition>(document);
        // Valid JSON that is not this blueprint is as stale as a broken file.
        if (definition->Name() != id)
            throw std::runtime_error("it holds the blueprint \"" + definition->Name() + "\"");
        return definition;
    } catch (const std::exception& e) {
        // A broken cache file is dropped and fetched again.
        Engine::Debug::LogWarning("Dropping unreadable cached blueprint " + id + ": " + e.what());
        std::error_code ec;
        fs::remove(FilePath(id, ".json"), ec);
        return nullptr;
    }
}

bool BlueprintsManager::IsCached(const std::string& id) const
{
    return IsSafeId(id) && fs::exists(FilePath(id, ".json"));
}

Utils::AsyncResultPtr<BlueprintPtr> BlueprintsManager::GetBlueprintDefinition(const std::string& id, int version)
{
    // Must come before the read below, which does not look at the version itself.
    CheckCacheVersion(id, version);
    if (auto cached = ReadCachedDefinition(id))
        return Utils::AsyncResult<BlueprintPtr>::WithData(cached);
    auto result = std::make_shared<Utils::AsyncResult<BlueprintPtr>>();
    auto& source = Source();
    if (!source) {
        result->SetError("not.available", "No blueprint source");
        return result;
    }
    // The answer may arrive after the manager is gone. The callback then skips the disk cache but
    // still completes the result, so whoever waits is not left hanging.
    Engine::Ref<BlueprintsManager> self(this);
    source->GetBlueprint(
        id,
        [self, result](const BlueprintPtr& definition) {
            if (!definition) {
                result->SetError("exception", "Empty blueprint");
                return;
            }
            if (auto* manager = self.get())
                manager->CacheBlueprintDefinition(*definition);
            result->FillData(definition);
        },
        [result](const std::string& code, const std::string& message) { result->SetError(code, message); });
    return result;
}

void BlueprintsManager::AddTextureToCache(const std::string& id, const TexturePtr& texture)
{
    if (texturesCache.Count() > TEXTURE_CACHE_MAX)
        texturesCache.Remove(texturesCache.Keys().front());
    // A texture already held under this id is kept, and the new one is not added.
    if (!texturesCache.ContainsKey(id))
        texturesCache.Add(id, texture);
}

TexturePtr BlueprintsManager::GetTextureFromCache(const std::string& id) const
{
    return texturesCache.Get(id);
}

// Looks in memory, then for the .png on disk, and at last starts a routine that gets the
// definition and renders it. Only a portrait read from disk is put in the memory cache here.
Utils::AsyncResultPtr<TexturePtr> BlueprintsManager::GetBlueprintTexture(const std::string& id, int version)
{
    CheckCacheVersion(id, version);
    if (auto texture = GetTextureFromCache(id))
        return Utils::AsyncResult<TexturePtr>::WithData(texture);
    if (IsSafeId(id) && fs::exists(FilePath(id, ".png"))) {
        if (auto bytes = ReadFile(FilePath(id, ".png"))) {
            // The 1 x 1 texture is a start for LoadImage, which takes the picture from the PNG
            // bytes. If that fails, the file is deleted and the code goes on to render a new
            // portrait.
            auto texture = std::make_shared<Engine::Texture2D>(1, 1, Engine::TextureFormat::RGBA32, false);
            if (texture->LoadImage(std::vector<std::uint8_t>(bytes->begin(), bytes->end()))) {
                AddTextureToCache(id, texture);
                return Utils::AsyncResult<TexturePtr>::WithData(texture);
            }
            Engine::Debug::LogWarning("Dropping unreadable cached portrait " + id);
            std::error_code ec;
            fs::remove(FilePath(id, ".png"), ec);
        }
    }
    auto result = std::make_shared<Utils::AsyncResult<TexturePtr>>();
    StartRoutine(GetBlueprintAndTexture(this, id, version, result));
    return result;
}

// The id is taken by value because the coroutine keeps its parameters across suspensions, when the
// caller's string may no longer exist. An error from either step is passed on to the result with
// its code and message.
Engine::Routine BlueprintsManager::GetBlueprintAndTexture(BlueprintsManager* self, std::string id, int version,
                                                          Utils::AsyncResultPtr<TexturePtr> result)
{
    auto definition = self->GetBlueprintDefinition(id, version);
    co_yield definition;
    if (!definition->Success()) {
        result->SetError(definition->ErrorCode(), definition->ErrorMessage());
        co_return;
    }
    auto texture = self->CreateTexture(definition->Data());
    co_yield texture;
    if (texture->Success())
        result->FillData(texture->Data());
    else
        result->SetError(texture->ErrorCode(), texture->ErrorMessage());
}

Utils::AsyncResultPtr<TexturePtr> BlueprintsManager::CreateTexture(const BlueprintPtr& definition)
{
    auto result = std::make_shared<Utils::AsyncResult<TexturePtr>>();
    auto& renderer = Renderer();
    if (!renderer) {
        result->SetError("not.available", "No portrait renderer");
        return result;
    }
    // Counts the renders under way and doubles as the placement index: the first gets 1, a second
    // begun meanwhile gets 2. Both callbacks must lower it again, or the indices would keep
    // climbing.
    previewsCount += 1;
    Engine::Ref<BlueprintsManager> self(this);
    renderer->Render(
        definition, previewsCount,
        [self, result](const TexturePtr& texture) {
            if (auto* manager = self.get())
                manager->previewsCount -= 1;
            result->FillData(texture);
        },
        [self, result](const std::string& code, const std::string& message) {
            if (auto* manager = self.get())
                manager->previewsCount -= 1;
            result->SetError(code, message);
        });
    return result;
}

void BlueprintsManager::CacheBlueprintTexture(const std::string& id, int version, const TexturePtr& texture)
{
    // Has to run before the new version is written. Afterwards an old .json would pass for the new
    // version.
    CheckCacheVersion(id, version);
    if (!IsSafeId(id) || !texture)
        return;
    auto png = texture->EncodeToPNG();
    if (!WriteFile(FilePath(id, ".version"), std::to_string(version)) ||
        !WriteFile(FilePath(id, ".png"), std::string(png.begin(), png.end())))
        Engine::Debug::LogError("Cannot write the portrait cache of " + id);
}

Utils::AsyncResultPtr<std::vector<BlueprintPtr>> BlueprintsManager::GetBlueprints(const std::vector<std::string>& ids)
{
    auto result = std::make_shared<Utils::AsyncResult<std::vector<BlueprintPtr>>>();
    auto& source = Source();
    if (!source) {
        result->SetError("not.available", "No blueprint source");
        return result;
    }
    Engine::Ref<BlueprintsManager> self(this);
    source->GetBlueprints(
        ids,
        [self, result](const std::vector<BlueprintPtr>& list) {
            // Empty entries are not cached, but the list is handed on unchanged, so a caller can
            // still meet them.
            if (auto* manager = self.get())
                for (auto& definition : list)
                    if (definition)
                        manager->CacheBlueprintDefinition(*definition);
            result->FillData(list);
        },
        [result](const std::string& code, const std::string& message) { result->SetError(code, message); });
    return result;
}

Utils::AsyncResultPtr<int> BlueprintsManager::PrepareBlueprintsTextures(const std::vector<Identifier>& identifiers)
{
    auto result = std::make_shared<Utils::AsyncResult<int>>();
    StartRoutine(Utils::BatchEnumerator(CreateBlueprintsTextures(this, identifiers, result), 0.25f, 5));
    return result;
}

// Works in three passes: count the portraits already on disk, collect the definitions of the
// others from disk or source, then render those. The result is completed at the end even when some
// blueprints failed. With five ids, three on disk and one of two renders failing, it reports 4.
Engine::Routine BlueprintsManager::CreateBlueprintsTextures(BlueprintsManager* self,
                                                            std::vector<Identifier> identifiers,
                                                            Utils::AsyncResultPtr<int> result)
{
    // Shared with the callbacks of the render routines, which run apart from this coroutine and so
    // cannot rely on its frame.
    auto count = std::make_shared<int>(0);
    std::vector<std::string> missingTexturesIds;
    for (auto& [id, version] : identifiers) {
        self->CheckCacheVersion(id, version);
        if (IsSafeId(id) && fs::exists(self->FilePath(id, ".png")))
            *count += 1;
        else
            missingTexturesIds.push_back(id);
        // Hands control back after each id, so that the file checks need not all run in one go.
        co_yield nullptr;
    }
    std::vector<BlueprintPtr> cachedBlueprints;
    std::vector<std::string> missingBlueprintsIds;
    for (auto& id : missingTexturesIds) {
        if (auto definition = self->ReadCachedDefinition(id))
            cachedBlueprints.push_back(definition);
        else
            missingBlueprintsIds.push_back(id);
        co_yield nullptr;
    }
    // Asks for at most RequestBatchSize ids at a time. With 23 missing ids the batches start at 0,
    // 10 and 20, and the last one ends at min(23, 30) = 23.
    for (std::size_t start = 0; start < missingBlueprintsIds.size(); start += RequestBatchSize) {
        std::vector<std::string> batch(
            missingBlueprintsIds.begin() + static_cast<std::ptrdiff_t>(start),
            missingBlueprintsIds.begin() +
                static_cast<std::ptrdiff_t>(std::min(missingBlueprintsIds.size(), start + RequestBatchSize)));
        auto fetched = self->GetBlueprints(batch);
        co_yield fetched;
        if (fetched->Success()) {
            for (auto& definition : fetched->Data())
                cachedBlueprints.push_back(definition);
        } else {
            // A failed batch is logged with its ids and left out; the following batches are still
            // requested.
            std::string ids;
            for (auto& id : batch)
                ids += (ids.empty() ? "" : ", ") + id;
            Engine::Debug::LogErrorFormat("Error getting blueprints {0}: {1} - {2}", ids, fetched->ErrorCode(),
                                          fetched->ErrorMessage());
        }
    }
    Engine::Ref<BlueprintsManager> owner(self);
    Utils::PoolConsumer<BlueprintPtr> pool(PreviewBatchSize, cachedBlueprints, [owner, count](const BlueprintPtr& d) {
        return CreateAndWaitTexture(owner, d, [count](const TexturePtr&) { *count += 1; });
    });
    auto handle = pool.Execute();
    // Waits for the pool to finish, because the count is complete only then. An empty handle skips
    // the wait.
    while (handle && !handle.IsDone())
        co_yield handle;
    result->FillData(*count);
}

Engine::Routine BlueprintsManager::CreateAndWaitTexture(Engine::Ref<BlueprintsManager> self, BlueprintPtr definition,
                                                        std::function<void(const TexturePtr&)> callback)
{
    // The pool runs this on the shared routine runner, which may outlive the manager.
    auto* manager = self.get();
    if (!manager)
        co_return;
    // The manager pointer is not used after the yield, since the manager may be gone by the time
    // the texture is ready. A failed render is logged without the callback, so it is not counted.
    auto texture = manager->CreateTexture(definition);
    co_yield texture;
    if (texture->Success())
        callback(texture->Data());
    else
        Engine::Debug::LogErrorFormat("Error creating blueprint texture: {0} - {1}", texture->ErrorCode(),
                                      texture->ErrorMessage());
}

void BlueprintsManager::ClearCache()
{
    std::error_code ec;
    fs::remove_all(cacheFolderPath, ec);
    // The folder is made again because WriteFile does not create it. Textures held in memory stay;
    // ClearTextureCache drops those.
    fs::create_directories(cacheFolderPath, ec);
}

} // namespace Game::Blueprints
