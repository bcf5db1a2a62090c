#include "app/PurchaseCommands.h"

#include <optional>
#include <string>

#include "app/ScriptRunner.h"
#include "services/PurchaseService.h"
#include "services/PurchaseSheet.h"

namespace stillframe {

namespace {

// Opens the sheet for the product as its shop control would; "" or why it cannot.
std::string OpenSheet(PurchaseService& store, const std::string& id) {
    if (const Product* open = store.Sheet()) {
        return open->id == id ? std::string() : "the purchase sheet is open for " + open->id;
    }
    store.Buy(id);
    return {};
}

std::string Answer(ScriptRunner& runner, PurchaseService& store, const std::string& id,
                   std::optional<PurchaseFailureReason> reason) {
    if (!id.empty()) {
        if (std::string error = OpenSheet(store, id); !error.empty()) return error;
        // The sheet takes its place on the screen in a frame; a product not sold opens none,
        // and its failure arrives in that frame.
        runner.RunFrames(1);
        if (!store.Sheet()) return {};
    }
    if (!store.Sheet()) return "no purchase sheet is open";
    std::string error;
    if (!reason) {
        error = runner.TapObject(std::string(PurchaseSheet::kBuyPath));
    } else if (*reason == PurchaseFailureReason::UserCancelled) {
        error = runner.TapObject(std::string(PurchaseSheet::kCancelPath));
    } else {
        store.Fail(*reason);
    }
    if (error.empty()) runner.RunFrames(1);
    return error;
}

}  // namespace

void AddPurchaseCommands(ScriptRunner& runner, PurchaseService& store) {
    runner.AddCommand("buy", [&runner, &store](const ScriptLine& line) {
        ScriptParse parse;
        if (line.words.size() > 1) {
            parse.error = "buy takes at most a product";
            return parse;
        }
        parse.step = [&runner, &store, id = line.words.empty() ? "" : line.words[0]] {
            return Answer(runner, store, id, std::nullopt);
        };
        return parse;
    });
    runner.AddCommand("buy-fail", [&runner, &store](const ScriptLine& line) {
        ScriptParse parse;
        const auto reason =
            line.words.empty() ? std::nullopt : PurchaseService::ReasonByName(line.words.back());
        if (line.words.empty() || line.words.size() > 2) {
            parse.error = "buy-fail needs a reason, after a product if the sheet is not open";
        } else if (!reason) {
            parse.error = "unknown reason \"" + line.words.back() +
                          "\"; it is UserCancelled, PaymentDeclined or ProductUnavailable";
        } else {
            parse.step = [&runner, &store, id = line.words.size() == 2 ? line.words[0] : "",
                          reason] { return Answer(runner, store, id, reason); };
        }
        return parse;
    });
}

}  // namespace stillframe
