#pragma once
// The mystery-box page, built into its container of the main scene: the chest
// on a glowing stage, the reward displays, and a screen that opens a box at
// every tap.
namespace qv {

struct MainSceneContext;
class PageOpenMysteryBox;

PageOpenMysteryBox* BuildMysteryBoxPage(MainSceneContext& ctx);

}  // namespace qv
