#pragma once
// Connects UI texts to the renderer's font library and text layout.
namespace qv {
class FontLibrary;
class UISystem;
// The library must outlive every text drawn.
void InstallTextEngine(FontLibrary& fonts, UISystem* ui);
}  // namespace qv
