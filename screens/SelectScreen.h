#pragma once

#include <string_view>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"
#include "engine/core/UiText.h"

namespace stillframe {

// What the level and picture select screens share: the grid their tiles are laid out in and
// the balance text in their top bar.
namespace SelectScreen {

// Where tile `index` sits in its container: row by row from the top, the columns centred. Read
// from the screen's authored fields "columns", "cellWidth" and "cellHeight" (reference pixels).
engine::Vec3 GridCell(const engine::Behaviour& screen, int index);

// The balance text at `path`; an error line and an empty handle when the layout lacks it.
engine::Handle<engine::UiText> BalanceText(std::string_view path);

}  // namespace SelectScreen

}  // namespace stillframe
