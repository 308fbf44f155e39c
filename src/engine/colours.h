#pragma once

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

// Headings and notices, and the Old Testament's accent.
constexpr Rgb Accent{0, 128, 255};
// Hints and the other numbering's verses.
constexpr Rgb Grey{160, 160, 160};
// Warnings and counts found, and the New Testament's accent.
constexpr Rgb Warning{255, 0, 0};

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
