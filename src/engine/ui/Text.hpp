#pragma once

#include "engine/ui/Widget.hpp"

#include <optional>
#include <string>

namespace platform {

/// Horizontal placement of each line within the widget's rectangle.
enum class TextAlign { Left, Centre, Right };

/// Words on a canvas. Lines break only at '\n' (no wrapping); each line is placed by the
/// alignment, and the block of lines is centred vertically in the rectangle. Not a raycast
/// target by default.
class Text : public Widget {
  public:
    Text() : Widget(false) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    /// Line height in interface units.
    int fontSize() const { return fontSize_; }
    void setFontSize(int interfaceUnits) { fontSize_ = interfaceUnits; }

    /// Colour of the letters; alpha 0..1 fades them (outline and shadow fade with it).
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    /// The smallest font size (interface units) a line too wide for the rectangle shrinks to;
    /// at that size it is cut short with "…". 0, the default, draws every line at its size
    /// whatever its width (the game's own texts, laid out to fit). For names and other texts
    /// that come from outside.
    int fitFloor() const { return fitFloor_; }
    void setFitFloor(int interfaceUnits) { fitFloor_ = interfaceUnits; }

    TextAlign alignment() const { return alignment_; }
    void setAlignment(TextAlign alignment) { alignment_ = alignment; }

    bool bold() const { return bold_; }
    void setBold(bool on) { bold_ = on; }

    /// An outline around the letters, about a twentieth of the font size wide; none when empty.
    const std::optional<Color>& outline() const { return outline_; }
    void setOutline(std::optional<Color> color) { outline_ = color; }

    /// A copy of the letters behind them, offset by `shadowOffset()`; none when empty.
    const std::optional<Color>& shadow() const { return shadow_; }
    void setShadow(std::optional<Color> color) { shadow_ = color; }
    /// Shadow offset in interface units (x right, y up).
    Vec2 shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Vec2 offset) { shadowOffset_ = offset; }

  private:
    std::string text_;
    int fontSize_ = 40;
    int fitFloor_ = 0;
    Color color_;
    TextAlign alignment_ = TextAlign::Centre;
    bool bold_ = false;
    std::optional<Color> outline_;
    std::optional<Color> shadow_;
    Vec2 shadowOffset_{3.0f, -3.0f};
};

} // namespace platform
