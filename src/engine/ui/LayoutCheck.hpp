#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Scene;
class Text;

/// The width in interface units, before the object's scale, of the widest line of a text as the
/// renderer draws it (a text that fits itself to its box measured as fitted).
using DrawnTextWidth = std::function<float(const Text&)>;

/// What a player could find wrong with the screen as it stands, from the scene's own geometry:
/// over every shown canvas, each pressable control (a button, toggle or slider that is active
/// and interactable) must lie inside the 720 x 1280 frame and overlap no other pressable
/// control, and each shown text must fit its box. One line per fault, naming the objects by
/// their paths; empty when the screen is right. A control that a picture drawn over it covers
/// whole (a screen opened over another), or one parked wholly off the frame, cannot be touched
/// and is left out. `width` measures the
/// texts; without it texts are not checked.
std::vector<std::string> layoutProblems(const Scene& scene, const DrawnTextWidth& width);

} // namespace platform
