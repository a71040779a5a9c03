#pragma once
// Hands out blueprint definitions and portraits from memory, the disk cache or the server.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/routines/Routine.h"
#include "foundation/collections/LinkedDictionary.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/SceneBehaviourSingleton.h"
#include "player/blueprints/IBlueprintsSource.h"

namespace Game::Blueprints {

class BlueprintsManager : public Corvane::Utils::SceneBehaviourSingleton<BlueprintsManager>
{
public:
    static constexpr int TEXTURE_CACHE_MAX = 100;
    static constexpr int RequestBatchSize = 10;
    static constexpr int PreviewBatchSize = 1;
    static constexpr int MODEL_PORTRAIT_SIZE = 512;
    static constexpr int MODEL_PORTRAIT_MAX_SIZE = 512;

    using Identifier = std::pair<std::string, int>;

    void Initialize() override;

    Utils::AsyncResultPtr<BlueprintPtr> GetBlueprintDefinition(const std::string& blueprintId, int blueprintVersion);
    Utils::AsyncResultPtr<TexturePtr> GetBlueprintTexture(const std::string& blueprintId, int blueprintVersion);
    // Completes with the number of portraits on disk when it ends.
    Utils::AsyncResultPtr<int> PrepareBlueprintsTextures(const std::vector<Identifier>& identifiers);
    void CacheBlueprintTexture(const std::string& blueprintId, int blueprintVersion, const TexturePtr& texture);
    void ClearTextureCache() { texturesCache.Clear(); }
    void ClearCache();

    // An id is a file name only when it is a safe name (letters, digits, '.', '_', '-', no leading dot);
    // other ids are never cached on disk.
    static bool IsSafeId(const std::string& blueprintId);
    const std::string& CacheFolderPath() const { return cacheFolderPath; }
    int TexturesCached() const { return texturesCache.Count(); }

    static void SetSource(std::shared_ptr<IBlueprintsSource> source);
    static void SetPortraitRenderer(std::shared_ptr<IPortraitRenderer> renderer);

private:
    void CheckCacheVersion(const std::string& blueprintId, int currentVersion);
    void CacheBlueprintDefinition(const GameData::BlueprintDefinition& definition);
    void AddTextureToCache(const std::string& blueprintId, const TexturePtr& texture);
    TexturePtr GetTextureFromCache(const std::string& blueprintId) const;
    bool IsCached(const std::string& blueprintId) const;
    // The cached definition, or none when there is none or it does not read.
    BlueprintPtr ReadCachedDefinition(const std::string& blueprintId);
    std::string FilePath(const std::string& blueprintId, const std::string& extension) const;
    Utils::AsyncResultPtr<std::vector<BlueprintPtr>> GetBlueprints(const std::vector<std::string>& ids);
    Utils::AsyncResultPtr<TexturePtr> CreateTexture(const BlueprintPtr& definition);

    static Engine::Routine GetBlueprintAndTexture(BlueprintsManager* self, std::string id, int version,
                                                  Utils::AsyncResultPtr<TexturePtr> result);
    static Engine::Routine CreateBlueprintsTextures(BlueprintsManager* self, std::vector<Identifier> identifiers,
                                                    Utils::AsyncResultPtr<int> result);
    static Engine::Routine CreateAndWaitTexture(Engine::Ref<BlueprintsManager> self, BlueprintPtr definition,
                                                std::function<void(const TexturePtr&)> callback);

    std::string cacheFolderPath;
    int previewsCount = 0;
    Utils::Collections::LinkedDictionary<std::string, TexturePtr> texturesCache;
};

} // namespace Game::Blueprints
