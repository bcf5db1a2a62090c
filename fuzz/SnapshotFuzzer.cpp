// The store's start snapshot, a file of the data folder anyone may have cut or edited: reading
// it gives rows or a reason, never a crash, and what it reads is written back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/store/StoreSnapshot.h"
#include "fuzz/FuzzSupport.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const stillframe::FuzzFolder folder("stillframe-fuzz-snapshot");
    const std::filesystem::path file = folder.Path() / "prefs-start.snapshot";
    if (!folder.Write("prefs-start.snapshot", data, size)) return 0;
    std::string why;
    const auto rows = storesnapshot::Read(file, why);
    if (!rows) {
        if (why.empty()) __builtin_trap();
        return 0;
    }
    if (!storesnapshot::Write(file, *rows, why)) return 0;
    const auto again = storesnapshot::Read(file, why);
    if (!again || again->size() != rows->size()) __builtin_trap();
    for (size_t i = 0; i < rows->size(); ++i) {
        if ((*again)[i].key != (*rows)[i].key || (*again)[i].value != (*rows)[i].value)
            __builtin_trap();
    }
    return 0;
}
