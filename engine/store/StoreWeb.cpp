#include "engine/store/StoreWeb.h"

#include <emscripten.h>

namespace engine {

void StoreWeb::Persist() {
    EM_ASM({
        if (Module.stillframeStore) Module.stillframeStore.persist();
    });
}

}  // namespace engine
