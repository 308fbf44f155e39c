#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

// The colours a page's rich text is written in, named here once: the reader's
// light palette (core's ReaderPalette::light()) is made from them, and every page
// text, the engine's and the reader's, names them by placeholder. A dark page gets
// its own colours from the palette afterwards (ReaderPalette::recolourHtml).
namespace engine::colours {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// Each is as light as it can be and still read at 4.5:1 on the white page and
// on both verse-row tints (the grey on the window's grey too), keeping the
// hue of the program's first colours: rgb(0, 128, 255), rgb(160, 160, 160) and
// rgb(255, 0, 0), which read at 3.8, 2.6 and 4.0 to 1 on white.

// Headings and notices, and the Old Testament's accent.
constexpr Rgb Accent{0, 108, 216};
// Hints and the other numbering's verses.
constexpr Rgb Grey{108, 108, 108};
// Warnings and counts found, and the New Testament's accent.
constexpr Rgb Warning{223, 0, 0};

// The relative luminance of a colour as the web's accessibility guidelines (WCAG 2)
// define it: 0 for black, 1 for white, each sRGB channel made linear first.
inline double relativeLuminance(Rgb colour)
{
    const auto linear = [](std::uint8_t channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

// The contrast ratio of two colours, 1 (the same) to 21 (black on white), in
// either order. Text needs 4.5 or more against what it stands on.
inline double contrastRatio(Rgb first, Rgb second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// "rgb(0, 128, 255)", the form the page's HTML uses.
inline std::string css(Rgb colour)
{
    return "rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
           std::to_string(colour.blue) + ")";
}

// A page text with its colours named: "{accent}", "{grey}" and "{warning}" become
// css() of the colour ("<span style=\"color: {grey};\">" is the grey span).
inline std::string withColours(std::string_view text)
{
    struct Name {
        std::string_view placeholder;
        Rgb colour;
    };
    static constexpr Name names[] = {{"{accent}", Accent}, {"{grey}", Grey}, {"{warning}", Warning}};
    std::string out;
    out.reserve(text.size() + 32);
    while (!text.empty()) {
        const std::size_t open = text.find('{');
        out.append(text.substr(0, open));
        if (open == std::string_view::npos)
            break;
        text.remove_prefix(open);
        bool named = false;
        for (const Name &name : names) {
            if (text.substr(0, name.placeholder.size()) == name.placeholder) {
                out += css(name.colour);
                text.remove_prefix(name.placeholder.size());
                named = true;
                break;
            }
        }
        if (!named) {
            out += '{';
            text.remove_prefix(1);
        }
    }
    return out;
}

} // namespace engine::colours
