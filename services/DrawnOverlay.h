#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Handle.h"
#include "engine/base/Math.h"
#include "engine/core/Anchor.h"
#include "engine/core/GameObject.h"
#include "engine/core/UiText.h"

namespace stillframe::drawn {

// What the services draw over the game (the house ads, the store's sheet) is built in code,
// not read from a layout: these are its few building blocks, in reference pixels of the 9:16
// screen.
inline constexpr engine::Vec2 kScreen{1080, 1920};
// The overlays' shared colours, the game's own: gold for the call to act, white and dark ink.
inline constexpr engine::Color kGold{0.95f, 0.69f, 0.2f, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kDark{0.08f, 0.1f, 0.15f, 1};

// A root of its own above the screen's canvases.
std::unique_ptr<engine::GameObject> OverlayRoot(std::string_view name, int sortingOrder);
// Adds the root to the running scene, kept across screen loads.
engine::GameObject& Place(std::unique_ptr<engine::GameObject> root);
void Destroy(const engine::Handle<engine::GameObject>& handle);

engine::GameObject& Rect(engine::GameObject& parent, std::string name, engine::Vec2 at,
                         engine::Vec2 size);
void Image(engine::GameObject& object, engine::Color color);
engine::UiText& Text(engine::GameObject& object, std::string text, float fontSize,
                     engine::Color color);
// On a screen taller than 9:16 the object keeps to that edge (or grows with the screen).
engine::GameObject& Pinned(engine::GameObject& object, engine::Anchor::Edge edge);
void OnTap(engine::GameObject& object, std::function<void()> action);

}  // namespace stillframe::drawn
