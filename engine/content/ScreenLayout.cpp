#include "engine/content/ScreenLayout.h"

#include "engine/content/ContentErrors.h"
#include "engine/content/JsonFields.h"
#include "engine/core/BehaviourRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

ScreenLayout::ScreenLayout(Engine& engine, std::filesystem::path file, std::string shownName)
    : engine_(engine), file_(std::move(file)), shownName_(std::move(shownName)) {}

const nlohmann::json* ScreenLayout::Document(ContentErrors& errors) {
    // A failed read is not kept: the next load of the screen tries again and says why again.
    if (!document_) document_ = ReadJsonFile(file_, shownName_, errors);
    return document_ ? &*document_ : nullptr;
}

std::optional<ScreenLayout::Detached> ScreenLayout::BuildDetached(ContentErrors& errors) {
    const nlohmann::json* document = Document(errors);
    if (!document) return std::nullopt;
    const nlohmann::json* list = TopLevelList(*document, "objects", "objects", errors, shownName_);
    if (!list) return std::nullopt;
    Detached built;
    built.reader = std::make_unique<LayoutReader>(engine_.GetAssets(), BehaviourRegistry::Global(),
                                                  errors, shownName_, LayoutReader::Kind::Layout);
    built.roots = built.reader->ReadObjects(*list);
    return built;
}

bool ScreenLayout::Build() {
    Log& log = engine_.GetLog();
    // Read faults are told on every load; faults within the layout only on the first.
    ContentErrors readErrors(&log);
    if (!Document(readErrors)) return false;
    ContentErrors errors(built_ ? nullptr : &log);
    built_ = true;
    std::optional<Detached> built = BuildDetached(errors);
    if (!built) return false;

    Scene& scene = engine_.GetScene();
    ReferenceScope scope;
    scope.assets = &engine_.GetAssets();
    for (const auto& root : scene.Roots()) {
        if (root->IsPersistent() && !root->IsDestroyed()) scope.roots.push_back(root.get());
    }
    for (const BuiltRoot& root : built->roots)
        scope.roots.push_back(root.object.get());
    built->reader->CheckReferences(scope);

    for (BuiltRoot& root : built->roots) {
        if (root.persistent) scene.DontDestroyOnLoad(*root.object);
        scene.AddRoot(std::move(root.object));
    }
    return true;
}

}  // namespace engine
