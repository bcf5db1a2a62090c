#pragma once

namespace stillframe {

class PurchaseService;
class ScriptRunner;

// `buy [ID]` and `buy-fail [ID] REASON`: what the player does on the store's sheet. With an ID
// the sheet opens for it first, as the shop's control for it opens it (unless it is open for
// it already); then `buy` taps the sheet's Buy control and `buy-fail … UserCancelled` its
// Cancel control, through the real hit test, while the other reasons are the store's own
// answers and fail the sheet without a tap. One more frame then delivers the outcome.
void AddPurchaseCommands(ScriptRunner& runner, PurchaseService& store);

}  // namespace stillframe
