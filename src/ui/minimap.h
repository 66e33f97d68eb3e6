#pragma once
// The minimap: the whole level as 5 x 5 boxes drawn straight onto the map
// picture, until the next key brings the view back.
namespace mv {

struct Game;

inline constexpr int kMinimapBox = 5;
inline constexpr int kMinimapMargin = 15;

void DrawMinimap(Game& g);

}  // namespace mv
